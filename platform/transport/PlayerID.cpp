/*
 * Rejects addresses by first octet, broadcast value and port.
 */
#include "platform/transport/PlayerID.h"

bool IsUnicastPlayerID(const PlayerID &id) {
    const uint32_t firstOctet = id.binaryAddress >> 24;
    if (firstOctet == 0) return false;                     // "this network", zero
    // The top four bits 1110 cover first octets 224 to 239.
    if ((firstOctet & 0xF0u) == 0xE0u) return false;       // multicast
    if (id.binaryAddress == 0xFFFFFFFFu) return false;     // limited broadcast, unassigned
    return id.port != 0;
}
