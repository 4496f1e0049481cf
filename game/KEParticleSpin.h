#ifndef KE_PARTICLE_SPIN_H
#define KE_PARTICLE_SPIN_H

#include <cmath>

#include "engine/KEQuaternion.h"
#include "engine/KEVector3.h"
#include "game/KEParticle.h"
#include "game/KEParticleQuad.h"

class KEBillboard;

// The growth and in-plane turn of one sprite of an explosion or a smoke cloud,
// kept beside particle i of its emitter. Both effects grow, spin, brake and
// build their quads through these functions; they differ only in figures.
struct KEParticleSpin {
    // The sprite's turn about the view axis: the unit quaternion (0, 0, z, w).
    // Its x and y start at +0 and every step keeps them so, so only z and w are
    // kept and turned.
    float turnZ = 0.0f;
    float turnW = 1.0f;
    float spinRate = 0.0f;    // radians per second of scaled time
    float sizeLimit = 0.0f;   // braking starts once the size reaches it
    float growthRate = 0.0f;  // size units per second of scaled time

    // Below this half-angle a float's sine is the angle itself and its cosine
    // 1, to the bit: the angle's cube over 6 and its square over 2 are less
    // than half a unit in the last place.
    static constexpr float kSmallHalfAngle = 0x1p-12f;
    static constexpr float kVelocityBrake = 0.8f;   // per step past the size limit

    // Starts a sprite of starting size s0: a random turn of 0 to pi/2, the given
    // spin rate, growth growthPerSize x s0 and a size limit of s0 (1 + r).
    void Start(float s0, float rate, float growthPerSize);

    KEQuaternion Rotation() const { return KEQuaternion(0.0f, 0.0f, turnZ, turnW); }
    void SetRotation(const KEQuaternion &turn) {  // a turn about the view axis: x and y are 0
        turnZ = turn.z;
        turnW = turn.w;
    }

    // One step of dt seconds: grows the particle, turns the sprite and, from
    // the size limit on, multiplies the velocity by 0.8 and the spin rate by
    // spinBrake (per step, whatever dt).
    void Grow(KEParticle &particle, float dt, float spinBrake) {
        particle.size += growthRate * dt;
        // The step's turn about the view axis is (0, 0, sin h, cos h): its product
        // with the rotation written out, the same numbers as building it and
        // multiplying, without the axis normalisation and the full product. A
        // braked spin runs down to exactly 0, which turns nothing.
        const float h = spinRate * dt * 0.5f;
        if (h != 0.0f) {
            float s = h, c = 1.0f;
            if (!(std::fabs(h) < kSmallHalfAngle)) {
                s = std::sin(h);
                c = std::cos(h);
            }
            const float z = turnZ, w = turnW;
            turnZ = c * z + s * w;
            turnW = c * w - s * z;
        }
        if (particle.size >= sizeLimit) {
            particle.velocity *= kVelocityBrake;
            spinRate *= spinBrake;
        }
    }

    // The particle's square of half-size `size`, turned by the rotation, facing
    // the camera (view; null: every corner at the centre); all four corners
    // take (r, g, b, life).
    void BuildQuad(const KEParticle &particle, KEParticleQuad &quad, const KEBillboard *view) const;
};

// A burst velocity: factor x (a random value in [-20 S, 20 S]) per component,
// all three divided by one shared 1 + r.
KEVector3 RandomBurstVelocity(float factor, float size);

#endif
