// The battle's physics world: its groups, which pairs collide, and its step.

#include <gtest/gtest.h>

#include "game/KEPhysicsWorld.h"

namespace {

// Ids are checked relative to the default group, so the test depends on the order in which the
// constructor makes the groups and not on absolute numbers.
TEST(PhysicsWorld, GroupsAreMadeInOrderTankShellIsolatedBarrier) {
    KEPhysicsWorld physics;
    ASSERT_NE(nullptr, physics.world);
    const PhysicsMaterialGroupId d = PhysicsMaterialGetDefaultGroupId(physics.world);
    EXPECT_EQ(d + 1, physics.tankGroup);
    EXPECT_EQ(d + 2, physics.shellGroup);
    EXPECT_EQ(d + 3, physics.isolatedGroup);
    EXPECT_EQ(d + 4, physics.barrierGroup);
}

TEST(PhysicsWorld, OnlyTankShellAndBarrierShellCollideAmongTheFourGroups) {
    KEPhysicsWorld p;
    const PhysicsMaterialGroupId groups[] = {p.tankGroup, p.shellGroup, p.barrierGroup, p.isolatedGroup};
    for (PhysicsMaterialGroupId a : groups)
        for (PhysicsMaterialGroupId b : groups) {
            // The first half asks for exactly one shell in the pair, the second for a tank or a
            // barrier as its partner. Shell with shell and tank with barrier fail the first half;
            // shell with isolated passes it but fails the second. Both orders of every pair are
            // tried.
            const bool wanted = (a == p.shellGroup) != (b == p.shellGroup) &&
                                (a == p.tankGroup || b == p.tankGroup || a == p.barrierGroup || b == p.barrierGroup);
            EXPECT_EQ(wanted, PhysicsMaterialGetDefaultCollidable(p.world, a, b) == 1) << a << " " << b;
        }
    const PhysicsMaterialGroupId d = PhysicsMaterialGetDefaultGroupId(p.world);
    // Bodies left in the default group collide with all four groups, the isolated one included.
    for (PhysicsMaterialGroupId g : groups) EXPECT_EQ(1, PhysicsMaterialGetDefaultCollidable(p.world, d, g));
    EXPECT_EQ(1, PhysicsMaterialGetDefaultCollidable(p.world, d, d));
}

TEST(PhysicsWorld, AStepIsOneSubStepOfAHundredthOfASecond) {
    KEPhysicsWorld p;
    // A lambda without captures is needed for a plain function pointer, and it can still reach a
    // static. The reset below keeps the count right when the test is repeated in one process.
    static int calls = 0;
    calls = 0;
    PhysicsCollisionHandle box = PhysicsCreateBox(p.world, 1, 1, 1, nullptr);
    PhysicsBodyHandle body = PhysicsCreateBody(p.world, box);
    PhysicsReleaseCollision(p.world, box);
    PhysicsBodySetMassMatrix(body, 1, 1, 1, 1);
    PhysicsBodySetForceAndTorqueCallback(body, [](PhysicsBodyHandle) { ++calls; });
    const float v[3] = {0, 0, 10};
    PhysicsBodySetVelocity(body, v);
    p.Step();
    EXPECT_EQ(1, calls);
    float m[16];
    PhysicsBodyGetMatrix(body, m);
    // The callback applies no force, so the speed stays 10 and one step of 0.01 s moves the body
    // 0.1 along z.
    EXPECT_NEAR(0.1f, m[14], 1e-5f);
}

// Only the two armies mark a body; the mark of one army is not the other's.
TEST(PhysicsWorld, EachArmyMarksItsBodiesWithATagOfItsOwn) {
    KEPhysicsWorld p;
    struct Case { int team; bool marked; };
    const Case cases[] = {{0, true}, {1, true}, {-1, false}, {2, false}, {2147483647, false}};
    int tags[2] = {0, 0};
    for (const Case &c : cases) {
        // A new body for each case keeps a tag set earlier from being taken for a new mark.
        PhysicsBodyHandle body = PhysicsCreateBody(p.world, nullptr);
        KEPhysicsWorld::MarkArmy(body, c.team);
        const int tag = PhysicsBodyGetPairTag(body);
        EXPECT_EQ(c.marked, tag != 0) << c.team;
        // Marked cases have team 0 or 1, so the index stays inside the array.
        if (c.marked) tags[c.team] = tag;
        PhysicsDestroyBody(p.world, body);
    }
    EXPECT_NE(tags[0], tags[1]);
}

}  // namespace
