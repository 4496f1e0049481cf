/*
 * Sets up and draws the spinning sprites whose per-step growth is in the header, and draws random
 * velocities for bursts.
 */
#include "engine/effects/KEParticleSpin.h"

#include <cmath>

#include "engine/effects/KEBillboard.h"
#include "engine/maths/KEMath.h"

namespace {

const KEVector3 kViewAxis(0.0f, 0.0f, 1.0f);

}  // namespace

// Leaves the particle's size alone, so the caller must set it to s0 itself. With s0 = 2 and
// growthPerSize = 3, the sprite grows 6 units per second.
void KEParticleSpin::Start(float s0, float rate, float growthPerSize) {
    rotation = KEQuaternion::FromAxisAngle(RandomBetween(0.0f, float(M_PI / 2.0)), kViewAxis);
    spinRate = rate;
    growthRate = growthPerSize * s0;
    sizeLimit = s0 * (1.0f + RandomFraction());
}

void KEParticleSpin::BuildQuad(const KEParticle &particle, KEParticleQuad &quad,
                               const KEBillboard *view) const {
    const KEVector3 &c = particle.position;
    if (view) {
        view->TurnedSquare(c, rotation.ToMatrix(), particle.size, quad.corners);
    } else {
        for (KEVector3 &corner : quad.corners) corner = c;
    }
    const KEColor shade(particle.color.r, particle.color.g, particle.color.b, particle.life);
    for (KEColor &corner : quad.colors) corner = shade;
}

KEVector3 RandomBurstVelocity(float factor, float size) {
    // One shared divisor changes the speed but keeps the direction. Separate statements fix the
    // order of the random draws, which function arguments would not.
    const float divisor = 1.0f + RandomFraction();
    const float x = factor * RandomBetween(-20.0f * size, 20.0f * size);
    const float y = factor * RandomBetween(-20.0f * size, 20.0f * size);
    const float z = factor * RandomBetween(-20.0f * size, 20.0f * size);
    return KEVector3(x / divisor, y / divisor, z / divisor);
}
