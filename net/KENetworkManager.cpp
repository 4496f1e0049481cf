/*
 * Runs both sides of a network game over one server and one client interface, made by the
 * constructor and shared as globals. A successful Connect or StartServer empties the id and player
 * maps and sets active, which lets Update drain the game connections and poll the master client;
 * Disconnect closes all of them and resets active. Outgoing messages start with an id byte and are
 * built in a bit stream; the host sends through the server, a joined player's chat goes through
 * the client.
 */
#include "net/KENetworkManager.h"

#include <cstdarg>
#include <cstdio>

#include "engine/core/KEEngine.h"
#include "engine/core/KELog.h"
#include "engine/core/KETicks.h"
#include "engine/resources/KEPreferences.h"
#include "game/KENetworkObject.h"
#include "game/KETank.h"
#include "game/KEWorld.h"
#include "platform/transport/BitStream.h"
#include "platform/transport/PacketPriority.h"
#include "platform/transport/RakClientInterface.h"
#include "platform/transport/RakNetworkFactory.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/RakServerInterface.h"
#include "platform/transport/StringCompressor.h"

RakServerInterface *gameServer = nullptr;
RakClientInterface *gameClient = nullptr;

namespace {
const uint16_t kGamePort = 50850;
const uint16_t kMasterPort = 50853;
const uint16_t kMasterLocalPort = 50852;
const unsigned short kMaxPlayers = 16;
const unsigned int kBlockMs = 300;
const int kHandleLimit = 16;
const int kLineLimit = 64;
const size_t kLogLineBytes = 160;
const char *const kThisMachine = "127.0.0.1";

// Packets taken from the game server or client in one tick at most, so that a
// flood cannot hold the tick.
const int kMaxDrainPerTick = 256;

// Takes what arrived and drops it: nothing reads the game connection.
template <typename Interface>
void Drain(Interface *connection) {
    for (int taken = 0; taken < kMaxDrainPerTick; ++taken) {
        Packet *packet = connection->Receive();
        if (!packet) return;
        // The packet belongs to the interface that delivered it, so it has to go back to that same
        // one.
        connection->DeallocatePacket(packet);
    }
}

// One line for a tick whose full queues dropped packets, so that a flood is
// seen and a loss never passes for a delivery.
void ReportDropped(size_t count) {
    if (count > 0) KELog("Dropped %zu packets: queue full\n", count);
}
}  // namespace

KENetworkManager::KENetworkManager()
    : active(0), masterServerAddress(kThisMachine), homebaseAddress(kThisMachine), gamePort(kGamePort),
      masterPort(kMasterPort), masterLocalPort(kMasterLocalPort) {
    gameServer = RakNetworkFactory::GetRakServerInterface();
    gameClient = RakNetworkFactory::GetRakClientInterface();
    RakNet::BitStream handle;
    // The handle is coded once and the same bytes go to both interfaces, so the other side can get
    // it whether this machine hosts or joins. It reads the preferences, which must be filled
    // before the manager is made.
    StringCompressor::Instance()->EncodeString(gPreferences.playerHandle.c_str(), kHandleLimit, &handle);
    const char *bytes = reinterpret_cast<const char *>(handle.GetData());
    const int count = static_cast<int>(handle.GetNumberOfBytesUsed());
    gameClient->SetStaticClientData(UNASSIGNED_PLAYER_ID, bytes, count);
    gameServer->SetStaticServerData(bytes, count);
    nextNetworkId = 1;
}

KENetworkManager::~KENetworkManager() {
    masterClient.DisconnectFromMaster();
    RakNetworkFactory::DestroyRakServerInterface(gameServer);
    RakNetworkFactory::DestroyRakClientInterface(gameClient);
    // The globals outlive the manager; null marks that their interfaces are destroyed.
    gameServer = nullptr;
    gameClient = nullptr;
}

KENetworkManager *KENetworkManager::Instance() {
    // The engine's network service is always this manager (KEGameMain makes it).
    return static_cast<KENetworkManager *>(KEEngine::Instance()->networkManager);
}

void KENetworkManager::Update() {
    if (active != 1) return;
    if (gameServer->IsActive()) Drain(gameServer);
    Drain(gameClient);
    masterClient.Poll();
    // The master connection comes up some time after StartServer asked for it, so this is tried on
    // every tick. The request is picked up by the Poll of a following tick.
    if (masterClient.IsConnectedToMaster()) masterClient.EnableListing();
    ReportDropped(gameServer->TakeDroppedPackets() + gameClient->TakeDroppedPackets() +
                  masterClient.peer->TakeDroppedPackets());
}

void KENetworkManager::Connect(const std::string &host) {
    // The world is emptied before the attempt, so a failed one also leaves it cleared, while
    // active and the maps stay as they were.
    KEWorld::Instance()->Clear();
    // True means only that the attempt has started; active can therefore be 1 before the client is
    // connected.
    if (!gameClient->Connect(host.c_str(), gamePort, 0, 0, 2)) {
        Print(0, "Bad connection attempt to \"%s\"", host.c_str());
        return;
    }
    nextNetworkId = 1;
    objectsById.clear();
    clientObjectsById.clear();
    playerNames.clear();
    playerRecords.clear();
    active = 1;
}

