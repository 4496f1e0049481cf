// The rigid-body kit on its own: the order of a sub-step's callbacks, what
// refused and kept contacts do, contact geometry, matrices, handles, shapes.

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "Physics.h"

namespace {

// What the callbacks saw, in order. The kit's callbacks are plain functions,
// so the record of the test under way is reached through this one pointer.
struct Trace {
    std::vector<std::string> events;
    int beginResult = 1;
    int processResult = 1;
    std::vector<float> speeds;
    std::vector<std::vector<float>> positions, normals;
    PhysicsBodyHandle begun0 = nullptr, begun1 = nullptr;
    PhysicsWorldHandle world = nullptr;
    PhysicsCollisionHandle spawnShape = nullptr;
    PhysicsBodyHandle spawned = nullptr;
    PhysicsBodyHandle victim = nullptr;
};
Trace *trace = nullptr;

std::string Name(PhysicsBodyHandle body) {
    const char *name = static_cast<const char *>(PhysicsBodyGetUserData(body));
    return name ? name : "?";
}

int Begin(PhysicsMaterialHandle, PhysicsBodyHandle b0, PhysicsBodyHandle b1) {
    trace->events.push_back("begin " + Name(b0) + " " + Name(b1));
    trace->begun0 = b0;
    trace->begun1 = b1;
    return trace->beginResult;
}

int Process(PhysicsMaterialHandle material, PhysicsContactHandle contact) {
    trace->events.push_back("process");
    float p[3], n[3];
    PhysicsMaterialGetContactPositionAndNormal(material, p, n);
    trace->positions.push_back({p[0], p[1], p[2]});
    trace->normals.push_back({n[0], n[1], n[2]});
    trace->speeds.push_back(PhysicsMaterialGetContactNormalSpeed(material, contact));
    return trace->processResult;
}

void End(PhysicsMaterialHandle) { trace->events.push_back("end"); }

void Force(PhysicsBodyHandle body) { trace->events.push_back("force " + Name(body)); }

void Transform(PhysicsBodyHandle body, const float *) { trace->events.push_back("transform " + Name(body)); }

// Makes 64 bodies in its first call: enough to move any list that grew
// while the step walked it (the address sanitizer build would notice).
void ForceThatSpawns(PhysicsBodyHandle body) {
    Force(body);
    if (trace->spawned) return;
    for (int i = 0; i < 64; ++i) {
        trace->spawned = PhysicsCreateBody(trace->world, trace->spawnShape);
        PhysicsBodySetUserData(trace->spawned, const_cast<char *>("new"));
        PhysicsBodySetMassMatrix(trace->spawned, 1, 1, 1, 1);
        PhysicsBodySetForceAndTorqueCallback(trace->spawned, Force);
        PhysicsBodySetTransformCallback(trace->spawned, Transform);
    }
}

void ForceThatDestroys(PhysicsBodyHandle body) {
    Force(body);
    if (trace->victim) PhysicsDestroyBody(trace->world, trace->victim);
    trace->victim = nullptr;
}

float *Identity(float m[16], float x = 0, float y = 0, float z = 0) {
    for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// The eight corners of an axis box, for hulls.
std::vector<float> BoxCorners(float hx, float hy, float hz) {
    std::vector<float> p;
    for (int i = 0; i < 8; ++i) {
        p.push_back(i & 1 ? hx : -hx);
        p.push_back(i & 2 ? hy : -hy);
        p.push_back(i & 4 ? hz : -hz);
    }
    return p;
}

class Kit : public ::testing::Test {
protected:
    PhysicsWorldHandle world = nullptr;
    PhysicsMaterialGroupId ga = 0, gb = 0;
    Trace record;

    void SetUp() override {
        trace = &record;
        world = PhysicsWorldCreate();
        record.world = world;
        PhysicsWorldSetMinimumFrameRate(world, 40.0f);
        ga = PhysicsMaterialCreateGroupId(world);
        gb = PhysicsMaterialCreateGroupId(world);
        PhysicsMaterialSetCollisionCallback(world, ga, gb, nullptr, Begin, Process, End);
    }
    void TearDown() override {
        PhysicsWorldDestroy(world);
        trace = nullptr;
    }

    // A body of shape (the body takes its own reference) at (x, y, z).
    PhysicsBodyHandle Make(PhysicsCollisionHandle shape, const char *name, PhysicsMaterialGroupId group, float mass,
                           float x, float y, float z) {
        PhysicsBodyHandle b = PhysicsCreateBody(world, shape);
        PhysicsReleaseCollision(world, shape);
        float m[16];
        PhysicsBodySetMatrix(b, Identity(m, x, y, z));
        PhysicsBodySetMassMatrix(b, mass, mass, mass, mass);
        PhysicsBodySetMaterialGroupId(b, group);
        PhysicsBodySetUserData(b, const_cast<char *>(name));
        return b;
    }
    PhysicsBodyHandle MakeBox(const char *name, PhysicsMaterialGroupId group, float mass, float x, float y, float z,
                              float size = 2) {
        return Make(PhysicsCreateBox(world, size, size, size, nullptr), name, group, mass, x, y, z);
    }
    PhysicsBodyHandle MakeHull(const char *name, PhysicsMaterialGroupId group, float mass, float x, float y, float z,
                               std::vector<float> points) {
        return Make(PhysicsCreateConvexHull(world, static_cast<int>(points.size() / 3), points.data(), 12, nullptr),
                    name, group, mass, x, y, z);
    }
    void Step(int n = 1) {
        for (int i = 0; i < n; ++i) PhysicsWorldUpdate(world, 0.01f);
    }
    int Count(const std::string &event) const {
        int n = 0;
        for (const std::string &e : record.events) n += e.rfind(event, 0) == 0;
        return n;
    }
    size_t First(const std::string &event) const {
        for (size_t i = 0; i < record.events.size(); ++i)
            if (record.events[i].rfind(event, 0) == 0) return i;
        return record.events.size();
    }
    size_t Last(const std::string &event) const {
        size_t found = record.events.size();
        for (size_t i = 0; i < record.events.size(); ++i)
            if (record.events[i].rfind(event, 0) == 0) found = i;
        return found;
    }
};

float Vz(PhysicsBodyHandle b) {
    float v[3];
    PhysicsBodyGetVelocity(b, v);
    return v[2];
}

float Z(PhysicsBodyHandle b) {
    float m[16];
    PhysicsBodyGetMatrix(b, m);
    return m[14];
}

// ---- The order of a sub-step ------------------------------------------------

TEST_F(Kit, OneSubStepRunsContactsThenForcesThenTransforms) {
    PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle b = MakeBox("b", gb, 1, 1.9f, 0, 0);
    for (PhysicsBodyHandle body : {a, b}) {
        PhysicsBodySetForceAndTorqueCallback(body, Force);
        PhysicsBodySetTransformCallback(body, Transform);
    }
    Step();
    ASSERT_EQ(1, Count("begin"));
    EXPECT_GE(Count("process"), 1);
    EXPECT_EQ(1, Count("end"));
    EXPECT_EQ(2, Count("force"));
    EXPECT_EQ(2, Count("transform"));
    EXPECT_LT(First("begin"), First("process"));
    EXPECT_LT(Last("process"), First("end"));
    EXPECT_LT(First("end"), First("force"));
    EXPECT_LT(Last("force"), First("transform"));
    // Bodies are walked in the order they were made.
    EXPECT_EQ("force a", record.events[First("force")]);
}

TEST_F(Kit, EachPairRunsBeginProcessEndWithNoOtherPairBetween) {
    MakeBox("a", ga, 1, 0, 0, 0);
    MakeBox("b", gb, 1, 1.9f, 0, 0);
    MakeBox("c", ga, 1, 10, 0, 0);
    MakeBox("d", gb, 1, 11.9f, 0, 0);
    Step();
    ASSERT_EQ(2, Count("begin"));
    std::string open;
    for (const std::string &e : record.events) {
        if (e.rfind("begin", 0) == 0) {
            EXPECT_TRUE(open.empty()) << "a pair began inside another";
            open = e;
        } else if (e == "end") {
            EXPECT_FALSE(open.empty());
            open.clear();
        } else if (e == "process") {
            EXPECT_FALSE(open.empty());
        }
    }
}

TEST_F(Kit, BeginReturningZeroStopsThePairForTheSubStep) {
    record.beginResult = 0;
    PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle b = MakeBox("b", gb, 1, 0, 0, 1.9f);
    const float toward[3] = {0, 0, -5};
    PhysicsBodySetVelocity(b, toward);
    Step(3);
    EXPECT_EQ(3, Count("begin"));
    EXPECT_EQ(0, Count("process"));
    EXPECT_EQ(0, Count("end"));
    EXPECT_FLOAT_EQ(-5.0f, Vz(b));  // nothing was solved
    EXPECT_FLOAT_EQ(0.0f, Vz(a));
}

TEST_F(Kit, EndComesOncePerBegunPair) {
    MakeBox("a", ga, 1, 0, 0, 0);
    MakeBox("b", gb, 1, 1.9f, 0, 0);
    Step(5);
    EXPECT_EQ(5, Count("begin"));
    EXPECT_EQ(5, Count("end"));
}

TEST_F(Kit, BoxesWhoseBoundsOverlapWithoutTouchingGetBeginAndEndButNoProcess) {
    MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle diamond = MakeBox("b", gb, 1, 2.2f, 2.2f, 0);
    const float c = std::cos(0.7853982f), s = std::sin(0.7853982f);
    float m[16];
    Identity(m, 2.2f, 2.2f, 0);
    m[0] = c, m[1] = s, m[4] = -s, m[5] = c;  // 45 degrees about z
    PhysicsBodySetMatrix(diamond, m);
    Step();
    EXPECT_EQ(1, Count("begin"));
    EXPECT_EQ(0, Count("process"));
    EXPECT_EQ(1, Count("end"));
}

TEST_F(Kit, GroupsThatDoNotCollideMakeNoCallbacks) {
    PhysicsMaterialSetDefaultCollidable(world, ga, gb, 0);
    MakeBox("a", ga, 1, 0, 0, 0);
    MakeBox("b", gb, 1, 1, 0, 0);
    Step();
    EXPECT_EQ(0, Count("begin"));
    // Turned back on after the bodies joined, the pair is found again.
    PhysicsMaterialSetDefaultCollidable(world, ga, gb, 1);
    Step();
    EXPECT_EQ(1, Count("begin"));
    PhysicsMaterialSetDefaultCollidable(world, ga, gb, 0);
    Step();
    EXPECT_EQ(1, Count("begin"));
}

TEST_F(Kit, ABodyChangingGroupIsPairedByItsNewGroup) {
    MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle b = MakeBox("b", ga, 1, 1, 0, 0);
    Step();
    EXPECT_EQ(0, Count("begin"));  // (ga, ga) has no callbacks
    PhysicsBodySetMaterialGroupId(b, gb);
    Step();
    EXPECT_EQ(1, Count("begin"));
}

// ---- Refused and kept contacts ---------------------------------------------------

// A shell flying at 125 units per second along -z toward a block 10 thick.
class ShellKit : public Kit {
protected:
    PhysicsBodyHandle shell = nullptr, block = nullptr;
    void Fire(float blockMass) {
        block = Make(PhysicsCreateBox(world, 10, 10, 10, nullptr), "block", ga, blockMass, 0, 0, 0);
        shell = MakeHull("shell", gb, 1, 0, 0, 20, BoxCorners(0.25f, 0.25f, 1.0f));
        const float v[3] = {0, 0, -125};
        PhysicsBodySetVelocity(shell, v);
    }
};

TEST_F(ShellKit, ARefusedPointIsNotSolvedSoTheShellPassesThrough) {
    record.processResult = 0;
    Fire(100);
    Step(40);  // 50 units: through the block and out the far side
    EXPECT_GT(Count("process"), 0);
    EXPECT_FLOAT_EQ(-125.0f, Vz(shell));
    EXPECT_LT(Z(shell), -6.0f);
    float v[3];
    PhysicsBodyGetVelocity(block, v);
    EXPECT_FLOAT_EQ(0.0f, v[2]);
}

TEST_F(ShellKit, AKeptPointIsSolvedSoTheShellStopsAtTheBlock) {
    Fire(500);
    Step(40);
    EXPECT_GT(Count("process"), 0);
    EXPECT_GE(Vz(shell), -0.5f);       // no longer driving into the block
    EXPECT_GT(Z(shell), 5.0f);         // still on the near side of its face at z = 5
    float v[3];
    PhysicsBodyGetVelocity(block, v);
    EXPECT_LT(v[2], 0.0f);             // the block took the shell's push
    EXPECT_GT(v[2], -1.0f);            // a mass of 1 against 500
}

// ---- Pair tags -------------------------------------------------------------------

// Bodies sharing a tag other than 0 never meet: no begin, process or end;
// any other pair of tags leaves the pair to its groups' callbacks.
TEST_F(Kit, BodiesSharingAPairTagNeverCallBackAndOthersStillDo) {
    struct Case { int tagA, tagB; bool meet; };
    const Case cases[] = {
        {0, 0, true}, {1, 1, false}, {1, 2, true}, {0, 1, true}, {2, 0, true}, {-3, -3, false},
    };
    for (const Case &c : cases) {
        record.events.clear();
        PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
        PhysicsBodyHandle b = MakeBox("b", gb, 1, 1.9f, 0, 0);
        PhysicsBodySetPairTag(a, c.tagA);
        PhysicsBodySetPairTag(b, c.tagB);
        EXPECT_EQ(c.tagA, PhysicsBodyGetPairTag(a));
        EXPECT_EQ(c.tagB, PhysicsBodyGetPairTag(b));
        Step();
        const std::string what = std::to_string(c.tagA) + " " + std::to_string(c.tagB);
        EXPECT_EQ(c.meet ? 1 : 0, Count("begin")) << what;
        EXPECT_EQ(c.meet, Count("process") > 0) << what;
        EXPECT_EQ(c.meet ? 1 : 0, Count("end")) << what;
        PhysicsDestroyBody(world, a);
        PhysicsDestroyBody(world, b);
    }
}

// A tag set or cleared after the bodies joined counts from the next sub-step,
// and the pair beside it that can touch keeps its begin, process and end.
TEST_F(Kit, APairTagCountsFromTheNextSubStepAndSparesThePairBesideIt) {
    PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
    MakeBox("b", gb, 1, 1.9f, 0, 0);
    PhysicsBodyHandle c = MakeBox("c", gb, 1, -1.9f, 0, 0);
    Step();
    ASSERT_EQ(2, Count("begin"));
    record.events.clear();
    PhysicsBodySetPairTag(a, 7);
    PhysicsBodySetPairTag(c, 7);
    Step();
    ASSERT_EQ(1, Count("begin"));
    const std::string begun = record.events[First("begin")];
    EXPECT_TRUE(begun == "begin a b" || begun == "begin b a") << begun;
    EXPECT_LT(First("begin"), First("process"));
    EXPECT_LT(Last("process"), First("end"));
    EXPECT_EQ(1, Count("end"));
    record.events.clear();
    PhysicsBodySetPairTag(c, 0);
    Step();
    EXPECT_EQ(2, Count("begin"));
}

// Kept apart means never solved either: a shell passes through a block of its
// own tag even where the pair has no callbacks to refuse it.
TEST_F(ShellKit, AShellPassesABlockOfItsOwnTagAndStopsAtAnyOther) {
    PhysicsMaterialSetCollisionCallback(world, ga, gb, nullptr, nullptr, nullptr, nullptr);
    struct Case { int shellTag, blockTag; bool passes; };
    const Case cases[] = {{1, 1, true}, {1, 2, false}, {0, 0, false}};
    for (const Case &c : cases) {
        Fire(500);
        PhysicsBodySetPairTag(shell, c.shellTag);
        PhysicsBodySetPairTag(block, c.blockTag);
        Step(40);
        EXPECT_EQ(c.passes, Z(shell) < -6.0f) << c.shellTag << " " << c.blockTag;
        EXPECT_EQ(c.passes, Vz(shell) == -125.0f) << c.shellTag << " " << c.blockTag;
        PhysicsDestroyBody(world, shell);
        PhysicsDestroyBody(world, block);
    }
}

// ---- Bodies made and destroyed inside a step -------------------------------------

TEST_F(Kit, ABodyMadeInACallbackStartsInTheNextSubStep) {
    record.spawnShape = PhysicsCreateBox(world, 2, 2, 2, nullptr);
    PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodySetForceAndTorqueCallback(a, ForceThatSpawns);
    Step();
    ASSERT_NE(nullptr, record.spawned);
    EXPECT_EQ(0, Count("force new"));
    EXPECT_EQ(0, Count("transform new"));
    EXPECT_EQ(65, PhysicsWorldGetBodyCount(world));
    Step();
    EXPECT_EQ(64, Count("force new"));
    EXPECT_EQ(64, Count("transform new"));
    PhysicsReleaseCollision(world, record.spawnShape);
}

TEST_F(Kit, ABodyDestroyedInACallbackLeavesAtOnceAndIsFreedAfter) {
    PhysicsBodyHandle a = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle b = MakeBox("b", ga, 1, 20, 0, 0);
    PhysicsBodySetForceAndTorqueCallback(a, ForceThatDestroys);
    PhysicsBodySetForceAndTorqueCallback(b, Force);
    PhysicsBodySetTransformCallback(b, Transform);
    record.victim = b;
    Step();
    EXPECT_EQ(0, Count("force b"));
    EXPECT_EQ(0, Count("transform b"));
    EXPECT_FALSE(PhysicsBodyIsValid(b));
    EXPECT_EQ(1, PhysicsWorldGetBodyCount(world));
    Step();
    EXPECT_EQ(2, Count("force a"));
}

TEST_F(Kit, AStaleHandleNamesNoBodyEvenAfterManyNewOnes) {
    PhysicsBodyHandle old = MakeBox("old", ga, 1, 0, 0, 0);
    PhysicsDestroyBody(world, old);
    for (int i = 0; i < 100; ++i) {
        PhysicsBodyHandle b = MakeBox("new", ga, 1, 0, 0, 0);
        EXPECT_NE(old, b);
        if (i % 2) PhysicsDestroyBody(world, b);
    }
    EXPECT_FALSE(PhysicsBodyIsValid(old));
    EXPECT_EQ(nullptr, PhysicsBodyGetUserData(old));
    PhysicsBodySetUserData(old, &record);  // does nothing
    EXPECT_EQ(nullptr, PhysicsBodyGetUserData(old));
    PhysicsDestroyBody(world, old);         // twice: nothing
    EXPECT_EQ(50, PhysicsWorldGetBodyCount(world));
}

// ---- Contact geometry ---------------------------------------------------------------

// The normal must point from the begin call's body1 toward its body0; the
// test does not choose that order, so it works out the sign from the record.
float TowardBody0(const Trace &r, float cx0, float cx1) {
    return (Name(r.begun0) == "a") ? (cx0 - cx1) : (cx1 - cx0);
}

TEST_F(Kit, BoxFaceContactHasHandComputedPositionNormalAndSpeed) {
    MakeBox("a", ga, 1, 0, 0, 0);                  // x from -1 to 1
    PhysicsBodyHandle b = MakeBox("b", gb, 1, 1.95f, 0, 0);  // x from 0.95 to 2.95
    const float v[3] = {-3, 0, 0};
    PhysicsBodySetVelocity(b, v);
    Step();
    ASSERT_FALSE(record.positions.empty());
    const float sign = TowardBody0(record, 0, 1.95f) > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < record.positions.size(); ++i) {
        EXPECT_NEAR(0.975f, record.positions[i][0], 0.01f);  // the middle of the overlap
        EXPECT_LE(std::fabs(record.positions[i][1]), 1.001f);
        EXPECT_LE(std::fabs(record.positions[i][2]), 1.001f);
        EXPECT_NEAR(sign, record.normals[i][0], 1e-4f);
        EXPECT_NEAR(0.0f, record.normals[i][1], 1e-4f);
        EXPECT_NEAR(0.0f, record.normals[i][2], 1e-4f);
        EXPECT_NEAR(3.0f, record.speeds[i], 1e-4f);       // approaching
    }
}

TEST_F(Kit, HullTipOnABoxTopHasHandComputedPositionNormalAndSpeed) {
    MakeBox("a", ga, 1, 0, 0, 0);  // top face at y = 1
    const std::vector<float> octahedron = {0.5f, 0, 0, -0.5f, 0, 0, 0, 0.5f, 0, 0, -0.5f, 0, 0, 0, 0.5f, 0, 0, -0.5f};
    PhysicsBodyHandle tip = MakeHull("b", gb, 1, 0.25f, 1.45f, -0.25f, octahedron);  // lowest point y = 0.95
    const float v[3] = {0, 2, 0};  // moving away
    PhysicsBodySetVelocity(tip, v);
    Step();
    ASSERT_EQ(1u, record.positions.size());
    const float sign = TowardBody0(record, 0, 1.45f) > 0 ? 1.0f : -1.0f;
    EXPECT_NEAR(0.25f, record.positions[0][0], 0.02f);
    // A hull keeps its size but its corners are rounded by the 0.04 margin: the
    // octahedron's tip, between faces at acos(1/sqrt 3) to the axis, rises
    // by 0.04 (sqrt 3 - 1). The point is the middle of the overlap.
    const float tipY = 0.95f + 0.04f * (std::sqrt(3.0f) - 1.0f);
    EXPECT_NEAR((1.0f + tipY) / 2, record.positions[0][1], 0.002f);
    EXPECT_NEAR(-0.25f, record.positions[0][2], 0.02f);
    EXPECT_NEAR(sign, record.normals[0][1], 1e-3f);
    EXPECT_NEAR(-2.0f, record.speeds[0], 1e-2f);         // separating: negative
}

TEST_F(Kit, NormalSpeedCountsSpinAtThePoint) {
    MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodyHandle b = MakeBox("b", gb, 1, 1.95f, 0, 0);
    const float w[3] = {0, 0, 2};  // about the box's own centre
    PhysicsBodySetOmega(b, w);
    Step();
    ASSERT_FALSE(record.positions.empty());
    const float sign = TowardBody0(record, 0, 1.95f) > 0 ? 1.0f : -1.0f;
    for (size_t i = 0; i < record.positions.size(); ++i) {
        // v = w x r, r = p - (1.95, 0, 0): its x part is -wz * ry.
        const float vx = -2.0f * record.positions[i][1];
        // Body0 is box a at rest when sign is -1 (normal -x); speed (v1 - v0) . n.
        const float expected = (Name(record.begun1) == "b" ? vx : -vx) * sign;
        EXPECT_NEAR(expected, record.speeds[i], 1e-3f);
    }
}

// ---- Kept boxes and still bodies -------------------------------------------------------

// The box handed out follows every move (a slide, a spin, a new matrix) and
// stays as it was for a body that nothing moved, inside the force callback
// (the pose before the integration) as after the step.
float boxInCallback[6];
void KeepBox(PhysicsBodyHandle body) { PhysicsBodyGetAABB(body, &boxInCallback[0], &boxInCallback[3]); }

TEST_F(Kit, AMovedBodysBoxFollowsItAndAStillOnesStaysAsItWas) {
    struct Case { const char *what; float vx, wy, placeX; float x, halfX; };
    const float turned = std::cos(0.1f) + std::sin(0.1f);  // 0.1 rad about y
    const Case cases[] = {
        {"still", 0, 0, 0, 0, 1},
        {"sliding", 10, 0, 0, 0.1f, 1},
        {"spinning", 0, 10, 0, 0, turned},
        {"placed", 0, 0, 3, 3, 1},
    };
    for (const Case &c : cases) {
        PhysicsBodyHandle b = MakeBox("a", ga, 1, 0, 0, 0);
        PhysicsBodySetAutoFreeze(b, 0);
        PhysicsBodySetForceAndTorqueCallback(b, KeepBox);
        const float v[3] = {c.vx, 0, 0}, w[3] = {0, c.wy, 0};
        PhysicsBodySetVelocity(b, v);
        PhysicsBodySetOmega(b, w);
        Step();  // joined: the box of its first pose, from inside the step
        EXPECT_NEAR(-1.0f, boxInCallback[0], 1e-4f) << c.what;
        EXPECT_NEAR(1.0f, boxInCallback[3], 1e-4f) << c.what;
        if (c.placeX != 0) {
            float m[16];
            PhysicsBodySetMatrix(b, Identity(m, c.placeX, 0, 0));
        }
        float lo[3], hi[3];
        PhysicsBodyGetAABB(b, lo, hi);
        EXPECT_NEAR(c.x - c.halfX, lo[0], 1e-4f) << c.what;
        EXPECT_NEAR(c.x + c.halfX, hi[0], 1e-4f) << c.what;
        EXPECT_NEAR(-1.0f, lo[1], 1e-4f) << c.what;
        EXPECT_NEAR(1.0f, hi[1], 1e-4f) << c.what;
        Step();  // the callback sees the box of the pose the first step left
        EXPECT_NEAR(c.x - c.halfX, boxInCallback[0], 1e-4f) << c.what;
        EXPECT_NEAR(c.x + c.halfX, boxInCallback[3], 1e-4f) << c.what;
        PhysicsDestroyBody(world, b);
    }
}

// A body that nothing moves hears its transform callback once for its pose,
// then not again until something moves or places it.
TEST_F(Kit, AStillBodysTransformCallbackHearsEachPoseOnce) {
    struct Case { const char *what; float vx; float damping; int autoFreeze; int calls; };
    const Case cases[] = {
        {"still", 0, 0, 0, 1},
        {"moving", 1, 0, 0, 5},
        {"damped", 0, 1, 0, 5},       // the damping still runs every sub-step
        {"freezing", 0, 0, 1, 5},     // counting its sub-steps at rest
    };
    for (const Case &c : cases) {
        record.events.clear();
        PhysicsBodyHandle b = MakeBox("a", ga, 1, 0, 0, 0);
        PhysicsBodySetAutoFreeze(b, c.autoFreeze);
        PhysicsBodySetTransformCallback(b, Transform);
        const float v[3] = {c.vx, 0, 0}, d[3] = {c.damping, c.damping, c.damping};
        PhysicsBodySetVelocity(b, v);
        PhysicsBodySetDampingVector(b, d);
        Step(5);
        EXPECT_EQ(c.calls, Count("transform")) << c.what;
        record.events.clear();
        float m[16];
        PhysicsBodySetMatrix(b, Identity(m, 4, 0, 0));
        Step(2);
        EXPECT_EQ(c.calls == 1 ? 1 : 2, Count("transform")) << c.what << ", placed anew";
        PhysicsDestroyBody(world, b);
    }
}

// A transform callback that places its own body hears the new place at the
// next integration, though nothing moves the body.
std::vector<float> heardX;
void PlaceOnce(PhysicsBodyHandle body, const float *m) {
    heardX.push_back(m[12]);
    float moved[16];
    if (heardX.size() == 1) PhysicsBodySetMatrix(body, Identity(moved, 5, 0, 0));
}

TEST_F(Kit, ATransformCallbackThatPlacesItsBodyHearsThePlaceNextTime) {
    PhysicsBodyHandle b = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodySetAutoFreeze(b, 0);
    PhysicsBodySetTransformCallback(b, PlaceOnce);
    heardX.clear();
    Step(4);
    EXPECT_EQ((std::vector<float>{0.0f, 5.0f}), heardX);
}

// ---- Matrices -----------------------------------------------------------------------

TEST_F(Kit, MatricesPassInAndOutInColumnOrderWithoutTransposing) {
    PhysicsBodyHandle b = Make(PhysicsCreateBox(world, 2, 4, 6, nullptr), "a", ga, 1, 0, 0, 0);
    // 90 degrees about y: x axis -> -z, z axis -> x; translation (1, 2, 3).
    const float m[16] = {0, 0, -1, 0, 0, 1, 0, 0, 1, 0, 0, 0, 1, 2, 3, 1};
    PhysicsBodySetMatrix(b, m);
    float out[16];
    PhysicsBodyGetMatrix(b, out);
    for (int i = 0; i < 16; ++i) EXPECT_FLOAT_EQ(m[i], out[i]) << "element " << i;
    float lo[3], hi[3];
    PhysicsBodyGetAABB(b, lo, hi);
    const float wantLo[3] = {-2, 0, 2}, wantHi[3] = {4, 4, 4};  // z extent 6 now along x
    for (int i = 0; i < 3; ++i) {
        EXPECT_NEAR(wantLo[i], lo[i], 1e-4f);
        EXPECT_NEAR(wantHi[i], hi[i], 1e-4f);
    }
}

std::vector<float> lastMatrix;
void KeepMatrix(PhysicsBodyHandle, const float *m) { lastMatrix.assign(m, m + 16); }

TEST_F(Kit, TheTransformCallbackGetsTheNewMatrixInTheSameLayout) {
    PhysicsBodyHandle b = MakeBox("a", ga, 1, 1, 2, 3);
    PhysicsBodySetTransformCallback(b, KeepMatrix);
    const float v[3] = {1, 0, 0};
    PhysicsBodySetVelocity(b, v);
    lastMatrix.clear();
    Step();
    ASSERT_EQ(16u, lastMatrix.size());
    EXPECT_NEAR(1.01f, lastMatrix[12], 1e-5f);
    EXPECT_FLOAT_EQ(2.0f, lastMatrix[13]);
    EXPECT_FLOAT_EQ(3.0f, lastMatrix[14]);
    EXPECT_FLOAT_EQ(1.0f, lastMatrix[0]);
    EXPECT_FLOAT_EQ(1.0f, lastMatrix[15]);
}

// ---- The update's sub-steps, forces and freezing ---------------------------------------

TEST_F(Kit, AnUpdateRunsEqualSubStepsOfAtMostTheLongestStep) {
    PhysicsBodyHandle b = MakeBox("a", ga, 1, 0, 0, 0);
    PhysicsBodySetForceAndTorqueCallback(b, Force);
    const float v[3] = {0, 0, 1};
    PhysicsBodySetVelocity(b, v);
    struct Case { float fps, dt; int subSteps; float moved; };
    const Case cases[] = {
        {40, 0.01f, 1, 0.01f},          // the game's step: one sub-step
        {200, 0.01f, 2, 0.01f},         // longest 0.005 s: two halves
        {40, 1.0f, 1, 1.0f / 60.0f},    // clamped to 1/60 s
        {40, 0.0f, 1, 0.001f},          // clamped up to 0.001 s
    };
    for (const Case &c : cases) {
        record.events.clear();
        PhysicsWorldSetMinimumFrameRate(world, c.fps);
        const float before = Z(b);
        PhysicsWorldUpdate(world, c.dt);
        EXPECT_EQ(c.subSteps, Count("force")) << c.fps << " " << c.dt;
        EXPECT_NEAR(c.moved, Z(b) - before, 1e-5f) << c.fps << " " << c.dt;
    }
}

void PushToward125(PhysicsBodyHandle body) {
    float v[3];
    PhysicsBodyGetVelocity(body, v);
    const float f[3] = {-v[0], -v[1], -125.0f - v[2]};
    PhysicsBodyAddForce(body, f);
}

TEST_F(Kit, WithoutDampingAPushedShellReallyReachesItsSpeed) {
    PhysicsBodyHandle shell = MakeHull("shell", gb, 1, 0, 0, 0, BoxCorners(0.25f, 0.25f, 1));
    PhysicsBodySetForceAndTorqueCallback(shell, PushToward125);
    Step(100);  // one second: 1 - 0.99^100 of the way
    EXPECT_NEAR(-125.0f * (1.0f - std::pow(0.99f, 100.0f)), Vz(shell), 0.05f);
    Step(1000);
    EXPECT_NEAR(-125.0f, Vz(shell), 0.01f);
}

TEST_F(Kit, ABodyAtRestFreezesUnlessAutoFreezeIsOffAndWakesWhenAsked) {
    PhysicsBodyHandle sleeper = MakeBox("s", ga, 1, 0, 0, 0);
    PhysicsBodyHandle awake = MakeBox("w", ga, 1, 10, 0, 0);
    PhysicsBodySetAutoFreeze(awake, 0);
    PhysicsBodySetForceAndTorqueCallback(sleeper, Force);
    PhysicsBodySetForceAndTorqueCallback(awake, Force);
    Step(16);
    EXPECT_TRUE(PhysicsBodyGetFrozen(sleeper));
    EXPECT_FALSE(PhysicsBodyGetFrozen(awake));
    record.events.clear();
    Step(5);
    EXPECT_EQ(0, Count("force s"));
    EXPECT_EQ(5, Count("force w"));
    PhysicsWorldUnfreezeBody(world, sleeper);
    Step();
    EXPECT_EQ(1, Count("force s"));
}

TEST_F(Kit, AForceAddedOutsideAStepActsInTheNext) {
    PhysicsBodyHandle b = MakeBox("a", ga, 2, 0, 0, 0);
    const float f[3] = {0, 0, 200};
    PhysicsBodyAddForce(b, f);
    Step();
    EXPECT_NEAR(1.0f, Vz(b), 1e-5f);  // 200 / 2 * 0.01
    Step();
    EXPECT_NEAR(1.0f, Vz(b), 1e-5f);  // forces do not carry over
}

// ---- Shapes -----------------------------------------------------------------------

TEST_F(Kit, ShapesThatCannotCollideAreValidAndNeverCollide) {
    const float nan = std::nanf("");
    const float bad[6] = {nan, 0, 0, 0, nan, 0};
    PhysicsCollisionHandle shapes[] = {
        PhysicsCreateConvexHull(world, 0, nullptr, 12, nullptr),
        PhysicsCreateConvexHull(world, 2, bad, 12, nullptr),
        PhysicsCreateBox(world, 0, 0, 0, nullptr),
        PhysicsCreateBox(world, 2, -1, 2, nullptr),
        PhysicsCreateTreeCollision(world, nullptr),
    };
    PhysicsTreeCollisionBeginBuild(shapes[4]);
    PhysicsTreeCollisionEndBuild(shapes[4], 1);
    MakeBox("a", ga, 1, 0, 0, 0);
    for (PhysicsCollisionHandle s : shapes) {
        EXPECT_TRUE(PhysicsCollisionIsEmpty(s));
        PhysicsBodyHandle b = Make(s, "b", gb, 1, 0.5f, 0, 0);
        float lo[3], hi[3];
        PhysicsBodyGetAABB(b, lo, hi);
        EXPECT_FLOAT_EQ(0.5f, lo[0]);
        EXPECT_FLOAT_EQ(0.5f, hi[0]);
    }
    Step(2);
    EXPECT_TRUE(record.events.empty());
}

TEST_F(Kit, ShapesAreReferenceCountedAndOutliveTheirWorld) {
    PhysicsCollisionHandle box = PhysicsCreateBox(world, 1, 1, 1, nullptr);
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(box));
    PhysicsBodyHandle a = PhysicsCreateBody(world, box);
    PhysicsBodyHandle b = PhysicsCreateBody(world, box);
    EXPECT_EQ(3, PhysicsCollisionGetReferenceCount(box));
    EXPECT_EQ(box, PhysicsBodyGetCollision(a));
    PhysicsDestroyBody(world, a);
    EXPECT_EQ(2, PhysicsCollisionGetReferenceCount(box));
    (void)b;
    PhysicsWorldDestroy(world);  // its bodies drop their references
    world = PhysicsWorldCreate();
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(box));
    PhysicsReleaseCollision(world, box);
}

