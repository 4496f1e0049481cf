// One step of the battle: sound, physics, effects, army counts and the removal
// of dead objects.
#include "game/KEWorld.h"

#include "engine/KEEngine.h"
#include "engine/KEResourceManager.h"
#include "engine/KESoundManager.h"
#include "game/KEEffectsManager.h"
#include "game/KEGround.h"
#include "game/KEObject.h"
#include "game/KEPhysicsWorld.h"
#include "game/KETank.h"
#include "net/KENetworkManager.h"

namespace {

// Unlinks and deletes the dead objects of the list in one pass, keeping the
// order of the living. Walks by index to the current end, so an object added
// meanwhile is walked too and nothing is skipped or visited twice.
template <class T, class OnDead>
void SweepDead(std::vector<T *> &list, OnDead onDead) {
    size_t kept = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        T *object = list[i];
        if (object->alive) {
            list[kept++] = object;
            continue;
        }
        onDead(*object);
        delete object;
    }
    list.resize(kept);
}

}  // namespace

void KEWorld::Update() {
    if (!ground) return;
    KEResourceManager *resources = KEResourceManager::Instance();
    resources->soundManager->Update();
    const KEEngine *engine = KEEngine::Instance();
    if (engine->paused || !running) return;
    ground->Update();
    physicsWorld->Step();
    resources->effectsManager->Update();
    RemoveDeadObjects();
}

void KEWorld::RemoveDeadObjects() {
    playerArmy = 0;
    enemyArmy = 0;
    for (const KETank *tank : tanks) {
        if (!tank->alive) continue;
        if (tank->team == KE_TEAM_PLAYER) ++playerArmy;
        else if (tank->team == KE_TEAM_ENEMY) ++enemyArmy;
    }
    KENetworkManager *network = KENetworkManager::Instance();
    SweepDead(tanks, [network](const KETank &tank) {
        if (!network) return;
        network->objectsById.erase(tank.networkId);
        network->clientObjectsById.erase(tank.networkId);
    });
    SweepDead(objects, [](const KEObject &) {});
}
