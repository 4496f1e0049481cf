// The master-server client against a recording peer: connecting, listing and
// withdrawing, server lists (merge and replace), pings, notices, connection
// requests, and a table of malformed packets.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "net/MasterClient.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/PacketPriority.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/RecordingPeer.h"

namespace {

const PlayerID kMaster = {0x7F000001, 50853};
// It has the master's address and differs in the port alone, so a sender check that compared
// addresses without ports would let it through.
const PlayerID kStranger = {0x7F000001, 40000};
const PlayerID kServerA = {0x0A000001, 50850};
const PlayerID kServerB = {0x0A000002, 50850};

struct RuleEntry {
    const char *key;
    const char *text;  // null: an integer rule
    int value;
};

// Rules go in through UpdateRule in the order given, and the tests that compare key order depend
// on that.
ServerListing MakeListing(PlayerID address, const std::vector<RuleEntry> &rules) {
    ServerListing listing;
    listing.address = address;
    for (const RuleEntry &r : rules) ServerDirectory::UpdateRule(listing, r.key, r.text, r.value);
    return listing;
}

// Builds a list packet as the master sends it: the id byte, a compressed 16-bit count, then each
// listing written by the same WriteListing the client uses for its own. With few listings the
// count takes one byte, at index 1, which the malformed-packet test overwrites.
std::vector<unsigned char> ServerList(uint8_t id, const std::vector<ServerListing> &listings) {
    RakNet::BitStream out;
    out.Write(id);
    out.WriteCompressed(static_cast<uint16_t>(listings.size()));
    for (const ServerListing &listing : listings) ServerDirectory::WriteListing(listing, &out);
    return std::vector<unsigned char>(out.GetData(), out.GetData() + out.GetNumberOfBytesUsed());
}

// Keeps the stored order, so a comparison checks where the rules stand as well as which ones are
// there.
std::vector<std::string> Keys(const ServerListing &listing) {
    std::vector<std::string> keys;
    for (const ServerRule &rule : listing.rules) keys.push_back(rule.key);
    return keys;
}

class MasterClientTest : public ::testing::Test {
protected:
    MasterClientTest() {
        // The client's messages go to a growing memory buffer. The C library sets printed and
        // printedSize when the stream is flushed or closed, so neither may be read before that.
        client.output = open_memstream(&printed, &printedSize);
    }
    ~MasterClientTest() override {
        // The stream is closed before the buffer is freed, because closing flushes it and may
        // still write to or move the buffer.
        std::fclose(client.output);
        std::free(printed);
    }

    // Connects to the master and lets the connection stand.
    void Connect() {
        // A failed ASSERT leaves Connect but not the test that called it; the test then runs on
        // without a connection. The ports are the master's, the one the peer starts on, and the
        // game's own.
        ASSERT_TRUE(client.ConnectToMaster("127.0.0.1", 50853, 50852, 50850));
        // ConnectToMaster merely begins the attempt. The client counts as connected once the peer
        // reports the master among its connections.
        peer->connections = {kMaster};
    }
    // Returns everything printed since the fixture was built, and nothing clears it. Tests that
    // call it repeatedly must therefore let their expected text grow too.
    std::string Printed() {
        std::fflush(client.output);
        return std::string(printed, printedSize);
    }
    // Each call queues one packet and polls once. That poll does the client's other work as well,
    // such as sending a listing that is due.
    void Receive(PlayerID from, const std::vector<unsigned char> &bytes) {
        peer->Deliver(from, bytes);
        client.Poll();
    }

