#ifndef KE_TRANSPORT_RAK_CLIENT_INTERFACE_H
#define KE_TRANSPORT_RAK_CLIENT_INTERFACE_H

#include <cstddef>

#include "platform/transport/Packet.h"
#include "platform/transport/PlayerID.h"

namespace RakNet {
class BitStream;
}

// A game client: one connection to one server. Made by RakNetworkFactory.
// Receive does the network work, so call it every tick while connected.
class RakClientInterface {
public:
    virtual ~RakClientInterface() = default;

    // Starts connecting to host (a name or a dotted address) at serverPort from
    // clientPort (0: any free one); the last two arguments are accepted and
    // unused. An earlier connection is closed first. True when the attempt has
    // started; the outcome arrives as a notice.
    virtual bool Connect(const char *host, unsigned short serverPort, unsigned short clientPort,
                         unsigned int depreciated, int threadSleepTimer) = 0;
    // Tells the server, waits up to blockMs ms for that to go out, closes the port.
    virtual void Disconnect(unsigned int blockMs) = 0;
    // Sends the stream's bytes to the server; false when nothing was sent.
    virtual bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel) = 0;
    virtual Packet *Receive() = 0;                   // the next message or notice, or null
    virtual void DeallocatePacket(Packet *packet) = 0;
    // Packets dropped because the queue of those waiting to be received was
    // full, reliable ones included, since the last call.
    virtual size_t TakeDroppedPackets() = 0;
    virtual bool IsConnected() const = 0;            // the connection to the server stands
    virtual PlayerID GetPlayerID() const = 0;        // the local address and port; unassigned when closed
    // Bytes that describe this player (at most 256 kept); copied. The id is
    // accepted and unused: they always describe the local player.
    virtual void SetStaticClientData(PlayerID playerId, const char *data, int length) = 0;
};

#endif
