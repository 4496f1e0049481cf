#ifndef KE_BARRIER_H
#define KE_BARRIER_H

#include <memory>

#include "engine/maths/KEColor.h"
#include "game/KEObject.h"

class KEEventTimer;

// An obstacle the player drops on the middle strip. Stands 4 s of game time,
// fades out over 1 s, then dies; ends every shell that touches it meanwhile.
// Drawn where it was placed for its whole life.
class KEBarrier : public KEObject {
public:
    KEColor color;                            // alpha falls from 1 toward 0 while fading
    double expiryTime;                        // game seconds; the fade starts after it
    std::unique_ptr<KEEventTimer> fadeTimer;  // owned; null while standing and once faded

    // At the picked ground point; the caller appends it to the world's objects.
    explicit KEBarrier(const KEVector3 &position);
    ~KEBarrier() override;

    void Render() override;
    // One physics step: start the fade once expired, else check it; the
    // timer is freed here, after the check that ends it.
    void Think();
};

// Force-and-torque callback of barrier bodies: KEBarrier::Think; adds no force.
void BarrierForceAndTorque(PhysicsBodyHandle body);

// Fade timer callback: sets the alpha; kills the barrier when the fade is over.
void BarrierFade(KEEventTimer *timer);

#endif