TEST_F(Kit, AHullIsReducedToItsCornersAndSizedByThem) {
    // Every corner repeated, as a model's faces give them, plus inner points.
    std::vector<float> points;
    for (int k = 0; k < 3; ++k) {
        const std::vector<float> c = BoxCorners(1, 2, 3);
        points.insert(points.end(), c.begin(), c.end());
        points.insert(points.end(), {0.1f, 0.2f, 0.3f});
    }
    PhysicsBodyHandle b = MakeHull("a", ga, 1, 10, 0, 0, points);
    float lo[3], hi[3];
    PhysicsBodyGetAABB(b, lo, hi);
    EXPECT_NEAR(9.0f, lo[0], 0.05f);  // widened by at most the thin margin
    EXPECT_NEAR(11.0f, hi[0], 0.05f);
    EXPECT_NEAR(-3.0f, lo[2], 0.05f);
    EXPECT_NEAR(3.0f, hi[2], 0.05f);
}

// The world remembers reduced clouds: every hull is still a shape of its own,
// the same as one reduced afresh, and a remembered cloud never stands in for
// another one.
TEST_F(Kit, HullsOfOneCloudAreShapesOfTheirOwnTheSameAsOneReducedAfresh) {
    auto box = [&](PhysicsCollisionHandle shape) {
        PhysicsBodyHandle b = Make(shape, "h", ga, 1, 0, 0, 0);
        std::vector<float> lohi(6);
        PhysicsBodyGetAABB(b, &lohi[0], &lohi[3]);
        return lohi;
    };
    std::vector<float> points = BoxCorners(1, 2, 3);
    points.insert(points.end(), {0.1f, 0.2f, 0.3f});
    const int n = static_cast<int>(points.size() / 3);
    PhysicsCollisionHandle fresh = PhysicsCreateConvexHull(nullptr, n, points.data(), 12, nullptr);
    PhysicsCollisionHandle first = PhysicsCreateConvexHull(world, n, points.data(), 12, nullptr);
    PhysicsCollisionHandle second = PhysicsCreateConvexHull(world, n, points.data(), 12, nullptr);
    EXPECT_NE(first, second);
    EXPECT_EQ(1, PhysicsCollisionGetReferenceCount(second));
    const std::vector<float> expected = box(fresh);
    EXPECT_EQ(expected, box(first));
    EXPECT_EQ(expected, box(second));
    for (int k = 1; k <= 20; ++k) {  // more clouds than the world remembers
        const std::vector<float> other = BoxCorners(0.1f * k, 1, 1);
        const std::vector<float> got =
            box(PhysicsCreateConvexHull(world, static_cast<int>(other.size() / 3), other.data(), 12, nullptr));
        EXPECT_NEAR(-0.1f * k, got[0], 0.05f) << k;
        EXPECT_NEAR(0.1f * k, got[3], 0.05f) << k;
    }
    EXPECT_EQ(expected, box(PhysicsCreateConvexHull(world, n, points.data(), 12, nullptr)));
}

