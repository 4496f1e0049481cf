// The network manager in-process on 127.0.0.1: hosting and joining, chat both
// ways, the host's player record, a public server with a stand-in master
// server, leaving, and the message log. Ports are chosen free for each test;
// every wait is bounded.
#include <atomic>
#include <chrono>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "BattleFixture.h"
#include "engine/console/KEConsole.h"
#include "game/KENetworkObject.h"
#include "game/KETank.h"
#include "net/KENetworkManager.h"
#include "platform/transport/BitStream.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/RakClientInterface.h"
#include "platform/transport/RakNetworkFactory.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/RakServerInterface.h"
#include "platform/transport/StringCompressor.h"
#include "platform/transport/TransportHost.h"
#include "tests/fakes/Loopback.h"
#include "tests/fakes/RawSender.h"

namespace {

using Bytes = std::vector<unsigned char>;

// Builds the exact bytes a chat packet should have: the id byte, then the text as the shared
// compressor encodes it with a limit of 64. Tests compare it whole with what arrives, so id, limit
// and encoder must match the sender's.
Bytes Coded(uint8_t id, const char *text) {
    RakNet::BitStream stream;
    stream.Write(id);
    StringCompressor::Instance()->EncodeString(text, 64, &stream);
    return Bytes(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// A system on the other end, seen through one transport interface.
template <typename Interface>
struct Remote {
    // The interface is only borrowed. Nothing here destroys it, so the test that made it must hand
    // it back to the factory.
    explicit Remote(Interface *side_) : side(side_) {}
    Interface *side;
    std::vector<Bytes> messages;
    std::vector<PlayerID> senders;

    // Drains the queue until Receive gives null. The bytes are copied before the packet is given
    // back, and both vectors grow together, so senders[i] is the sender of messages[i].
    void Take() {
        while (Packet *packet = side->Receive()) {
            messages.emplace_back(packet->data, packet->data + packet->length);
            senders.push_back(packet->playerId);
            side->DeallocatePacket(packet);
        }
    }
    // Looks through everything taken since the start. Messages are not removed, so a wait for
    // bytes that already came once is satisfied at once.
    bool Has(const Bytes &bytes) const {
        for (const Bytes &m : messages)
            if (m == bytes) return true;
        return false;
    }
    bool HasId(uint8_t id) const {
        for (const Bytes &m : messages)
            if (!m.empty() && m[0] == id) return true;
        return false;
    }
    // The pointer leads into messages. A later Take may move the vector's storage, so use the
    // result before taking more.
    const Bytes *First(uint8_t id) const {
        for (const Bytes &m : messages)
            if (!m.empty() && m[0] == id) return &m;
        return nullptr;
    }
};

// Stands in for the game server while it lives, passing everything on to it
// and counting the packets it hands out.
class CountingServer : public RakServerInterface {
public:
    CountingServer() : inner(gameServer) { gameServer = this; }
    ~CountingServer() override { gameServer = inner; }
    RakServerInterface *inner;
    size_t handedOut = 0;

    bool Start(unsigned short players, unsigned int depreciated, int sleep, unsigned short port) override {
        return inner->Start(players, depreciated, sleep, port);
    }
    void Disconnect(unsigned int blockMs) override { inner->Disconnect(blockMs); }
    bool Send(const RakNet::BitStream *stream, int priority, int reliability, char channel, PlayerID target,
              bool broadcast) override {
        return inner->Send(stream, priority, reliability, channel, target, broadcast);
    }
    // Only real packets count; polling an empty queue leaves the number alone. Connection notices
    // count as well as messages, so tests compare against a number taken beforehand.
    Packet *Receive() override {
        Packet *packet = inner->Receive();
        if (packet) ++handedOut;
        return packet;
    }
    void DeallocatePacket(Packet *packet) override { inner->DeallocatePacket(packet); }
    size_t TakeDroppedPackets() override { return inner->TakeDroppedPackets(); }
    void StartOccasionalPing() override { inner->StartOccasionalPing(); }
    bool IsActive() const override { return inner->IsActive(); }
    unsigned short GetConnectedPlayers() const override { return inner->GetConnectedPlayers(); }
    unsigned short GetLocalPort() const override { return inner->GetLocalPort(); }
    void SetStaticServerData(const char *data, int length) override { inner->SetStaticServerData(data, length); }
};

// The counts of the lines "Dropped N packets: queue full" in text, and
// whether it holds any other line.
std::vector<size_t> DroppedLines(const std::string &text, bool *other) {
    // A line is accepted only if both conversions succeed, the tail is exactly "queue full" and
    // the count is above zero: "Dropped 12 packets: queue full" yields 12, while a count of 0 sets
    // other. The flag is only ever set, never cleared, so a caller can carry one flag through many
    // calls. The width 31 leaves room for the terminator in tail.
    std::vector<size_t> counts;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        unsigned long count = 0;
        char tail[32] = "";
        if (std::sscanf(line.c_str(), "Dropped %lu packets: %31[^\n]", &count, tail) == 2 &&
            std::string(tail) == "queue full" && count > 0)
            counts.push_back(count);
        else
            *other = true;
    }
    return counts;
}

class NetworkManagerTest : public BattleFixture {
protected:
    // The base fixture is set up first, then the settings the tests depend on. The log is emptied
    // last so that tests can compare it whole with a list of expected lines.
    void SetUp() override {
        BattleFixture::SetUp();
        gPreferences.playerHandle = "Tester";
        Network()->gamePort = FreePort();
        Network()->masterLocalPort = 0;
        Network()->messageLog.clear();
    }
    // Leaves the game before the base fixture takes its own things down. A test that has already
    // left can rely on this too, as a second Disconnect is allowed.
    void TearDown() override {
        Network()->Disconnect();
        BattleFixture::TearDown();
    }
    static KENetworkManager *Network() { return KENetworkManager::Instance(); }
    // Keeps the texts and leaves out the ticks, so that a whole log can be compared with a plain
    // list of strings.
    std::vector<std::string> Log() const {
        std::vector<std::string> lines;
        for (const KEMessageLogEntry &entry : Network()->messageLog) lines.push_back(entry.text);
        return lines;
    }
    // A client of the manager's server, connected.
    void Join(Remote<RakClientInterface> &joiner) {
        // A failed ASSERT here returns from Join only, not from the calling test, which then goes
        // on with a joiner that is not connected.
        ASSERT_TRUE(joiner.side->Connect("127.0.0.1", Network()->gamePort, 0, 0, 2));
        // Both ends are pumped, since the joiner learns of the acceptance and the server counts
        // the player at different moments. The count must be exactly 1, so this helper serves one
        // joiner at a time.
        ASSERT_TRUE(PumpUntil([&] { Network()->Update(); joiner.Take(); }, [&] {
        return joiner.HasId(ID_CONNECTION_REQUEST_ACCEPTED) && gameServer->GetConnectedPlayers() == 1;
    }));
    }
};

TEST_F(NetworkManagerTest, StartsIdleWithItsSettings) {
    KENetworkManager *network = Network();
    EXPECT_EQ(network->active, 0);
    EXPECT_EQ(network->masterServerAddress, "127.0.0.1");
    EXPECT_EQ(network->homebaseAddress, "127.0.0.1");
    EXPECT_EQ(network->masterPort, 50853);
    EXPECT_NE(gameServer, nullptr);
    EXPECT_NE(gameClient, nullptr);
    EXPECT_FALSE(network->IsServerActive());
    EXPECT_FALSE(network->IsClientConnected());
}

TEST_F(NetworkManagerTest, WithoutAGameNothingIsSentOrLogged) {
    Network()->Say("anyone?");
    // Called twice to show that leaving without a game, and leaving again, adds no "Disconnecting"
    // line.
    Network()->Disconnect();
    Network()->Disconnect();
    Network()->Update();
    EXPECT_TRUE(Network()->messageLog.empty());
    EXPECT_EQ(Network()->masterClient.listingWanted, 0);
    EXPECT_FALSE(Network()->masterClient.peer->IsActive());
}

TEST_F(NetworkManagerTest, AHostKeepsItsOwnRecordAndItsTanks) {
    // Three and two tanks make the five entries expected in objectsById below.
    World()->NewGame(3, 2);
    Network()->StartServer(0);
    KENetworkManager *network = Network();
    EXPECT_EQ(network->active, 1);
    EXPECT_EQ(Log(), std::vector<std::string>{"Private Server Started"});
    ASSERT_EQ(network->playerRecords.size(), 1u);
    const PlayerID host = {0, 0};
    // A reference into the manager's map. Disconnect below empties that map, so the record must
    // not be read after it.
    const KEPlayerRecord &record = network->playerRecords.begin()->second;
    EXPECT_EQ(network->playerRecords.begin()->first, host);
    EXPECT_EQ(record.flag, 1);
    EXPECT_EQ(record.playerId, host);
    EXPECT_EQ(record.value, 0u);
    EXPECT_EQ(record.extra[0] + record.extra[1] + record.extra[2], 0);
    EXPECT_EQ(network->playerNames.at(host), "Tester");
    ASSERT_EQ(network->objectsById.size(), 5u);
    for (KETank *tank : World()->tanks) EXPECT_EQ(network->objectsById.at(tank->networkId), tank);
    EXPECT_EQ(network->GetMyPlayerId(), host);

    // A dead tank leaves the map; leaving the game clears the world and the maps.
    World()->tanks[0]->Kill();
    Step();
    EXPECT_EQ(network->objectsById.size(), 4u);
    network->Disconnect();
    EXPECT_EQ(network->active, 0);
    EXPECT_TRUE(network->objectsById.empty());
    EXPECT_TRUE(network->playerRecords.empty());
    EXPECT_TRUE(network->playerNames.empty());
    EXPECT_EQ(World()->ground, nullptr);
    EXPECT_EQ(Log().back(), "Disconnecting");
    EXPECT_FALSE(gameServer->IsActive());
}

TEST_F(NetworkManagerTest, AHostAndAJoinerExchangeChatAndTheHostsRecord) {
    Network()->StartServer(0);
    Remote<RakClientInterface> joiner(RakNetworkFactory::GetRakClientInterface());
    Join(joiner);

    Network()->Say("hello there");
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); joiner.Take(); },
                          [&] { return joiner.Has(Coded(KEMessageChat, "hello there")); }));
    // The log line carries the player's handle, while the packet checked above holds the bare
    // text.
    EXPECT_EQ(Log().back(), "Tester: hello there");

    // A copy, so the changes made below do not touch the record the manager keeps for the host.
    KEPlayerRecord record = Network()->playerRecords.begin()->second;
    Network()->SendPlayerRecord(record, UNASSIGNED_PLAYER_ID, 1);
    // Fifteen bytes: the id 52, four of address, two of port, one flag, four of value and three
    // extras. For the host everything but the id and the flag is zero.
    const Bytes hostRecord = {52, 0, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 0, 0};
    ASSERT_TRUE(PumpUntil([&] { joiner.Take(); }, [&] { return joiner.Has(hostRecord); }));
    record.playerId = PlayerID{0x7F000001, 50850};
    record.value = 0x01020304;
    record.extra[0] = 5;
    record.extra[1] = 6;
    record.extra[2] = 7;
    Network()->SendPlayerRecord(record, joiner.side->GetPlayerID(), 0);
    // The same layout with every field filled, high byte first: address 0x7F000001 gives 7F 00 00
    // 01, port 50850 is 0xC6A2 and gives C6 A2, and the value gives 1 2 3 4.
    const Bytes full = {52, 0x7F, 0, 0, 1, 0xC6, 0xA2, 1, 1, 2, 3, 4, 5, 6, 7};
    ASSERT_TRUE(PumpUntil([&] { joiner.Take(); }, [&] { return joiner.Has(full); }));

    // What the joiner sends is taken and dropped, a flood included.
    const size_t logged = Network()->messageLog.size();
    RakNet::BitStream chat;
    chat.Write(static_cast<uint8_t>(KEMessageChat));
    StringCompressor::Instance()->EncodeString("hi host", 64, &chat);
    for (int i = 0; i < 500; ++i) joiner.side->Send(&chat, 3, 4, 0);
    // The condition itself takes a packet from the server after each Update. If it gets one, that
    // packet is given back and the loop goes on; only an empty queue ends the wait.
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); }, [&] {
        Packet *left = gameServer->Receive();  // nothing is left once the flood has been drained
        gameServer->DeallocatePacket(left);
        return left == nullptr;
    }));
    EXPECT_EQ(Network()->messageLog.size(), logged);
    RakNetworkFactory::DestroyRakClientInterface(joiner.side);
}

