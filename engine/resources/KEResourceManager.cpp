/*
 * Builds the shared stores behind a single manager that exists from the first Instance() call.
 * Construction and Reset both go through Create, so a reset ends with freshly built stores at new
 * addresses while the manager itself stays where it was.
 */
#include "engine/resources/KEResourceManager.h"

#include "engine/effects/KEEffectsManager.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEModelCache.h"
#include "engine/resources/KETextureCache.h"
#include "engine/sound/KESoundManager.h"

KEResourceManager::KEResourceManager() { Create(); }

KEResourceManager *KEResourceManager::Instance() {
    // The stores are constructed while this static is still being initialised, so none of their
    // constructors may call Instance().
    static KEResourceManager *manager = new KEResourceManager();
    return manager;
}

void KEResourceManager::Create() {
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
