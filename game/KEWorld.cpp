#include "game/KEWorld.h"

#include <SDL/SDL.h>

#include <algorithm>

#include "engine/console/KEConsole.h"
#include "engine/core/KEEngine.h"
#include "engine/core/KELog.h"
#include "engine/core/KETimer.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/rendering/KECamera.h"
#include "engine/rendering/KETexture.h"
#include "engine/resources/KECollisionCache.h"
#include "engine/resources/KEPreferences.h"
#include "engine/resources/KEResourceManager.h"
#include "game/KEGround.h"
#include "game/KEObject.h"
#include "game/KEPhysicsWorld.h"
#include "game/KETank.h"
#include "net/KENetworkManager.h"

namespace {

// A battle larger than this is not started: counts come from the console and
// grow by 10 with every won battle.
const int kMaxArmy = 2000;

// Deletes every object of the list; the list is emptied before the first
// delete, so nothing a destructor does can disturb the walk.
template <class T>
void DeleteAll(std::vector<T *> &list) {
    std::vector<T *> doomed;
    doomed.swap(list);
    for (T *object : doomed) delete object;
}

}  // namespace

KEWorld::KEWorld()
    : physicsWorld(nullptr), camera(nullptr), ground(nullptr), playerArmy(0), enemyArmy(0),
      showFPS(0), running(0), cursorTexture(nullptr), lastEnemyCount(0) {
    KEEngine::Instance()->scene = this;
}

KEWorld *KEWorld::Instance() {
    static KEWorld *world = new KEWorld();
    return world;
}

PhysicsWorldHandle KEWorld::ScenePhysics() const { return physicsWorld ? physicsWorld->world : nullptr; }

void KEWorld::Init() {
    KETimer::Instance()->step = 0.01;
    SetupRenderer();
    SDL_ShowCursor(0);
    showFPS = 1;
    LoadTexture(&cursorTexture, gPreferences.dataDirectory + "textures/cursor.png", 1);
}

void KEWorld::Clear() {
    if (!ground) return;  // no battle: nothing at all, not even the clock
    KETimer::Instance()->gameTime = 0.0;
    delete camera;
    camera = nullptr;
    delete ground;
    ground = nullptr;
    // The physics world still stands: each destructor removes its body from it.
    DeleteAll(tanks);
    DeleteAll(objects);
    KENetworkManager *network = KENetworkManager::Instance();
    if (network && network->active) network->ClearBattleMaps();
    KEResourceManager::Instance()->effectsManager->Clear();
    delete physicsWorld;
    physicsWorld = nullptr;
}

void KEWorld::NewGame(int enemyCount, int playerCount) {
    if (enemyCount > kMaxArmy || playerCount > kMaxArmy)
        KELog("A battle has at most %d tanks a side\n", kMaxArmy);
    enemyCount = std::clamp(enemyCount, 0, kMaxArmy);
    playerCount = std::clamp(playerCount, 0, kMaxArmy);
    Clear();
    if (KEConsole *console = KEEngine::Instance()->console) console->isOpen = 0;
    physicsWorld = new KEPhysicsWorld();
    ground = new KEGround(enemyCount, playerCount);
    camera = new KECamera();
    playerArmy = playerCount;
    enemyArmy = enemyCount;
    lastEnemyCount = enemyCount;
    // The bodies keep their shapes; the cache lets go of its references.
    KEResourceManager::Instance()->collisionCache->ReleaseAll();
    running = 1;
}
