#ifndef KE_PARTICLE_SPIN_H
#define KE_PARTICLE_SPIN_H

#include "engine/KEQuaternion.h"
#include "engine/KEVector3.h"
#include "game/KEParticle.h"
#include "game/KEParticleQuad.h"

// The growth and in-plane turn of one sprite of an explosion or a smoke cloud,
// kept beside particle i of its emitter. Both effects grow, spin, brake and
// build their quads through these functions; they differ only in figures.
struct KEParticleSpin {
    KEQuaternion rotation;    // the sprite's turn about the view axis
    float spinRate = 0.0f;    // radians per second of scaled time
    float sizeLimit = 0.0f;   // braking starts once the size reaches it
    float growthRate = 0.0f;  // size units per second of scaled time

    // Starts a sprite of starting size s0: a random turn of 0 to pi/2, the given
    // spin rate, growth growthPerSize x s0 and a size limit of s0 (1 + r).
    void Start(float s0, float rate, float growthPerSize);

    // One step of dt seconds: grows the particle, turns the sprite and, from
    // the size limit on, multiplies the velocity by 0.8 and the spin rate by
    // spinBrake (per step, whatever dt).
    void Grow(KEParticle &particle, float dt, float spinBrake);

    // The particle's square of half-size `size`, turned by the rotation, facing
    // the camera; all four corners take (r, g, b, life).
    void BuildQuad(const KEParticle &particle, KEParticleQuad &quad) const;
};

// A burst velocity: factor x (a random value in [-20 S, 20 S]) per component,
// all three divided by one shared 1 + r.
KEVector3 RandomBurstVelocity(float factor, float size);

#endif
