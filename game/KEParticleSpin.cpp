#include "game/KEParticleSpin.h"

#include <cmath>

#include "engine/KEMath.h"
#include "game/KEBillboard.h"

namespace {

const KEVector3 kViewAxis(0.0f, 0.0f, 1.0f);
const float kVelocityBrake = 0.8f;

}  // namespace

void KEParticleSpin::Start(float s0, float rate, float growthPerSize) {
    rotation = KEQuaternion::FromAxisAngle(RandomBetween(0.0f, float(M_PI / 2.0)), kViewAxis);
    spinRate = rate;
    growthRate = growthPerSize * s0;
    sizeLimit = s0 * (1.0f + RandomFraction());
}

void KEParticleSpin::Grow(KEParticle &particle, float dt, float spinBrake) {
    particle.size += growthRate * dt;
    // The step's turn about the view axis is (0, 0, sin h, cos h): its product
    // with the rotation written out, the same numbers as building it and
    // multiplying, without the axis normalisation and the full product. A
    // braked spin runs down to exactly 0, which turns nothing.
    const float h = spinRate * dt * 0.5f;
    if (h != 0.0f) {
        const float s = std::sin(h), c = std::cos(h);
        const KEQuaternion r = rotation;
        rotation = KEQuaternion(c * r.x - s * r.y, c * r.y + s * r.x, c * r.z + s * r.w, c * r.w - s * r.z);
    }
    if (particle.size >= sizeLimit) {
        particle.velocity *= kVelocityBrake;
        spinRate *= spinBrake;
    }
}

void KEParticleSpin::BuildQuad(const KEParticle &particle, KEParticleQuad &quad) const {
    const KEMatrix turn = rotation.ToMatrix();
    const float s = particle.size;
    quad.corners[0] = RotatedBillboardCorner(particle.position, turn, -s, -s);
    quad.corners[1] = RotatedBillboardCorner(particle.position, turn, s, -s);
    quad.corners[2] = RotatedBillboardCorner(particle.position, turn, s, s);
    quad.corners[3] = RotatedBillboardCorner(particle.position, turn, -s, s);
    const KEColor c(particle.color.r, particle.color.g, particle.color.b, particle.life);
    for (KEColor &corner : quad.colors) corner = c;
}

KEVector3 RandomBurstVelocity(float factor, float size) {
    // One divisor for all three components shortens the velocity without changing its direction.
    const float divisor = 1.0f + RandomFraction();
    const float x = factor * RandomBetween(-20.0f * size, 20.0f * size);
    const float y = factor * RandomBetween(-20.0f * size, 20.0f * size);
    const float z = factor * RandomBetween(-20.0f * size, 20.0f * size);
    return KEVector3(x / divisor, y / divisor, z / divisor);
}
