#ifndef KE_TANK_H
#define KE_TANK_H

#include "game/KEObject.h"

// Team of a tank, and of a shell by its firing tank.
enum KETeam { KE_TEAM_PLAYER = 0, KE_TEAM_ENEMY = 1 };

// An armoured unit: hull (model, orientation) and turret, a body in the tank
// group, health and team. Tanks never drive; every tank in a battle is a KEBot.
class KETank : public KEObject {
public:
    int health;                   // 100 at birth; the bot dies at 0 or less
    int team;                     // a KETeam
    KEModel *turretModel;         // owned by the model cache
    KEQuaternion turretRotation;  // world-space turret rotation; the barrel points along -Z
    KEVector3 aimPoint;           // where the tank aims; a new shell copies it

    explicit KETank(int team);    // only as the base of KEBot; draws the turret yaw
    ~KETank() override;

    void Render() override;                   // hull, then turret
    void TakeDamage(int amount);              // health -= amount, no clamp
    void Fire();                              // one shell from the centre, muzzle flash and smoke
    // Places the body (NaN parts become identity / zero, with a line) and the
    // fields follow at once.
    void SetTransform(KEVector3 position, KEQuaternion rotation);
    // position, orientation and bounds from the body matrix m; a NaN rotation or
    // position puts tank and body back at the origin. False when it did so.
    bool FollowBody(const KEMatrix &m);
    void Explode(int withEffects);            // dies; with effects: smoke 10, explosion 10
};

// Transform callback of tank bodies: the tank's pose follows its body.
void TankTransformCallback(PhysicsBodyHandle body, const float matrix[16]);

// 1 when the body belongs to a tank of the world's tank list, else 0.
int IsTankBody(PhysicsBodyHandle body);

#endif
