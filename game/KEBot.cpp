#include "game/KEBot.h"

#include <cmath>

#include "engine/core/KETimer.h"
#include "engine/maths/KEMath.h"
#include "game/KEGround.h"
#include "game/KEWorld.h"

namespace {

double Now() { return KETimer::Instance()->gameTime; }

// The turn of one step: the angle off the aim is above 0.1 whenever the turret
// turns, so min(angle, 0.01) is always 0.01 rad, about +Y.
const KEQuaternion &Turn() {
    static const KEQuaternion turn = KEQuaternion::FromAxisAngle(0.01f, KEVector3(0.0f, 1.0f, 0.0f));
    return turn;
}

}  // namespace

KEBot::KEBot(int team_, KEVector3 where, KEQuaternion rotation)
    : KETank(team_), nextFireTime(0.0) {
    SetTransform(where, rotation);
    ClaimBody();
    PhysicsBodySetForceAndTorqueCallback(body, BotForceAndTorque);
    PickTarget();
    const float r = RandomFraction();
    nextFireTime = Now() + 5.0 * r;  // the first shot within 5 s of birth
}

KEBot::~KEBot() = default;

void KEBot::PickTarget() {
    if (team == KE_TEAM_PLAYER) aimPoint = KEGround::RandomSpawnPoint(KE_TEAM_ENEMY);
    else if (team == KE_TEAM_ENEMY) aimPoint = KEGround::RandomSpawnPoint(KE_TEAM_PLAYER);
    const float r = RandomFraction();
    nextFireTime = Now() + 2.0 + 6.0 * r;
}

void KEBot::Think() {
    if (Now() > nextFireTime) {
        const KEVector3 toAim = (aimPoint - position).Normalize();
        // The barrel points along -Z of the turret: minus the rotation's third column.
        const KEMatrix turret = turretRotation.ToMatrix();
        const KEVector3 barrel(-turret.m[8], -turret.m[9], -turret.m[10]);
        const float angle = std::acos(barrel.Dot(toAim));
        if (angle > 0.1f) {
            // Always in the positive sense about +Y, whichever side the aim lies.
            turretRotation = Turn() * turretRotation;
        } else {  // aligned, or an angle that cannot be computed
            Fire();
            PickTarget();
        }
    }
    if (health <= 0) Kill();
}

void BotForceAndTorque(PhysicsBodyHandle body) {
    static_cast<KEBot *>(KEObject::FromBody(body))->Think();
}

KEBot *SpawnBot(int team, KEVector3 where, KEQuaternion rotation) {
    KEBot *bot = new KEBot(team, where, rotation);
    KEWorld::Instance()->tanks.push_back(bot);
    return bot;
}
