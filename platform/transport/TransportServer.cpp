#include "platform/transport/TransportServer.h"

#include "platform/transport/BitStream.h"

namespace {
const size_t kMaxPacketBytes = 1024;
const size_t kMaxQueuedPackets = 256;
const int kMaxStaticData = 256;
}  // namespace

TransportServer::TransportServer() : host(kMaxPacketBytes, kMaxQueuedPackets) {}

bool TransportServer::Start(unsigned short maxPlayers, unsigned int, int, unsigned short port) {
    return host.Open(port, maxPlayers, maxPlayers);
}

void TransportServer::Disconnect(unsigned int blockMs) { host.Close(blockMs); }

bool TransportServer::Send(const RakNet::BitStream *stream, int, int reliability, char, PlayerID target,
                           bool broadcast) {
    return host.Send(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, target, broadcast);
}

Packet *TransportServer::Receive() { return host.Receive(); }
void TransportServer::DeallocatePacket(Packet *packet) { FreePacket(packet); }
void TransportServer::StartOccasionalPing() {}  // the connections measure their round trips all the time
bool TransportServer::IsActive() const { return host.IsOpen(); }

unsigned short TransportServer::GetConnectedPlayers() const {
    return static_cast<unsigned short>(host.ConnectionCount());
}

unsigned short TransportServer::GetLocalPort() const { return host.LocalPort(); }

void TransportServer::SetStaticServerData(const char *data, int length) {
    if (!data || length < 0) length = 0;
    if (length > kMaxStaticData) length = kMaxStaticData;
    staticData.assign(data, data + length);
}

const std::vector<unsigned char> &TransportServer::StaticData() const { return staticData; }
