/*
 * Stands in for a network peer entirely in memory: calls from the code under test are noted in
 * public fields, and the test steers the answers through the same fields. A packet goes from
 * Deliver into incoming, leaves through Receive in the order queued, and comes back through
 * DeallocatePacket, where it is counted and freed.
 */
#ifndef KE_TESTS_RECORDING_PEER_H
#define KE_TESTS_RECORDING_PEER_H

#include <deque>
#include <string>
#include <vector>

#include "platform/transport/BitStream.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/TransportHost.h"

// A peer that touches no network: it records what is sent and pinged, hands
// out the packets a test queues, and connects as the test says.
class RecordingPeer : public RakPeerInterface {
public:
    struct Sent {
        std::vector<unsigned char> bytes;
        int priority;
        int reliability;
        PlayerID target;
        bool broadcast;
    };
    struct Pinged {
        std::string host;
        unsigned short port;
    };

    bool started = false;
    bool startSucceeds = true;          // Initialize's answer
    bool connectSucceeds = true;        // Connect's answer
    unsigned short startedPort = 0;
    std::string connectedHost;
    unsigned short connectedPort = 0;
    std::vector<PlayerID> connections;  // what NumberOfConnections and GetPlayerIDFromIndex report
    std::vector<Sent> sent;
    std::vector<Pinged> pings;
    int disconnects = 0;
    int deallocated = 0;
    size_t dropped = 0;                 // what the next TakeDroppedPackets reports
    std::deque<Packet *> incoming;

    ~RecordingPeer() override {
        // Frees just what was never received; a packet handed out by Receive is the caller's to
        // give back.
        for (Packet *packet : incoming) FreePacket(packet);
    }

    // Queues a packet from sender with these bytes.
    void Deliver(PlayerID sender, const std::vector<unsigned char> &bytes) {
        incoming.push_back(MakePacket(sender, bytes.data(), static_cast<unsigned int>(bytes.size())));
    }

    bool Initialize(unsigned short, unsigned short localPort, int) override {
        // A second start fails until Disconnect has been called, and a failed one leaves
        // startedPort alone.
        if (started || !startSucceeds) return false;
        started = true;
        startedPort = localPort;
        return true;
    }
    void SetMaximumIncomingConnections(unsigned short) override {}
    bool Connect(const char *host, unsigned short port, const char *, int) override {
        // The address is noted even when the attempt fails. Success adds nothing to connections;
        // the test has to do that itself.
        connectedHost = host ? host : "";
        connectedPort = port;
        return started && connectSucceeds;
    }
    void Disconnect(unsigned int) override {
        // Counts every call, even on a peer that was not started. Packets still in incoming and
        // the records of sent and pings stay.
        ++disconnects;
        started = false;
        connections.clear();
    }
    bool IsActive() const override { return started; }
    unsigned short NumberOfConnections() const override { return static_cast<unsigned short>(connections.size()); }
    PlayerID GetPlayerIDFromIndex(int index) const override {
        if (index < 0 || index >= static_cast<int>(connections.size())) return UNASSIGNED_PLAYER_ID;
        return connections[index];
    }
    unsigned short GetLocalPort() const override { return started ? startedPort : 0; }
    bool Send(const RakNet::BitStream *stream, int priority, int reliability, char, PlayerID target,
              bool broadcast) override {
        const unsigned char *data = stream->GetData();
        // The bytes are copied, so the record does not depend on the stream after the call.
        sent.push_back(Sent{std::vector<unsigned char>(data, data + stream->GetNumberOfBytesUsed()), priority,
                            reliability, target, broadcast});
        // The message is recorded either way; the answer is false when connections is empty, and
        // target is not checked against the list.
        return !connections.empty();
    }
    Packet *Receive() override {
        if (incoming.empty()) return nullptr;
        Packet *packet = incoming.front();
        incoming.pop_front();
        return packet;
    }
    void DeallocatePacket(Packet *packet) override {
        ++deallocated;
        FreePacket(packet);
    }
    size_t TakeDroppedPackets() override {
        // Reading resets the count: with dropped at 3, the first call returns 3 and the next 0.
        const size_t count = dropped;
        dropped = 0;
        return count;
    }
    void Ping(const char *host, unsigned short port, bool) override { pings.push_back(Pinged{host, port}); }
    const char *PlayerIDToDottedIP(PlayerID id) const override { return TransportHost::DottedText(id); }
};

#endif
