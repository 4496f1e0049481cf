/*
 * Keeps a fixed set of particles with one quad each, moves them by their velocity and builds
 * camera-facing quads from them. The constructor starts the particles and registers the emitter,
 * which must therefore be made with new, since the effects manager deletes it.
 */
#include "game/KEEmitter.h"

#include "engine/KEMath.h"
#include "game/KEBillboard.h"
#include "game/KEEffectsManager.h"

namespace {

// Until the resource manager exists the effects manager lives here.
KEEffectsManager *EffectsManager() {
    static KEEffectsManager *manager = new KEEffectsManager();
    return manager;
}

}  // namespace

KEEmitter::KEEmitter(int count, int kind_)
    : liveCount(0), id(0), alive(1), blendSource(GL_SRC_ALPHA),
      blendDestination(GL_ONE_MINUS_SRC_ALPHA), kind(kind_), texture(nullptr) {
    const int n = count > 0 ? count : 0;
    particles.resize(n);
    quads.resize(n);
    quadPointers.reserve(n);
    for (int i = 0; i < n; ++i) {
        // Points into the quads vector, which must not be resized from here on.
        quadPointers.push_back(&quads[i]);
        // The position is still the default here, so a subclass that sets it later has to start
        // its particles again, as KEBurst does.
        KEEmitter::ResetParticle(i);
    }
    id = EffectsManager()->Register(this);
}

KEEmitter::~KEEmitter() {}

void KEEmitter::ResetParticle(int index) {
    KEParticle &p = particles[index];
    p.alive = 1;
    p.position = position;
    p.life = 1.0f;
    p.color = KEColor(1.0f, 1.0f, 1.0f, 1.0f);
    p.velocity = KEVector3();
    p.size = RandomBetween(1.0f, 10.0f);
}

void KEEmitter::Update() {
    const float dt = ScaledStep();
    liveCount = 0;
    for (KEParticle &p : particles) {
        if (!p.alive) continue;
        // Neither value is lowered in this method, so a particle ends only when other code has
        // used one up.
        if (p.life <= 0.0f || p.size <= 0.0f) {
            p.alive = 0;
            continue;
        }
        ++liveCount;
        p.position += p.velocity * dt;
    }
}

void KEEmitter::UpdateQuad(int index) {
    const KEParticle &p = particles[index];
    if (!p.alive) return;
    KEParticleQuad &q = quads[index];
    const float s = p.size;
    // The size is half an edge: 3 gives a quad 6 units wide.
    q.corners[0] = BillboardCorner(p.position, -s, -s);
    q.corners[1] = BillboardCorner(p.position, s, -s);
    q.corners[2] = BillboardCorner(p.position, s, s);
    q.corners[3] = BillboardCorner(p.position, -s, s);
    // Alpha comes from life; the alpha in the particle's colour is ignored.
    const KEColor c(p.color.r, p.color.g, p.color.b, p.life);
    for (KEColor &corner : q.colors) corner = c;
}

float KEEmitter::ScaledStep() { return 0.01f; }

double KEEmitter::GameTime() { return 0.0; }

KETexture *KEEmitter::LoadSprite(const char *) { return nullptr; }
