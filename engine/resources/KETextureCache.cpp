/*
 * Maps file names to texture records, loading through one helper that turns a failed load into
 * null. Get stores that null and Preload drops it, which is the main difference between them.
 */
#include "engine/resources/KETextureCache.h"

#include "engine/rendering/KETexture.h"

namespace {

// A new record loaded from the file, or null when it failed.
KETexture *LoadRecord(const std::string &file, int flip) {
    KETexture *texture = new KETexture();
    texture->Load(file, flip);
    // A texture name of 0 after Load is the sign of failure.
    if (texture->textureName != 0) return texture;
    delete texture;
    return nullptr;
}

}  // namespace

int KETextureCache::Get(KETexture **texture, const std::string &file, int flip) {
    ++lookups;
    int result = 0;
    auto found = textures.find(file);
    if (found == textures.end()) {
        KETexture *loaded = LoadRecord(file, flip);
        if (loaded) ++loads;
        result = loaded ? 1 : 0;
        found = textures.emplace(file, loaded).first;  // a failure is remembered
    }
    *texture = found->second;
    return result;
}

int KETextureCache::Preload(const std::string &file, int flip) {
    ++lookups;
    // A null entry left by a failed Get counts as present too, so Preload does not retry that
    // file.
    if (textures.count(file)) return 0;
    KETexture *loaded = LoadRecord(file, flip);
    if (!loaded) return 0;
    ++loads;
    textures.emplace(file, loaded);
    return 1;
}
