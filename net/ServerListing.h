#ifndef KE_SERVER_LISTING_H
#define KE_SERVER_LISTING_H

#include <cstdint>
#include <vector>

#include "net/ServerRule.h"
#include "platform/transport/PlayerID.h"

// A server that the master server knows: its address and its rules, in the
// order they were added.
class ServerListing {
public:
    int lastFoundRule;              // index of the rule the last FindRule found, -1 for none
    uint32_t lastUpdate;            // transport time (ms) when made or last updated
    PlayerID address;               // the server's address and game port; unassigned in a new listing
    std::vector<ServerRule> rules;  // owned; new ones at the end

    ServerListing();                // no rules, unassigned address, stamped now
    void ClearRules();              // removes every rule
    bool FindRule(const char *key); // true when a rule has exactly this key; sets lastFoundRule
};

#endif
