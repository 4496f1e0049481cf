/*
 * Carries game messages over one ENet host and keeps a link for each connection being set up or
 * standing. Receive drives it: when the queue is empty, Pump takes events from ENet, the handlers
 * update the links, and the resulting packets and notices join the queue. Send, Connect and Ping
 * put their data on the wire at once, but answers are seen only when Receive pumps. Open must
 * succeed before any of these do network work, and Close releases the ENet host and the waiting
 * packets, after which Open may be called again.
 */
#include "platform/transport/TransportHost.h"

#include <enet/enet.h>

#include <cstdio>
#include <cstring>
#include <vector>

#include "platform/transport/BitStream.h"
#include "platform/transport/GetTime.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/PacketPriority.h"

namespace {

// Spare ENet slots beyond the connections allowed, so that systems being
// refused never take the place of a connection this side wants to open.
const size_t kSpareSlots = 8;
// Bounds the ENet events handled in one pump, so a flood cannot hold the tick.
const int kMaxEventsPerPump = 4096;
// What ENet may hold for a connection before it is handed over: more than one
// read of the socket can bring (ENet reads at most 256 datagrams at a time and
// hands all it holds over before it reads again). Beyond its bound ENet drops
// messages, reliable ones included, without a word; the queue of packets
// waiting to be received is the bound that drops, and it counts.
const size_t kMaxWaitingBytes = 256 * ENET_PROTOCOL_MAXIMUM_MTU + 64 * 1024;
// Reasons sent with a disconnection.
const uint32_t kReasonClosed = 1;
// The receiving side's HandleDisconnect compares these numbers, so both ends must agree on them.
const uint32_t kReasonFull = 2;

// An unconnected ping or pong: this header, a kind byte, a u32 time.
const unsigned char kPingHeader[] = {0xFF, 0xFF, 'K', 'E', 'P'};
const unsigned char kPingKind = 'I';
const unsigned char kPongKind = 'O';
const size_t kPingLength = sizeof(kPingHeader) + 1 + 4;

// The static makes enet_initialize run once per process, at the first Open, before any other ENet
// call is made.
void EnsureENet() {
    static const bool ready = enet_initialize() == 0;
    (void)ready;
}

// ENet keeps the host in network order but the port in host order, so only the host is converted.
PlayerID ToPlayerID(const ENetAddress &address) {
    return PlayerID{ENET_NET_TO_HOST_32(address.host), address.port};
}

bool Resolve(const char *hostName, uint16_t port, ENetAddress &address) {
    if (!hostName || !*hostName) return false;
    address.port = port;
    return enet_address_set_host(&address, hostName) == 0;
}

// The time goes out highest byte first, whatever the machine's byte order: 0x01020304 becomes 01
// 02 03 04. The buffer must hold kPingLength bytes, which is 5 + 1 + 4 = 10.
size_t MakePingDatagram(unsigned char kind, uint32_t time, unsigned char *out) {
    std::memcpy(out, kPingHeader, sizeof(kPingHeader));
    out[sizeof(kPingHeader)] = kind;
    for (int i = 0; i < 4; ++i) out[sizeof(kPingHeader) + 1 + i] = static_cast<unsigned char>(time >> (24 - 8 * i));
    return kPingLength;
}

bool ParsePingDatagram(const unsigned char *data, size_t length, unsigned char &kind, uint32_t &time) {
    // The length is tested first, so memcmp never reads past a short datagram. Anything that fails
    // here is left to ENet.
    if (length != kPingLength || std::memcmp(data, kPingHeader, sizeof(kPingHeader)) != 0) return false;
    kind = data[sizeof(kPingHeader)];
    time = 0;
    for (int i = 0; i < 4; ++i) time = (time << 8) | data[sizeof(kPingHeader) + 1 + i];
    return kind == kPingKind || kind == kPongKind;
}

void SendDatagram(ENetSocket socket, const ENetAddress &to, unsigned char *data, size_t length) {
    ENetBuffer buffer;
    buffer.data = data;
    buffer.dataLength = length;
    enet_socket_send(socket, &to, &buffer, 1);
}

// The local interface address that reaches remote (host order), or 0.
uint32_t LocalAddressTowards(const ENetAddress &remote) {
    // Connecting a UDP socket sends nothing; it makes the system choose a route, and with it the
    // local address that can then be read. The host's own socket is bound to any address and could
    // not tell.
    ENetSocket probe = enet_socket_create(ENET_SOCKET_TYPE_DATAGRAM);
    if (probe == ENET_SOCKET_NULL) return 0;
    ENetAddress local{0, 0};
    uint32_t result = 0;
    if (enet_socket_connect(probe, &remote) == 0 && enet_socket_get_address(probe, &local) == 0)
        result = ENET_NET_TO_HOST_32(local.host);
    enet_socket_destroy(probe);
    return result;
}

bool AllDisconnected(const std::vector<ENetPeer *> &peers) {
    for (const ENetPeer *peer : peers)
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) return false;
    return true;
}

