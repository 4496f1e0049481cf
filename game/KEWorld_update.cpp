// One step of the battle: sound, physics, effects, army counts and the removal
// of dead objects.
#include "game/KEWorld.h"

#include "engine/core/KEEngine.h"
#include "engine/effects/KEEffectsManager.h"
#include "engine/resources/KEResourceManager.h"
#include "engine/sound/KESoundManager.h"
#include "game/KEGround.h"
#include "game/KEObject.h"
#include "game/KEPhysicsWorld.h"
#include "game/KETank.h"
#include "net/KENetworkManager.h"

namespace {

// Unlinks and deletes the dead objects of the list in one pass, keeping the
// order of the living, and hands each living one to onKept. Walks by index to
// the current end, so an object added meanwhile is walked too and nothing is
// skipped or visited twice.
template <class T, class OnDead, class OnKept>
void SweepDead(std::vector<T *> &list, OnDead onDead, OnKept onKept) {
    size_t count = 0;
    for (size_t i = 0; i < list.size(); ++i) {
        T *object = list[i];
        if (object->alive) {
            onKept(*object);
            list[count++] = object;
            continue;
        }
        onDead(*object);
        delete object;
    }
    list.resize(count);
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
    // The armies count the tanks the sweep keeps: no tank's removal touches another.
    playerArmy = 0;
    enemyArmy = 0;
    KENetworkManager *network = KENetworkManager::Instance();
    SweepDead(
        tanks,
        [network](const KETank &tank) {
            if (!network) return;
            network->objectsById.erase(tank.networkId);
            network->clientObjectsById.erase(tank.networkId);
        },
        [this](const KETank &tank) {
            if (tank.team == KE_TEAM_PLAYER) ++playerArmy;
            else if (tank.team == KE_TEAM_ENEMY) ++enemyArmy;
        });
    SweepDead(objects, [](const KEObject &) {}, [](const KEObject &) {});
}
