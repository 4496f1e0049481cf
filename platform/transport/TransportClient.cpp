/*
 * Runs a game client's single connection by passing its calls on to a TransportHost. Connect opens
 * the port and starts the attempt, and Receive must then be called for the connection to come up.
 * IsConnected turns true once Receive has handled ENet's connect event.
 */
#include "platform/transport/TransportClient.h"

#include "platform/transport/BitStream.h"

TransportClient::TransportClient() : host(TransportHost::kGamePacketBytes, TransportHost::kGameQueuedPackets) {}

bool TransportClient::Connect(const char *hostName, unsigned short serverPort, unsigned short clientPort,
                              unsigned int, int) {
    // Open refuses a host that is already open, so an earlier connection ends here first, along
    // with its packets still waiting.
    host.Close(0);
    if (!host.Open(clientPort, 1, 0)) return false;
    if (host.Connect(hostName, serverPort)) return true;
    host.Close(0);
    return false;
}

void TransportClient::Disconnect(unsigned int blockMs) { host.Close(blockMs); }

bool TransportClient::Send(const RakNet::BitStream *stream, int, int reliability, char) {
    // Broadcasting with no system excluded reaches the one connection without knowing its address.
    return host.Send(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, UNASSIGNED_PLAYER_ID, true);
}

Packet *TransportClient::Receive() { return host.Receive(); }
void TransportClient::DeallocatePacket(Packet *packet) { FreePacket(packet); }
size_t TransportClient::TakeDroppedPackets() { return host.TakeDroppedPackets(); }
bool TransportClient::IsConnected() const { return host.ConnectionCount() == 1; }
PlayerID TransportClient::GetPlayerID() const { return host.LocalAddress(); }

void TransportClient::SetStaticClientData(PlayerID, const char *data, int length) {
    TransportHost::KeepStaticData(staticData, data, length);
}

const std::vector<unsigned char> &TransportClient::StaticData() const { return staticData; }
