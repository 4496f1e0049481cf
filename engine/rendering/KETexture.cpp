/*
 * Turns image files into mipmapped GL textures and switches the fixed-function texture state
 * between them. KETexture::Load decodes a file and hands it to UploadTexture, which sends GL a
 * padded copy made by KEMakeUploadImage. A failure at any of these stages ends as texture name 0,
 * which the binding functions draw as untextured. Filtering, compression and anisotropy are read
 * from gPreferences at upload, so changing them later leaves loaded textures as they are.
 */
#include "engine/rendering/KETexture.h"

#include <GL/glew.h>
#include <GL/glu.h>
#include <SDL/SDL.h>
#include <SDL/SDL_image.h>

#include <cstring>
#include <vector>

#include "engine/core/KELog.h"
#include "engine/maths/KEMath.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/resources/KETextureCache.h"

namespace {

// Channel masks that put red, green, blue, alpha in memory in that order.
#if SDL_BYTEORDER == SDL_BIG_ENDIAN
const Uint32 kRedMask = 0xFF000000, kGreenMask = 0x00FF0000, kBlueMask = 0x0000FF00,
             kAlphaMask = 0x000000FF;
#else
const Uint32 kRedMask = 0x000000FF, kGreenMask = 0x0000FF00, kBlueMask = 0x00FF0000,
             kAlphaMask = 0xFF000000;
#endif

// Swaps rows from the outside in, so the middle row of an odd height stays put.
void ReverseRows(SDL_Surface *surface) {
    const size_t pitch = surface->pitch;
    std::vector<Uint8> row(pitch);
    Uint8 *pixels = static_cast<Uint8 *>(surface->pixels);
    for (int top = 0, bottom = surface->h - 1; top < bottom; ++top, --bottom) {
        Uint8 *a = pixels + top * pitch, *b = pixels + bottom * pitch;
        std::memcpy(row.data(), a, pitch);
        std::memcpy(a, b, pitch);
        std::memcpy(b, row.data(), pitch);
    }
}

void SetFilters() {
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    // Both choices sample mipmaps, so the texture is not complete until SendPixels has supplied
    // the smaller levels.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER,
                    gPreferences.trilinearFiltering ? GL_LINEAR_MIPMAP_LINEAR
                                                    : GL_LINEAR_MIPMAP_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_REPEAT);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_REPEAT);
}

void SendPixels(const SDL_Surface *copy) {
    if (gPreferences.compressTextures == 1) {
        // Must be on before glTexImage2D, because defining level 0 is what makes GL build the
        // smaller levels.
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_TRUE);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, copy->w, copy->h, 0,
                     GL_RGBA, GL_UNSIGNED_BYTE, copy->pixels);
        glTexParameteri(GL_TEXTURE_2D, GL_GENERATE_MIPMAP, GL_FALSE);
    } else {
        gluBuild2DMipmaps(GL_TEXTURE_2D, 4, copy->w, copy->h, GL_RGBA, GL_UNSIGNED_BYTE,
                          copy->pixels);
    }
}

}  // namespace

bool KEHasGLContext() {
    const SDL_Surface *screen = SDL_GetVideoSurface();
    return screen && (screen->flags & SDL_OPENGL);
}

int KEMaxTextureSize() {
    // A limit of 0 makes KEMakeUploadImage refuse every image, so without a context UploadTexture
    // returns before its first GL call.
    if (!KEHasGLContext()) return 0;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size;
}

