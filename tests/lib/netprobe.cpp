// ke_netprobe: the other end of the network program test, on 127.0.0.1 and
// the game's fixed ports. Prints one line per thing it sees, flushed, and ends
// after the given number of seconds.
//
//   ke_netprobe server SECONDS       a game server on 50850: "joined", "chat TEXT", "left"
//   ke_netprobe client SECONDS       joins 127.0.0.1:50850: "connected", "chat TEXT", "left"
//   ke_netprobe master SECONDS       a master server on 50853: "listing PORT KEY=VALUE;...",
//                                    then pings 127.0.0.1:PORT: "pong"; "withdraw PORT"
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "net/ServerDirectory.h"
#include "platform/transport/BitStream.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/RakClientInterface.h"
#include "platform/transport/RakNetworkFactory.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/RakServerInterface.h"
#include "platform/transport/StringCompressor.h"

namespace {

void Say(const std::string &line) {
    std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

// Game traffic: connections coming and going, and chat lines.
void Describe(const Packet &packet) {
    if (packet.length == 0) return;
    switch (packet.data[0]) {
    case ID_NEW_INCOMING_CONNECTION: Say("joined"); break;
    case ID_CONNECTION_REQUEST_ACCEPTED: Say("connected"); break;
    case ID_DISCONNECTION_NOTIFICATION:
    case ID_CONNECTION_LOST: Say("left"); break;
    case 64: {
        RakNet::BitStream in(packet.data, packet.length, false);
        char text[64];
        in.IgnoreBits(8);
        if (StringCompressor::Instance()->DecodeString(text, sizeof(text), &in)) Say(std::string("chat ") + text);
        break;
    }
    default: break;
    }
}

std::string Rules(const ServerListing &listing) {
    std::string text;
    for (const ServerRule &rule : listing.rules)
        text += rule.key + "=" + (rule.IsString() ? *rule.stringValue : std::to_string(rule.intValue)) + ";";
    return text;
}

// Master traffic: a listing is printed and its game port pinged.
void DescribeMaster(RakPeerInterface *peer, const Packet &packet) {
    if (packet.length == 0) return;
    RakNet::BitStream in(packet.data, packet.length, false);
    in.IgnoreBits(8);
    if (packet.data[0] == 40) {
        std::unique_ptr<ServerListing> listing = ServerDirectory::ReadListing(&in);
        if (!listing) return Say("bad listing");
        Say("listing " + std::to_string(listing->address.port) + " " + Rules(*listing));
        peer->Ping("127.0.0.1", listing->address.port, false);
    } else if (packet.data[0] == 38) {
        uint16_t port = 0;
        in.Read(port);
        Say("withdraw " + std::to_string(port));
    } else if (packet.data[0] == ID_PONG) {
        Say("pong");
    }
}

template <typename Interface, typename Handle>
void Run(Interface *side, int seconds, Handle handle) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (std::chrono::steady_clock::now() < end) {
        while (Packet *packet = side->Receive()) {
            handle(*packet);
            side->DeallocatePacket(packet);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

}  // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: ke_netprobe server|client|master SECONDS\n");
        return 2;
    }
    const std::string mode = argv[1];
    const int seconds = std::atoi(argv[2]);
    if (mode == "server") {
        RakServerInterface *server = RakNetworkFactory::GetRakServerInterface();
        if (!server->Start(16, 0, 2, 50850)) return Say("cannot open 50850"), 1;
        Say("ready");
        Run(server, seconds, Describe);
    } else if (mode == "client") {
        RakClientInterface *client = RakNetworkFactory::GetRakClientInterface();
        if (!client->Connect("127.0.0.1", 50850, 0, 0, 2)) return Say("cannot connect"), 1;
        Run(client, seconds, Describe);
    } else if (mode == "master") {
        RakPeerInterface *peer = RakNetworkFactory::GetRakPeerInterface();
        peer->SetMaximumIncomingConnections(4);
        if (!peer->Initialize(4, 50853, 2)) return Say("cannot open 50853"), 1;
        Say("ready");
        Run(peer, seconds, [peer](const Packet &packet) { DescribeMaster(peer, packet); });
    } else {
        return 2;
    }
    return 0;
}
