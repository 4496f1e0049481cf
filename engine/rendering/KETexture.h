#ifndef KE_TEXTURE_H
#define KE_TEXTURE_H

#include <string>

struct SDL_Surface;

// One uploaded 2D OpenGL texture. Made and owned by the texture cache; its GL
// texture is never deleted while the process runs.
class KETexture {
public:
    unsigned int textureName;  // GL texture name; 0 means no texture

    KETexture() : textureName(0) {}

    // Decodes the image file and uploads it; textureName stays 0 on failure.
    // Logs "Loaded texture: %s\n" or "Couldn't load image: %s\n".
    void Load(const std::string &file, int flip);
};

// The cached texture of a file (full path) into *texture, null when it failed.
// Returns 1 when this call loaded it. The first load fixes the flip for all users.
int LoadTexture(KETexture **texture, const std::string &file, int flip);

// Power-of-two RGBA copy of the image (rows reversed when flip is non-zero),
// image in the top left corner, the rest transparent black. Null when the copy
// cannot be made or exceeds maxSize on either side. The caller frees it.
SDL_Surface *KEMakeUploadImage(SDL_Surface *image, int flip, int maxSize);

// The GL limit on a texture side; 0 without a current GL context.
int KEMaxTextureSize();

// True when an OpenGL context is current on this thread.
bool KEHasGLContext();

// Uploads the image with mipmaps under the settings' filtering (or DXT5 when
// compressTextures is 1); the new GL name, left bound, or 0 on failure.
unsigned int UploadTexture(SDL_Surface *image, int flip);

// The OpenGL name of a texture record; 0 for none (null, or never uploaded).
unsigned int TextureName(const KETexture *texture);

// Binds the texture on the unit for drawing; a null texture (or name 0)
// switches 2D texturing off on the active unit instead.
void BindTexture(const KETexture *texture, int unit);

// Moves unit 0 from BindTexture(from, 0)'s state to BindTexture(to, 0)'s,
// switching texturing on or off and binding only where the two differ.
void SwitchTexture(const KETexture *from, const KETexture *to);

#endif
