#ifndef KE_RENDER_BATCH_H
#define KE_RENDER_BATCH_H

#include <GL/gl.h>
#include <vector>

#include "engine/effects/KEParticleQuad.h"

class KETexture;

// The quads of every emitter that shares one texture and one pair of blend
// factors, drawn with one glDrawArrays. Rebuilt every frame.
struct KERenderBatch {
    GLenum blendSource = GL_SRC_ALPHA;
    GLenum blendDestination = GL_ONE_MINUS_SRC_ALPHA;
    KETexture *texture = nullptr;            // the texture of the emitter that opened the batch
    unsigned textureName = 0;                // its OpenGL name, 0 for none: the batching key
    int quadCount = 0;                       // visible quads in the batch
    std::vector<KEParticleQuad *> quads;     // every merged quad, visible or not, in emitter order
};

#endif