TEST_F(NetworkManagerTest, AFloodBeyondTheQueueIsToldInOneLinePerTickAndTheGameKeepsUp) {
    // Made before the server starts, so that every packet the manager takes passes through the
    // count.
    CountingServer counting;
    gPreferences.logOutput = 1;  // the line goes through the log (the fixture quiets it)
    Network()->StartServer(0);
    RawSender flooder(gameServer->GetLocalPort());
    // Waits for the connection's own notice to be taken before the baseline is read; otherwise it
    // would be counted as one of the 3000 messages.
    ASSERT_TRUE(PumpUntil([&] { flooder.Service(); Network()->Update(); }, [&] {
        return flooder.connected && counting.handedOut == 1;  // the new connection's notice
    }));
    const size_t sent = 3000;
    const size_t before = counting.handedOut;
    ::testing::internal::CaptureStdout();
    flooder.Send(Coded(KEMessageChat, "flood"), ENET_PACKET_FLAG_RELIABLE, int(sent));
    // Tick until every message has been handed to the game or told as dropped.
    std::string printed;
    size_t told = 0;
    bool otherLines = false;
    size_t mostInATick = 0;
    // Each pass runs one Update and measures it alone: the packets handed out during it, and the
    // text it printed. That is what allows a check of one line at most per tick.
    const bool settled = PumpUntil([&] {
        flooder.Service();
        const size_t handed = counting.handedOut;
        Network()->Update();
        mostInATick = std::max(mostInATick, counting.handedOut - handed);
        // Reading the captured text also ends the capture, so it has to be started again before
        // the next tick prints.
        const std::string tick = ::testing::internal::GetCapturedStdout();
        ::testing::internal::CaptureStdout();
        const std::vector<size_t> lines = DroppedLines(tick, &otherLines);
        EXPECT_LE(lines.size(), 1u) << tick;
        for (size_t count : lines) told += count;
        printed += tick;
    }, [&] { return counting.handedOut - before + told >= sent; });
    // The game keeps up: one more message is handed over like any other.
    const size_t afterFlood = counting.handedOut;
    flooder.Send(Coded(KEMessageChat, "still there?"), ENET_PACKET_FLAG_RELIABLE);
    // The count alone shows that the message was taken; the manager does not log chat from
    // joiners.
    const bool heard = PumpUntil([&] { flooder.Service(); Network()->Update(); },
                                 [&] { return counting.handedOut > afterFlood; });
    // A few more ticks give a late drop line or a second delivery the chance to show up in the
    // sums below.
    for (int i = 0; i < 10; ++i) Network()->Update();
    const std::string rest = ::testing::internal::GetCapturedStdout();
    for (size_t count : DroppedLines(rest, &otherLines)) told += count;
    printed += rest;
    // Checked only now because an ASSERT returns at once: any earlier and the capture would still
    // be running.
    ASSERT_TRUE(settled) << printed << "handed over " << counting.handedOut - before << ", told " << told;
    EXPECT_TRUE(heard);
    EXPECT_FALSE(otherLines) << printed;
    // The wait above ends at 3000 or more, so a message counted twice would pass it. This equality
    // catches that: 1200 handed over needs exactly 1800 told.
    EXPECT_EQ(afterFlood - before + told, sent);  // every message handed over or told, none twice
    EXPECT_EQ(counting.handedOut, afterFlood + 1);
    EXPECT_GT(told, 0u);
    EXPECT_LE(mostInATick, 256u);  // a tick takes a bounded share of the flood
    EXPECT_EQ(Network()->messageLog.size(), 1u);  // "Private Server Started"
    Network()->Disconnect();  // while the stand-in still passes it on
}

