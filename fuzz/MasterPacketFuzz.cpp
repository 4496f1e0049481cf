// Fuzzes the master client's packet handling: every message id, server lists,
// pongs and connection requests, from the master and from a stranger, as a
// sequence of packets so that lists can add, merge and remove servers.
// Input: repeated [sender byte][length byte][length bytes of packet]; an odd
// sender byte means a stranger, an even one the master.
#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "net/MasterClient.h"
#include "platform/transport/GetTime.h"
#include "tests/fakes/RecordingPeer.h"

namespace {
const PlayerID kMaster = {0x7F000001, 50853};
const PlayerID kStranger = {0x0A000001, 50850};

uint32_t &FuzzTime() {
    static uint32_t now = 1;
    return now;
}
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    static FILE *sink = std::fopen("/dev/null", "w");
    RakNet::SetTimeSource([] { return FuzzTime(); });
    RecordingPeer *peer = new RecordingPeer();
    MasterClient client(peer);
    client.output = sink;
    client.ConnectToMaster("127.0.0.1", 50853, 50852, 50850);
    peer->connections = {kMaster};
    client.SetLocalRule("Name", "Fuzz's Game", 0);
    client.EnableListing();
    size_t at = 0;
    while (at + 2 <= size) {
        const PlayerID sender = (data[at] & 1) ? kStranger : kMaster;
        size_t length = data[at + 1];
        at += 2;
        if (length > size - at) length = size - at;
        peer->Deliver(sender, std::vector<unsigned char>(data + at, data + at + length));
        at += length;
        ++FuzzTime();
        client.Poll();
    }
    client.DisconnectFromMaster();
    return 0;
}
