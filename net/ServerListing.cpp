/*
 * Searches a listing's rules from the front, comparing whole keys; the search writes
 * lastFoundRule, so it needs a listing that is not const.
 */
#include "net/ServerListing.h"

#include "platform/transport/GetTime.h"

ServerListing::ServerListing() : lastFoundRule(-1), lastUpdate(RakNet::GetTime()), address(UNASSIGNED_PLAYER_ID) {}

// Leaves lastFoundRule as it was, so search again before using it.
void ServerListing::ClearRules() { rules.clear(); }

bool ServerListing::FindRule(const char *key) {
    for (size_t i = 0; i < rules.size(); ++i) {
        if (rules[i].key == key) {
            lastFoundRule = static_cast<int>(i);
            return true;
        }
    }
    lastFoundRule = -1;
    return false;
}
