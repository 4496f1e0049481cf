// The transport on 127.0.0.1: connections and their notices, messages both
// ways, a full server, unconnected pings, and what a remote system may not
// send. Every port is chosen by the system; every wait is bounded.
#include <gtest/gtest.h>

#include <enet/enet.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "platform/transport/BitStream.h"
#include "platform/transport/MessageIdentifiers.h"
#include "platform/transport/PacketPriority.h"
#include "platform/transport/RakClientInterface.h"
#include "platform/transport/RakNetworkFactory.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/RakServerInterface.h"
#include "platform/transport/TransportHost.h"
#include "tests/fakes/Loopback.h"
#include "tests/fakes/RawSender.h"

namespace {

const uint32_t kLoopback = 0x7F000001;

// Everything one side received, oldest first.
struct Inbox {
    // messages[i] came from senders[i]: Take adds to both lists together. Nothing is removed
    // during a test, so the lists hold its whole history.
    std::vector<std::vector<unsigned char>> messages;
    std::vector<PlayerID> senders;

    // Looks at the first byte of each message, its id. Once true it stays true, so a second notice
    // of the same kind has to be awaited with Count.
    bool Has(uint8_t id) const {
        for (const auto &message : messages)
            if (!message.empty() && message[0] == id) return true;
        return false;
    }
    size_t Count(uint8_t id) const {
        size_t n = 0;
        for (const auto &message : messages) n += (!message.empty() && message[0] == id) ? 1 : 0;
        return n;
    }
};

// A template because the server, client and peer interfaces are all drained in the same way.
template <typename Interface>
void Take(Interface *side, Inbox &inbox) {
    while (Packet *packet = side->Receive()) {
        // The bytes are copied before the packet is given back, as its data may not be used after
        // that.
        inbox.messages.emplace_back(packet->data, packet->data + packet->length);
        inbox.senders.push_back(packet->playerId);
        side->DeallocatePacket(packet);
    }
}

// One id byte and four value bytes, highest first: Message(64, 7) is 64, 0, 0, 0, 7.
RakNet::BitStream Message(uint8_t id, uint32_t value) {
    RakNet::BitStream stream;
    stream.Write(id);
    stream.Write(value);
    return stream;
}

class TransportLoopback : public ::testing::Test {
protected:
    // Creates both ends but starts neither, since the tests differ in how many players they allow
    // and in who connects.
    void SetUp() override {
        server = RakNetworkFactory::GetRakServerInterface();
        client = RakNetworkFactory::GetRakClientInterface();
    }
    // GoogleTest calls this even when an ASSERT has ended the test early, so both ends are given
    // back in that case too.
    void TearDown() override {
        RakNetworkFactory::DestroyRakClientInterface(client);
        RakNetworkFactory::DestroyRakServerInterface(server);
    }
    void Pump() {
        Take(server, serverInbox);
        Take(client, clientInbox);
    }
    void StartAndJoin(unsigned short players = 4) {
        ASSERT_TRUE(server->Start(players, 0, 2, 0));
        // Port 0 was asked for, so the real port is known only once the server has started. It is
        // kept for tests that connect again later.
        port = server->GetLocalPort();
        ASSERT_NE(port, 0);
        // True means only that the attempt has begun. Whether it succeeded is told by a later
        // notice, as the refused connections further down show.
        ASSERT_TRUE(client->Connect("127.0.0.1", port, 0, 0, 2));
        // Waits for both notices, because each side learns of the connection on its own and a test
        // may start by sending from either.
        ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] {
            return clientInbox.Has(ID_CONNECTION_REQUEST_ACCEPTED) && serverInbox.Has(ID_NEW_INCOMING_CONNECTION);
        }));
    }

    RakServerInterface *server = nullptr;
    RakClientInterface *client = nullptr;
    Inbox serverInbox, clientInbox;
    unsigned short port = 0;
};

