#ifndef KE_TRANSPORT_TRANSPORT_HOST_H
#define KE_TRANSPORT_TRANSPORT_HOST_H

#include <cstddef>
#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "platform/transport/Packet.h"
#include "platform/transport/PlayerID.h"

struct _ENetHost;
struct _ENetPeer;
struct _ENetEvent;

// One UDP port with its connections, over ENet: the common part of the peer,
// server and client. Turns ENet's events into the transport's packets and
// notices, refuses what a remote system may not send, answers unconnected
// pings, and holds at most a fixed number of packets until they are received.
class TransportHost {
public:
    static const size_t kGamePacketBytes = 1024;  // limits of the game server's and client's hosts
    static const size_t kGameQueuedPackets = 256;
    static const int kMaxStaticData = 256;        // bytes of static data a server or client keeps

    // Packets longer than maxPacketBytes are neither sent nor received; once
    // maxQueuedPackets wait to be received, later ones are dropped.
    TransportHost(size_t maxPacketBytes, size_t maxQueuedPackets);
    ~TransportHost();
    TransportHost(const TransportHost &) = delete;
    TransportHost &operator=(const TransportHost &) = delete;

    // Opens port (0: any) for maxConnections connections, maxIncoming of which
    // remote systems may open. False when open already or the port is taken.
    bool Open(uint16_t port, size_t maxConnections, size_t maxIncoming);
    bool IsOpen() const;
    void SetMaximumIncoming(size_t count);
    bool Connect(const char *hostName, uint16_t port);   // starts an outgoing connection
    void Close(unsigned int blockMs);                     // ends everything, bounded wait
    bool Send(const unsigned char *data, size_t length, int reliability, PlayerID target, bool broadcast);
    Packet *Receive();                                    // pumps ENet when nothing waits
    bool Ping(const char *hostName, uint16_t port);
    size_t ConnectionCount() const;
    PlayerID ConnectionAt(size_t index) const;
    uint16_t LocalPort() const;
    PlayerID LocalAddress() const;                        // the address that reaches the last host connected to
    size_t DroppedPackets() const;                        // packets dropped for want of room
    size_t TakeDroppedPackets();                          // those dropped since the last call

    static const char *DottedText(PlayerID id);           // "a.b.c.d", in a buffer shared by all hosts
    // At most kMaxStaticData bytes of data into kept; null or a negative length keeps none.
    static void KeepStaticData(std::vector<unsigned char> &kept, const char *data, int length);

private:
    struct Link {
        bool outgoing;   // this side started it
        bool connected;  // it stands (a notice has been given)
    };

    static int Intercept(_ENetHost *host, _ENetEvent *event);
    void Pump();
    void HandleEvent(const _ENetEvent &event);
    void HandleConnect(_ENetPeer *peer);
    void HandleDisconnect(_ENetPeer *peer, uint32_t reason);
    void HandleReceive(_ENetPeer *peer, const unsigned char *data, size_t length);
    void Notice(PlayerID from, uint8_t id);
    void Enqueue(Packet *packet);
    size_t IncomingCount() const;

    _ENetHost *host;
    size_t maxPacketBytes;
    size_t maxQueuedPackets;
    size_t maxConnections;
    size_t maxIncoming;
    size_t dropped;
    size_t droppedUntold;  // dropped since the last TakeDroppedPackets
    uint32_t localAddress;  // host order, 0 until a connection is started
    std::map<_ENetPeer *, Link> links;
    std::deque<Packet *> queue;
};

#endif
