/*
 * Sets up the battle's physics world and advances it. The constructor tunes the default material,
 * creates the four groups and then switches off pairs until, among those groups, shells meet only
 * tanks and barriers; these two pairs report through the shell contact callbacks. Step then runs
 * the simulation, and MarkArmy tags bodies by army.
 */
#include "game/KEPhysicsWorld.h"

#include "engine/core/KETimer.h"
#include "game/KEShellContacts.h"
#include "game/KETank.h"

KEPhysicsWorld::KEPhysicsWorld()
    : world(PhysicsWorldCreate()), tankGroup(0), shellGroup(0), barrierGroup(0), isolatedGroup(0) {
    PhysicsWorldSetSolverMode(world, 0);
    PhysicsWorldSetMinimumFrameRate(world, 40.0f);  // longest sub-step 1/40 s

    const PhysicsMaterialGroupId d = PhysicsMaterialGetDefaultGroupId(world);
    PhysicsMaterialSetDefaultSoftness(world, d, d, 0.1f);
    PhysicsMaterialSetDefaultElasticity(world, d, d, 0.1f);
    PhysicsMaterialSetDefaultCollidable(world, d, d, 1);
    PhysicsMaterialSetDefaultFriction(world, d, d, 1.0f, 1.0f);

    // Each new group starts collidable with every group, with the kit's own
    // pair values.
    tankGroup = PhysicsMaterialCreateGroupId(world);
    shellGroup = PhysicsMaterialCreateGroupId(world);
    isolatedGroup = PhysicsMaterialCreateGroupId(world);
    barrierGroup = PhysicsMaterialCreateGroupId(world);

    // Four groups make ten pairs, counting each group with itself. These two calls and the six
    // entries of the table below turn off eight, which leaves tank with shell and barrier with
    // shell.
    PhysicsMaterialSetDefaultCollidable(world, tankGroup, tankGroup, 0);
    PhysicsMaterialSetDefaultCollidable(world, tankGroup, barrierGroup, 0);
    PhysicsMaterialSetCollisionCallback(world, tankGroup, shellGroup, nullptr, BulletTankContactBegin,
                                        BulletTankContactProcess, BulletTankContactEnd);
    PhysicsMaterialSetCollisionCallback(world, barrierGroup, shellGroup, nullptr, BulletBarrierContactBegin,
                                        BulletBarrierContactProcess, BulletBarrierContactEnd);
    const PhysicsMaterialGroupId apart[][2] = {
        {isolatedGroup, tankGroup},    {isolatedGroup, shellGroup}, {isolatedGroup, barrierGroup},
        {isolatedGroup, isolatedGroup}, {shellGroup, shellGroup},   {barrierGroup, barrierGroup},
    };
    for (const auto &p : apart) PhysicsMaterialSetDefaultCollidable(world, p[0], p[1], 0);
}

KEPhysicsWorld::~KEPhysicsWorld() {
    if (world) PhysicsWorldDestroy(world);
}

void KEPhysicsWorld::Step() {
    const KETimer *timer = KETimer::Instance();
    const double timeScale = timer ? timer->GetTimeScale() : 1.0;  // no clock yet: unscaled
    // At time scale 0.5 this advances 0.005 s. Up to a scale of 2.5 the step stays within the 1/40
    // s set in the constructor.
    PhysicsWorldUpdate(world, static_cast<float>(timeScale * 0.01));
}

void KEPhysicsWorld::MarkArmy(PhysicsBodyHandle body, int team) {
    const bool army = team == KE_TEAM_PLAYER || team == KE_TEAM_ENEMY;
    // Adding 1 keeps an army numbered 0 from getting tag 0.
    PhysicsBodySetPairTag(body, army ? team + 1 : 0);  // tag 0 is no tag
}