TEST_F(TransportLoopback, MessagesTravelBothWaysWithTheirSenders) {
    StartAndJoin();
    EXPECT_TRUE(client->IsConnected());
    EXPECT_EQ(server->GetConnectedPlayers(), 1);
    EXPECT_EQ(client->GetPlayerID().binaryAddress, kLoopback);
    // The first thing the client receives comes from the server, and the sender is named by the
    // server's address and port.
    EXPECT_EQ(clientInbox.senders[0], (PlayerID{kLoopback, port}));

    RakNet::BitStream up = Message(64, 7);
    ASSERT_TRUE(client->Send(&up, LOW_PRIORITY, RELIABLE_SEQUENCED, 0));
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return serverInbox.Has(64); }));
    EXPECT_EQ(serverInbox.messages.back(), (std::vector<unsigned char>{64, 0, 0, 0, 7}));
    EXPECT_EQ(serverInbox.senders.back(), client->GetPlayerID());

    RakNet::BitStream down = Message(52, 9);
    // With broadcast set the target is the one to leave out; the unassigned id matches nobody, so
    // every player gets the message.
    ASSERT_TRUE(server->Send(&down, HIGH_PRIORITY, RELIABLE_SEQUENCED, 0, UNASSIGNED_PLAYER_ID, true));
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return clientInbox.Has(52); }));

    // Not broadcast: only the target; broadcast: everyone but the target.
    RakNet::BitStream skip = Message(53, 1);
    // The only player connected is the one left out, so there is nobody to send to and Send
    // reports false. The same call without broadcast reaches that player.
    EXPECT_FALSE(server->Send(&skip, HIGH_PRIORITY, RELIABLE, 0, client->GetPlayerID(), true));
    EXPECT_TRUE(server->Send(&skip, HIGH_PRIORITY, RELIABLE, 0, client->GetPlayerID(), false));
}

TEST_F(TransportLoopback, LeavingIsNoticedOnTheOtherSide) {
    StartAndJoin();
    client->Disconnect(300);
    // The client's own state changes within Disconnect, before any further pump. The server hears
    // of it by a notice, which has to be waited for.
    EXPECT_FALSE(client->IsConnected());
    EXPECT_EQ(client->GetPlayerID(), UNASSIGNED_PLAYER_ID);
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return serverInbox.Has(ID_DISCONNECTION_NOTIFICATION); }));
    EXPECT_EQ(server->GetConnectedPlayers(), 0);

    ASSERT_TRUE(client->Connect("127.0.0.1", port, 0, 0, 2));
    // The inbox still holds the acceptance of the first connection, so Has would be true at once.
    // Only a count of two proves the second.
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return clientInbox.Count(ID_CONNECTION_REQUEST_ACCEPTED) == 2; }));
    server->Disconnect(300);
    EXPECT_FALSE(server->IsActive());
    ASSERT_TRUE(PumpUntil([&] { Pump(); }, [&] { return clientInbox.Has(ID_DISCONNECTION_NOTIFICATION); }));
    // The client did not ask to leave here; taking in the server's notice is what ends its
    // connection.
    EXPECT_FALSE(client->IsConnected());
}

TEST_F(TransportLoopback, APlayerBeyondTheLimitIsToldTheServerIsFull) {
    // A single place, which the fixture's own client takes, so the next one to connect is one too
    // many.
    StartAndJoin(1);
    RakClientInterface *late = RakNetworkFactory::GetRakClientInterface();
    Inbox lateInbox;
    ASSERT_TRUE(late->Connect("127.0.0.1", port, 0, 0, 2));
    // Pump knows only the fixture's two ends, so the late client is drained beside it.
    EXPECT_TRUE(PumpUntil([&] { Pump(); Take(late, lateInbox); },
                          [&] { return lateInbox.Has(ID_NO_FREE_INCOMING_CONNECTIONS); }));
    EXPECT_FALSE(late->IsConnected());
    EXPECT_EQ(server->GetConnectedPlayers(), 1);
    // The refused client must leave no trace with the server's caller: neither a player more nor a
    // second notice.
    EXPECT_EQ(serverInbox.Count(ID_NEW_INCOMING_CONNECTION), 1u);
    RakNetworkFactory::DestroyRakClientInterface(late);
}