// An unknown reliability value falls to reliable delivery. Flag 0 is unreliable but still in
// order, with late messages discarded, while UNSEQUENCED gives up the order as well.
uint32_t ENetFlags(int reliability) {
    switch (reliability) {
    case UNRELIABLE: return ENET_PACKET_FLAG_UNSEQUENCED;
    case UNRELIABLE_SEQUENCED: return 0;
    default: return ENET_PACKET_FLAG_RELIABLE;
    }
}

}  // namespace

TransportHost::TransportHost(size_t maxPacketBytes, size_t maxQueuedPackets)
    : host(nullptr), maxPacketBytes(maxPacketBytes), maxQueuedPackets(maxQueuedPackets),
      maxConnections(0), maxIncoming(0), dropped(0), droppedUntold(0),
      localAddress(0) {}

TransportHost::~TransportHost() { Close(0); }

bool TransportHost::Open(uint16_t port, size_t connections, size_t incoming) {
    if (host || connections == 0) return false;
    EnsureENet();
    ENetAddress address;
    address.host = ENET_HOST_ANY;
    address.port = port;
    // For 4 connections this makes 12 slots, so HandleConnect, not ENet, enforces the limit and
    // can send a reason with the refusal. The host has one channel and no bandwidth limits.
    host = enet_host_create(&address, connections + kSpareSlots, 1, 0, 0);
    if (!host) return false;
    host->maximumPacketSize = maxPacketBytes;
    host->maximumWaitingData = kMaxWaitingBytes;
    host->intercept = &TransportHost::Intercept;
    maxConnections = connections;
    maxIncoming = incoming;
    localAddress = 0;
    return true;
}

bool TransportHost::IsOpen() const { return host != nullptr; }

// Affects later arrivals only; links that already stand are kept when the count is lowered.
void TransportHost::SetMaximumIncoming(size_t count) { maxIncoming = count; }

bool TransportHost::Connect(const char *hostName, uint16_t port) {
    if (!host) return false;
    // Attempts still being set up count too, since their link is added at once. With
    // maxConnections 1, a second call fails while the first is pending, and it does so before any
    // name lookup.
    size_t outgoing = 0;
    for (const auto &entry : links) outgoing += entry.second.outgoing ? 1 : 0;
    ENetAddress address;
    if (outgoing >= maxConnections || !Resolve(hostName, port, address)) return false;
    ENetPeer *peer = enet_host_connect(host, &address, 1, 0);
    if (!peer) return false;
    // HandleConnect finds this entry when the connection comes up, and that is how it tells an
    // outgoing connection from an incoming one.
    links[peer] = Link{true, false};
    localAddress = LocalAddressTowards(address);
    enet_host_flush(host);
    return true;
}

void TransportHost::Close(unsigned int blockMs) {
    for (Packet *packet : queue) FreePacket(packet);
    queue.clear();
    if (!host) return;
    // Every ENet peer, also those whose connection is still being set up.
    std::vector<ENetPeer *> closing;
    for (size_t i = 0; i < host->peerCount; ++i) {
        ENetPeer *peer = &host->peers[i];
        if (peer->state == ENET_PEER_STATE_CONNECTED) {
            // Disconnecting later lets messages already queued for this peer go out first. The
            // wait below covers these peers alone.
            enet_peer_disconnect_later(peer, kReasonClosed);
            closing.push_back(peer);
        } else if (peer->state != ENET_PEER_STATE_DISCONNECTED) {
            enet_peer_disconnect(peer, kReasonClosed);
        }
    }
    links.clear();
    const enet_uint32 start = enet_time_get();
    ENetEvent event;
    // A blockMs of 0 skips the loop. The unsigned subtraction stays right when ENet's clock wraps,
    // and steps of 5 ms can carry the wait slightly past blockMs.
    while (!AllDisconnected(closing) && enet_time_get() - start < blockMs) {
        if (enet_host_service(host, &event, 5) < 0) break;
        // Events are not turned into notices any more, but a received packet still belongs to this
        // side and must be destroyed. A pong has no packet, hence the test.
        if (event.type == ENET_EVENT_TYPE_RECEIVE && event.packet) enet_packet_destroy(event.packet);
    }
    // Those that did not answer in time are told once more, without waiting.
    enet_host_flush(host);
    for (ENetPeer *peer : closing)
        if (peer->state != ENET_PEER_STATE_DISCONNECTED) enet_peer_disconnect_now(peer, kReasonClosed);
    enet_host_flush(host);
    enet_host_destroy(host);
    host = nullptr;
    localAddress = 0;
}