    FakeClock clock;
    // Declared ahead of client, whose initialiser uses it; members are built in the order of their
    // declaration.
    RecordingPeer *peer = new RecordingPeer();
    MasterClient client{peer};
    char *printed = nullptr;
    size_t printedSize = 0;
};

TEST_F(MasterClientTest, ConnectingStartsThePeerAndStartsOver) {
    // Rules, the listed flag and the query bits are all dirtied first, so the checks below show
    // that connecting resets them, not that they began empty.
    client.SetLocalRule("Name", "old", 0);
    client.listed = 1;
    client.queryStream.Write(true);
    ASSERT_TRUE(client.ConnectToMaster("master.example", 50853, 50852, 50850));
    EXPECT_TRUE(peer->started);
    EXPECT_EQ(peer->startedPort, 50852);
    EXPECT_EQ(peer->connectedHost, "master.example");
    EXPECT_EQ(peer->connectedPort, 50853);
    EXPECT_TRUE(client.localServer.rules.empty());
    // The client does not know its own address and leaves it as all ones. The port is the game's
    // 50850, not the 50852 the peer listens on.
    EXPECT_EQ(client.localServer.address, (PlayerID{0xFFFFFFFF, 50850}));
    EXPECT_EQ(client.listed, 0);
    EXPECT_EQ(client.queryStream.GetNumberOfBitsUsed(), 0u);
    EXPECT_FALSE(client.IsConnectedToMaster());
    peer->connections = {kMaster};
    EXPECT_TRUE(client.IsConnectedToMaster());
}

TEST_F(MasterClientTest, APeerThatCannotStartChangesNothing) {
    client.SetLocalRule("Name", "kept", 0);
    client.localRulesChanged = 1;
    // The peer has to start before any state is cleared. If the order were turned round, a failed
    // start would lose the local rules and the pending change mark checked below.
    peer->startSucceeds = false;
    EXPECT_FALSE(client.ConnectToMaster("127.0.0.1", 50853, 50852, 50850));
    EXPECT_EQ(client.localServer.rules.size(), 1u);
    EXPECT_EQ(client.localRulesChanged, 1);
    EXPECT_TRUE(peer->connectedHost.empty());
}

TEST_F(MasterClientTest, TheListingGoesOutOnceWantedAndAgainOnlyAfterAChange) {
    Connect();
    client.SetLocalRule("Name", "Host's Game", 0);
    client.SetLocalRule("Player Limit", nullptr, 16);
    client.Poll();
    EXPECT_TRUE(peer->sent.empty()) << "not wanted yet";
    client.EnableListing();
    client.Poll();
    ASSERT_EQ(peer->sent.size(), 1u);
    const RecordingPeer::Sent &listing = peer->sent[0];
    EXPECT_EQ(listing.priority, MEDIUM_PRIORITY);
    EXPECT_EQ(listing.reliability, RELIABLE_ORDERED);
    // An unassigned target with broadcast set means every connected system, so the client needs no
    // stored address for the master.
    EXPECT_EQ(listing.target, UNASSIGNED_PLAYER_ID);
    EXPECT_TRUE(listing.broadcast);
    RakNet::BitStream expected;
    // The expected packet uses WriteListing too, so this comparison proves the framing: one id
    // byte, then the listing. The literal bytes after it pin the encoding itself: id 40, four 0xFF
    // for the unknown address, then 0xC6 0xA2, which is 50850 with the high byte first.
    expected.Write(static_cast<uint8_t>(MasterListing));
    ServerDirectory::WriteListing(client.localServer, &expected);
    EXPECT_EQ(listing.bytes, std::vector<unsigned char>(expected.GetData(), expected.GetData() + expected.GetNumberOfBytesUsed()));
    EXPECT_EQ(std::vector<unsigned char>(listing.bytes.begin(), listing.bytes.begin() + 7),
              (std::vector<unsigned char>{40, 0xFF, 0xFF, 0xFF, 0xFF, 0xC6, 0xA2}));

    client.Poll();
    client.SetLocalRule("Player Limit", nullptr, 16);  // the same value
    client.SetLocalRule("Ping", nullptr, 3);           // reserved: ignored
    // A null key is ignored. None of these three calls marks the rules as changed, so the next
    // poll sends nothing.
    client.SetLocalRule(nullptr, "x", 0);
    client.Poll();
    EXPECT_EQ(peer->sent.size(), 1u);
    EXPECT_FALSE(client.localServer.FindRule("Ping"));
    client.SetLocalRule("Player Count", nullptr, 2);
    client.Poll();
    EXPECT_EQ(peer->sent.size(), 2u);
}

TEST_F(MasterClientTest, WithdrawingSendsThePortOnlyWhenListed) {
    Connect();
    client.EnableListing();
    // EnableListing sends nothing by itself; the next Poll does. Withdrawing before that poll
    // clears the wish, and no packet goes out because the master was never told of the game.
    client.WithdrawListing();
    EXPECT_EQ(client.listingWanted, 0);
    EXPECT_TRUE(peer->sent.empty());
    client.EnableListing();
    client.Poll();
    client.WithdrawListing();
    ASSERT_EQ(peer->sent.size(), 2u);
    // The withdrawal is three bytes, the id and the game port. It carries no address and no rules.
    EXPECT_EQ(peer->sent[1].bytes, (std::vector<unsigned char>{38, 0xC6, 0xA2}));
    EXPECT_EQ(peer->sent[1].priority, HIGH_PRIORITY);
    EXPECT_EQ(peer->sent[1].reliability, RELIABLE_ORDERED);
    EXPECT_EQ(client.listed, 0);
}

TEST_F(MasterClientTest, DisconnectingReleasesThePeerWhateverItsState) {
    ASSERT_TRUE(client.ConnectToMaster("127.0.0.1", 50853, 50852, 50850));  // never answered
    // No connection stands here, yet the peer must still be shut down. Otherwise its port would
    // stay taken and the next ConnectToMaster could not start it.
    client.DisconnectFromMaster();
    EXPECT_EQ(peer->disconnects, 1);
    EXPECT_FALSE(peer->started);
    EXPECT_TRUE(client.ConnectToMaster("127.0.0.1", 50853, 50852, 50850)) << "the port is free again";

    peer->connections = {kMaster};
    client.EnableListing();
    client.Poll();
    client.DisconnectFromMaster();
    // Disconnecting a listed client sends the withdrawal by itself, so the caller need not call
    // WithdrawListing first.
    EXPECT_EQ(peer->sent.back().bytes[0], MasterWithdrawListing);
    EXPECT_EQ(peer->disconnects, 2);
}

TEST_F(MasterClientTest, ServerListsMergeOrReplaceAndForgetServersNoLongerListed) {
    Connect();
    // "Map" is the rule to follow: the later replies leave it out, so it survives the merge and
    // disappears with the replacement.
    const ServerListing a = MakeListing(kServerA, {{"Name", "A", 0}, {"Map", "Hills", 0}, {"Player Count", nullptr, 1}});
    const ServerListing b = MakeListing(kServerB, {{"Name", "B", 0}});
    Receive(kMaster, ServerList(MasterListing, {a, b}));
    ASSERT_EQ(client.serverList.size(), 2u);
    // IP, Port and Ping were not in the packet. The client appends them after the rules it
    // received.
    EXPECT_EQ(Keys(*client.serverList[0]),
              (std::vector<std::string>{"Name", "Map", "Player Count", "IP", "Port", "Ping"}));

    clock.Advance(10);
    const ServerListing fewer = MakeListing(kServerA, {{"Name", "A", 0}, {"Player Count", nullptr, 2}});
    // A merge updates the rules that were sent and keeps the others, so "Map" stays. It merges
    // rules within a server, not the set of servers: B is missing from this reply and is dropped.
    Receive(kMaster, ServerList(MasterMergeServers, {fewer}));
    ASSERT_EQ(client.serverList.size(), 1u) << "B was not in the reply";
    EXPECT_EQ(Keys(*client.serverList[0]),
              (std::vector<std::string>{"Name", "Map", "Player Count", "IP", "Port", "Ping"}));

    clock.Advance(10);
    // MasterListing replaces: "Map" goes because this reply lacks it, while the client's own IP,
    // Port and Ping are present afterwards as before.
    Receive(kMaster, ServerList(MasterListing, {fewer}));
    ASSERT_EQ(client.serverList.size(), 1u);
    EXPECT_EQ(Keys(*client.serverList[0]), (std::vector<std::string>{"Name", "Player Count", "IP", "Port", "Ping"}));
    ServerListing &known = *client.serverList[0];
    // FindRule returns whether the key exists and leaves its index in lastFoundRule. The assertion
    // must come first, as the index is meaningful after a successful search.
    ASSERT_TRUE(known.FindRule("Player Count"));
    EXPECT_EQ(known.rules[known.lastFoundRule].intValue, 2);

    EXPECT_EQ(Printed(),
              "Server added.\nServer added.\nQuery complete.\n"
              "Rules updated for a server.\nQuery complete.\n"
              "Rules updated for a server.\nQuery complete.\n");
    EXPECT_EQ(peer->deallocated, 3);
}

TEST_F(MasterClientTest, EachNewServerIsPingedOnceAtItsAddressAndPort) {
    Connect();
    const ServerListing a = MakeListing(kServerA, {{"Name", "A", 0}});
    // The port differs from the usual 50850, to show that the ping goes to the port in the listing
    // and not to a fixed one.
    const ServerListing b = MakeListing({0x0A000002, 40001}, {{"Name", "B", 0}});
    Receive(kMaster, ServerList(MasterListing, {a, b}));
    clock.Advance(10);
    // The same two servers come again. Two pings in total, not four, show that a known server is
    // not pinged a second time by a new list.
    Receive(kMaster, ServerList(MasterListing, {a, b}));
    ASSERT_EQ(peer->pings.size(), 2u);
    EXPECT_EQ(peer->pings[0].host, "10.0.0.1");
    EXPECT_EQ(peer->pings[0].port, 50850);
    EXPECT_EQ(peer->pings[1].host, "10.0.0.2");
    EXPECT_EQ(peer->pings[1].port, 40001);

    // A pong comes from the game server itself, so it is accepted from an address that is not the
    // master's. Its four bytes after the id read as 35, high byte first, and that becomes the Ping
    // rule.
    Receive(kServerA, {ID_PONG, 0, 0, 0, 35});
    ServerListing &server = *client.serverList[0];
    ASSERT_TRUE(server.FindRule("Ping"));
    EXPECT_EQ(server.rules[server.lastFoundRule].intValue, 35);
}

TEST_F(MasterClientTest, ServersAtAddressesNoSystemHasAreNeitherKeptNorPinged) {
    Connect();
    const PlayerID bad[] = {
        {0xFFFFFFFF, 50850},  // broadcast
        {0xFFFFFFFF, 0xFFFF}, // unassigned
        {0x00000000, 50850},  // zero
        {0x00000001, 50850},  // this network
        {0xE0000001, 50850},  // multicast
        {0xEFFFFFFA, 50850},  // multicast
        {0x0A000001, 0},      // port zero
    };
    std::vector<ServerListing> listings;
    for (const PlayerID &address : bad) listings.push_back(MakeListing(address, {{"Name", "X", 0}}));
    // The good server comes last on purpose. A bad address drops just its own listing, and the
    // rest of the packet is still read and reported as complete.
    listings.push_back(MakeListing(kServerA, {{"Name", "A", 0}}));
    Receive(kMaster, ServerList(MasterListing, listings));
    ASSERT_EQ(peer->pings.size(), 1u);
    EXPECT_EQ(peer->pings[0].host, "10.0.0.1");
    ASSERT_EQ(client.serverList.size(), 1u);
    EXPECT_EQ(Printed(), "Server added.\nQuery complete.\n");
}

TEST_F(MasterClientTest, OnlyTheMastersConnectionDeliversListsAndRequests) {
    const ServerListing a = MakeListing(kServerA, {{"Name", "A", 0}});
    // The sender is right, but the peer reports no connection yet, so the list is ignored without
    // a message. It is still given back, which is why three packets are counted below.
    Receive(kMaster, ServerList(MasterListing, {a}));  // not connected yet
    Connect();
    Receive(kStranger, ServerList(MasterListing, {a}));
    Receive(kStranger, {MasterConnectionRequest, 10, 0, 0, 9, 0x1F, 0x90});
    EXPECT_TRUE(client.serverList.empty());
    EXPECT_TRUE(peer->pings.empty());
    EXPECT_EQ(Printed(), "");
    EXPECT_EQ(peer->deallocated, 3);
}

TEST_F(MasterClientTest, AConnectionRequestIsReported) {
    Connect();
    Receive(kMaster, {MasterConnectionRequest, 10, 0, 0, 9, 0x1F, 0x90});
    EXPECT_EQ(Printed(),
              "Master client indicates a connection request from 10.0.0.9:8080.\n"
              "You should call YOUR_GAME_SERVER->AdvertiseSystem((char*)clientIP, clientPort).\n");
}

TEST_F(MasterClientTest, TheTransportsNoticesPrintTheirLines) {
    Connect();
    struct Case {
        uint8_t id;
        const char *line;
    };
    const Case cases[] = {
        {ID_CONNECTION_REQUEST_ACCEPTED, ""},
        {ID_NEW_INCOMING_CONNECTION, ""},
        {ID_NO_FREE_INCOMING_CONNECTIONS, "Server full.\n"},
        {ID_DISCONNECTION_NOTIFICATION, "Connection lost.\n"},
        {ID_CONNECTION_LOST, "Connection lost.\n"},
        {ID_CONNECTION_ATTEMPT_FAILED, "Connection lost.\n"},
        {ID_MODIFIED_PACKET, "Modified packet.\n"},
        {17, "MasterClient Unknown type 17\n"},
        {200, "MasterClient Unknown type 200\n"},
    };
    std::string expected;
    for (const Case &c : cases) {
        // The notices leave peer->connections as it is, so even after "Connection lost." the
        // following cases still come from a connected master.
        Receive(kMaster, {c.id});
        expected += c.line;
        // The id is cast to int because a uint8_t would be printed as a character.
        EXPECT_EQ(Printed(), expected) << int(c.id);
    }
}

TEST_F(MasterClientTest, MalformedPacketsChangeNothing) {
    Connect();
    const ServerListing a = MakeListing(kServerA, {{"Name", "A", 0}});
    // Server A is known and has been pinged before the bad packets start, so each case can check
    // that existing state survives as well as that nothing is added.
    Receive(kMaster, ServerList(MasterListing, {a}));
    const std::string before = Printed();

    const std::vector<unsigned char> list = ServerList(MasterListing, {MakeListing(kServerB, {{"Name", "B", 0}})});
    std::vector<unsigned char> countPastData = ServerList(MasterListing, {MakeListing(kServerB, {{"Name", "B", 0}})});
    // Listing B is complete and comes first, yet it must not be kept. The client has to read the
    // whole packet before it applies any part of it.
    countPastData[1] = 0x7F;  // 127 listings announced, one there
    RakNet::BitStream emptyValue;
    emptyValue.Write(static_cast<uint8_t>(MasterListing));
    emptyValue.WriteCompressed(static_cast<uint16_t>(2));
    ServerDirectory::WriteListing(MakeListing(kServerB, {{"Name", "B", 0}}), &emptyValue);
    // The fault sits in the second listing, after a good one for B. Unlike an unusable address, an
    // empty value rejects the whole packet, B included.
    ServerDirectory::WriteListing(MakeListing({0x0A000003, 1}, {{"Name", "", 0}}), &emptyValue);
    const std::vector<unsigned char> emptyValueBytes(emptyValue.GetData(),
                                                     emptyValue.GetData() + emptyValue.GetNumberOfBytesUsed());
    std::vector<unsigned char> keyPastLimit = {MasterListing, 1, 10, 0, 0, 2, 0xC6, 0xA2, 1, 0x80 | 0x7F, 0x7F};

    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
        const char *line;
    };
    // A list whose count cannot be read is dropped without a message, whereas one with a readable
    // count and broken contents prints "Modified packet."
    const Case cases[] = {
        {"empty packet", {}, "Modified packet.\n"},
        {"list without a count", {MasterListing}, ""},
        {"merge list with a broken count", {MasterMergeServers, 0x80}, ""},
        {"list cut short", std::vector<unsigned char>(list.begin(), list.end() - 2), "Modified packet.\n"},
        {"count larger than the data", countPastData, "Modified packet.\n"},
        {"a listing with an empty value", emptyValueBytes, "Modified packet.\n"},
        {"a key longer than its limit", keyPastLimit, "Modified packet.\n"},
        {"pong without its time", {ID_PONG, 0, 0}, "Modified packet.\n"},
        {"connection request without its port", {MasterConnectionRequest, 10, 0, 0, 9, 0x1F}, "Modified packet.\n"},
        {"connection request with nothing", {MasterConnectionRequest}, "Modified packet.\n"},
    };
    std::string expected = before;
    // Counted from here so that each case can demand exactly one more packet given back, whichever
    // way the parsing ended.
    int given = peer->deallocated;
    for (const Case &c : cases) {
        Receive(kMaster, c.bytes);
        expected += c.line;
        EXPECT_EQ(Printed(), expected) << c.what;
        EXPECT_EQ(++given, peer->deallocated) << c.what << ": the packet is given back";
        // This must be an ASSERT, because the next line reads element 0.
        ASSERT_EQ(client.serverList.size(), 1u) << c.what;
        EXPECT_EQ(client.serverList[0]->address, kServerA) << c.what;
        EXPECT_TRUE(peer->pings.size() == 1u) << c.what;
    }
}