TEST_F(Kit, AnOffsetPlacesTheShapeInTheBody) {
    float offset[16];
    PhysicsBodyHandle b = Make(PhysicsCreateBox(world, 2, 2, 2, Identity(offset, 5, 0, 0)), "a", ga, 1, 1, 0, 0);
    float lo[3], hi[3];
    PhysicsBodyGetAABB(b, lo, hi);
    EXPECT_NEAR(5.0f, lo[0], 1e-4f);
    EXPECT_NEAR(7.0f, hi[0], 1e-4f);
}

TEST_F(Kit, ABoxLandsOnATriangleTreeThatNeverMoves) {
    PhysicsCollisionHandle tree = PhysicsCreateTreeCollision(world, nullptr);
    PhysicsTreeCollisionBeginBuild(tree);
    const float quad[12] = {-10, 0, -10, -10, 0, 10, 10, 0, 10, 10, 0, -10};
    PhysicsTreeCollisionAddFace(tree, 4, quad, 12, 1);
    PhysicsTreeCollisionEndBuild(tree, 1);
    EXPECT_FALSE(PhysicsCollisionIsEmpty(tree));
    PhysicsBodyHandle ground = Make(tree, "a", ga, 100, 0, 0, 0);
    PhysicsBodyHandle box = MakeBox("b", gb, 1, 0, 0.95f, 0);
    const float down[3] = {0, -2, 0};
    PhysicsBodySetVelocity(box, down);
    Step(10);
    EXPECT_GT(Count("process"), 0);
    float m[16], v[3];
    PhysicsBodyGetMatrix(ground, m);
    EXPECT_FLOAT_EQ(0.0f, m[13]);
    PhysicsBodyGetVelocity(box, v);
    EXPECT_GE(v[1], -0.1f);
    PhysicsBodyGetMatrix(box, m);
    EXPECT_GT(m[13], 0.85f);
}

