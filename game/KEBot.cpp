#include "game/KEBot.h"

#include <algorithm>
#include <cmath>

#include "engine/KEMath.h"
#include "engine/KETimer.h"
#include "game/KEGround.h"
#include "game/KEWorld.h"

namespace {

double Now() { return KETimer::Instance()->gameTime; }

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
        const KEVector3 barrel = KEQuaternion::Rotate(KEVector3(0.0f, 0.0f, -1.0f), turretRotation);
        const float angle = std::acos(barrel.Dot(toAim));
        if (angle > 0.1f) {
            // Always 0.01 rad in the positive sense about +Y, whichever side the aim lies.
            const KEQuaternion turn =
                KEQuaternion::FromAxisAngle(std::min(angle, 0.01f), KEVector3(0.0f, 1.0f, 0.0f));
            turretRotation = turn * turretRotation;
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
