#ifndef KE_WEAPON_H
#define KE_WEAPON_H

#include "game/KEObject.h"

// Base of what a tank fires: an object with a body that knows the body of the
// tank that fired it and can be told it hit something.
class KEWeapon : public KEObject {
public:
    PhysicsBodyHandle shooterBody;  // the firing tank's body; compared only. The kit never
                                    // reuses a handle while its world lives, so a body made
                                    // after the shooter's death never matches it

    KEWeapon();  // only as the base of KEBullet; no model
    ~KEWeapon() override;

    void Render() override;  // the model at the pose, if there is one

    // True when the body is that of the tank that fired this weapon.
    bool IsShooter(PhysicsBodyHandle other) const { return other && other == shooterBody; }

    // The end of the weapon: other is the body hit, or null for none.
    virtual void OnHit(PhysicsBodyHandle other, KEVector3 point, KEVector3 normal);
    // A contact with an enemy tank: OnHit with copies of point and normal.
    virtual void HitTank(PhysicsBodyHandle other, const KEVector3 &point, const KEVector3 &normal);
    // A contact with a barrier: the same.
    virtual void HitBarrier(PhysicsBodyHandle other, const KEVector3 &point, const KEVector3 &normal);
};

#endif
