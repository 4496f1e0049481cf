#ifndef KE_TEXTURE_CACHE_H
#define KE_TEXTURE_CACHE_H

#include <map>
#include <string>

class KETexture;

// Textures by file name (byte for byte); a null entry marks a file that failed.
// Owned by the resource manager; owns its records, which live for the run.
class KETextureCache {
public:
    std::map<std::string, KETexture *> textures;  // file name -> record or null
    int loads;    // files loaded successfully into this cache
    int lookups;  // calls of Get and Preload

    KETextureCache() : loads(0), lookups(0) {}

    // The cached texture into *texture (null when the file failed, now or
    // before: a failed file is tried once). 1 when this call loaded it.
    int Get(KETexture **texture, const std::string &file, int flip);
    // Loads the file when absent; 1 when this call loaded it. A failure is not
    // remembered, so a later call tries again.
    int Preload(const std::string &file, int flip);
};

#endif
