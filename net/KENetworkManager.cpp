#include "net/KENetworkManager.h"

#include "engine/KEEngine.h"

KENetworkManager::KENetworkManager() : active(0) {}
KENetworkManager *KENetworkManager::Instance() { return KEEngine::Instance()->networkManager; }
void KENetworkManager::Update() {}
void KENetworkManager::Connect(const std::string &) {}
void KENetworkManager::Disconnect() {}
bool KENetworkManager::IsServerActive() const { return false; }
bool KENetworkManager::IsClientConnected() const { return false; }
void KENetworkManager::ClearBattleMaps() { objectsById.clear(); }
