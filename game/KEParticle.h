#ifndef KE_PARTICLE_H
#define KE_PARTICLE_H

#include <cmath>

#include "engine/KEColor.h"
#include "engine/KEVector3.h"

// One particle of an emitter. alive, size and life are set by ResetParticle.
struct KEParticle {
    int alive = 0;        // 1 while the particle takes part
    KEVector3 position;   // world units
    KEVector3 velocity;   // world units per second at time scale 1
    KEColor color;        // rgb colour the quad; the base quad takes alpha from life
    float size = 0.0f;    // half the side of the particle's square
    float life = 0.0f;    // remaining life; the base quad's alpha
};

// a x b, the same float as a * b to the bit, always multiplied in double: the
// product of two floats is exact in double (48 significant bits, far inside
// its exponent range) and rounds once to that same float. Braked speeds and
// spins run down into the range below the normal floats, where the processor
// takes a slow path (tens of nanoseconds) for a float product; the double one
// never does, and taking it for every product spares a test and a branch that
// particles in different stages of braking mispredict. The empty asm keeps the
// compiler from narrowing the double product back into the float one, which
// it may since the two are equal.
inline float ParticleProduct(float a, float b) {
    double product = double(a) * double(b);
    __asm__("" : "+x"(product));
    return static_cast<float>(product);
}

#endif
