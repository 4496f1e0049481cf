/*
 * Runs a game server on a TransportHost whose links are all incoming, so its connection count is
 * the number of players. Start opens the port, and Receive must then be called for players to be
 * let in and pings answered. The static data is stored beside the host and outlives Disconnect.
 */
#include "platform/transport/TransportServer.h"

#include "platform/transport/BitStream.h"

TransportServer::TransportServer() : host(TransportHost::kGamePacketBytes, TransportHost::kGameQueuedPackets) {}

bool TransportServer::Start(unsigned short maxPlayers, unsigned int, int, unsigned short port) {
    // The player limit serves as both the total and the incoming limit, as the server starts no
    // connections itself. A limit of 0 makes Open fail.
    return host.Open(port, maxPlayers, maxPlayers);
}

void TransportServer::Disconnect(unsigned int blockMs) { host.Close(blockMs); }

bool TransportServer::Send(const RakNet::BitStream *stream, int, int reliability, char, PlayerID target,
                           bool broadcast) {
    return host.Send(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, target, broadcast);
}

Packet *TransportServer::Receive() { return host.Receive(); }
void TransportServer::DeallocatePacket(Packet *packet) { FreePacket(packet); }
size_t TransportServer::TakeDroppedPackets() { return host.TakeDroppedPackets(); }
void TransportServer::StartOccasionalPing() {}  // the connections measure their round trips all the time
bool TransportServer::IsActive() const { return host.IsOpen(); }

unsigned short TransportServer::GetConnectedPlayers() const {
    return static_cast<unsigned short>(host.ConnectionCount());
}

unsigned short TransportServer::GetLocalPort() const { return host.LocalPort(); }

void TransportServer::SetStaticServerData(const char *data, int length) {
    TransportHost::KeepStaticData(staticData, data, length);
}

const std::vector<unsigned char> &TransportServer::StaticData() const { return staticData; }
