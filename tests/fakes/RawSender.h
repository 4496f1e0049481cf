/*
 * Opens a one-peer ENet client towards a loopback port and queues raw bytes on channel 0 with the
 * flags the caller picks. The constructor only starts the handshake, so Service has to be called
 * until connected turns true before Send can deliver anything.
 */
#ifndef KE_TESTS_RAW_SENDER_H
#define KE_TESTS_RAW_SENDER_H

#include <enet/enet.h>

#include <vector>

// A raw ENet system on 127.0.0.1 that sends what the transport itself never
// would, or many messages in one go.
class RawSender {
public:
    explicit RawSender(unsigned short port) {
        host = enet_host_create(nullptr, 1, 1, 0, 0);
        ENetAddress address;
        enet_address_set_host(&address, "127.0.0.1");
        address.port = port;
        peer = enet_host_connect(host, &address, 1, 0);
    }
    ~RawSender() { enet_host_destroy(host); }
    RawSender(const RawSender &) = delete;
    RawSender &operator=(const RawSender &) = delete;

    void Service() {
        ENetEvent event;
        while (enet_host_service(host, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            // A received packet belongs to the caller, so it is destroyed even though its content
            // is ignored.
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
    }
    void Send(const std::vector<unsigned char> &bytes, enet_uint32 flags, int count = 1) {
        // Each round needs a new packet, as ENet takes over the one it queues.
        for (int i = 0; i < count; ++i) enet_peer_send(peer, 0, enet_packet_create(bytes.data(), bytes.size(), flags));
        enet_host_flush(host);
    }
    bool connected = false;

private:
    ENetHost *host;
    ENetPeer *peer;
};

#endif