TEST_F(TransportLoopback, AServerAnswersUnconnectedPingsWithAPong) {
    ASSERT_TRUE(server->Start(4, 0, 2, 0));
    RakPeerInterface *peer = RakNetworkFactory::GetRakPeerInterface();
    ASSERT_TRUE(peer->Initialize(1, 0, 2));
    Inbox peerInbox;
    // No connection is made first; the ping goes straight to the address and the answer comes back
    // as a message.
    peer->Ping("127.0.0.1", server->GetLocalPort(), false);
    ASSERT_TRUE(PumpUntil([&] { Pump(); Take(peer, peerInbox); }, [&] { return peerInbox.Has(ID_PONG); }));
    EXPECT_EQ(peerInbox.messages[0].size(), 5u);
    EXPECT_EQ(peerInbox.senders[0], (PlayerID{kLoopback, server->GetLocalPort()}));
    // The ping is answered inside the transport, so the server's caller sees no message for it.
    EXPECT_TRUE(serverInbox.messages.empty());
    EXPECT_STREQ(peer->PlayerIDToDottedIP(PlayerID{0xC0A80A01, 1}), "192.168.10.1");
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

TEST_F(TransportLoopback, APeerRefusesIncomingConnectionsUnlessAllowed) {
    RakPeerInterface *peer = RakNetworkFactory::GetRakPeerInterface();
    ASSERT_TRUE(peer->Initialize(1, 0, 2));
    Inbox peerInbox;
    ASSERT_TRUE(client->Connect("127.0.0.1", peer->GetLocalPort(), 0, 0, 2));
    // The peer has not yet allowed any incoming connection, so the client is refused with the same
    // notice that a full server gives.
    EXPECT_TRUE(PumpUntil([&] { Take(client, clientInbox); Take(peer, peerInbox); },
                          [&] { return clientInbox.Has(ID_NO_FREE_INCOMING_CONNECTIONS); }));
    EXPECT_EQ(peer->NumberOfConnections(), 0);
    EXPECT_TRUE(peerInbox.messages.empty());

    // The limit can be raised while the peer is running, and the client that was refused may try
    // again with the same object.
    peer->SetMaximumIncomingConnections(1);
    ASSERT_TRUE(client->Connect("127.0.0.1", peer->GetLocalPort(), 0, 0, 2));
    // Waits on the peer's own count, which is what the index look-ups below depend on.
    EXPECT_TRUE(PumpUntil([&] { Take(client, clientInbox); Take(peer, peerInbox); },
                          [&] { return peer->NumberOfConnections() == 1; }));
    EXPECT_EQ(peer->GetPlayerIDFromIndex(0), client->GetPlayerID());
    EXPECT_EQ(peer->GetPlayerIDFromIndex(1), UNASSIGNED_PLAYER_ID);
    EXPECT_FALSE(peer->Initialize(1, 0, 2));  // started already
    peer->Disconnect(100);
    EXPECT_FALSE(peer->IsActive());
    EXPECT_EQ(peer->GetLocalPort(), 0);
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

TEST_F(TransportLoopback, EmptyAndReservedMessagesAreNotSent) {
    StartAndJoin();
    RakNet::BitStream empty;
    EXPECT_FALSE(client->Send(&empty, LOW_PRIORITY, RELIABLE, 0));
    // This id belongs to a notice of the transport itself, so a caller may not send it as if it
    // were a message.
    RakNet::BitStream reserved = Message(ID_PONG, 1);
    EXPECT_FALSE(client->Send(&reserved, LOW_PRIORITY, RELIABLE, 0));
    RakNet::BitStream big;
    // 1100 bytes that begin with the ordinary id 64, so the length alone is the reason for the
    // refusal.
    for (int i = 0; i < 1100; ++i) big.Write(static_cast<uint8_t>(64));
    EXPECT_FALSE(client->Send(&big, LOW_PRIORITY, RELIABLE, 0));
}

TEST_F(TransportLoopback, WhatARemoteMayNotSendArrivesAsAModifiedPacketOrNotAtAll) {
    ASSERT_TRUE(server->Start(4, 0, 2, 0));
    // Hands its bytes to the network without the checks of the client's Send, which would refuse
    // messages like these before they left.
    RawSender raw(server->GetLocalPort());
    ASSERT_TRUE(PumpUntil([&] { raw.Service(); Pump(); }, [&] { return raw.connected; }));
    raw.Send({ID_PONG, 0, 0, 0, 1}, ENET_PACKET_FLAG_RELIABLE);              // a forged notice
    raw.Send({}, ENET_PACKET_FLAG_RELIABLE);                                 // no id at all
    raw.Send(std::vector<unsigned char>(4000, 64), ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT); // longer than the server takes
    raw.Send({64, 1}, ENET_PACKET_FLAG_RELIABLE);                            // a fair message, last
    ASSERT_TRUE(PumpUntil([&] { raw.Service(); Pump(); }, [&] { return serverInbox.Has(64); }));
    // Three bad messages give two of these notices, so a refused message is not in every case
    // reported to the caller.
    EXPECT_EQ(serverInbox.Count(ID_MODIFIED_PACKET), 2u);
    EXPECT_FALSE(serverInbox.Has(ID_PONG));
    EXPECT_EQ(serverInbox.messages.back(), (std::vector<unsigned char>{64, 1}));
    for (const auto &message : serverInbox.messages) EXPECT_LE(message.size(), 1024u);
}

TEST(TransportHost, KeepsAtMostItsQueueAndDropsTheRest) {
    // The first number is the longest message in bytes, the second how many may wait. A queue of 8
    // is small enough for twenty messages to overrun it.
    TransportHost receiver(1024, 8);
    TransportHost sender(1024, 8);
    ASSERT_TRUE(receiver.Open(0, 2, 2));
    ASSERT_TRUE(sender.Open(0, 1, 0));
    ASSERT_TRUE(sender.Connect("127.0.0.1", receiver.LocalPort()));
    size_t received = 0;
    auto pump = [&] {
        // What the sender receives is thrown away; only the receiver's packets count towards the
        // totals below.
        FreePacket(sender.Receive());
        while (Packet *packet = receiver.Receive()) {
            ++received;
            FreePacket(packet);
        }
    };
    // The one packet received so far is the notice of the new connection, which is why the total
    // below is 21 and not 20.
    ASSERT_TRUE(PumpUntil(pump, [&] { return sender.ConnectionCount() == 1 && received == 1; }));
    // Twenty messages arrive between two receives: eight are kept, the rest dropped.
    const unsigned char message[] = {64, 1};
    for (int i = 0; i < 20; ++i) sender.Send(message, sizeof(message), RELIABLE_ORDERED, UNASSIGNED_PLAYER_ID, true);
    size_t told = 0;  // what the receiver tells of its drops, taken after every pump
    ASSERT_TRUE(PumpUntil([&] { pump(); told += receiver.TakeDroppedPackets(); },
                          [&] { return received + told == 21; }));
    EXPECT_GT(told, 0u);
    // Taking the drops resets only what is still to be told; the total keeps counting, so the sum
    // of all the takings equals it.
    EXPECT_EQ(told, receiver.DroppedPackets());
    EXPECT_EQ(receiver.TakeDroppedPackets(), 0u);  // each drop is told once
    // The notice and two full queues: the twenty may arrive over two receives, each of which can
    // fill the queue once. At least 21 - 17 = 4 are therefore dropped.
    EXPECT_LE(received, 1u + 8u + 8u);
}

}  // namespace
