#ifndef KE_PARTICLE_SPIN_H
#define KE_PARTICLE_SPIN_H

#include <cmath>

#include "engine/effects/KEParticle.h"
#include "engine/effects/KEParticleQuad.h"
#include "engine/maths/KEQuaternion.h"
#include "engine/maths/KEVector3.h"

class KEBillboard;

// The growth and in-plane turn of one sprite of an explosion or a smoke cloud,
// kept beside particle i of its emitter. Both effects grow, spin, brake and
// build their quads through these functions; they differ only in figures.
struct KEParticleSpin {
    KEQuaternion rotation;    // the sprite's turn about the view axis
    float spinRate = 0.0f;    // radians per second of scaled time
    float sizeLimit = 0.0f;   // braking starts once the size reaches it
    float growthRate = 0.0f;  // size units per second of scaled time

    static constexpr float kVelocityBrake = 0.8f;   // per step past the size limit
    // Below this half-angle a float's sine is the angle itself and its cosine
    // 1: the angle's cube over 6 and its square over 2 are less than half a
    // unit in the last place.
    static constexpr float kSmallHalfAngle = 0x1p-12f;

    // Starts a sprite of starting size s0: a random turn of 0 to pi/2, the given
    // spin rate, growth growthPerSize x s0 and a size limit of s0 (1 + r).
    void Start(float s0, float rate, float growthPerSize);

    // One step of dt seconds: grows the particle, turns the sprite by
    // spinRate x dt about the view axis and, from the size limit on,
    // multiplies the velocity by 0.8 and the spin rate by spinBrake (per
    // step, whatever dt).
    void Grow(KEParticle &particle, float dt, float spinBrake) {
        particle.size += growthRate * dt;
        // The step's turn (0, 0, sin h, cos h) of half-angle h, multiplied in
        // on the left (turn x rotation), the product written out for a turn
        // about the view axis alone: built as a quaternion and multiplied by
        // the full product instead, the effects update (EffectsBench
        // BM_Update) takes 80 to 88 per cent longer and the battle step 19 to
        // 29 per cent at 500 tanks a side. A braked spin spends most of its
        // life at half-angles below kSmallHalfAngle and then at exactly 0:
        // neither asks the library for a sine and a cosine; asking, the
        // effects update takes 12 to 19 per cent longer (the battle step 2).
        // All interleaved on one core.
        const float h = spinRate * dt * 0.5f;
        if (h != 0.0f) {
            const bool small = std::fabs(h) < kSmallHalfAngle;
            const float s = small ? h : std::sin(h), c = small ? 1.0f : std::cos(h);
            const KEQuaternion r = rotation;
            rotation = KEQuaternion(c * r.x - s * r.y, c * r.y + s * r.x, c * r.z + s * r.w, c * r.w - s * r.z);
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
