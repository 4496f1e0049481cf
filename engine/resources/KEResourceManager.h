#ifndef KE_RESOURCE_MANAGER_H
#define KE_RESOURCE_MANAGER_H

#include <map>
#include <string>

class KEModelCache;
class KESoundManager;
class KETextureCache;
class KEEffectsManager;
class KECollisionCache;

// The owner of the shared resource stores, made together (in the order of the
// fields) by the first Instance() call and never destroyed. Users reach a
// member through Instance() each time and keep no member pointer.
class KEResourceManager {
public:
    // A text-keyed map with the caches' counters; nothing fills it.
    struct StringMap {
        std::map<std::string, std::string> entries;
        int loads = 0;
        int lookups = 0;
    };

    KEModelCache *modelCache;
    KESoundManager *soundManager;
    KETextureCache *textureCache;
    StringMap *stringMap;
    KEEffectsManager *effectsManager;
    KECollisionCache *collisionCache;

    static KEResourceManager *Instance();

    // Destroys every member in creation order (cached models, textures and
    // shapes are not released) and makes all six anew, empty.
    void Reset();

private:
    KEResourceManager();
    void Create();
    void Destroy();
};

#endif
