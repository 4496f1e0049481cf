#ifndef KE_PARTICLE_QUAD_H
#define KE_PARTICLE_QUAD_H

#include "engine/maths/KEColor.h"
#include "engine/maths/KEVector3.h"

// The quad drawn for one particle: four corners in drawing order 0 to 3.
struct KEParticleQuad {
    int visible = 0;        // set by KEEffectsManager::BuildBatches every frame
    KEVector3 corners[4];   // world positions; texture corners (0,0) (1,0) (1,1) (0,1)
    KEColor colors[4];      // one colour per corner
};

#endif
