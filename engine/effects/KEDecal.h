#ifndef KE_DECAL_H
#define KE_DECAL_H

#include "engine/maths/KEColor.h"
#include "engine/maths/KEVector3.h"

// A mark stored by KEEffectsManager::AddDecal. Decals are stored, never drawn.
struct KEDecal {
    int alive = 1;
    float time = 0.0f;        // game time of creation, seconds
    float size = 0.0f;
    KEVector3 position;       // the point lifted 0.3 along the normal
    KEVector3 normal;
    KEVector3 tangent;        // not normalised
    KEColor color;
};

#endif