TEST_F(NetworkManagerTest, AJoinerClearsTheWorldAndChatsWithItsServer) {
    Remote<RakServerInterface> host(RakNetworkFactory::GetRakServerInterface());
    ASSERT_TRUE(host.side->Start(16, 0, 2, Network()->gamePort));
    World()->NewGame(2, 2);
    // An entry that belongs to no tank, to show that joining empties the whole map and not just
    // the world's own objects.
    Network()->objectsById[99] = nullptr;
    Network()->Connect("127.0.0.1");
    EXPECT_EQ(World()->ground, nullptr);
    EXPECT_EQ(Network()->active, 1);
    // The numbering of network objects starts afresh on joining.
    EXPECT_EQ(nextNetworkId, 1u);
    EXPECT_TRUE(Network()->objectsById.empty());
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); host.Take(); },
                          [&] { return Network()->IsClientConnected() && host.HasId(ID_NEW_INCOMING_CONNECTION); }));
    EXPECT_EQ(Network()->GetMyPlayerId().binaryAddress, 0x7F000001u);
    // The id the manager reports for itself is the one the server sees as the sender of the first
    // packet it took.
    EXPECT_EQ(Network()->GetMyPlayerId(), host.senders[0]);

    Network()->Say("gg");
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); host.Take(); },
                          [&] { return host.Has(Coded(KEMessageChat, "gg")); }));
    EXPECT_EQ(Log().back(), "Tester: gg");
    const Bytes *said = host.First(KEMessageChat);
    ASSERT_NE(said, nullptr);

    Network()->Disconnect();
    // Only the host is pumped, so the notice must go out without another Update from the manager.
    ASSERT_TRUE(PumpUntil([&] { host.Take(); }, [&] { return host.HasId(ID_DISCONNECTION_NOTIFICATION); }));
    EXPECT_FALSE(Network()->IsClientConnected());
    host.side->Disconnect(0);
    RakNetworkFactory::DestroyRakServerInterface(host.side);
}

