// The emitter base, the effects manager's life and batching, explosions, smoke
// clouds and ring blasts, all headless with an injected clock and random stream.

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/effects/KEBillboard.h"
#include "engine/effects/KEEmitter.h"
#include "engine/maths/KEMath.h"
#include "engine/rendering/KETexture.h"
#include "game/KEExplosion.h"
#include "game/KERingBlast.h"
#include "game/KESmokeCloud.h"
#include "tests/EffectsFixture.h"

namespace {

// An emitter that counts its updates and deaths, and can end itself on cue.
class Probe : public KEEmitter {
public:
    // The count lives in a function-local static, so it outlasts the probes and runs on across
    // tests; SetUp has to zero it.
    static int &Deaths() { static int deaths = 0; return deaths; }
    int updates = 0;
    int endAtUpdate = -1;   // clears alive in this update (1-based)
    // Not owned here: the new probe belongs to the effects manager like the rest, and the manager
    // deletes it.
    Probe *spawned = nullptr;
    int spawnAtUpdate = -1; // makes a new probe in this update

    // Constructing a probe with new is enough to enter it in the manager's emitters list, and the
    // manager deletes it later. That is why the tests drop the pointer and have no delete of their
    // own.
    explicit Probe(int count = 2, GLenum source = GL_SRC_ALPHA,
                   GLenum destination = GL_ONE_MINUS_SRC_ALPHA, KETexture *sprite = nullptr)
        : KEEmitter(count, 99) {
        blendSource = source;
        blendDestination = destination;
        texture = sprite;
    }
    ~Probe() override { ++Deaths(); }
    // The base update runs first, so the alive flag cleared here is the value the manager sees
    // afterwards. Spawning here appends to the manager's list while it is being walked.
    void Update() override {
        ++updates;
        KEEmitter::Update();
        if (updates == endAtUpdate) alive = 0;
        if (updates == spawnAtUpdate) spawned = new Probe;
    }
};

class Effects : public ::testing::Test {
protected:
    EffectsFixture fixture;
    // The fixture is built before SetUp runs, so probes destroyed by its Reset are not in the
    // count a test starts with.
    void SetUp() override { Probe::Deaths() = 0; }
    // Fetched anew at each call because Reset replaces the manager; a pointer kept across Reset
    // would dangle.
    KEEffectsManager *Manager() { return EffectsFixture::Effects(); }
    // n manager updates.
    void Steps(int n) { for (int i = 0; i < n; ++i) Manager()->Update(); }
};

// The tolerance is absolute, 1e-4 on each axis. A NaN component fails too, because no comparison
// with NaN holds.
void ExpectNear(const KEVector3 &expected, const KEVector3 &actual) {
    EXPECT_NEAR(expected.x, actual.x, 1e-4f);
    EXPECT_NEAR(expected.y, actual.y, 1e-4f);
    EXPECT_NEAR(expected.z, actual.z, 1e-4f);
}

// Looks at the four corners alone; colours are not examined.
bool HasNaN(const KEParticleQuad &quad) {
    for (const KEVector3 &c : quad.corners)
        if (c.HasNaN()) return true;
    return false;
}

// ---- emitter base ----------------------------------------------------------

TEST_F(Effects, IdsCountFromOneAndGoOnAfterClearButRestartWithANewManager) {
    EXPECT_EQ(1, (new Probe)->id);
    EXPECT_EQ(2, (new Probe)->id);
    Manager()->Clear();
    EXPECT_EQ(3, (new Probe)->id);
    // Clear kept the id counter, but Reset builds a new manager, and the counter starts over with
    // it.
    KEResourceManager::Instance()->Reset();
    EXPECT_EQ(1, (new Probe)->id);
}

TEST_F(Effects, BaseResetStartsWhiteAtThePositionWithASizeFromOneToTen) {
    // Two hundred particles give the random size enough draws to show a value outside 1 to 10.
    Probe *probe = new Probe(200);
    probe->position = KEVector3(3, 4, 5);
    for (int i = 0; i < probe->Count(); ++i) {
        probe->ResetParticle(i);
        const KEParticle &p = probe->particles[i];
        EXPECT_EQ(1, p.alive);
        ExpectNear(KEVector3(3, 4, 5), p.position);
        ExpectNear(KEVector3(), p.velocity);
        EXPECT_FLOAT_EQ(1.0f, p.life);
        // One product covers all four channels: a single channel away from 1 moves it off 1.
        EXPECT_FLOAT_EQ(1.0f, p.color.r * p.color.g * p.color.b * p.color.a);
        EXPECT_GE(p.size, 1.0f);
        EXPECT_LE(p.size, 10.0f);
    }
    // quadPointers holds addresses inside the quads vector, so quads must not be resized once they
    // are taken, or the pointers dangle.
    for (int i = 0; i < probe->Count(); ++i) EXPECT_EQ(&probe->quads[i], probe->quadPointers[i]);
}

TEST_F(Effects, BaseUpdateKillsSpentParticlesAndMovesTheOthers) {
    struct Case { float life, size; KEVector3 velocity; int counted; KEVector3 after; };
    // Life and size must both be above 0 for a particle to go on. The first three cases break that
    // and stay at the origin although they have a velocity, so the kill comes before the move. The
    // last moves 10 * 0.01 = 0.1 along x.
    const Case cases[] = {
        {0.0f, 1.0f, KEVector3(10, 0, 0), 0, KEVector3()},
        {0.5f, 0.0f, KEVector3(10, 0, 0), 0, KEVector3()},
        {-1.0f, 3.0f, KEVector3(10, 0, 0), 0, KEVector3()},
        {0.5f, 1.0f, KEVector3(10, 0, 0), 1, KEVector3(0.1f, 0, 0)},
    };
    for (const Case &c : cases) {
        Probe *probe = new Probe(1);
        KEParticle &p = probe->particles[0];
        p.life = c.life;
        p.size = c.size;
        p.velocity = c.velocity;
        // Called directly, not through the manager, so probes left from earlier cases are not
        // stepped again.
        probe->Update();
        EXPECT_EQ(c.counted, probe->liveCount);
        EXPECT_EQ(c.counted, p.alive);
        ExpectNear(c.after, p.position);
    }
}

TEST_F(Effects, BaseQuadFacesTheCameraLookingDown) {
    Probe *probe = new Probe(1);
    KEParticle &p = probe->particles[0];
    p.size = 2.0f;
    p.color = KEColor(0.1f, 0.2f, 0.3f, 1.0f);
    p.life = 0.4f;
    probe->UpdateQuad(0);
    const KEParticleQuad &q = probe->quads[0];
    // Seen from above, +x is right and -z is up, so the corners run lower left, lower right, upper
    // right, upper left. Size is half the side: 2 gives a square 4 wide.
    ExpectNear(KEVector3(-2, 0, 2), q.corners[0]);
    ExpectNear(KEVector3(2, 0, 2), q.corners[1]);
    ExpectNear(KEVector3(2, 0, -2), q.corners[2]);
    ExpectNear(KEVector3(-2, 0, -2), q.corners[3]);
    for (const KEColor &c : q.colors) {
        EXPECT_FLOAT_EQ(0.1f, c.r);
        EXPECT_FLOAT_EQ(0.3f, c.b);
        // The quad's alpha is the particle's life, 0.4, and not the 1.0 in its colour.
        EXPECT_FLOAT_EQ(0.4f, c.a);
    }
}

// A sprite's turn about the view axis, in radians: 2 atan2(z, w) of its rotation.
float TurnAngle(const KEQuaternion &q) { return 2.0f * std::atan2(q.z, q.w); }

TEST(ParticleMaths, ASpinStepTurnsTheSpriteByRateTimesStepAboutTheViewAxis) {
    // Rates of a fresh explosion and smoke, braked ones down to nothing, and a
    // spin run down to exactly 0, which turns nothing.
    const float rates[] = {1.0f, 0.2f, 0.05f, 1.0e-3f, 1.0e-6f, 1.0e-20f, 0.0f};
    for (float rate : rates) {
        KEParticleSpin spin;
        // Starting from a turn of 0.7 shows that the step is added to the turn already there. At
        // rate 1 the result is 0.7 + 0.01 = 0.71; at 1e-20 the step is lost in float precision and
        // the angle must simply stay.
        spin.rotation = KEQuaternion::FromAxisAngle(0.7f, KEVector3(0, 0, 1));
        spin.spinRate = rate;
        spin.sizeLimit = 1e30f;     // no braking
        KEParticle particle;
        particle.size = 1.0f;
        spin.Grow(particle, 0.01f, 0.5f);
        const KEQuaternion &q = spin.rotation;
        // Two turns about z multiply to another turn about z, so x and y remain exactly 0 and need
        // no tolerance.
        EXPECT_EQ(0.0f, q.x) << rate;
        EXPECT_EQ(0.0f, q.y) << rate;
        // The rotation must keep unit length, or repeated steps would scale the sprite as well as
        // turn it.
        EXPECT_NEAR(1.0f, q.z * q.z + q.w * q.w, 1e-6f) << rate;
        EXPECT_NEAR(0.7f + rate * 0.01f, TurnAngle(q), 1e-6f) << rate;
        EXPECT_EQ(rate, spin.spinRate) << rate;
    }
}

TEST_F(Effects, RotatedCornerTurnsTheOffsetInTheViewPlane) {
    const KEMatrix quarter = KEQuaternion::FromAxisAngle(float(M_PI / 2), KEVector3(0, 0, 1)).ToMatrix();
    // (1, 0) turned a quarter is (0, 1): one unit up the screen, that is -z.
    ExpectNear(KEVector3(5, 0, -1), RotatedBillboardCorner(KEVector3(5, 0, 0), quarter, 1, 0));
    KEWorld::Instance()->camera = nullptr;
    // With no camera there are no view axes to offset along, so the corner falls back to the
    // centre and the offset (1, 1) adds nothing.
    ExpectNear(KEVector3(5, 0, 0), BillboardCorner(KEVector3(5, 0, 0), 1, 1));
}

// ---- manager life ----------------------------------------------------------

TEST_F(Effects, AnEffectThatEndsIsNotDrawnAndIsDeletedAtTheNextUpdate) {
    Probe *probe = new Probe;
    probe->endAtUpdate = 1;
    Steps(1);
    // The ended probe is still in the list at this point; batching passes over it because its
    // alive flag is 0.
    Manager()->BuildBatches();
    EXPECT_EQ(0, Manager()->batchCount);
    // The object outlives the update in which it ends, so a pointer to it stays good until the
    // next manager update.
    EXPECT_EQ(0, Probe::Deaths());
    Steps(1);
    EXPECT_EQ(1, Probe::Deaths());
    EXPECT_TRUE(Manager()->emitters.empty());
}

TEST_F(Effects, UpdateWalksSafelyWhileEffectsEnd) {
    // The ended ones include the first, the last and two neighbours. A walk that removes an entry
    // and then steps on would miss the second neighbour.
    const bool ends[] = {true, false, true, true, false, true};
    std::vector<Probe *> kept;
    for (bool end : ends) {
        Probe *probe = new Probe;
        probe->endAtUpdate = end ? 1 : -1;
        if (!end) kept.push_back(probe);
    }
    Steps(2);
    EXPECT_EQ(4, Probe::Deaths());
    ASSERT_EQ(2u, Manager()->emitters.size());
    EXPECT_EQ(kept[0], Manager()->emitters.front());
    EXPECT_EQ(kept[1], Manager()->emitters.back());
    // Two steps must give exactly two updates: closing the gaps may neither skip a survivor nor
    // visit it twice.
    EXPECT_EQ(2, kept[0]->updates);
}

TEST_F(Effects, AnEffectMadeDuringTheWalkJoinsTheEndAndIsUpdatedOnce) {
    // Ended effects close up the list while the walk goes on; one made by an
    // update lands at the end, behind the survivors, and the same walk meets it.
    std::vector<Probe *> made;
    for (int i = 0; i < 5; ++i) made.push_back(new Probe);
    made[0]->alive = 0;
    made[2]->alive = 0;
    // The spawn happens in mid-walk and grows the emitters vector, which may move its storage. A
    // walk holding an iterator would break, and one with the size fixed beforehand would miss the
    // child.
    made[3]->spawnAtUpdate = 1;
    made[1]->endAtUpdate = 1;
    Steps(1);
    Probe *child = made[3]->spawned;
    ASSERT_NE(nullptr, child);
    // Probes 0 and 2 were dead before the walk and are deleted in it; probe 1 ends during it and
    // stays one more update.
    EXPECT_EQ(2, Probe::Deaths());
    const std::vector<KEEmitter *> want = {made[1], made[3], made[4], child};
    EXPECT_EQ(want, Manager()->emitters);
    EXPECT_EQ(1, child->updates);
    Steps(1);   // made[1] ended in its update: gone now, the others updated again
    const std::vector<KEEmitter *> left = {made[3], made[4], child};
    EXPECT_EQ(left, Manager()->emitters);
    EXPECT_EQ(2, child->updates);
    EXPECT_EQ(3, Probe::Deaths());
}

TEST_F(Effects, ClearAndTheManagersEndDeleteEveryEffect) {
    new Probe;
    (new Probe)->alive = 0;
    Manager()->Clear();
    EXPECT_EQ(2, Probe::Deaths());
    new Probe;
    new Probe;
    // From here Manager() returns a different, empty manager; the two probes went with the old
    // one, bringing the running count to 2 + 2.
    KEResourceManager::Instance()->Reset();  // destroys the manager
    EXPECT_EQ(4, Probe::Deaths());
}

TEST_F(Effects, WithoutACameraNothingIsBuiltOrDrawn) {
    new Probe;
    // The probe is alive and would open a batch, so the missing camera is what keeps the count at
    // 0.
    KEWorld::Instance()->camera = nullptr;
    Manager()->Render();   // no GL context here: it must not reach GL
    EXPECT_EQ(0, Manager()->batchCount);
}

TEST_F(Effects, DecalsOfOneTextureShareAGroup) {
    Manager()->AddDecal("no-such-decal.png", KEVector3(1, 2, 3), KEVector3(0, 1, 0), 4.0f);
    Manager()->AddDecal("no-such-decal.png", KEVector3(0, 0, 0), KEVector3(1, 0, 0), 2.0f);
    ASSERT_EQ(1u, Manager()->decalGroups.size());
    // This refers into the group itself and is no longer valid after the Clear below.
    const std::vector<KEDecal> &decals = Manager()->decalGroups[0].decals;
    ASSERT_EQ(2u, decals.size());
    // With an upward normal the decal sits 0.3 above the given point, y 2 becoming 2.3.
    ExpectNear(KEVector3(1, 2.3f, 3), decals[0].position);
    // Crossing (0, 1, 0) with an upward normal would give a zero vector, so this direction needs a
    // different result from the rule that serves the second decal.
    ExpectNear(KEVector3(-1, 0, 0), decals[0].tangent);
    ExpectNear(KEVector3(0, 0, -1), decals[1].tangent);   // (0, 1, 0) x (1, 0, 0)
    EXPECT_GE(decals[0].color.a, 0.7f);
    Manager()->Clear();
    EXPECT_TRUE(Manager()->decalGroups.empty());
}

// ---- batching --------------------------------------------------------------

TEST_F(Effects, BatchesGroupByTextureNameAndBlendInFirstSeenOrder) {
    // Two separate records share the GL name 7: batches must compare the name, not the record's
    // address.
    KETexture t, sameName, other;
    t.textureName = sameName.textureName = 7;
    other.textureName = 8;
    Probe *a = new Probe(3, GL_ONE, GL_ONE, &t);
    Probe *b = new Probe(2, GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, &t);
    Probe *c = new Probe(4, GL_ONE, GL_ONE, &sameName);
    Probe *d = new Probe(1, GL_ONE, GL_ONE, &other);
    Probe *e = new Probe(2, GL_ONE, GL_ONE, nullptr);
    c->particles[1].alive = 0;
    for (KEParticle &p : e->particles) p.alive = 0;
    Manager()->BuildBatches();

    KEEffectsManager *m = Manager();
    ASSERT_EQ(4, m->batchCount);
    // quadCount counts living particles, while quads holds the dead ones' too. Probes a and c
    // share a batch although b lies between them: 3 + 3 alive out of 3 + 4 quads. Probe b differs
    // in blending, d in texture, and e has no texture, which counts as name 0, and nobody alive.
    const struct { Probe *first; GLenum source; unsigned name; int quadCount; size_t quads; } want[] = {
        {a, GL_ONE, 7, 3 + 3, 3 + 4}, {b, GL_SRC_ALPHA, 7, 2, 2}, {d, GL_ONE, 8, 1, 1}, {e, GL_ONE, 0, 0, 2}};
    for (int i = 0; i < 4; ++i) {
        const KERenderBatch &batch = m->batches[i];
        EXPECT_EQ(want[i].source, batch.blendSource) << i;
        EXPECT_EQ(want[i].name, batch.textureName) << i;
        EXPECT_EQ(want[i].quadCount, batch.quadCount) << i;
        ASSERT_EQ(want[i].quads, batch.quads.size()) << i;
        // Addresses are compared because a batch points at the emitters' own quads and holds no
        // copies.
        EXPECT_EQ(&want[i].first->quads[0], batch.quads[0]) << i;
    }
    EXPECT_EQ(&t, m->batches[0].texture);             // the opener's record
    EXPECT_EQ(&c->quads[0], m->batches[0].quads[3]);  // A's quads, then C's
    // A dead particle's quad keeps its place in the batch and is marked invisible instead.
    EXPECT_EQ(0, c->quads[1].visible);
    EXPECT_EQ(1, c->quads[2].visible);

    // Every emitter's quads are counted: the batches hold all of them.
    size_t total = 0;
    for (int i = 0; i < m->batchCount; ++i) total += m->batches[i].quads.size();
    EXPECT_EQ(12u, total);
}

TEST_F(Effects, BatchesAreRebuiltEachFrame) {
    KETexture t;
    t.textureName = 3;
    Probe *a = new Probe(2, GL_ONE, GL_ONE, &t);
    Manager()->BuildBatches();
    // The second build must start from empty lists; if it added to the first, the batch would hold
    // 4 quads.
    Manager()->BuildBatches();
    ASSERT_EQ(1, Manager()->batchCount);
    EXPECT_EQ(2u, Manager()->batches[0].quads.size());
    EXPECT_EQ(2, Manager()->batches[0].quadCount);
    a->alive = 0;
    Manager()->BuildBatches();
    EXPECT_EQ(0, Manager()->batchCount);
}

// ---- explosions and smoke clouds -------------------------------------------

TEST_F(Effects, ExplosionDiesInIts134thUpdate) {
    KEExplosion *explosion = new KEExplosion(KEVector3(1, 2, 3), 4.0f);
    EXPECT_EQ(kEmitterExplosion, explosion->kind);
    EXPECT_EQ(GLenum(GL_ONE), explosion->blendSource);
    EXPECT_EQ(GLenum(GL_ONE), explosion->blendDestination);
    // Red and green run out together: 0.8 / 0.006 and 0.4 / 0.003 are both 133.3, so 133 updates
    // leave a trace of each and the 134th takes them below 0. Blue passes 0 near update 100
    // without ending anything, and life stays at 0.8 throughout.
    for (int n = 1; n <= 133; ++n) {
        Steps(1);
        ASSERT_EQ(20, explosion->liveCount) << "update " << n;
        ASSERT_EQ(1, explosion->alive);
        const KEColor &c = explosion->particles[0].color;
        ASSERT_NEAR(0.8f - 0.006f * n, c.r, 1e-4f);
        ASSERT_NEAR(0.4f - 0.003f * n, c.g, 1e-4f);
        ASSERT_NEAR(0.2f - 0.002f * n, c.b, 1e-4f);
        ASSERT_FLOAT_EQ(0.8f, explosion->particles[0].life);
    }
    EXPECT_LT(explosion->particles[0].color.b, 0.0f);   // unclamped
    Steps(1);
    EXPECT_EQ(0, explosion->liveCount);
    EXPECT_EQ(0, explosion->alive);
    // This update deletes the explosion, so the pointer must not be read after it.
    Steps(1);
    EXPECT_TRUE(Manager()->emitters.empty());
}

// Sizes, growth and braking of both bursts against their figures.
struct BurstFigures {
    const char *name;
    // For the explosion at S = 3 this gives sizes from 0.8 * 3 = 2.4 to 3.5 * 3 = 10.5.
    float sizeMin, sizeMax;    // starting size, times S
    float growth;              // growth rate, times the starting size
    // For the explosion at S = 3 the bound is 1.5 * 20 * 3 = 90 on each component.
    float speedFactor;         // velocity components up to factor x 20 S
    float spinMax;
    // Factor applied to the spin rate in each step spent at or over the size limit.
    float spinBrake;
};

template <class Burst>
void CheckBurst(const BurstFigures &f) {
    const float S = 3.0f;
    Burst *burst = new Burst(KEVector3(10, 0, -5), S);
    ASSERT_EQ(20, burst->Count());
    ASSERT_EQ(20u, burst->spins.size());
    for (int i = 0; i < 20; ++i) {
        const KEParticle &p = burst->particles[i];
        const KEParticleSpin &spin = burst->spins[i];
        EXPECT_GE(p.size, f.sizeMin * S) << f.name;
        EXPECT_LE(p.size, f.sizeMax * S) << f.name;
        // Growth is set from the particle's own starting size: an explosion particle of size 4
        // grows by 10 a second.
        EXPECT_FLOAT_EQ(f.growth * p.size, spin.growthRate) << f.name;
        EXPECT_GE(spin.sizeLimit, p.size);
        EXPECT_LE(spin.sizeLimit, 2.0f * p.size);
        EXPECT_GE(spin.spinRate, 0.0f);
        EXPECT_LE(spin.spinRate, f.spinMax);
        for (float v : {p.velocity.x, p.velocity.y, p.velocity.z}) EXPECT_LE(std::fabs(v), f.speedFactor * 20 * S);
        EXPECT_FLOAT_EQ(0.8f, p.life);
        ExpectNear(KEVector3(10, 0, -5), p.position);
    }
    // Braking: per step, once the size has reached the limit, whatever dt.
    for (int step = 0; step < 60; ++step) {
        // Copies, because Update changes the particles in place. Sixty steps are 0.6 s, in which
        // an explosion particle grows to 2.5 times its start and so passes its limit of at most 2
        // times; a smoke puff reaches 1.9 times.
        std::vector<KEParticle> before = burst->particles;
        std::vector<KEParticleSpin> spinsBefore = burst->spins;
        burst->Update();
        for (int i = 0; i < 20; ++i) {
            const KEParticle &p = burst->particles[i];
            if (!p.alive) continue;
            ASSERT_NEAR(before[i].size + spinsBefore[i].growthRate * 0.01f, p.size, 1e-4f);
            // The size after this step's growth decides, so a particle brakes in the same step in
            // which it reaches its limit.
            const bool braking = p.size >= spinsBefore[i].sizeLimit;
            // Velocity brakes by 0.8 for both bursts; the spin has its own factor. Ten braking
            // steps leave about a tenth of the speed.
            const float factor = braking ? 0.8f : 1.0f;
            ASSERT_NEAR(before[i].velocity.x * factor, p.velocity.x, 1e-3f) << f.name;
            ASSERT_NEAR(spinsBefore[i].spinRate * (braking ? f.spinBrake : 1.0f), burst->spins[i].spinRate, 1e-6f);
            // The move uses the velocity after braking, so the order is grow, brake, move.
            ExpectNear(before[i].position + p.velocity * 0.01f, p.position);
        }
    }
}

TEST_F(Effects, BurstsStartGrowAndBrakeByTheirFigures) {
    CheckBurst<KEExplosion>({"explosion", 0.8f, 3.5f, 2.5f, 1.5f, 1.0f, 0.8f});
    CheckBurst<KESmokeCloud>({"smoke", 1.0f, 2.0f, 1.5f, 1.4f, 0.2f, 0.5f});
}

TEST_F(Effects, SmokeFadesByLifeUnderAlphaBlending) {
    KESmokeCloud *smoke = new KESmokeCloud(KEVector3(), 5.0f);
    EXPECT_EQ(kEmitterSmokeCloud, smoke->kind);
    EXPECT_EQ(GLenum(GL_SRC_ALPHA), smoke->blendSource);
    EXPECT_EQ(GLenum(GL_ONE_MINUS_SRC_ALPHA), smoke->blendDestination);
    const KEColor grey = smoke->particles[0].color;
    EXPECT_LE(grey.r, 0.1f);
    EXPECT_EQ(grey.r, grey.g);
    EXPECT_EQ(grey.r, grey.b);
    int updates = 0;
    // The loop ends as soon as the cloud does, before another manager update would delete it and
    // leave smoke dangling. The cap makes a cloud that goes on for ever fail the test instead of
    // hanging it.
    while (smoke->alive && updates < 1000) {
        std::vector<KEParticle> before = smoke->particles;
        Steps(1);
        ++updates;
        for (int i = 0; i < 20; ++i) {
            if (!smoke->particles[i].alive) continue;
            const float fade = before[i].life - smoke->particles[i].life;
            // A rate of 0.1 to 0.4 a second times the step of 0.01 s is 0.001 to 0.004 of life per
            // update; the 1e-6 allows for float rounding.
            ASSERT_GE(fade, 0.001f - 1e-6f);
            ASSERT_LE(fade, 0.004f + 1e-6f);
            // The colour stays as it was: the fade comes from life alone, which becomes the quad's
            // alpha.
            ASSERT_EQ(before[i].color.r, smoke->particles[i].color.r);
        }
    }
    // Life 0.8 at 0.1 to 0.4 a second: each puff between 2 and 8 s.
    EXPECT_GE(updates, 200);
    EXPECT_LE(updates, 800);
}

TEST_F(Effects, ABurstOfSizeZeroDiesInItsFirstUpdate) {
    KEExplosion *explosion = new KEExplosion(KEVector3(), 0.0f);
    KESmokeCloud *smoke = new KESmokeCloud(KEVector3(), 0.0f);
    // Growth is proportional to the starting size, so a size of 0 cannot grow and the first update
    // finds every particle spent.
    Steps(1);
    EXPECT_EQ(0, explosion->alive);
    EXPECT_EQ(0, smoke->alive);
}

TEST_F(Effects, BurstQuadsFaceTheCameraTurnedBySpin) {
    KEExplosion *explosion = new KEExplosion(KEVector3(0, 0, 0), 2.0f);
    explosion->UpdateQuad(0);
    const KEParticle &p = explosion->particles[0];
    const KEParticleQuad &q = explosion->quads[0];
    for (const KEVector3 &corner : q.corners) {
        EXPECT_NEAR(0.0f, corner.y, 1e-4f);   // in the ground plane, facing up
        // A square of half-size s has its corners s * sqrt(2) from the centre. Spin turns them
        // about that centre, so this holds at any angle.
        EXPECT_NEAR(p.size * std::sqrt(2.0f), std::sqrt(corner.Dot(corner)), 1e-3f);
    }
    EXPECT_FLOAT_EQ(p.life, q.colors[2].a);
}

// ---- ring blasts -----------------------------------------------------------

TEST_F(Effects, RingBlastLivesBetween34And50UpdatesAtTheGamesFigures) {
    // The lifetime is random, so many seeds are tried. Red 0.4 used up in 34 to 50 updates means a
    // fade of roughly 0.012 down to 0.008 per update.
    for (unsigned seed = 1; seed <= 40; ++seed) {
        SeedRandom(seed);
        KERingBlast *ring = new KERingBlast(KEVector3(5, 1, 2), 5.0f, KEColor(0.4f, 0.3f, 0.2f, 1.0f));
        int deathUpdate = 0;
        // A ring still alive after 60 updates leaves deathUpdate at 0, which fails the lower bound
        // below.
        for (int n = 1; n <= 60 && !deathUpdate; ++n) {
            ring->Update();
            for (const KEParticle &p : ring->particles) {
                if (!p.alive) continue;
                // The size goes up by the blast's size at each update, from nothing: 5, 10, 15 and
                // so on.
                ASSERT_NEAR(5.0f * n, p.size, 1e-3f);
                ExpectNear(KEVector3(5, 1, 2), p.position);
                ASSERT_FLOAT_EQ(0.6f, p.life);
            }
            if (!ring->alive) deathUpdate = n;
        }
        EXPECT_GE(deathUpdate, 34) << seed;
        EXPECT_LE(deathUpdate, 50) << seed;
        // The ring was stepped directly, so the manager has not removed it; Clear deletes it
        // before the next seed.
        Manager()->Clear();
    }
}

TEST_F(Effects, RingBlastSquaresStandUprightAndFlatWithAlphaPointSix) {
    KERingBlast *ring = new KERingBlast(KEVector3(1, 2, 3), 1.0f, KEColor(0.4f, 0.3f, 0.2f, 0.1f));
    EXPECT_EQ(kEmitterRingBlast, ring->kind);
    EXPECT_EQ(GLenum(GL_ONE), ring->blendSource);
    // Thirty updates fall short of the earliest death at 34, yet are enough to take blue from 0.2
    // below 0.
    for (int n = 0; n < 30; ++n) ring->Update();
    ASSERT_EQ(1, ring->particles[0].alive);
    EXPECT_LT(ring->particles[0].color.b, 0.0f);   // unclamped below 0
    ring->UpdateQuad(0);
    ring->UpdateQuad(1);
    const float s = ring->particles[0].size;
    const KEParticleQuad &upright = ring->quads[0];
    // The first square lies in the x-y plane at z = 3 and the second in the x-z plane at y = 2.
    // Both are fixed in the world and do not turn to the camera.
    ExpectNear(KEVector3(1 - s, 2 - s, 3), upright.corners[0]);
    ExpectNear(KEVector3(1 + s, 2 + s, 3), upright.corners[2]);
    const KEParticleQuad &flat = ring->quads[1];
    const float f = ring->particles[1].size;
    ExpectNear(KEVector3(1 - f, 2, 3 - f), flat.corners[0]);
    ExpectNear(KEVector3(1 - f, 2, 3 + f), flat.corners[3]);
    // The alpha is the ring's life of 0.6; the 0.1 passed in the colour has no effect on it.
    for (const KEColor &c : upright.colors) EXPECT_FLOAT_EQ(0.6f, c.a);
}

TEST_F(Effects, RingBlastOfSizeZeroOrNoRedDiesInItsFirstUpdate) {
    KERingBlast *none = new KERingBlast(KEVector3(), 0.0f, KEColor(0.4f, 0.3f, 0.2f, 1.0f));
    // Green and blue are full here, so red alone decides the end: 0.0005 is less than one update's
    // fade.
    KERingBlast *dark = new KERingBlast(KEVector3(), 5.0f, KEColor(0.0005f, 1.0f, 1.0f, 1.0f));
    Steps(1);
    EXPECT_EQ(0, none->alive);
    EXPECT_EQ(0, dark->alive);
}

TEST_F(Effects, NoQuadEverHasNaNCorners) {
    new KEExplosion(KEVector3(), 4.0f);
    new KESmokeCloud(KEVector3(), 5.0f);
    new KERingBlast(KEVector3(), 5.0f, KEColor(0.4f, 0.3f, 0.2f, 1.0f));
    // Two hundred frames carry the ring and the explosion through their deaths and beyond, so the
    // last quads of ended effects are checked as well.
    for (int frame = 0; frame < 200; ++frame) {
        Steps(1);
        Manager()->BuildBatches();
        // Goes through the emitters' own quads and not the batches, so quads of dead particles are
        // included.
        for (KEEmitter *e : Manager()->emitters)
            for (const KEParticleQuad &q : e->quads) ASSERT_FALSE(HasNaN(q));
    }
}

}  // namespace