TEST_F(MasterClientTest, AFloodIsHandledAPollAtATime) {
    Connect();
    for (int i = 0; i < 1500; ++i) peer->Deliver(kMaster, {ID_NEW_INCOMING_CONNECTION});
    client.Poll();
    // One Poll takes at most 1024 packets, which bounds the work of a single call: 1500 - 1024 =
    // 476 stay queued for the next.
    EXPECT_EQ(peer->incoming.size(), 1500u - 1024u);
    client.Poll();
    EXPECT_TRUE(peer->incoming.empty());
    EXPECT_EQ(peer->deallocated, 1500);
}

TEST_F(MasterClientTest, QueriesAndConnectionNoticesHaveTheirLayout) {
    Connect();
    client.QueryServerList();
    EXPECT_EQ(peer->sent.back().bytes, std::vector<unsigned char>{MasterQueryServers});
    // Bits in queryStream follow the id. The single true bit fills the top of the next byte and
    // the rest is zero padding, giving 0x80.
    client.queryStream.Write(true);
    client.QueryServerList();
    EXPECT_EQ(peer->sent.back().bytes, (std::vector<unsigned char>{MasterQueryServers, 0x80}));
    const size_t count = peer->sent.size();
    // A null host sends nothing, so the count taken just before stays the same.
    client.NotifyConnectionAttempt(nullptr, 1);
    EXPECT_EQ(peer->sent.size(), count);
    // After the id come two ports, then the host's length, 8, and its characters without a
    // terminator. The game port given to Connect and the port passed here are both 50850, so these
    // bytes do not show which value fills which place.
    client.NotifyConnectionAttempt("10.0.0.1", 50850);
    EXPECT_EQ(peer->sent.back().bytes,
              (std::vector<unsigned char>{MasterConnectionRequest, 0xC6, 0xA2, 0xC6, 0xA2, 8, '1', '0', '.', '0', '.',
                                          '0', '.', '1'}));
    EXPECT_EQ(peer->sent.back().reliability, RELIABLE);
}

}  // namespace
