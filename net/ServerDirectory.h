#ifndef KE_SERVER_DIRECTORY_H
#define KE_SERVER_DIRECTORY_H

#include <memory>
#include <optional>
#include <vector>

#include "net/ServerListing.h"
#include "platform/transport/Packet.h"
#include "platform/transport/PlayerID.h"

class RakPeerInterface;
namespace RakNet {
class BitStream;
}

// The known servers and every operation on listings and rules: their wire
// form, finding, adding and merging, and pongs. The base of MasterClient.
//
// A listing on the wire: u32 address, u16 port, compressed u16 count of the
// rules that follow, then each rule: key (string-coded, limit 256), a bool
// (true: string rule), and the value (string-coded, limit 256, or a compressed
// int). "Ping", "IP" and "Port" are local rules: never written, dropped when
// read, never dropped by a merge.
class ServerDirectory {
public:
    RakPeerInterface *peer;                                 // owned; returned to the factory at the end
    std::vector<std::unique_ptr<ServerListing>> serverList; // the known servers, owned, in order found

    ServerDirectory();                                      // a peer from the factory
    explicit ServerDirectory(RakPeerInterface *ownPeer);    // takes this peer (a test's stand-in)
    virtual ~ServerDirectory();
    ServerDirectory(const ServerDirectory &) = delete;
    ServerDirectory &operator=(const ServerDirectory &) = delete;

    void ClearServerList();
    static bool IsReservedRule(const char *key);            // "Ping", "IP" or "Port", exactly

    static void WriteAddress(const PlayerID &id, RakNet::BitStream *out);
    static bool ReadAddress(PlayerID &id, RakNet::BitStream *in); // unassigned, then the fields read
    static void WriteRule(const ServerRule &rule, RakNet::BitStream *out);
    // A rule, or none when a read fails or the key or a string value is empty.
    static std::optional<ServerRule> ReadRule(RakNet::BitStream *in);
    static void WriteListing(const ServerListing &listing, RakNet::BitStream *out);
    // A listing without reserved rules, or null when any part cannot be read.
    static std::unique_ptr<ServerListing> ReadListing(RakNet::BitStream *in);

    int FindListing(const PlayerID &id) const;              // index in serverList, or -1
    // Appends "IP" (dotted text, at most 21 characters), "Port" and "Ping" 9999.
    void AddReservedRules(ServerListing &listing, const PlayerID &id) const;
    // Sets one rule (string when stringValue is given, else intValue); stamps
    // the listing. True when something changed.
    static bool UpdateRule(ServerListing &listing, const char *key, const char *stringValue, int intValue);
    // Brings known up to incoming's rules; with dropMissingRules, also removes
    // the non-reserved rules incoming lacks.
    static void MergeListing(ServerListing &known, ServerListing &incoming, int dropMissingRules);
    // Adopts a new server (added set) or merges into the known one; returns the
    // listing that stands for the server, null for a null incoming.
    ServerListing *AddOrUpdateListing(std::unique_ptr<ServerListing> incoming, int dropMissingRules, bool &added);
    // Stores a pong's round trip in the sender's "Ping" rule. False for a pong
    // too short to hold one (then nothing changes).
    bool HandlePong(const Packet &packet);
};

#endif
