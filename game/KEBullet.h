#ifndef KE_BULLET_H
#define KE_BULLET_H

#include "game/KELink.h"
#include "game/KEWeapon.h"

class KETank;

// The tank shell: pushed toward 125 units/s along its heading (-Z of its
// orientation); ends at an enemy tank (50 damage), a barrier, within 10 units
// of its aim point or beyond the arena's edge. Draws a trail of its team.
class KEBullet : public KEWeapon {
public:
    int shooterTeam;     // the firing tank's team; tanks of this team let it through
    KEVector3 aimPoint;  // the firing tank's aim point when it fired
    KELink<KEObject> link;  // made from this; cleared by the destructor, so a trail never reads a deleted shell

    // Made by KETank::Fire; the caller appends it to the world's objects.
    KEBullet(const KETank &shooter, KEVector3 position, KEQuaternion rotation);
    ~KEBullet() override;

    // Ends the shell once: damage to a tank hit, smoke and explosion for a hit,
    // a ring blast for none.
    void OnHit(PhysicsBodyHandle other, KEVector3 point, KEVector3 normal) override;
    // One physics step: push toward the wanted velocity, read the pose, end at
    // the aim point or past the edge.
    void Fly();
};

// Force-and-torque callback of shell bodies: KEBullet::Fly.
void BulletForceAndTorque(PhysicsBodyHandle body);

// 1 when the body belongs to an object of the world's shells and barriers.
int IsObjectListBody(PhysicsBodyHandle body);

#endif