TEST_F(NetworkManagerTest, ARefusedConnectionAttemptStillClearsTheWorld) {
    World()->NewGame(2, 2);
    Network()->Connect("");
    // The world is gone although active stays 0: a refused attempt still ends the local game.
    EXPECT_EQ(World()->ground, nullptr);
    EXPECT_EQ(Network()->active, 0);
    EXPECT_EQ(Log(), std::vector<std::string>{"Bad connection attempt to \"\""});
}

TEST_F(NetworkManagerTest, LogLinesAreCutTo159Characters) {
    const std::string longHost(400, 'h');
    Network()->Print(0, "%s", longHost.c_str());
    ASSERT_EQ(Network()->messageLog.size(), 1u);
    EXPECT_EQ(Network()->messageLog[0].text, std::string(159, 'h'));
    // Holds only while the tick clock stands still between the Print and this check.
    EXPECT_EQ(Network()->messageLog[0].ticks, KETicks::Now());
    gPreferences.playerHandle = std::string(300, 'n');
    Network()->StartServer(0);
    Network()->Say("cut");
    // The handle alone is 300 characters, so the cut falls inside it and nothing of "cut" reaches
    // the log. The limit covers the whole line, not just the text said.
    EXPECT_EQ(Network()->messageLog.back().text.size(), 159u);
}

