/*
 * Ties each interface to its transport class, so callers need only the interface; what a Get call
 * returns stays allocated until the matching Destroy call.
 */
#include "platform/transport/RakNetworkFactory.h"

#include "platform/transport/TransportClient.h"
#include "platform/transport/TransportPeer.h"
#include "platform/transport/TransportServer.h"

RakPeerInterface *RakNetworkFactory::GetRakPeerInterface() { return new TransportPeer(); }
RakServerInterface *RakNetworkFactory::GetRakServerInterface() { return new TransportServer(); }
RakClientInterface *RakNetworkFactory::GetRakClientInterface() { return new TransportClient(); }
void RakNetworkFactory::DestroyRakPeerInterface(RakPeerInterface *peer) { delete peer; }
void RakNetworkFactory::DestroyRakServerInterface(RakServerInterface *server) { delete server; }
// Deletes through the base pointer, which RakClientInterface's virtual destructor allows; null
// does nothing.
void RakNetworkFactory::DestroyRakClientInterface(RakClientInterface *client) { delete client; }
