/*
 * Builds a tank from a hull and a turret model, gives it a body shaped by the hull's collision
 * shape and keeps its pose in step with that body. The transform callback passes each matrix it
 * receives to FollowBody, which stores the pose or resets it if it holds a NaN; SetTransform ends
 * in the same method. Fire and Explode create the shell and the effects.
 */
#include "game/KETank.h"

#include <cmath>
#include <cstdio>

#include "engine/maths/KEMath.h"
#include "engine/rendering/KEModel.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEBullet.h"
#include "game/KEExplosion.h"
#include "game/KEPhysicsWorld.h"
#include "game/KESmokeCloud.h"
#include "game/KEWorld.h"

namespace {

const float kPi = 3.14159265f;
const KEVector3 kUp(0.0f, 1.0f, 0.0f);

}  // namespace

KETank::KETank(int team_)
    : health(100), team(team_), turretModel(nullptr) {
    const std::string hull = gPreferences.dataDirectory + "models/tank";
    LoadModel(&model, hull, 1.0f);
    LoadModel(&turretModel, gPreferences.dataDirectory + "models/turret", 1.0f);

    KEPhysicsWorld *physics = KEWorld::Instance()->physicsWorld;
    PhysicsCollisionHandle shape = nullptr;
    KEResourceManager::Instance()->collisionCache->Get(&shape, hull, 0, 1.0f);
    body = PhysicsCreateBody(physics->world, shape);
    PhysicsBodySetMassMatrix(body, 100.0f, 100.0f, 100.0f, 100.0f);
    PhysicsBodySetAutoFreeze(body, 0);
    PhysicsWorldUnfreezeBody(physics->world, body);
    // The body is claimed before the transform callback is set, because the callback finds its
    // tank through the user data.
    ClaimBody();
    PhysicsBodySetTransformCallback(body, TankTransformCallback);
    PhysicsBodySetMaterialGroupId(body, physics->tankGroup);
    KEPhysicsWorld::MarkArmy(body, team);

    const float r = RandomFraction();
    // A random heading about the vertical axis, up to half a turn if r runs from 0 to 1.
    turretRotation = KEQuaternion::FromAxisAngle(r * kPi, kUp);
}

KETank::~KETank() = default;

void KETank::Render() {
    DrawModel(model, position, orientation);
    // turretRotation is used without the hull's orientation, so it is a world rotation and the
    // turret does not turn with the hull.
    DrawModel(turretModel, position, turretRotation);
}

// Only the number changes here: health can drop below 0, and alive stays as it is until Explode or
// Kill clears it.
void KETank::TakeDamage(int amount) { health -= amount; }

// The effect offsets lie along the turret's own -z axis. With an unturned turret the explosion
// appears 65 units towards -z and the smoke 35; after half a turn about the vertical axis both lie
// towards +z.
void KETank::Fire() {
    KEWorld::Instance()->objects.push_back(new KEBullet(*this, position, turretRotation));
    // Effects register themselves with the effects manager, which owns them.
    new KEExplosion(position + KEQuaternion::Rotate(KEVector3(0.0f, 0.0f, -65.0f), turretRotation), 4.0f);
    new KESmokeCloud(position + KEQuaternion::Rotate(KEVector3(0.0f, 0.0f, -35.0f), turretRotation), 5.0f);
}

void KETank::SetTransform(KEVector3 where, KEQuaternion rotation) {
    KEMatrix m;
    const bool badRotation = rotation.HasNaN(), badPosition = where.HasNaN();
    // The rotation comes first because this assignment replaces the whole matrix, translation
    // included. A part with a NaN is skipped and keeps the default matrix's values, while the
    // other part is still applied.
    if (!badRotation) m = rotation.ToMatrix();
    if (!badPosition) m.SetTranslation(where);
    if (badRotation) std::puts("so Tank rot is NaN");
    if (badPosition) std::puts("so Tank pos is NaN");
    PhysicsBodySetMatrix(body, m.m);
    FollowBody(m);
}

bool KETank::FollowBody(const KEMatrix &m) {
    const KEQuaternion q = KEQuaternion::FromMatrix(m);
    const KEVector3 p = m.GetTranslation();
    const bool badRotation = q.HasNaN(), badPosition = p.HasNaN();
    if (badRotation) std::puts("Tank rot is NaN");
    if (badPosition) std::puts("Tank pos is NaN");
    if (badRotation || badPosition) {
        // A broken pose is never stored: tank and body go back to the origin.
        position = KEVector3();
        orientation = KEQuaternion();
        PhysicsBodySetMatrix(body, KEMatrix().m);
    } else {
        position = p;
        orientation = q;
    }
    // Read after a possible reset, so the bounds belong to the pose the body now has.
    PhysicsBodyGetAABB(body, &boundsMin.x, &boundsMax.x);
    return !(badRotation || badPosition);
}

void KETank::Explode(int withEffects) {
    alive = 0;
    // Only the exact value 1 brings effects; with anything else the tank just stops being alive.
    if (withEffects != 1) return;
    new KESmokeCloud(position, 10.0f);
    new KEExplosion(position, 10.0f);
}

void TankTransformCallback(PhysicsBodyHandle body, const float matrix[16]) {
    // Only tank bodies carry this callback; the pose is taken from the moment
    // the tank is made, listed or not.
    KETank *tank = static_cast<KETank *>(KEObject::FromBody(body));
    if (tank) tank->FollowBody(KEMatrix(matrix));
}

// Compares handles with the world's tank list and never touches the body's user data, so a body of
// any kind may be passed; a tank not in the list gives 0.
int IsTankBody(PhysicsBodyHandle body) {
    for (const KETank *tank : KEWorld::Instance()->tanks)
        if (tank->body == body) return 1;
    return 0;
}
