/*
 * Declares the server end of the transport: it offers the calls of RakServerInterface and holds a
 * single TransportHost to carry the traffic, with the static server data kept beside it as plain
 * bytes.
 */
#ifndef KE_TRANSPORT_TRANSPORT_SERVER_H
#define KE_TRANSPORT_TRANSPORT_SERVER_H

#include <vector>

#include "platform/transport/RakServerInterface.h"
#include "platform/transport/TransportHost.h"

// The factory's game server: a TransportHost for players, whose messages are
// small (at most 1 KB each, at most 256 waiting).
class TransportServer : public RakServerInterface {
public:
    TransportServer();

    bool Start(unsigned short maxPlayers, unsigned int depreciated, int threadSleepTimer,
               unsigned short port) override;
    void Disconnect(unsigned int blockMs) override;
    bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel, PlayerID target,
              bool broadcast) override;
    Packet *Receive() override;
    // Ends the caller's use of a packet from Receive, so its bytes must be copied out before this
    // call.
    void DeallocatePacket(Packet *packet) override;
    size_t TakeDroppedPackets() override;
    void StartOccasionalPing() override;
    bool IsActive() const override;
    unsigned short GetConnectedPlayers() const override;
    unsigned short GetLocalPort() const override;
    void SetStaticServerData(const char *data, int length) override;

    // Returned by reference: a caller that needs the bytes after the server is destroyed must copy
    // them.
    const std::vector<unsigned char> &StaticData() const;  // what SetStaticServerData kept

private:
    TransportHost host;
    std::vector<unsigned char> staticData;
};

#endif