void KENetworkManager::StartServer(int isPublic) {
    if (!gameServer->Start(kMaxPlayers, 0, 2, gamePort)) {
        Print(0, "Server failed to start");
        return;
    }
    active = 1;
    if (isPublic == 1) {
        Print(0, "Public Server Started");
        const uint16_t listedPort = gameServer->GetLocalPort();  // gamePort, or the one chosen for 0
        // A failure here is only logged: hosting goes on, without a master connection to list it.
        if (!masterClient.ConnectToMaster(masterServerAddress.c_str(), masterPort, masterLocalPort, listedPort))
            Print(0, "Master client failed to connect");
        const std::string name = KEFormat("%s's Game", gPreferences.playerHandle.c_str());
        // The rules must follow ConnectToMaster, which starts them empty. For the handle "Ann" the
        // name rule is "Ann's Game"; a null string makes the next two integer rules.
        masterClient.SetLocalRule("Name", name.c_str(), 0);
        masterClient.SetLocalRule("Player Limit", nullptr, kMaxPlayers);
        masterClient.SetLocalRule("Player Count", nullptr, 1);
    } else {
        Print(0, "Private Server Started");
    }
    gameServer->StartOccasionalPing();
    objectsById.clear();
    clientObjectsById.clear();
    playerNames.clear();
    playerRecords.clear();
    // The host keeps its current world, so its tanks are entered again into the map just emptied;
    // otherwise a lookup by network id would miss them.
    for (KETank *tank : KEWorld::Instance()->tanks) objectsById[tank->networkId] = tank;
    // The server is already running at this point, so this is (0, 0) and the host's own record and
    // name are stored under that key.
    const PlayerID me = GetMyPlayerId();
    KEPlayerRecord &record = playerRecords[me];
    record = KEPlayerRecord();
    record.playerId = me;
    record.flag = 1;
    playerNames[me] = gPreferences.playerHandle;
    SendPlayerRecord(record, UNASSIGNED_PLAYER_ID, 1);
}

void KENetworkManager::Disconnect() {
    if (active == 0) return;
    // The master peer is released whatever state its connection is in, so
    // that its port is free for the next public game.
    masterClient.DisconnectFromMaster();
    if (gameServer->IsActive()) gameServer->Disconnect(kBlockMs);
    // A standing connection gets up to 300 ms to send its farewell; an attempt that never
    // completed has nobody to tell and is dropped without a wait.
    if (gameClient->IsConnected()) gameClient->Disconnect(kBlockMs);
    else gameClient->Disconnect(0);
    Print(0, "Disconnecting");
    KEWorld::Instance()->Clear();
    active = 0;
}

void KENetworkManager::Say(const std::string &text) {
    if (active == 0) return;
    RakNet::BitStream message;
    message.Write(static_cast<uint8_t>(KEMessageChat));
    // The limit of 64 applies to the sent text only, so a line of 100 characters is cut for the
    // others but logged whole here if the handle leaves room.
    StringCompressor::Instance()->EncodeString(text.c_str(), kLineLimit, &message);
    if (gameServer->IsActive())
        gameServer->Send(&message, LOW_PRIORITY, RELIABLE_SEQUENCED, 0, UNASSIGNED_PLAYER_ID, true);
    else
        gameClient->Send(&message, LOW_PRIORITY, RELIABLE_SEQUENCED, 0);
    // The text is passed as an argument and not as the format, so a percent sign typed by the
    // player is printed as it is.
    Print(0, "%s: %s", gPreferences.playerHandle.c_str(), text.c_str());
}

void KENetworkManager::Print(int broadcast, const char *format, ...) {
    char line[kLogLineBytes];
    va_list args;
    va_start(args, format);
    // Output that is too long is cut and still ends in a null: 200 characters become 159 plus the
    // terminator.
    std::vsnprintf(line, sizeof(line), format, args);
    va_end(args);
    messageLog.push_back(KEMessageLogEntry{line, KETicks::Now()});
    if (broadcast != 1 || !gameServer->IsActive()) return;
    RakNet::BitStream message;
    message.Write(static_cast<uint8_t>(KEMessageServerText));
    StringCompressor::Instance()->EncodeString(line, kLineLimit, &message);
    gameServer->Send(&message, HIGH_PRIORITY, RELIABLE_SEQUENCED, 0, UNASSIGNED_PLAYER_ID, true);
}

void KENetworkManager::SendPlayerRecord(const KEPlayerRecord &record, PlayerID to, int broadcast) {
    RakNet::BitStream message;
    message.Write(static_cast<uint8_t>(KEMessagePlayerRecord));
    // The fields are written one at a time, so the struct's padding and member order do not reach
    // the wire: 1 + 4 + 2 + 1 + 4 + 3 = 15 bytes. The order here is the message format.
    message.Write(record.playerId.binaryAddress);
    message.Write(record.playerId.port);
    message.Write(record.flag);
    message.Write(record.value);
    for (uint8_t byte : record.extra) message.Write(byte);
    if (gameServer->IsActive()) gameServer->Send(&message, HIGH_PRIORITY, RELIABLE_SEQUENCED, 0, to, broadcast != 0);
}

PlayerID KENetworkManager::GetMyPlayerId() const {
    if (gameServer->IsActive()) return PlayerID{0, 0};
    return gameClient->GetPlayerID();
}

bool KENetworkManager::IsServerActive() const { return gameServer && gameServer->IsActive(); }
bool KENetworkManager::IsClientConnected() const { return gameClient && gameClient->IsConnected(); }

void KENetworkManager::ClearBattleMaps() {
    // Unlike Connect, this leaves clientObjectsById and nextNetworkId alone.
    objectsById.clear();
    playerRecords.clear();
    playerNames.clear();
}
