#ifndef KE_TRANSPORT_RAK_PEER_INTERFACE_H
#define KE_TRANSPORT_RAK_PEER_INTERFACE_H

#include <cstddef>

#include "platform/transport/Packet.h"
#include "platform/transport/PlayerID.h"

namespace RakNet {
class BitStream;
}

// A system that connects out to a few others (the master-server exchange) and
// pings systems it is not connected to. Made by RakNetworkFactory. Nothing
// happens between calls: Receive does the network work, so call it every tick.
class RakPeerInterface {
public:
    virtual ~RakPeerInterface() = default;

    // Opens the local UDP port (0: any free one) for at most maxConnections
    // connections; threadSleepTimer is accepted and unused. False when the port
    // cannot be opened or the peer is started already.
    virtual bool Initialize(unsigned short maxConnections, unsigned short localPort, int threadSleepTimer) = 0;
    // How many remote systems may connect to this one; 0 (the default) refuses them all.
    virtual void SetMaximumIncomingConnections(unsigned short count) = 0;
    // Starts connecting to host (a name or a dotted address) at port; the
    // password is accepted and unused. True when the attempt has started; the
    // outcome arrives as a notice.
    virtual bool Connect(const char *host, unsigned short port, const char *password, int passwordLength) = 0;
    // Closes every connection, waits up to blockMs ms for the remote systems
    // to be told, and closes the local port. Safe when not started.
    virtual void Disconnect(unsigned int blockMs) = 0;
    virtual bool IsActive() const = 0;                        // started and not disconnected
    virtual unsigned short NumberOfConnections() const = 0;   // connections that stand
    virtual PlayerID GetPlayerIDFromIndex(int index) const = 0; // the index-th connection, or unassigned
    virtual unsigned short GetLocalPort() const = 0;          // the port opened, 0 when not started

    // Sends the stream's bytes to target, or with broadcast to every connection
    // but target (unassigned: every connection). False when nothing was sent:
    // not started, no such connection, empty data or a first byte below
    // ID_USER_PACKET_ENUM.
    virtual bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel,
                      PlayerID target, bool broadcast) = 0;
    // The next message or notice, or null. Give it back with DeallocatePacket.
    virtual Packet *Receive() = 0;
    virtual void DeallocatePacket(Packet *packet) = 0;
    // Packets dropped because the queue of those waiting to be received was
    // full, reliable ones included, since the last call.
    virtual size_t TakeDroppedPackets() = 0;

    // Sends an unconnected ping to host:port; the answer arrives as ID_PONG
    // from that system. onlyIfAccepting is accepted and unused.
    virtual void Ping(const char *host, unsigned short port, bool onlyIfAccepting) = 0;
    // The address of id as dotted text ("127.0.0.1"), without the port.
    // The text stays valid until the next call.
    virtual const char *PlayerIDToDottedIP(PlayerID id) const = 0;
};

#endif
