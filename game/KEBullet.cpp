/*
 * Builds a shell's physics body, steers it in every physics step and ends it once. The constructor
 * ties body and object together and installs BulletForceAndTorque, through which the physics
 * engine reaches Fly. Fly calls OnHit with a null body when the flight is over, while a call with
 * a body counts as a hit; alive lets only the first of these calls act.
 */
#include "game/KEBullet.h"

#include "engine/core/KETimer.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEExplosion.h"
#include "game/KEPhysicsWorld.h"
#include "game/KERingBlast.h"
#include "game/KESmokeCloud.h"
#include "game/KETank.h"
#include "game/KETrail.h"
#include "game/KEWorld.h"

namespace {

const float kShellSpeed = 125.0f;   // units per second of scaled time
const float kAimRadius = 10.0f;     // ends this near its aim point
const float kArenaHalf = 500.0f;    // ends beyond this in x or z
const int kShellDamage = 50;

// Height does not count, and the comparisons are strict: x = 500 is still inside, x = 500.1 is
// out.
bool BeyondArena(const KEVector3 &p) {
    return p.x > kArenaHalf || p.x < -kArenaHalf || p.z > kArenaHalf || p.z < -kArenaHalf;
}

}  // namespace

// Team and aim point are copied, so a bot that picks a new target right after firing does not
// redirect this shell.
KEBullet::KEBullet(const KETank &shooter, KEVector3 where, KEQuaternion rotation)
    : shooterTeam(shooter.team), aimPoint(shooter.aimPoint), link(this) {
    shooterBody = shooter.body;
    position = where;
    orientation = rotation;

    const std::string name = gPreferences.dataDirectory + "models/bullet";
    KEResourceManager *resources = KEResourceManager::Instance();
    resources->modelCache->Get(&model, name, 1.0f);
    const KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
    PhysicsCollisionHandle shape = nullptr;
    resources->collisionCache->Get(&shape, name, 0, 1.0f);
    body = PhysicsCreateBody(physics->world, shape);
    // Every shell has a shape of its own: the body keeps the only reference.
    resources->collisionCache->Remove(name, 0, 1.0f);
    PhysicsReleaseCollision(physics->world, shape);

    PhysicsBodySetMassMatrix(body, 1.0f, 1.0f, 1.0f, 1.0f);
    KEMatrix m = rotation.ToMatrix();
    m.SetTranslation(where);
    PhysicsBodySetMatrix(body, m.m);
    ClaimBody();
    PhysicsBodySetForceAndTorqueCallback(body, BulletForceAndTorque);
    PhysicsBodySetMaterialGroupId(body, physics->shellGroup);
    KEPhysicsWorld::MarkArmy(body, shooterTeam);
    // The call takes the address of three floats, so y and z must directly follow x in KEVector3.
    const KEVector3 noDamping;
    PhysicsBodySetDampingVector(body, &noDamping.x);
    if (shooterTeam == KE_TEAM_PLAYER || shooterTeam == KE_TEAM_ENEMY) {
        const KEColor start = shooterTeam == KE_TEAM_PLAYER ? KEColor(0.2f, 0.7f, 1.0f, 1.0f)
                                                            : KEColor(1.0f, 0.3f, 0.7f, 1.0f);
        new KETrail(this, KEVector3(0.0f, 0.0f, 1.0f), start, KEColor(0.0f, 0.0f, 0.0f, 0.0f), 18.0f, 6.0f);
    }
}

KEBullet::~KEBullet() { link.Clear(); }

void KEBullet::OnHit(PhysicsBodyHandle other, KEVector3, KEVector3) {
    if (alive != 1) return;  // a shell ends only once, whatever reports it
    alive = 0;
    if (other) {
        const KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
        // The material group is what makes the cast valid: FromBody alone does not tell a tank
        // from a barrier.
        if (PhysicsBodyGetMaterialGroupId(other) == physics->tankGroup)
            static_cast<KETank *>(KEObject::FromBody(other))->TakeDamage(kShellDamage);
        new KESmokeCloud(position, 4.0f);
        new KEExplosion(position, 5.0f);
    } else {
        new KERingBlast(position, 5.0f, KEColor(0.4f, 0.3f, 0.2f, 1.0f));
    }
}

void KEBullet::Fly() {
    KEVector3 velocity;
    PhysicsBodyGetVelocity(body, &velocity.x);
    // Time scaling acts on the wanted speed: a scale of 0.5 gives 62.5 units per second.
    const float speed = float(double(kShellSpeed) * KETimer::Instance()->GetTimeScale());
    // The heading is -Z of the orientation: minus the rotation's third column.
    const KEMatrix turn = orientation.ToMatrix();
    const KEVector3 wanted = KEVector3(turn.m[8], turn.m[9], turn.m[10]) * -speed;
    // The push shrinks as the shell nears its wanted velocity: at time scale 1 it is 125 from
    // rest, but 25 at 100 units per second along the heading.
    const KEVector3 push = wanted - velocity;  // mass 1: the velocity change wanted per second
    PhysicsBodyAddForce(body, &push.x);
    ReadPoseFromBody();
    // Both tests can succeed in the same step, and again in later ones; the alive check in OnHit
    // keeps the blast and its effects single.
    if (KEVector3::Distance(position, aimPoint) < kAimRadius) OnHit(nullptr, KEVector3(), KEVector3());
    if (BeyondArena(position)) OnHit(nullptr, KEVector3(), KEVector3());
}

void BulletForceAndTorque(PhysicsBodyHandle body) {
    static_cast<KEBullet *>(KEObject::FromBody(body))->Fly();
}

int IsObjectListBody(PhysicsBodyHandle body) {
    // Only handles are compared, so the body's own object is never looked up.
    for (const KEObject *object : KEWorld::Instance()->objects)
        if (object->body == body) return 1;
    return 0;
}
