/*
 * Allocates and frees packets, each with its own copy of the message bytes.
 */
#include "platform/transport/Packet.h"

#include <cstring>

Packet *MakePacket(const PlayerID &sender, const unsigned char *data, unsigned int length) {
    Packet *packet = new Packet;
    packet->playerId = sender;
    packet->length = length;
    packet->bitSize = length * 8;
    packet->data = nullptr;
    if (length > 0) {
        packet->data = new unsigned char[length];
        std::memcpy(packet->data, data, length);
    }
    return packet;
}

void FreePacket(Packet *packet) {
    if (!packet) return;
    // An empty packet has null data, which delete[] accepts; the bytes go first, while the packet
    // still holds their pointer.
    delete[] packet->data;
    delete packet;
}
