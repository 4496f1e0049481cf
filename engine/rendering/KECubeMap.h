#ifndef KE_CUBE_MAP_H
#define KE_CUBE_MAP_H

#include <string>

struct SDL_Surface;

// A cube-map texture from six PNG files base+"+x.png", "-x", "+y", "-y", "+z", "-z".
// Holds no cache; nothing deletes a complete cube map's texture.
class KECubeMap {
public:
    unsigned int textureName;  // GL cube-map name; 0 when a face failed or the base is empty

    // Builds the cube map; logs "Loaded cubemap face: %s\n" per face, or
    // "Couldn't load cubemap face: %s\n" and stops at the first that fails.
    KECubeMap(const std::string &base, int flip);
};

// Uploads the image as face 0..5 (+x, -x, +y, -y, +z, -z) of the cube map bound
// to GL_TEXTURE_CUBE_MAP; false when the image cannot be prepared.
bool KEUploadCubeFace(SDL_Surface *image, int face, int flip);

#endif
