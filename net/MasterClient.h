#ifndef KE_MASTER_CLIENT_H
#define KE_MASTER_CLIENT_H

#include <cstdint>
#include <cstdio>

#include "net/ServerDirectory.h"
#include "net/ServerListing.h"
#include "platform/transport/BitStream.h"

// First bytes of the messages of the master-server exchange.
enum MasterMessageId {
    MasterQueryServers = 37,      // to the master: asks for the server list
    MasterWithdrawListing = 38,   // to the master: u16 game port; the local server leaves the list
    MasterMergeServers = 39,      // from the master: a server list; rules missing from it stay
    MasterListing = 40,           // to the master: the local listing; from it: a server list that replaces rules
    MasterConnectionRequest = 41  // from the master: u32 address, u16 port of a system that wants to join
};

// The client of the master server, which keeps the list of public games: it
// lists the local server (its game port and rules) while one is hosted and
// withdraws it, and records the server lists, rule updates and pongs that
// arrive. Only the master server's own connection may deliver server lists
// and connection requests. Its lines go to `output` (standard output).
class MasterClient : public ServerDirectory {
public:
    int listingWanted;              // 1 once EnableListing asked for the local server to be listed
    int listed;                     // 1 while the local listing has been sent and not withdrawn
    int localRulesChanged;          // 1 when a local rule changed since the listing was last sent
    ServerListing localServer;      // the local server: unassigned address, the game port, its rules
    RakNet::BitStream queryStream;  // sent after the id of a server-list query; empty here
    FILE *output;                   // where the client's lines go: standard output

    MasterClient();
    explicit MasterClient(RakPeerInterface *ownPeer);  // over this peer (a test's stand-in)

    // Opens localPort and starts connecting to host:masterPort; the local
    // server's rules start empty with gamePort. True when the attempt started.
    bool ConnectToMaster(const char *host, uint16_t masterPort, uint16_t localPort, uint16_t gamePort);
    bool IsConnectedToMaster() const;  // the master connection stands
    void EnableListing();              // the next Poll sends the listing
    // Sets a rule of the local server; null keys and reserved names are ignored.
    void SetLocalRule(const char *key, const char *stringValue, int intValue);
    // Once per tick while a network game is open: sends the listing when due,
    // then handles what arrived (at most 1024 packets; the rest next time).
    void Poll();
    // Withdraws the listing when connected, closes the connection and the
    // local port, whatever state the connection is in.
    void DisconnectFromMaster();
    void WithdrawListing();            // sends message 38 when listed

    void HandleServerList(const Packet &packet, int dropMissingRules);
    void HandleConnectionRequest(const Packet &packet);
    void ReportConnectionRequest(const char *address, int port);
    void QueryServerList();            // asks the master for its list
    // Tells the master which server this system is about to join.
    void NotifyConnectionAttempt(const char *address, uint16_t port);

private:
    void Init();
    void HandlePacket(const Packet &packet);
    bool FromMaster(const Packet &packet) const;
    void PrintLine(const char *line);
    void SendToMaster(const RakNet::BitStream &stream, int priority, int reliability);
};

#endif
