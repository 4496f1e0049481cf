#include "game/KEShellContacts.h"

#include "game/KEBullet.h"
#include "game/KEPhysicsWorld.h"
#include "game/KETank.h"
#include "game/KEWorld.h"

namespace {

// The pair being handled: the kit runs one pair's begin, process and end
// calls together, so one record serves both material pairs.
struct ShellContactRecord {
    PhysicsBodyHandle shellBody = nullptr;
    PhysicsBodyHandle otherBody = nullptr;
    KEVector3 contactNormal;      // of the fastest-closing point so far
    KEVector3 contactPoint;
    float maxNormalSpeed = 0.0f;  // reset by every begin
};

ShellContactRecord record;

const float kMinHitSpeed = 0.00001f;  // closing speeds up to this are no hit

// Sorts the pair into record: the body of otherGroup is the other, the second the shell.
void TakePair(PhysicsBodyHandle body0, PhysicsBodyHandle body1, PhysicsMaterialGroupId otherGroup) {
    record.maxNormalSpeed = 0.0f;
    const bool firstIsOther = PhysicsBodyGetMaterialGroupId(body0) == otherGroup;
    record.otherBody = firstIsOther ? body0 : body1;
    record.shellBody = firstIsOther ? body1 : body0;
}

void KeepFastestPoint(PhysicsMaterialHandle material, PhysicsContactHandle contact) {
    const float speed = PhysicsMaterialGetContactNormalSpeed(material, contact);
    if (speed > record.maxNormalSpeed) {  // a tie keeps the earlier point
        record.maxNormalSpeed = speed;
        PhysicsMaterialGetContactPositionAndNormal(material, &record.contactPoint.x,
                                                   &record.contactNormal.x);
    }
}

// The shell of the pair when it really struck something other than its shooter.
KEWeapon *StruckShell() {
    KEWeapon *shell = static_cast<KEWeapon *>(KEObject::FromBody(record.shellBody));
    if (!shell) return nullptr;
    if (!(record.maxNormalSpeed > kMinHitSpeed)) return nullptr;
    if (PhysicsBodyGetMaterialGroupId(record.shellBody) != KEWorld::Instance()->physicsWorld->shellGroup)
        return nullptr;
    if (shell->IsShooter(record.otherBody)) return nullptr;
    return shell;
}

}  // namespace

int BulletTankContactBegin(PhysicsMaterialHandle, PhysicsBodyHandle body0, PhysicsBodyHandle body1) {
    const KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
    TakePair(body0, body1, physics->tankGroup);
    const KETank *tank = static_cast<const KETank *>(KEObject::FromBody(record.otherBody));
    const KEBullet *shell = static_cast<const KEBullet *>(KEObject::FromBody(record.shellBody));
    if (!tank || !shell) return 0;
    if (tank->team == shell->shooterTeam) return 0;  // through its own army
    if (PhysicsBodyGetMaterialGroupId(record.shellBody) != physics->shellGroup) return 1;
    return shell->IsShooter(record.otherBody) ? 0 : 1;
}

int BulletTankContactProcess(PhysicsMaterialHandle material, PhysicsContactHandle contact) {
    KeepFastestPoint(material, contact);
    return 0;  // never solved: a tank does not deflect a shell
}

void BulletTankContactEnd(PhysicsMaterialHandle) {
    if (KEWeapon *shell = StruckShell()) {
        const KEVector3 point = record.contactPoint, normal = record.contactNormal;
        shell->HitTank(record.otherBody, point, normal);
    }
}

int BulletBarrierContactBegin(PhysicsMaterialHandle, PhysicsBodyHandle body0, PhysicsBodyHandle body1) {
    TakePair(body0, body1, KEWorld::Instance()->physicsWorld->barrierGroup);
    return 1;
}

int BulletBarrierContactProcess(PhysicsMaterialHandle material, PhysicsContactHandle contact) {
    KeepFastestPoint(material, contact);
    return 1;  // solved like any collision
}

void BulletBarrierContactEnd(PhysicsMaterialHandle) {
    if (KEWeapon *shell = StruckShell()) {
        const KEVector3 point = record.contactPoint, normal = record.contactNormal;
        shell->HitBarrier(record.otherBody, point, normal);
    }
}
