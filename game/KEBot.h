#ifndef KE_BOT_H
#define KE_BOT_H

#include "game/KETank.h"

// The computer-controlled tank. Its behaviour lives in its force-and-torque
// callback: once its firing time has passed it turns the turret toward a point
// of the enemy base 0.01 rad a step, fires within 0.1 rad, and picks anew.
class KEBot : public KETank {
public:
    double nextFireTime;  // game seconds; the bot acts only once game time is past it

    // Made with new and appended to the world's tank list, which owns it.
    KEBot(int team, KEVector3 position, KEQuaternion rotation);
    ~KEBot() override;

    // A new aim point in the enemy base, and the next shot 2 to 8 s from now.
    void PickTarget();
    // One physics step of the bot: wait, turn or fire; dies at health <= 0.
    void Think();
};

// Force-and-torque callback of bot bodies: KEBot::Think; adds no force.
void BotForceAndTorque(PhysicsBodyHandle body);

// A new bot appended to the world's tank list.
KEBot *SpawnBot(int team, KEVector3 position, KEQuaternion rotation);

#endif
