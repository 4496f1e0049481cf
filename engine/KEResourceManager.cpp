/*
 * Builds the shared resource stores and hands them out through one manager made on first use.
 * Reset deletes and remakes the stores inside the same manager, so its address stays valid while
 * member pointers taken earlier do not.
 */
#include "engine/KEResourceManager.h"

#include "engine/KECollisionCache.h"
#include "engine/KEModelCache.h"
#include "engine/KESoundManager.h"
#include "engine/KETextureCache.h"
#include "game/KEEffectsManager.h"

KEResourceManager::KEResourceManager() { Create(); }

KEResourceManager *KEResourceManager::Instance() {
    static KEResourceManager *manager = new KEResourceManager();
    return manager;
}

void KEResourceManager::Create() {
    // During the first Instance() call none of these constructors may call Instance() themselves:
    // its static is still being initialised.
    modelCache = new KEModelCache();
    soundManager = new KESoundManager();
    textureCache = new KETextureCache();
    stringMap = new StringMap();
    effectsManager = new KEEffectsManager();
    collisionCache = new KECollisionCache();
}

void KEResourceManager::Destroy() {
    delete modelCache;
    delete soundManager;
    delete textureCache;
    delete stringMap;
    delete effectsManager;
    delete collisionCache;
}

void KEResourceManager::Reset() {
    Destroy();
    Create();
}
