#ifndef KE_TRANSPORT_TRANSPORT_CLIENT_H
#define KE_TRANSPORT_TRANSPORT_CLIENT_H

#include <vector>

#include "platform/transport/RakClientInterface.h"
#include "platform/transport/TransportHost.h"

// The factory's game client: a TransportHost with one connection, whose
// messages are small (at most 1 KB each, at most 256 waiting).
class TransportClient : public RakClientInterface {
public:
    TransportClient();

    bool Connect(const char *host, unsigned short serverPort, unsigned short clientPort, unsigned int depreciated,
                 int threadSleepTimer) override;
    void Disconnect(unsigned int blockMs) override;
    bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel) override;
    Packet *Receive() override;
    void DeallocatePacket(Packet *packet) override;
    size_t TakeDroppedPackets() override;
    bool IsConnected() const override;
    PlayerID GetPlayerID() const override;
    void SetStaticClientData(PlayerID playerId, const char *data, int length) override;

    const std::vector<unsigned char> &StaticData() const;  // what SetStaticClientData kept

private:
    TransportHost host;
    std::vector<unsigned char> staticData;
};

#endif