// ---- Pushes -----------------------------------------------------------------

// The z speed of trace->victim as a transform callback saw it.
float seenSpeed = 0;

void TransformThatReadsTheVictim(PhysicsBodyHandle body, const float *m) {
    Transform(body, m);
    seenSpeed = Vz(trace->victim);
}

void PushDown(PhysicsBodyHandle body) {
    Force(body);
    const float f[3] = {0, 0, -10};
    PhysicsBodyAddForce(body, f);
}

TEST_F(Kit, ATransformCallbackSeesTheSubStepsPushOfEveryBodyEvenALaterOne) {
    // No transform callback sees a body whose push is yet to come, even one
    // later in the list.
    PhysicsBodyHandle first = MakeBox("first", ga, 1, 0, 0, 0);
    const float drift[3] = {1, 0, 0};
    PhysicsBodySetVelocity(first, drift);
    PhysicsBodySetTransformCallback(first, TransformThatReadsTheVictim);
    // A second moving body with a callback of its own: the push of the later
    // one is made once, however many callbacks come before it.
    PhysicsBodyHandle second = MakeBox("second", ga, 1, 0, 25, 0);
    PhysicsBodySetVelocity(second, drift);
    PhysicsBodySetTransformCallback(second, Transform);
    PhysicsBodyHandle later = MakeBox("later", gb, 2, 0, 50, 0);
    PhysicsBodySetForceAndTorqueCallback(later, PushDown);
    record.victim = later;
    Step();
    EXPECT_EQ(1, Count("transform first"));
    EXPECT_EQ(1, Count("transform second"));
    EXPECT_FLOAT_EQ(-10.0f * 0.01f / 2.0f, seenSpeed);
    EXPECT_FLOAT_EQ(seenSpeed, Vz(later));
}

