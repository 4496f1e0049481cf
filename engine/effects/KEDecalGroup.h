#ifndef KE_DECAL_GROUP_H
#define KE_DECAL_GROUP_H

#include <vector>

#include "engine/effects/KEDecal.h"

class KETexture;

// The decals that share one texture (compared by OpenGL name).
struct KEDecalGroup {
    KETexture *texture = nullptr;   // owned by the texture cache
    std::vector<KEDecal> decals;
};

#endif
