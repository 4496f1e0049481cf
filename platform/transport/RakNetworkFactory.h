#ifndef KE_TRANSPORT_RAK_NETWORK_FACTORY_H
#define KE_TRANSPORT_RAK_NETWORK_FACTORY_H

class RakPeerInterface;
class RakServerInterface;
class RakClientInterface;

// Makes and returns the transport's interfaces. Each Get makes a new one;
// each Destroy deletes one (any implementation: a test's stand-in too).
class RakNetworkFactory {
public:
    static RakPeerInterface *GetRakPeerInterface();
    static RakServerInterface *GetRakServerInterface();
    static RakClientInterface *GetRakClientInterface();
    static void DestroyRakPeerInterface(RakPeerInterface *peer);
    static void DestroyRakServerInterface(RakServerInterface *server);
    static void DestroyRakClientInterface(RakClientInterface *client);
};

#endif
