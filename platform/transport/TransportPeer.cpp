/*
 * Lends a TransportHost to callers that need several connections, incoming ones and unconnected
 * pings. Calls go straight to the host, with the arguments it has no use for left out. Initialize
 * must come before Connect, Send or Ping, and Receive then has to be called regularly, since
 * connections and pongs are handled there.
 */
#include "platform/transport/TransportPeer.h"

#include "platform/transport/BitStream.h"

namespace {
const size_t kMaxPacketBytes = 64 * 1024;
const size_t kMaxQueuedPackets = 1024;
}  // namespace

TransportPeer::TransportPeer() : host(kMaxPacketBytes, kMaxQueuedPackets), maxIncoming(0) {}

bool TransportPeer::Initialize(unsigned short maxConnections, unsigned short localPort, int) {
    // Open sets the host's incoming limit afresh, so the count is kept here as well; a limit set
    // before Initialize, or before a restart, would otherwise be lost.
    return host.Open(localPort, maxConnections, maxIncoming);
}

void TransportPeer::SetMaximumIncomingConnections(unsigned short count) {
    maxIncoming = count;
    host.SetMaximumIncoming(count);
}

bool TransportPeer::Connect(const char *hostName, unsigned short port, const char *, int) {
    return host.Connect(hostName, port);
}

void TransportPeer::Disconnect(unsigned int blockMs) { host.Close(blockMs); }
bool TransportPeer::IsActive() const { return host.IsOpen(); }

unsigned short TransportPeer::NumberOfConnections() const {
    return static_cast<unsigned short>(host.ConnectionCount());
}

PlayerID TransportPeer::GetPlayerIDFromIndex(int index) const {
    // A negative index is caught before the cast, which would turn -1 into the largest size_t.
    return index < 0 ? UNASSIGNED_PLAYER_ID : host.ConnectionAt(static_cast<size_t>(index));
}

unsigned short TransportPeer::GetLocalPort() const { return host.LocalPort(); }

bool TransportPeer::Send(const RakNet::BitStream *stream, int, int reliability, char, PlayerID target,
                         bool broadcast) {
    return host.Send(stream->GetData(), stream->GetNumberOfBytesUsed(), reliability, target, broadcast);
}

Packet *TransportPeer::Receive() { return host.Receive(); }
void TransportPeer::DeallocatePacket(Packet *packet) { FreePacket(packet); }
size_t TransportPeer::TakeDroppedPackets() { return host.TakeDroppedPackets(); }
void TransportPeer::Ping(const char *hostName, unsigned short port, bool) { host.Ping(hostName, port); }
const char *TransportPeer::PlayerIDToDottedIP(PlayerID id) const { return TransportHost::DottedText(id); }