// A stand-in master server on 127.0.0.1 that accepts the master client. It
// runs on a thread of its own, as another process would, so it answers while
// the game waits inside a leave.
class FakeMaster {
public:
    // The port is read back from the peer after Initialize, for tests to point masterPort at.
    FakeMaster() : peer(RakNetworkFactory::GetRakPeerInterface()) {
        peer->SetMaximumIncomingConnections(4);
        peer->Initialize(4, 0, 2);
        port = peer->GetLocalPort();
        // Started in the body, not in the initializer list: stop, pingPort, mutex and messages are
        // declared after thread, and Run uses them all, so they must exist first.
        thread = std::thread([this] { Run(); });
    }
    // The thread is joined before the peer is destroyed, since Run uses the peer until it sees
    // stop. A std::thread still joinable at its destruction would end the program.
    ~FakeMaster() {
        stop = true;
        thread.join();
        RakNetworkFactory::DestroyRakPeerInterface(peer);
    }
    // Only leaves a request; Run sends the ping. After construction the peer is thus used by one
    // thread alone until the join.
    void Ping(uint16_t gamePort) { pingPort = gamePort; }
    bool Has(const Bytes &bytes) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Bytes &m : messages)
            if (m == bytes) return true;
        return false;
    }
    bool HasId(uint8_t id) { return !First(id).empty(); }
    // Returns a copy made under the lock, because the other thread may grow messages at any time.
    // An empty result means none was found, which HasId relies on; empty messages are skipped, so
    // the two cannot be confused.
    Bytes First(uint8_t id) {
        std::lock_guard<std::mutex> lock(mutex);
        for (const Bytes &m : messages)
            if (!m.empty() && m[0] == id) return m;
        return Bytes();
    }
    uint16_t port;

