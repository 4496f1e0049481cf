/*
 * Keeps a local game server listed with a master server and turns what arrives into changes to the
 * inherited server list. ConnectToMaster opens the peer and resets the local listing, so rules and
 * EnableListing must follow it. Poll then sends the listing when it is wanted and either unsent or
 * changed, and hands received packets to HandlePacket. Server lists are decoded and merged by
 * ServerDirectory, and a newly added server is pinged so that its pong fills in the round trip.
 */
#include "net/MasterClient.h"

#include "platform/transport/GetTime.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/PacketPriority.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/StringCompressor.h"

namespace {
// IsConnectedToMaster, FromMaster and SendToMaster rely on this being 1: with a second connection,
// index 0 might not be the master and a broadcast would reach both.
const unsigned int kMasterConnections = 1;
const unsigned int kBlockMs = 100;
const int kAddressTextLimit = 22;
// Packets handled in one poll at most, so that a flood cannot hold the tick;
// the rest wait for the next poll.
const int kMaxPacketsPerPoll = 1024;

// True when a is earlier than b on the wrapping millisecond clock.
bool Earlier(uint32_t a, uint32_t b) { return static_cast<int32_t>(a - b) < 0; }
}  // namespace

MasterClient::MasterClient() { Init(); }

MasterClient::MasterClient(RakPeerInterface *ownPeer) : ServerDirectory(ownPeer) { Init(); }

void MasterClient::Init() {
    listingWanted = 0;
    listed = 0;
    localRulesChanged = 0;
    output = stdout;
}

// Clears the rules and both listing flags, so what was set before this call is lost. When the peer
// cannot be opened it returns before touching them.
bool MasterClient::ConnectToMaster(const char *host, uint16_t masterPort, uint16_t localPort, uint16_t gamePort) {
    if (!peer->Initialize(kMasterConnections, localPort, 2)) return false;
    localServer.ClearRules();
    localServer.address.port = gamePort;
    listingWanted = 0;
    listed = 0;
    localRulesChanged = 0;
    queryStream.Reset();
    return peer->Connect(host, masterPort, nullptr, 0);
}

bool MasterClient::IsConnectedToMaster() const { return peer->NumberOfConnections() == 1; }

void MasterClient::EnableListing() { listingWanted = 1; }

void MasterClient::SetLocalRule(const char *key, const char *stringValue, int intValue) {
    if (!key || IsReservedRule(key)) return;
    // Setting the same value again does not cause a new listing: for an integer rule set to 16
    // twice, UpdateRule returns true, then false.
    if (UpdateRule(localServer, key, stringValue, intValue)) localRulesChanged = 1;
}

void MasterClient::Poll() {
    if (listingWanted == 1 && (listed == 0 || localRulesChanged == 1)) {
        RakNet::BitStream message;
        message.Write(static_cast<uint8_t>(MasterListing));
        WriteListing(localServer, &message);
        SendToMaster(message, MEDIUM_PRIORITY, RELIABLE_ORDERED);
        listed = 1;
        localRulesChanged = 0;
    }
    for (int handled = 0; handled < kMaxPacketsPerPoll; ++handled) {
        Packet *packet = peer->Receive();
        if (!packet) break;
        HandlePacket(*packet);
        peer->DeallocatePacket(packet);
    }
}

void MasterClient::HandlePacket(const Packet &packet) {
    if (packet.length == 0) {
        PrintLine("Modified packet.");
        return;
    }
    const int id = packet.data[0];
    switch (id) {
    case ID_PONG:
        // Pongs come from game servers, so FromMaster does not apply; HandlePong matches the
        // sender against the known addresses instead.
        if (!HandlePong(packet)) PrintLine("Modified packet.");
        break;
    case ID_CONNECTION_REQUEST_ACCEPTED:
    case ID_NEW_INCOMING_CONNECTION:
        break;
    case ID_NO_FREE_INCOMING_CONNECTIONS:
        PrintLine("Server full.");
        break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST:
    case ID_CONNECTION_ATTEMPT_FAILED:
        PrintLine("Connection lost.");
        break;
    case ID_MODIFIED_PACKET:
        PrintLine("Modified packet.");
        break;
    case MasterMergeServers:
    case MasterListing:
        if (FromMaster(packet)) HandleServerList(packet, id == MasterListing);
        break;
    case MasterConnectionRequest:
        if (FromMaster(packet)) HandleConnectionRequest(packet);
        break;
    default:
        std::fprintf(output, "MasterClient Unknown type %i\n", id);
        std::fflush(output);
        break;
    }
}

// The connection check comes first because index 0 stands for the master only while the connection
// exists.
bool MasterClient::FromMaster(const Packet &packet) const {
    return IsConnectedToMaster() && packet.playerId == peer->GetPlayerIDFromIndex(0);
}

