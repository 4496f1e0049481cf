#ifndef KE_TRANSPORT_RAK_SERVER_INTERFACE_H
#define KE_TRANSPORT_RAK_SERVER_INTERFACE_H

#include <cstddef>

#include "platform/transport/Packet.h"
#include "platform/transport/PlayerID.h"

namespace RakNet {
class BitStream;
}

// A game server: accepts up to a number of players on one UDP port and answers
// unconnected pings there. Made by RakNetworkFactory. Receive does the network
// work, so call it every tick while the server runs.
class RakServerInterface {
public:
    virtual ~RakServerInterface() = default;

    // Opens port (0: any free one) for maxPlayers players; the two middle
    // arguments are accepted and unused. False when the port cannot be opened
    // or the server runs already. A player beyond the limit is refused with
    // ID_NO_FREE_INCOMING_CONNECTIONS.
    virtual bool Start(unsigned short maxPlayers, unsigned int depreciated, int threadSleepTimer,
                       unsigned short port) = 0;
    // Tells every player, waits up to blockMs ms for that to go out, closes the port.
    virtual void Disconnect(unsigned int blockMs) = 0;
    // As RakPeerInterface::Send, over the players.
    virtual bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel,
                      PlayerID target, bool broadcast) = 0;
    virtual Packet *Receive() = 0;                  // the next message or notice, or null
    virtual void DeallocatePacket(Packet *packet) = 0;
    // Packets dropped because the queue of those waiting to be received was
    // full, reliable ones included, since the last call.
    virtual size_t TakeDroppedPackets() = 0;
    virtual void StartOccasionalPing() = 0;         // keeps measuring the players' round trips
    virtual bool IsActive() const = 0;              // started and not disconnected
    virtual unsigned short GetConnectedPlayers() const = 0;
    virtual unsigned short GetLocalPort() const = 0;  // the port opened, 0 when not running
    // Bytes that describe this server (at most 256 kept); copied.
    virtual void SetStaticServerData(const char *data, int length) = 0;
};

#endif
