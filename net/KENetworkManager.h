#ifndef KE_NETWORK_MANAGER_H
#define KE_NETWORK_MANAGER_H

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/core/KENetworkService.h"
#include "net/KEMessageLogEntry.h"
#include "net/KEPlayerRecord.h"
#include "net/MasterClient.h"
#include "platform/transport/PlayerID.h"

class KENetworkObject;
class RakServerInterface;
class RakClientInterface;

// First byte of each game message.
enum KEMessageId {
    KEMessagePlayerRecord = 52,  // 15 bytes: id, u32 address, u16 port, u8 flag, u32 value, 3 x u8 extra
    KEMessageServerText = 53,    // id, a line string-coded with limit 64
    KEMessageChat = 64           // id, the chat text string-coded with limit 64
};

// The game server and the game client, made by the network manager's
// constructor and kept for the whole run.
extern RakServerInterface *gameServer;
extern RakClientInterface *gameClient;

// The one link to multiplayer play: hosts a game server or joins one, lists a
// public server with the master server, sends the host's player record and
// chat lines, keeps the maps that find networked objects by their network id
// and a log of its status and chat lines. Nothing reads what arrives on the
// game connection: Update takes it and drops it. The network settings (the
// master server's and the default server's addresses, the ports) are its fields.
class KENetworkManager : public KENetworkService {
public:
    int active;                                             // 1 while hosting or joined
    MasterClient masterClient;                              // lists a public server
    std::map<PlayerID, std::string> playerNames;            // player -> handle
    std::map<PlayerID, KEPlayerRecord> playerRecords;       // player -> record
    std::map<uint32_t, KENetworkObject *> objectsById;      // network object id -> object, not owned
    std::map<uint32_t, KENetworkObject *> clientObjectsById;// the client's second id map
    std::vector<KEMessageLogEntry> messageLog;              // status and chat lines, oldest first
    std::string masterServerAddress;                        // host of the master server; this machine by default
    std::string homebaseAddress;                            // host that "/homebase" joins; this machine by default
    uint16_t gamePort;                                      // 50850; tests choose a free one
    uint16_t masterPort;                                    // the master server's port, 50853
    uint16_t masterLocalPort;                               // the master client's local port, 50852

    KENetworkManager();
    ~KENetworkManager();
    static KENetworkManager *Instance();   // the engine's network manager

    void Update() override;                // once per engine tick; tells what full queues dropped
    void Connect(const std::string &host); // clears the world and joins host's game (a name or dotted address)
    void StartServer(int isPublic);        // hosts a game for 16 players; 1 lists it with the master server
    void Disconnect() override;            // leaves the game (server, client, master listing) and clears the world
    void Say(const std::string &text);     // sends one chat line to the game and logs it
    // Logs one line, printf-style, cut to 159 characters; broadcast 1 also
    // sends it to every player while hosting.
    void Print(int broadcast, const char *format, ...) __attribute__((format(printf, 3, 4)));
    // Sends message 52 while hosting: to `to`, or with broadcast to everyone but `to`.
    void SendPlayerRecord(const KEPlayerRecord &record, PlayerID to, int broadcast);
    PlayerID GetMyPlayerId() const;        // (0, 0) while hosting, else the client's own address

    bool IsServerActive() const;           // the game server runs
    bool IsClientConnected() const;        // the game client is connected to a server
    void ClearBattleMaps();                // empties the object-id map, player records and names
};

#endif
