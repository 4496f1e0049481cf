#ifndef KE_TRANSPORT_MESSAGE_IDENTIFIERS_H
#define KE_TRANSPORT_MESSAGE_IDENTIFIERS_H

// First bytes of the notices that the transport itself delivers through
// Receive. Ids below ID_USER_PACKET_ENUM belong to the transport: a packet from
// a remote system that starts with one of them (or is empty) is never passed
// on as it came; it arrives as ID_MODIFIED_PACKET from that sender instead.
enum TransportMessageId {
    ID_PONG = 10,                          // answer to Ping; a u32 round-trip time in ms follows
    ID_CONNECTION_REQUEST_ACCEPTED = 18,   // an outgoing connection stands
    ID_NO_FREE_INCOMING_CONNECTIONS = 20,  // the remote system is full and refused us
    ID_DISCONNECTION_NOTIFICATION = 21,    // the remote system closed the connection
    ID_CONNECTION_LOST = 22,               // the remote system stopped answering
    ID_NEW_INCOMING_CONNECTION = 24,       // a remote system connected to us
    ID_MODIFIED_PACKET = 26,               // a remote system sent a packet the transport refuses
    ID_CONNECTION_ATTEMPT_FAILED = 27,     // an outgoing connection never came up
    ID_USER_PACKET_ENUM = 32               // first id free for the application's messages
};

#endif
