#ifndef KE_TRANSPORT_PACKET_PRIORITY_H
#define KE_TRANSPORT_PACKET_PRIORITY_H

// How urgent a message is. Accepted for every send; the transport sends in order
// of the calls whatever the priority.
enum PacketPriority { SYSTEM_PRIORITY = 0, HIGH_PRIORITY = 1, MEDIUM_PRIORITY = 2, LOW_PRIORITY = 3 };

// How a message travels.
enum PacketReliability {
    UNRELIABLE = 0,            // may be lost, duplicated order not kept
    UNRELIABLE_SEQUENCED = 1,  // may be lost; late ones are dropped
    RELIABLE = 2,              // arrives once
    RELIABLE_ORDERED = 3,      // arrives once, in order of sending
    RELIABLE_SEQUENCED = 4     // arrives, in order of sending (delivered like RELIABLE_ORDERED)
};

#endif
