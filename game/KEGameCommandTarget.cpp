/*
 * Forwards console commands to the world or the network manager, fetching the instance anew on
 * each call and keeping no state of its own.
 */
#include "game/KEGameCommandTarget.h"

#include "game/KEWorld.h"
#include "net/KENetworkManager.h"

KEGameCommandTarget *KEGameCommandTarget::Instance() {
    static KEGameCommandTarget target;
    return &target;
}

void KEGameCommandTarget::NewGame(int enemyCount, int playerCount) {
    KEWorld::Instance()->NewGame(enemyCount, playerCount);
}

void KEGameCommandTarget::Connect(const std::string &host) { KENetworkManager::Instance()->Connect(host); }

void KEGameCommandTarget::ConnectHomebase() {
    KENetworkManager *network = KENetworkManager::Instance();
    // The address is read at the time of the call, so a changed homebaseAddress counts from the
    // next command on.
    network->Connect(network->homebaseAddress);
}

void KEGameCommandTarget::Disconnect() { KENetworkManager::Instance()->Disconnect(); }
void KEGameCommandTarget::StartServer(int isPublic) { KENetworkManager::Instance()->StartServer(isPublic); }
void KEGameCommandTarget::Say(const std::string &text) { KENetworkManager::Instance()->Say(text); }
