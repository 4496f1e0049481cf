#ifndef KE_TRANSPORT_PLAYER_ID_H
#define KE_TRANSPORT_PLAYER_ID_H

#include <cstdint>

// A system's address on the network: an IPv4 address and a UDP port.
struct PlayerID {
    uint32_t binaryAddress;  // IPv4 address in host order: 127.0.0.1 is 0x7F000001
    uint16_t port;           // UDP port in host order

    bool operator==(const PlayerID &other) const {
        return binaryAddress == other.binaryAddress && port == other.port;
    }
    bool operator!=(const PlayerID &other) const { return !(*this == other); }
    // Orders by address, then port.
    bool operator<(const PlayerID &other) const {
        return binaryAddress < other.binaryAddress ||
               (binaryAddress == other.binaryAddress && port < other.port);
    }
};

// The address of no system: every bit set in both fields.
inline constexpr PlayerID UNASSIGNED_PLAYER_ID = {0xFFFFFFFFu, 0xFFFFu};

// True for an address one system can be reached at: not 0.x.x.x, not multicast
// (224/4), not the limited broadcast 255.255.255.255, and a port other than 0.
bool IsUnicastPlayerID(const PlayerID &id);

#endif
