#ifndef KE_COMMAND_TARGET_H
#define KE_COMMAND_TARGET_H

#include <string>

// What the console's commands and chat act on. The game's target forwards to
// the world and the network manager (KEGameCommandTarget); tests record calls.
class KECommandTarget {
public:
    virtual ~KECommandTarget() = default;

    virtual void NewGame(int enemyCount, int playerCount) = 0;  // "/map": a new battle
    virtual void Connect(const std::string &host) = 0;          // "/connect": join a host's game
    virtual void ConnectHomebase() = 0;                         // "/homebase": join the default game server
    virtual void Disconnect() = 0;                              // "/leave", "/disconnect"
    virtual void StartServer(int isPublic) = 0;                 // "/serve": host a game, 1 = listed publicly
    virtual void Say(const std::string &text) = 0;              // "/say" and plain lines: one chat line
};

#endif