private:
    void Run() {
        while (!stop) {
            // The exchange takes the request and clears it in one step, so each is sent once. Zero
            // means nothing is asked for.
            if (const uint16_t target = pingPort.exchange(0)) peer->Ping("127.0.0.1", target, false);
            while (Packet *packet = peer->Receive()) {
                std::lock_guard<std::mutex> lock(mutex);
                messages.emplace_back(packet->data, packet->data + packet->length);
                peer->DeallocatePacket(packet);
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    RakPeerInterface *peer;
    std::thread thread;
    std::atomic<bool> stop{false};
    std::atomic<uint16_t> pingPort{0};
    std::mutex mutex;
    std::vector<Bytes> messages;
};

TEST_F(NetworkManagerTest, APublicHostListsItselfAnswersPingsAndWithdrawsOnLeave) {
    FakeMaster master;
    Network()->masterPort = master.port;
    KEConsole *console = KEEngine::Instance()->console;
    console->line = "/serve";
    console->RunLine();
    EXPECT_EQ(Log(), std::vector<std::string>{"Public Server Started"});
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); }, [&] { return master.HasId(40); }));
    EXPECT_EQ(Network()->masterClient.listed, 1);

    // The listing: the unassigned address, the game port and three rules.
    const Bytes listing = master.First(40);
    // The stream reads listing's bytes in place, without a copy, so listing must outlive it.
    RakNet::BitStream in(listing.data(), static_cast<unsigned int>(listing.size()), false);
    // Skips the id byte, as ReadListing starts at the listing itself.
    in.IgnoreBits(8);
    std::unique_ptr<ServerListing> listed = ServerDirectory::ReadListing(&in);
    ASSERT_TRUE(listed);
    EXPECT_EQ(listed->address, (PlayerID{0xFFFFFFFF, Network()->gamePort}));
    ASSERT_EQ(listed->rules.size(), 3u);
    EXPECT_EQ(listed->rules[0].key, "Name");
    EXPECT_EQ(*listed->rules[0].stringValue, "Tester's Game");
    EXPECT_EQ(listed->rules[1].key, "Player Limit");
    EXPECT_EQ(listed->rules[1].intValue, 16);
    EXPECT_EQ(listed->rules[2].key, "Player Count");
    EXPECT_EQ(listed->rules[2].intValue, 1);

    // The master pings the game port: the host answers while it runs.
    master.Ping(Network()->gamePort);
    ASSERT_TRUE(PumpUntil([&] { Network()->Update(); }, [&] { return master.HasId(ID_PONG); }));

    console->line = "/leave";
    console->RunLine();
    // The id 38 and the game port, high byte first: port 50850 would give 38, 0xC6, 0xA2.
    const Bytes withdraw = {38, static_cast<unsigned char>(Network()->gamePort >> 8),
                            static_cast<unsigned char>(Network()->gamePort & 0xFF)};
    // The step does nothing on purpose: the withdrawal must already have been sent by the leave,
    // with no Update to help it along.
    ASSERT_TRUE(PumpUntil([] {}, [&] { return master.Has(withdraw); }));
    EXPECT_EQ(Network()->active, 0);
    EXPECT_FALSE(Network()->masterClient.peer->IsActive());
    EXPECT_EQ(Log().back(), "Disconnecting");
}

TEST_F(NetworkManagerTest, AFailedOrPendingMasterConnectionNeverBlocksTheNextListing) {
    Network()->masterServerAddress = "";  // the attempt cannot even start
    Network()->masterLocalPort = FreePort();
    Network()->StartServer(1);
    EXPECT_EQ(Log(), (std::vector<std::string>{"Public Server Started", "Master client failed to connect"}));
    EXPECT_EQ(Network()->active, 1);
    EXPECT_TRUE(gameServer->IsActive());
    // The local listing is filled in even though the master could not be reached, and the game
    // itself runs on.
    EXPECT_TRUE(Network()->masterClient.localServer.FindRule("Player Count"));
    Network()->Disconnect();
    EXPECT_FALSE(Network()->masterClient.peer->IsActive());

    // A master that never answers: the attempt is pending when the game ends.
    Network()->masterServerAddress = "127.0.0.1";
    Network()->masterPort = FreePort();
    // The second round shows that an attempt left pending by the first does not get in the way:
    // the log must again hold the start line alone, with no failure after it.
    for (int round = 0; round < 2; ++round) {
        Network()->messageLog.clear();
        Network()->StartServer(1);
        EXPECT_EQ(Log(), std::vector<std::string>{"Public Server Started"}) << "round " << round;
        Network()->Update();
        Network()->Disconnect();
        EXPECT_FALSE(Network()->masterClient.peer->IsActive()) << "round " << round;
    }
}

}  // namespace