void MasterClient::DisconnectFromMaster() {
    // The withdrawal must be queued before Disconnect ends the connection it travels on.
    if (peer->NumberOfConnections() == 1) WithdrawListing();
    peer->Disconnect(kBlockMs);
}

void MasterClient::WithdrawListing() {
    // Cleared even when nothing was listed, so that a listing still waiting for Poll is not sent
    // later. A second call finds listed at 0 and sends nothing.
    listingWanted = 0;
    if (listed != 1) return;
    RakNet::BitStream message;
    message.Write(static_cast<uint8_t>(MasterWithdrawListing));
    message.Write(localServer.address.port);
    SendToMaster(message, HIGH_PRIORITY, RELIABLE_ORDERED);
    listed = 0;
}

// A server list, all or nothing: when the count or any listing cannot be read
// the packet changes nothing. Servers at addresses that cannot be one system
// are left out and never pinged.
void MasterClient::HandleServerList(const Packet &packet, int dropMissingRules) {
    RakNet::BitStream in(packet.data, packet.length, false);
    uint16_t count;
    if (!in.IgnoreBits(8) || !in.ReadCompressed(count)) return;
    // Taken before the listings are read, so that the servers this reply adds or merges get a
    // stamp no earlier than this one.
    const uint32_t replyTime = RakNet::GetTime();
    std::vector<std::unique_ptr<ServerListing>> listings;
    for (uint16_t i = 0; i < count; ++i) {
        std::unique_ptr<ServerListing> listing = ReadListing(&in);
        if (!listing) {
            PrintLine("Modified packet.");
            return;
        }
        listings.push_back(std::move(listing));
    }
    for (std::unique_ptr<ServerListing> &listing : listings) {
        if (!IsUnicastPlayerID(listing->address)) continue;
        bool added;
        ServerListing *server = AddOrUpdateListing(std::move(listing), dropMissingRules, added);
        if (added) {
            // The pong comes back through HandlePacket and replaces the placeholder ping; servers
            // already known are not pinged again here.
            peer->Ping(peer->PlayerIDToDottedIP(server->address), server->address.port, false);
            PrintLine("Server added.");
        } else {
            PrintLine("Rules updated for a server.");
        }
    }
    // Drops servers the reply did not refresh. With replyTime 5000, a stamp of 4200 gives -800 and
    // the server goes; a stamp of 5000 gives 0 and it stays. The signed difference also holds
    // across the clock's wrap: 0xFFFFFFF0 against 0x10 gives -32, still earlier.
    for (size_t i = 0; i < serverList.size();) {
        if (Earlier(serverList[i]->lastUpdate, replyTime)) serverList.erase(serverList.begin() + i);
        else ++i;
    }
    PrintLine("Query complete.");
}

void MasterClient::HandleConnectionRequest(const Packet &packet) {
    RakNet::BitStream in(packet.data, packet.length, false);
    PlayerID from;
    if (!in.IgnoreBits(8) || !ReadAddress(from, &in)) {
        PrintLine("Modified packet.");
        return;
    }
    ReportConnectionRequest(peer->PlayerIDToDottedIP(from), from.port);
}

void MasterClient::ReportConnectionRequest(const char *address, int port) {
    std::fprintf(output, "Master client indicates a connection request from %s:%i.\n", address, port);
    PrintLine("You should call YOUR_GAME_SERVER->AdvertiseSystem((char*)clientIP, clientPort).");
}

void MasterClient::QueryServerList() {
    RakNet::BitStream message;
    message.Write(static_cast<uint8_t>(MasterQueryServers));
    if (queryStream.GetNumberOfBitsUsed() > 0)
        message.WriteBits(queryStream.GetData(), queryStream.GetNumberOfBitsUsed());
    SendToMaster(message, HIGH_PRIORITY, RELIABLE_ORDERED);
}

// Id 41 is laid out differently going out than coming in: here it carries the local game port, the
// target's port and the address as coded text, while HandleConnectionRequest reads a binary
// address and a port.
void MasterClient::NotifyConnectionAttempt(const char *address, uint16_t port) {
    if (!address) return;
    RakNet::BitStream message(23);
    message.Write(static_cast<uint8_t>(MasterConnectionRequest));
    message.Write(localServer.address.port);
    message.Write(port);
    StringCompressor::Instance()->EncodeString(address, kAddressTextLimit, &message);
    SendToMaster(message, HIGH_PRIORITY, RELIABLE);
}

void MasterClient::PrintLine(const char *line) {
    std::fprintf(output, "%s\n", line);
    std::fflush(output);
}

void MasterClient::SendToMaster(const RakNet::BitStream &stream, int priority, int reliability) {
    // A broadcast that excludes the unassigned id goes to whatever is connected, which is at most
    // the master, so its address is not needed here.
    peer->Send(&stream, priority, reliability, 0, UNASSIGNED_PLAYER_ID, true);
}
