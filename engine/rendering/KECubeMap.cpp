/*
 * Builds a cube-map texture from six image files, which needs a current GL context. The
 * constructor creates and binds the texture, sets its parameters, then loads and uploads face by
 * face through KEUploadCubeFace, which writes to whichever cube map is bound. The name is
 * published only after the sixth face, so a failed build leaves textureName at 0.
 */
#include "engine/rendering/KECubeMap.h"

#include <GL/glew.h>
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include "engine/core/KELog.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KEPreferences.h"

namespace {

// The order must match GL's face constants, since the index is added to the +x one: face 3 is -y.
const char *const kFaceSuffixes[6] = {"+x", "-x", "+y", "-y", "+z", "-z"};

void SetCubeParameters() {
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_TEXTURE_WRAP_R, GL_CLAMP_TO_EDGE);
    // Must be on before the faces are uploaded, so that each upload of level 0 also fills the
    // smaller levels the minifying filter reads.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_TRUE);
}

}  // namespace

bool KEUploadCubeFace(SDL_Surface *image, int face, int flip) {
    if (face < 0 || face > 5) return false;
    // The prepared copy is freed here after the upload; the caller still owns image.
    SDL_Surface *copy = KEMakeUploadImage(image, flip, KEMaxTextureSize());
    if (!copy) return false;
    const GLint format =
        gPreferences.compressTextures == 1 ? GL_COMPRESSED_RGBA_S3TC_DXT5_EXT : GL_RGBA;
    glTexImage2D(GL_TEXTURE_CUBE_MAP_POSITIVE_X + face, 0, format, copy->w, copy->h, 0, GL_RGBA,
                 GL_UNSIGNED_BYTE, copy->pixels);
    SDL_FreeSurface(copy);
    return true;
}

KECubeMap::KECubeMap(const std::string &base, int flip) : textureName(0) {
    if (base.empty()) return;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name == 0) return;
    glBindTexture(GL_TEXTURE_CUBE_MAP, name);
    SetCubeParameters();
    for (int face = 0; face < 6; ++face) {
        const std::string path = base + kFaceSuffixes[face] + ".png";
        SDL_Surface *image = IMG_Load(path.c_str());
        const bool uploaded = image && KEUploadCubeFace(image, face, flip);
        if (image) SDL_FreeSurface(image);
        if (!uploaded) {
            KELog("Couldn't load cubemap face: %s\n", path.c_str());
            glBindTexture(GL_TEXTURE_CUBE_MAP, 0);
            glDeleteTextures(1, &name);  // the abandoned texture goes with it
            return;
        }
        KELog("Loaded cubemap face: %s\n", path.c_str());
    }
    // The levels already built stay; later uploads no longer rebuild them.
    glTexParameteri(GL_TEXTURE_CUBE_MAP, GL_GENERATE_MIPMAP, GL_FALSE);
    textureName = name;
}
