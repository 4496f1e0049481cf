#ifndef KE_GAME_COMMAND_TARGET_H
#define KE_GAME_COMMAND_TARGET_H

#include "engine/console/KECommandTarget.h"

// The console's commands as the game runs them: battles through KEWorld, the
// rest through the engine's network manager.
class KEGameCommandTarget : public KECommandTarget {
public:
    static KEGameCommandTarget *Instance();  // the one game target, made on first use

    void NewGame(int enemyCount, int playerCount) override;
    void Connect(const std::string &host) override;
    void ConnectHomebase() override;         // Connect to the network manager's homebaseAddress
    void Disconnect() override;
    void StartServer(int isPublic) override;
    void Say(const std::string &text) override;
};

#endif
