#ifndef KE_TRANSPORT_PACKET_H
#define KE_TRANSPORT_PACKET_H

#include "platform/transport/PlayerID.h"

// One received message or notice of the transport. The first data byte is the
// message id. Packets are made by MakePacket and freed by FreePacket (the
// interfaces' DeallocatePacket does that).
struct Packet {
    PlayerID playerId;     // the sender
    unsigned int length;   // bytes of data
    unsigned int bitSize;  // length * 8
    unsigned char *data;   // owned by the packet; null when length is 0
};

// A packet with a copy of length bytes of data from sender.
Packet *MakePacket(const PlayerID &sender, const unsigned char *data, unsigned int length);
// Frees a packet made by MakePacket; null is ignored.
void FreePacket(Packet *packet);

#endif