bool TransportHost::Send(const unsigned char *data, size_t length, int reliability, PlayerID target,
                         bool broadcast) {
    // The length is checked before data[0] is read. Identifiers below ID_USER_PACKET_ENUM are kept
    // for notices, which HandleReceive would refuse at the other end.
    if (!host || length == 0 || length > maxPacketBytes || data[0] < ID_USER_PACKET_ENUM) return false;
    ENetPacket *packet = enet_packet_create(data, length, ENetFlags(reliability));
    if (!packet) return false;
    bool sent = false;
    for (const auto &entry : links) {
        if (!entry.second.connected) continue;
        const bool isTarget = ToPlayerID(entry.first->address) == target;
        // A broadcast skips the target and a direct send skips everyone else. With A, B and C
        // connected and target B, a broadcast reaches A and C, otherwise B alone.
        if (broadcast == isTarget) continue;
        if (enet_peer_send(entry.first, 0, packet) == 0) sent = true;
    }
    // One ENet packet is shared by its receivers and counted by reference; if no peer took it, it
    // must be freed here. This has to come before the flush, which may send the packet and free
    // it.
    if (packet->referenceCount == 0) enet_packet_destroy(packet);
    enet_host_flush(host);
    return sent;
}

Packet *TransportHost::Receive() {
    // ENet is serviced only once the queue is empty, so a caller should keep receiving until null;
    // that last call is the one that looks at the network.
    if (queue.empty()) Pump();
    if (queue.empty()) return nullptr;
    Packet *packet = queue.front();
    queue.pop_front();
    return packet;
}

bool TransportHost::Ping(const char *hostName, uint16_t port) {
    ENetAddress address;
    if (!host || !Resolve(hostName, port, address)) return false;
    unsigned char datagram[kPingLength];
    SendDatagram(host->socket, address, datagram, MakePingDatagram(kPingKind, RakNet::GetTime(), datagram));
    return true;
}

size_t TransportHost::ConnectionCount() const {
    size_t count = 0;
    for (const auto &entry : links) count += entry.second.connected ? 1 : 0;
    return count;
}

PlayerID TransportHost::ConnectionAt(size_t index) const {
    for (const auto &entry : links) {
        if (!entry.second.connected) continue;
        // The index counts standing links only, in the order of ENet's peer slots, so it can shift
        // when a connection comes or goes. If A is pending and B and C stand, index 1 gives C.
        if (index-- == 0) return ToPlayerID(entry.first->address);
    }
    return UNASSIGNED_PLAYER_ID;
}

uint16_t TransportHost::LocalPort() const {
    // The socket is asked because a host opened with port 0 gets its number from the system.
    ENetAddress address;
    if (!host || enet_socket_get_address(host->socket, &address) != 0) return 0;
    return address.port;
}

PlayerID TransportHost::LocalAddress() const {
    if (!host) return UNASSIGNED_PLAYER_ID;
    return PlayerID{localAddress, LocalPort()};
}

size_t TransportHost::DroppedPackets() const { return dropped; }

size_t TransportHost::TakeDroppedPackets() {
    const size_t count = droppedUntold;
    droppedUntold = 0;
    return count;
}

const char *TransportHost::DottedText(PlayerID id) {
    static char text[16];
    const uint32_t a = id.binaryAddress;
    std::snprintf(text, sizeof(text), "%u.%u.%u.%u", (a >> 24) & 0xFFu, (a >> 16) & 0xFFu, (a >> 8) & 0xFFu,
                  a & 0xFFu);
    return text;
}

void TransportHost::KeepStaticData(std::vector<unsigned char> &kept, const char *data, int length) {
    if (!data || length < 0) length = 0;
    if (length > kMaxStaticData) length = kMaxStaticData;
    kept.assign(data, data + length);
}