// The bodies a transform callback pushes, once, in its first call.
std::vector<PhysicsBodyHandle> pushees;

void TransformThatPushesOthers(PhysicsBodyHandle body, const float *m) {
    Transform(body, m);
    const float f[3] = {0, 0, 100};
    for (PhysicsBodyHandle b : pushees) PhysicsBodyAddForce(b, f);
    pushees.clear();
}

TEST_F(Kit, AForceAddedInATransformCallbackActsOnceInTheNextSubStepOnEveryBodyAlike) {
    // The first body's callback pushes itself and the two after it in the
    // list, whose own integration comes later in the same sub-step.
    const float drift[3] = {1, 0, 0};
    std::vector<PhysicsBodyHandle> three;
    for (int i = 0; i < 3; ++i) {
        three.push_back(MakeBox("pushed", ga, 1, 0, 25.0f * float(i), 0));
        PhysicsBodySetVelocity(three.back(), drift);
    }
    PhysicsBodySetTransformCallback(three[0], TransformThatPushesOthers);
    pushees = three;
    Step();
    ASSERT_TRUE(pushees.empty());
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(0.0f, Vz(three[i])) << "body " << i << ", the pushing sub-step";
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(1.0f, Vz(three[i])) << "body " << i << ", the next";  // 100 * 0.01 / 1
    Step();
    for (int i = 0; i < 3; ++i) EXPECT_FLOAT_EQ(1.0f, Vz(three[i])) << "body " << i << ", once only";
}


