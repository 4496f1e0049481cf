#ifndef KE_PARTICLE_H
#define KE_PARTICLE_H

#include "engine/maths/KEColor.h"
#include "engine/maths/KEVector3.h"

// One particle of an emitter. alive, size and life are set by ResetParticle.
struct KEParticle {
    int alive = 0;        // 1 while the particle takes part
    KEVector3 position;   // world units
    KEVector3 velocity;   // world units per second at time scale 1
    KEColor color;        // rgb colour the quad; the base quad takes alpha from life
    float size = 0.0f;    // half the side of the particle's square
    float life = 0.0f;    // remaining life; the base quad's alpha
};

#endif
