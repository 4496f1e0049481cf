#include "game/KENetworkObject.h"

#include "net/KENetworkManager.h"

uint32_t nextNetworkId = 0;

KENetworkObject::KENetworkObject() : networkId(nextNetworkId++) {}

KENetworkObject::~KENetworkObject() {
    KENetworkManager *manager = KENetworkManager::Instance();
    if (!manager) return;  // the engine is not set up: no maps to leave
    if (manager->IsServerActive()) manager->objectsById.erase(networkId);
    if (manager->IsClientConnected()) {
        manager->objectsById.erase(networkId);
        manager->clientObjectsById.erase(networkId);
    }
}