// Called by ENet for every datagram before it reads it. Pings are answered at
// once; a pong leaves ENet's service as a receive event without a peer, its
// time in the event's data and its sender in the host's received address.
int TransportHost::Intercept(_ENetHost *enetHost, _ENetEvent *event) {
    unsigned char kind;
    uint32_t time;
    // Returning 0 lets ENet read the datagram as its own; 1 tells it that the datagram has been
    // dealt with.
    if (!ParsePingDatagram(enetHost->receivedData, enetHost->receivedDataLength, kind, time)) return 0;
    if (kind == kPingKind) {
        unsigned char datagram[kPingLength];
        // The sender's time is returned unchanged, so the pinging side can work out the round trip
        // without the two clocks agreeing.
        SendDatagram(enetHost->socket, enetHost->receivedAddress, datagram,
                     MakePingDatagram(kPongKind, time, datagram));
        return 1;
    }
    if (!event) return 1;
    event->type = ENET_EVENT_TYPE_RECEIVE;
    event->peer = nullptr;
    event->packet = nullptr;
    event->channelID = 0;
    event->data = time;
    return 1;
}

void TransportHost::Pump() {
    ENetEvent event;
    for (int handled = 0; host && handled < kMaxEventsPerPump; ++handled) {
        if (enet_host_service(host, &event, 0) <= 0) break;
        HandleEvent(event);
    }
}

void TransportHost::HandleEvent(const _ENetEvent &event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        HandleConnect(event.peer);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        HandleDisconnect(event.peer, event.data);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        // No peer marks a pong from Intercept. Its sender must be read before ENet is serviced
        // again, as the next datagram overwrites receivedAddress. A ping sent at 1000 and answered
        // at 1045 reports 45.
        if (!event.peer) {
            RakNet::BitStream pong;
            pong.Write(static_cast<uint8_t>(ID_PONG));
            pong.Write(static_cast<uint32_t>(RakNet::GetTime() - event.data));
            Enqueue(MakePacket(ToPlayerID(host->receivedAddress), pong.GetData(), pong.GetNumberOfBytesUsed()));
            break;
        }
        HandleReceive(event.peer, event.packet->data, event.packet->dataLength);
        enet_packet_destroy(event.packet);
        break;
    default:
        break;
    }
}

void TransportHost::HandleConnect(_ENetPeer *peer) {
    auto found = links.find(peer);
    if (found != links.end()) {
        found->second.connected = true;
        Notice(ToPlayerID(peer->address), ID_CONNECTION_REQUEST_ACCEPTED);
        return;
    }
    // Refused peers get no link, so their later disconnect passes HandleDisconnect without a
    // notice. With maxIncoming 0, each incoming connection ends here.
    if (IncomingCount() >= maxIncoming || ConnectionCount() >= maxConnections) {
        enet_peer_disconnect(peer, kReasonFull);
        return;
    }
    links[peer] = Link{false, true};
    Notice(ToPlayerID(peer->address), ID_NEW_INCOMING_CONNECTION);
}

void TransportHost::HandleDisconnect(_ENetPeer *peer, uint32_t reason) {
    auto found = links.find(peer);
    if (found == links.end()) return;
    const Link link = found->second;
    // ENet reuses its peer slots, so the entry must go before the same pointer can stand for
    // another system.
    links.erase(found);
    uint8_t id = ID_CONNECTION_LOST;
    // A refusal is tested first because it counts whether or not the link had come up. After that,
    // a link that never stood is a failed attempt, and other reasons on a standing link mean it
    // was lost.
    if (reason == kReasonFull) id = ID_NO_FREE_INCOMING_CONNECTIONS;
    else if (!link.connected) id = ID_CONNECTION_ATTEMPT_FAILED;
    else if (reason == kReasonClosed) id = ID_DISCONNECTION_NOTIFICATION;
    Notice(ToPlayerID(peer->address), id);
}

void TransportHost::HandleReceive(_ENetPeer *peer, const unsigned char *data, size_t length) {
    auto found = links.find(peer);
    if (found == links.end() || !found->second.connected) return;
    const PlayerID sender = ToPlayerID(peer->address);
    if (length == 0 || data[0] < ID_USER_PACKET_ENUM || length > maxPacketBytes) {
        Notice(sender, ID_MODIFIED_PACKET);
        return;
    }
    Enqueue(MakePacket(sender, data, static_cast<unsigned int>(length)));
}

void TransportHost::Notice(PlayerID from, uint8_t id) { Enqueue(MakePacket(from, &id, 1)); }

// Takes ownership: the packet is either queued or freed here. The newcomer is dropped rather than
// the oldest, so with a bound of 256 the 257th goes and those waiting keep their order.
void TransportHost::Enqueue(Packet *packet) {
    if (queue.size() >= maxQueuedPackets) {
        FreePacket(packet);
        ++dropped;
        ++droppedUntold;
        return;
    }
    queue.push_back(packet);
}

size_t TransportHost::IncomingCount() const {
    size_t count = 0;
    for (const auto &entry : links) count += entry.second.outgoing ? 0 : 1;
    return count;
}