SDL_Surface *KEMakeUploadImage(SDL_Surface *image, int flip, int maxSize) {
    if (!image || image->w <= 0 || image->h <= 0) return nullptr;
    if (image->w > maxSize || image->h > maxSize) return nullptr;
    const int w = RoundUpToPowerOfTwo(image->w), h = RoundUpToPowerOfTwo(image->h);
    SDL_Surface *copy = SDL_CreateRGBSurface(SDL_SWSURFACE, w, h, 32, kRedMask, kGreenMask,
                                             kBlueMask, kAlphaMask);
    if (!copy) return nullptr;
    std::memset(copy->pixels, 0, size_t(copy->pitch) * size_t(h));

    // With per-surface alpha on, the blit would blend instead of copying alpha.
    const Uint32 savedFlags = image->flags & (SDL_SRCALPHA | SDL_RLEACCELOK);
    const Uint8 savedAlpha = image->format->alpha;
    const bool blending = image->flags & SDL_SRCALPHA;
    if (blending) SDL_SetAlpha(image, 0, 0);
    SDL_Rect area = {0, 0, Uint16(image->w), Uint16(image->h)};
    SDL_Rect at = {0, 0, 0, 0};
    SDL_BlitSurface(image, &area, copy, &at);
    // The whole copy is reversed, padding included: a 300 x 200 image in a 512 x 256 copy moves
    // from rows 0-199 to rows 56-255.
    if (flip) ReverseRows(copy);
    if (blending) SDL_SetAlpha(image, savedFlags, savedAlpha);
    return copy;
}

unsigned int UploadTexture(SDL_Surface *image, int flip) {
    SDL_Surface *copy = KEMakeUploadImage(image, flip, KEMaxTextureSize());
    if (!copy) return 0;
    GLuint name = 0;
    glGenTextures(1, &name);
    if (name != 0) {
        glBindTexture(GL_TEXTURE_2D, name);
        SetFilters();
        SendPixels(copy);
        if (gPreferences.maxAnisotropy != 0)
            glTexParameterf(GL_TEXTURE_2D, GL_TEXTURE_MAX_ANISOTROPY_EXT,
                            float(gPreferences.maxAnisotropy));
    }
    // GL has taken its own copy of the pixels by now; this is also reached when no name was
    // generated, so the surface is freed either way.
    SDL_FreeSurface(copy);
    return name;
}

void KETexture::Load(const std::string &file, int flip) {
    textureName = 0;
    if (file.empty()) return;
    SDL_Surface *image = IMG_Load(file.c_str());
    if (image) {
        textureName = UploadTexture(image, flip);
        SDL_FreeSurface(image);
    }
    if (textureName != 0)
        KELog("Loaded texture: %s\n", file.c_str());
    else
        KELog("Couldn't load image: %s\n", file.c_str());
}

int LoadTexture(KETexture **texture, const std::string &file, int flip) {
    return KEResourceManager::Instance()->textureCache->Get(texture, file, flip);
}

unsigned int TextureName(const KETexture *texture) { return texture ? texture->textureName : 0; }

void BindTexture(const KETexture *texture, int unit) {
    if (TextureName(texture) == 0) {
        glDisable(GL_TEXTURE_2D);
        return;
    }
    if (unit > 0 && glActiveTexture) {
        GLint units = 0;
        glGetIntegerv(GL_MAX_TEXTURE_UNITS, &units);
        if (unit < units) glActiveTexture(GL_TEXTURE0 + unit);
    }
    glEnable(GL_TEXTURE_2D);
    glBindTexture(GL_TEXTURE_2D, texture->textureName);
    // Unit 0 is made active again because SwitchTexture acts on whichever unit is active.
    if (unit > 0 && glActiveTexture) glActiveTexture(GL_TEXTURE0);
}

// Compares names, not pointers, so null and a record with name 0 count as the same state. From 5
// to 5 makes no GL call, 5 to 0 only disables texturing, and 0 to 5 enables and binds. The from
// argument must match the real GL state, which KEModelBatch::Flush ensures by starting with
// BindTexture.
void SwitchTexture(const KETexture *from, const KETexture *to) {
    const GLuint before = TextureName(from), after = TextureName(to);
    if (after == 0) {
        if (before != 0) glDisable(GL_TEXTURE_2D);
        return;
    }
    if (before == 0) glEnable(GL_TEXTURE_2D);
    if (after != before) glBindTexture(GL_TEXTURE_2D, after);
}