// ---- The same scene, the same bits ---------------------------------------------

// Positions and speeds, bit for bit, of a little scene of boxes and hulls in
// two groups, some sharing a tag, pushed into each other for 50 steps, with
// the number of contact points and of callbacks; `spacing` live allocations
// made first move every record of the scene to other addresses.
std::vector<float> SceneAfter(size_t spacing) {
    std::vector<std::unique_ptr<char[]>> spacers;
    for (size_t i = 0; i < spacing; ++i) spacers.emplace_back(new char[64 + 48 * (i % 7)]);
    Trace scene;
    trace = &scene;
    PhysicsWorldHandle w = PhysicsWorldCreate();
    const PhysicsMaterialGroupId g[2] = {PhysicsMaterialCreateGroupId(w), PhysicsMaterialCreateGroupId(w)};
    PhysicsMaterialSetCollisionCallback(w, g[0], g[1], nullptr, Begin, Process, End);
    std::vector<PhysicsBodyHandle> bodies;
    for (int i = 0; i < 12; ++i) {
        const std::vector<float> corners = BoxCorners(0.5f, 0.5f, 1);
        PhysicsCollisionHandle shape = i % 2 ? PhysicsCreateBox(w, 2, 2, 2, nullptr)
                                             : PhysicsCreateConvexHull(w, 8, corners.data(), 12, nullptr);
        PhysicsBodyHandle b = PhysicsCreateBody(w, shape);
        PhysicsReleaseCollision(w, shape);
        float m[16];
        PhysicsBodySetMatrix(b, Identity(m, 1.5f * float(i % 6), 0, 1.2f * float(i / 6)));
        PhysicsBodySetMassMatrix(b, 1, 1, 1, 1);
        PhysicsBodySetMaterialGroupId(b, g[i % 2]);
        PhysicsBodySetPairTag(b, i % 3 == 0 ? 1 : 0);
        PhysicsBodySetUserData(b, const_cast<char *>("x"));
        PhysicsBodySetForceAndTorqueCallback(b, i % 3 ? PushToward125 : Force);
        bodies.push_back(b);
    }
    for (int i = 0; i < 50; ++i) PhysicsWorldUpdate(w, 0.01f);
    std::vector<float> out;
    for (PhysicsBodyHandle b : bodies) {
        float m[16], v[3];
        PhysicsBodyGetMatrix(b, m);
        PhysicsBodyGetVelocity(b, v);
        out.insert(out.end(), {m[0], m[2], m[12], m[13], m[14], v[0], v[1], v[2]});
    }
    float contacts = 0;
    for (const std::string &e : scene.events) contacts += e == "process";
    out.push_back(contacts);
    out.push_back(float(scene.events.size()));
    PhysicsWorldDestroy(w);
    trace = nullptr;
    return out;
}

TEST_F(Kit, TheSameSceneGivesTheSameBitsWhereverItsRecordsLie) {
    const std::vector<float> first = SceneAfter(0);
    ASSERT_GT(first[first.size() - 2], 10.0f);  // the bodies met: contact points came
    for (size_t spacing : {1, 37, 500}) EXPECT_EQ(first, SceneAfter(spacing)) << spacing << " allocations before";
    trace = &record;
}

}  // namespace
