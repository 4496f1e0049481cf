#ifndef KE_NETWORK_OBJECT_H
#define KE_NETWORK_OBJECT_H

#include <cstdint>

// The id the next network object takes. 0 until the network manager exists;
// the manager sets it to 1 when it is made and when it starts a connection.
extern uint32_t nextNetworkId;

// Gives each game object an id under which the network manager can map it, and
// takes the id out of the manager's maps when the object is destroyed.
class KENetworkObject {
public:
    uint32_t networkId;  // nextNetworkId at construction; ids follow creation order

    KENetworkObject();
    // While a server runs, erases networkId from the id-to-object map; while a
    // client is connected, from that map and from the client's id map.
    virtual ~KENetworkObject();

    KENetworkObject(const KENetworkObject &) = delete;
    KENetworkObject &operator=(const KENetworkObject &) = delete;
};

#endif
