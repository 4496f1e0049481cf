#include "net/KENetworkManager.h"

#include "engine/KEEngine.h"

KENetworkManager::KENetworkManager() : active(0), homebaseAddress("127.0.0.1") {}
KENetworkManager *KENetworkManager::Instance() { return KEEngine::Instance()->networkManager; }
void KENetworkManager::Update() {}
void KENetworkManager::Connect(const std::string &) {}
void KENetworkManager::Disconnect() {}
void KENetworkManager::StartServer(int) {}
void KENetworkManager::Say(const std::string &) {}
bool KENetworkManager::IsServerActive() const { return false; }
bool KENetworkManager::IsClientConnected() const { return false; }
void KENetworkManager::ClearBattleMaps() { objectsById.clear(); }
