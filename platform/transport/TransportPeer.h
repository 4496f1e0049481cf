/*
 * Declares the peer that joins RakPeerInterface to a TransportHost it owns. The host holds the
 * port, the connections and the queue, so destroying the peer closes them without waiting. Beyond
 * the host, the peer remembers just the incoming limit, which has to survive from one Initialize
 * to the next.
 */
#ifndef KE_TRANSPORT_TRANSPORT_PEER_H
#define KE_TRANSPORT_TRANSPORT_PEER_H

#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/TransportHost.h"

// The factory's peer: a TransportHost that takes server lists (up to 64 KB a
// packet) and accepts no incoming connection unless asked to.
class TransportPeer : public RakPeerInterface {
public:
    TransportPeer();

    bool Initialize(unsigned short maxConnections, unsigned short localPort, int threadSleepTimer) override;
    void SetMaximumIncomingConnections(unsigned short count) override;
    bool Connect(const char *host, unsigned short port, const char *password, int passwordLength) override;
    void Disconnect(unsigned int blockMs) override;
    bool IsActive() const override;
    unsigned short NumberOfConnections() const override;
    PlayerID GetPlayerIDFromIndex(int index) const override;
    unsigned short GetLocalPort() const override;
    bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel, PlayerID target,
              bool broadcast) override;
    Packet *Receive() override;
    void DeallocatePacket(Packet *packet) override;
    size_t TakeDroppedPackets() override;
    void Ping(const char *host, unsigned short port, bool onlyIfAccepting) override;
    // The text lives in one buffer shared by all peers, so a call on another peer overwrites it
    // too.
    const char *PlayerIDToDottedIP(PlayerID id) const override;

private:
    TransportHost host;
    // Passed to Open by Initialize; 0 until SetMaximumIncomingConnections is called.
    unsigned short maxIncoming;
};

#endif
