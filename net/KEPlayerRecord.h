#ifndef KE_PLAYER_RECORD_H
#define KE_PLAYER_RECORD_H

#include <cstdint>

#include "platform/transport/PlayerID.h"

// What the game knows of one player; the host sends its own as message 52.
// A record made by a map lookup is zero in every field.
class KEPlayerRecord {
public:
    uint8_t flag;         // 1 in the host's own record
    PlayerID playerId;    // the player's address
    uint32_t value;
    uint8_t extra[3];

    KEPlayerRecord();     // all zero
};

#endif
