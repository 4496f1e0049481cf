#ifndef KE_NETWORK_MANAGER_H
#define KE_NETWORK_MANAGER_H

#include <cstdint>
#include <map>
#include <string>

class KENetworkObject;

// Stand-in for the network manager until networking is built: the id maps
// that game objects leave when destroyed, and the calls the engine makes.
class KENetworkManager {
public:
    int active;                                             // non-zero while a server runs or a client is connected
    std::map<uint32_t, KENetworkObject *> objectsById;      // network object id -> object
    std::map<uint32_t, KENetworkObject *> clientObjectsById;// the client's second id map
    std::string homebaseAddress;                            // host that "/homebase" joins; this machine by default

    KENetworkManager();
    static KENetworkManager *Instance();   // the engine's network manager

    void Update();                         // once per engine tick
    void Connect(const std::string &host); // joins a host's game
    void Disconnect();                     // leaves the game
    void StartServer(int isPublic);        // hosts a game; 1 lists it with the master server
    void Say(const std::string &text);     // sends one chat line to the game
    bool IsServerActive() const;           // the game server runs
    bool IsClientConnected() const;        // the game client is connected to a server
    void ClearBattleMaps();                // empties the object-id map, player records and names
};

#endif
