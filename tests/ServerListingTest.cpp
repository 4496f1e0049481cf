// Server listings and rules: setting and finding rules, the wire form with
// its reserved rules, reading malformed listings, adding and merging, pongs.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "net/ServerDirectory.h"
#include "platform/transport/BitStream.h"
#include "platform/transport/MessageIdentifiers.h"
#include "tests/fakes/BitString.h"
#include "tests/fakes/FakeClock.h"
#include "tests/fakes/RecordingPeer.h"

namespace {

const PlayerID kServerA = {0x7F000001, 50850};
const PlayerID kServerB = {0xC0A80002, 50851};

// Gives the keys in stored order, so comparing the result checks the order of the rules and any
// duplicates as well as their presence.
std::vector<std::string> Keys(const ServerListing &listing) {
    std::vector<std::string> keys;
    for (const ServerRule &rule : listing.rules) keys.push_back(rule.key);
    return keys;
}

const ServerRule &Rule(ServerListing &listing, const char *key) {
    EXPECT_TRUE(listing.FindRule(key)) << key;
    // FindRule leaves the index of its match in lastFoundRule, or -1. A missing key has already
    // failed the expectation above; falling back to index 0 lets the test go on, and at() throws
    // if there are no rules instead of reading past the end. The reference points into
    // listing.rules, so it must not be kept across a change to the rules.
    return listing.rules.at(listing.lastFoundRule < 0 ? 0 : listing.lastFoundRule);
}

std::vector<unsigned char> Bytes(const RakNet::BitStream &stream) {
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

// Gives null when the reader refuses the bytes, which is what the malformed cases look for.
std::unique_ptr<ServerListing> ReadBytes(const std::vector<unsigned char> &bytes) {
    RakNet::BitStream in(bytes.data(), static_cast<unsigned int>(bytes.size()), false);
    return ServerDirectory::ReadListing(&in);
}

class ServerListingTest : public ::testing::Test {
protected:
    // Declared ahead of the directory so that the fake time is in place before the directory is
    // built and until after it is destroyed.
    FakeClock clock;
    RecordingPeer *peer = new RecordingPeer();
    ServerDirectory directory{peer};
};

TEST_F(ServerListingTest, ANewListingIsEmptyUnassignedAndStamped) {
    ServerListing listing;
    EXPECT_TRUE(listing.rules.empty());
    EXPECT_EQ(listing.address, UNASSIGNED_PLAYER_ID);
    // The fake clock starts at 1000, so this shows that the constructor itself stamps the listing.
    EXPECT_EQ(listing.lastUpdate, 1000u);
    EXPECT_EQ(listing.lastFoundRule, -1);
    ServerRule rule;
    EXPECT_TRUE(rule.key.empty());
    EXPECT_FALSE(rule.IsString());
    EXPECT_EQ(rule.intValue, -1);
}

TEST_F(ServerListingTest, FindRuleIsExactAndRemembersTheIndex) {
    ServerListing listing;
    ServerDirectory::UpdateRule(listing, "Name", "x", 0);
    ServerDirectory::UpdateRule(listing, "Ping", nullptr, 5);
    EXPECT_TRUE(listing.FindRule("Ping"));
    EXPECT_EQ(listing.lastFoundRule, 1);
    // A failed search must also wipe the index left by the successful one before it, or a caller
    // could read the wrong rule.
    EXPECT_FALSE(listing.FindRule("ping"));
    EXPECT_EQ(listing.lastFoundRule, -1);
    EXPECT_TRUE(ServerDirectory::IsReservedRule("Ping"));
    EXPECT_TRUE(ServerDirectory::IsReservedRule("IP"));
    EXPECT_TRUE(ServerDirectory::IsReservedRule("Port"));
    EXPECT_FALSE(ServerDirectory::IsReservedRule("ping"));
    // A name that merely starts with a reserved one is an ordinary rule.
    EXPECT_FALSE(ServerDirectory::IsReservedRule("Ports"));
}

TEST_F(ServerListingTest, UpdateRuleChangesKindAndValueAndAlwaysStamps) {
    ServerListing listing;
    struct Step {
        const char *what;
        const char *stringValue;
        int intValue;
        bool changed;
        bool isString;
        const char *expectedString;
        int expectedInt;
    };
    // The steps run in order on one listing, and each starts from what the step before left, so
    // adding or moving one changes what the later ones expect. The integer passed along with a
    // string is ignored: "Alpha" with 7 stores -1. Changed is true only if the kind or the value
    // in use differs, so "Alpha" with 3 counts as no change.
    const Step steps[] = {
        {"new string rule", "Alpha", 7, true, true, "Alpha", -1},
        {"same string", "Alpha", 3, false, true, "Alpha", -1},
        {"other string keeps intValue", "Beta", 3, true, true, "Beta", -1},
        {"string to integer frees the string", nullptr, 12, true, false, "", 12},
        {"same integer", nullptr, 12, false, false, "", 12},
        {"other integer", nullptr, 13, true, false, "", 13},
        {"integer to string sets intValue -1", "Gamma", 99, true, true, "Gamma", -1},
    };
    for (const Step &step : steps) {
        // Time moves before every step, so the lastUpdate check below also proves that a call
        // which changes nothing still stamps the listing.
        clock.Advance(10);
        EXPECT_EQ(ServerDirectory::UpdateRule(listing, "Name", step.stringValue, step.intValue), step.changed)
            << step.what;
        // The same key is always updated in place; a second entry would make lookups ambiguous.
        ASSERT_EQ(listing.rules.size(), 1u) << step.what;
        const ServerRule &rule = listing.rules[0];
        EXPECT_EQ(rule.IsString(), step.isString) << step.what;
        if (step.isString) {
            EXPECT_EQ(*rule.stringValue, step.expectedString) << step.what;
        }
        EXPECT_EQ(rule.intValue, step.expectedInt) << step.what;
        EXPECT_EQ(listing.lastUpdate, RakNet::GetTime()) << step.what;
    }
}

TEST_F(ServerListingTest, AListingWithOneRuleOfEachKindHasTheseExactBytes) {
    ServerListing listing;
    listing.address = kServerA;
    ServerDirectory::UpdateRule(listing, "Name", "Ab", 0);
    ServerDirectory::UpdateRule(listing, "Player Limit", nullptr, 16);
    RakNet::BitStream out;
    ServerDirectory::WriteListing(listing, &out);
    // The kind flag takes a single bit, so everything after the first one is no longer aligned to
    // bytes. The fields add up to 234 bits: 56 for address, port and count, 65 for the first rule
    // and 113 for the second. That fills 30 bytes with six bits to spare, and those must match as
    // well because whole bytes are compared.
    const std::vector<unsigned char> expected = BitString(
        "01111111 00000000 00000000 00000001"  // address 127.0.0.1
        "11000110 10100010"                    // port 50850
        "00000010"                             // two rules
        "00000100 01001110 01100001 01101101 01100101"  // "Name"
        "1"                                             // a string rule
        "00000010 01000001 01100010"                    // "Ab"
        "00001100 01010000 01101100 01100001 01111001 01100101 01110010"  // "Player Limit"
        "00100000 01001100 01101001 01101101 01101001 01110100"
        "0"          // an integer rule
        "00100000"); // 16, zig-zag 32, one group
    EXPECT_EQ(Bytes(out), expected);
    std::unique_ptr<ServerListing> back = ReadBytes(expected);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->address, kServerA);
    EXPECT_EQ(Keys(*back), (std::vector<std::string>{"Name", "Player Limit"}));
    EXPECT_EQ(*Rule(*back, "Name").stringValue, "Ab");
    EXPECT_EQ(Rule(*back, "Player Limit").intValue, 16);
}

TEST_F(ServerListingTest, ValuesAtTheirEdgesRoundTripAndLongTextIsCut) {
    ServerListing listing;
    listing.address = kServerB;
    // The extremes need the full 32 bits of the zig-zag form, where small values of either sign
    // stay short: -1 becomes 1, INT_MAX becomes 0xFFFFFFFE and INT_MIN becomes 0xFFFFFFFF.
    ServerDirectory::UpdateRule(listing, "Low", nullptr, INT_MIN);
    ServerDirectory::UpdateRule(listing, "High", nullptr, INT_MAX);
    ServerDirectory::UpdateRule(listing, "Unset", nullptr, -1);
    ServerDirectory::UpdateRule(listing, "Long", std::string(300, 'x').c_str(), 0);
    RakNet::BitStream out;
    ServerDirectory::WriteListing(listing, &out);
    RakNet::BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    std::unique_ptr<ServerListing> back = ServerDirectory::ReadListing(&in);
    ASSERT_TRUE(back);
    EXPECT_EQ(Rule(*back, "Low").intValue, INT_MIN);
    EXPECT_EQ(Rule(*back, "High").intValue, INT_MAX);
    EXPECT_EQ(Rule(*back, "Unset").intValue, -1);
    // Over-long text does not make the listing fail: of 300 characters the first 255 arrive.
    EXPECT_EQ(*Rule(*back, "Long").stringValue, std::string(255, 'x'));
}

TEST_F(ServerListingTest, ReservedRulesNeverTravel) {
    ServerListing listing;
    listing.address = kServerA;
    ServerDirectory::UpdateRule(listing, "Ping", nullptr, 20);
    ServerDirectory::UpdateRule(listing, "Name", "A", 0);
    ServerDirectory::UpdateRule(listing, "IP", "1.2.3.4", 0);
    ServerDirectory::UpdateRule(listing, "ping", nullptr, 3);
    RakNet::BitStream out;
    ServerDirectory::WriteListing(listing, &out);
    RakNet::BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    PlayerID address;
    uint16_t count;
    // The header is read by hand because ReadListing drops reserved rules itself and would hide
    // that they had been sent. The count has to leave them out too: four rules are stored and two
    // are announced, or the reader would look for rules that never come.
    ASSERT_TRUE(ServerDirectory::ReadAddress(address, &in) && in.ReadCompressed(count));
    EXPECT_EQ(count, 2);  // "Name" and "ping"

    // A sender that writes them anyway: they are dropped on reading.
    RakNet::BitStream forged;
    ServerDirectory::WriteAddress(kServerA, &forged);
    // The count includes the reserved rules, as all three are really in the stream. The reader
    // must still consume the bytes of "Ping" to find "Name" behind it. The cast gives the value
    // the same 16-bit type that the reader uses.
    forged.WriteCompressed(static_cast<uint16_t>(3));
    for (const char *key : {"Ping", "Name", "Port"}) {
        ServerRule rule;
        rule.key = key;
        rule.intValue = 1;
        ServerDirectory::WriteRule(rule, &forged);
    }
    std::unique_ptr<ServerListing> back = ReadBytes(Bytes(forged));
    ASSERT_TRUE(back);
    EXPECT_EQ(Keys(*back), std::vector<std::string>{"Name"});
}

TEST_F(ServerListingTest, MalformedListingsAreRefusedWhole) {
    RakNet::BitStream good;
    ServerDirectory::WriteAddress(kServerA, &good);
    good.WriteCompressed(static_cast<uint16_t>(1));
    ServerRule rule;
    rule.key = "Name";
    rule.stringValue = "A";
    ServerDirectory::WriteRule(rule, &good);
    const std::vector<unsigned char> whole = Bytes(good);
    // The untouched bytes must be accepted first; otherwise the shortened copies below could be
    // refused for some other reason.
    ASSERT_TRUE(ReadBytes(whole));

    // Six bytes hold the address and port, the seventh the rule count, the eighth the key length
    // and the next four "Name". So cut(6) ends before the count and cut(9) leaves only the "N" of
    // the key. The whole is 113 bits in 15 bytes, which means that dropping the last byte loses
    // just the final bit of "A".
    auto cut = [&](size_t n) { return std::vector<unsigned char>(whole.begin(), whole.begin() + n); };
    auto header = [](uint16_t count) {
        RakNet::BitStream s;
        ServerDirectory::WriteAddress(kServerA, &s);
        s.WriteCompressed(count);
        return s;
    };
    // Written field by field: key length 0, the integer flag and a value. Everything after the
    // length is in order, so the empty key is the only ground for refusal.
    RakNet::BitStream emptyKey = header(1);
    emptyKey.WriteCompressed(static_cast<uint16_t>(0));
    emptyKey.Write(false);
    emptyKey.WriteCompressed(static_cast<int32_t>(1));
    RakNet::BitStream emptyValue = header(1);
    ServerRule empty;
    empty.key = "Name";
    empty.stringValue = "";
    ServerDirectory::WriteRule(empty, &emptyValue);
    RakNet::BitStream keyPastLimit = header(1);
    // One more than the 255 characters that still pass. All 256 bytes, the flag and the value
    // really follow, so the refusal comes from the length and not from data running out.
    keyPastLimit.WriteCompressed(static_cast<uint16_t>(256));
    for (int i = 0; i < 256; ++i) keyPastLimit.Write(static_cast<uint8_t>('k'));
    keyPastLimit.Write(false);
    keyPastLimit.WriteCompressed(static_cast<int32_t>(1));
    // Promises five rules and supplies one. The reader must give up the whole listing and not
    // return the one rule it managed to read.
    RakNet::BitStream countPastData = header(5);
    ServerDirectory::WriteRule(rule, &countPastData);

    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
    };
    const Case cases[] = {
        {"nothing", {}},
        {"half an address", cut(3)},
        {"no rule count", cut(6)},
        {"rule cut inside its key", cut(9)},
        {"rule without its value", cut(whole.size() - 1)},
        {"empty key", Bytes(emptyKey)},
        {"empty string value", Bytes(emptyValue)},
        {"key as long as its limit", Bytes(keyPastLimit)},
        {"more rules than data", Bytes(countPastData)},
    };
    for (const Case &c : cases) EXPECT_FALSE(ReadBytes(c.bytes)) << c.what;
}

TEST_F(ServerListingTest, ANewServerGetsItsLocalRulesAfterItsWireRules) {
    auto incoming = std::make_unique<ServerListing>();
    incoming->address = kServerB;
    ServerDirectory::UpdateRule(*incoming, "Name", "B", 0);
    ServerDirectory::UpdateRule(*incoming, "Player Count", nullptr, 3);
    bool added = false;
    // The move hands the listing to the directory, and the pointer that comes back is only a view
    // of the stored entry. The local rules are added after those that came over the wire, in the
    // order IP, Port, Ping.
    ServerListing *server = directory.AddOrUpdateListing(std::move(incoming), 0, added);
    ASSERT_TRUE(server);
    EXPECT_TRUE(added);
    EXPECT_EQ(directory.serverList.size(), 1u);
    EXPECT_EQ(Keys(*server), (std::vector<std::string>{"Name", "Player Count", "IP", "Port", "Ping"}));
    EXPECT_EQ(*Rule(*server, "IP").stringValue, "192.168.0.2");
    EXPECT_EQ(Rule(*server, "Port").intValue, 50851);
    // 9999 stands in the rule until a pong brings a measured time.
    EXPECT_EQ(Rule(*server, "Ping").intValue, 9999);
    EXPECT_EQ(directory.FindListing(kServerB), 0);
    EXPECT_EQ(directory.FindListing(kServerA), -1);

    EXPECT_EQ(directory.AddOrUpdateListing(nullptr, 0, added), nullptr);
    // The flag was true from the call before, so this shows that the function writes it even when
    // it is given no listing.
    EXPECT_FALSE(added);
    EXPECT_EQ(directory.serverList.size(), 1u);
}

TEST_F(ServerListingTest, AMergeKeepsOrDropsMissingRulesButNeverReservedOnes) {
    // "Map" is missing from the incoming listing, so this flag decides its fate: 0 keeps it and 1
    // removes it. IP and Port are missing as well but stay in both runs, since they are made
    // locally and a sender could not be expected to supply them.
    for (int drop : {0, 1}) {
        ServerListing known;
        known.address = kServerA;
        ServerDirectory::UpdateRule(known, "Name", "A", 0);
        ServerDirectory::UpdateRule(known, "Map", "Hills", 0);
        directory.AddReservedRules(known, kServerA);
        ServerListing incoming;
        ServerDirectory::UpdateRule(incoming, "Name", "A2", 0);
        ServerDirectory::UpdateRule(incoming, "Ping", nullptr, 1);  // never merged in
        ServerDirectory::UpdateRule(incoming, "Mode", nullptr, 2);
        // Moves the time on so that the stamp checked below can only come from the merge.
        clock.Advance(5);
        ServerDirectory::MergeListing(known, incoming, drop);
        EXPECT_EQ(known.lastUpdate, RakNet::GetTime());
        EXPECT_EQ(*Rule(known, "Name").stringValue, "A2");
        EXPECT_EQ(Rule(known, "Ping").intValue, 9999);
        const std::vector<std::string> kept = {"Name", "Map", "IP", "Port", "Ping", "Mode"};
        const std::vector<std::string> dropped = {"Name", "IP", "Port", "Ping", "Mode"};
        // Surviving rules keep their places and a new one, here "Mode", goes to the end.
        EXPECT_EQ(Keys(known), drop ? dropped : kept) << "drop " << drop;
    }
}

TEST_F(ServerListingTest, AKnownServerIsMergedAndTheIncomingListingDropped) {
    auto first = std::make_unique<ServerListing>();
    first->address = kServerA;
    ServerDirectory::UpdateRule(*first, "Name", "A", 0);
    bool added;
    ServerListing *known = directory.AddOrUpdateListing(std::move(first), 0, added);
    auto second = std::make_unique<ServerListing>();
    second->address = kServerA;
    ServerDirectory::UpdateRule(*second, "Name", "A again", 0);
    // Listings are matched by address alone. The known object is changed in place and returned, so
    // pointers to it held elsewhere remain usable and the list does not grow.
    EXPECT_EQ(directory.AddOrUpdateListing(std::move(second), 1, added), known);
    EXPECT_FALSE(added);
    EXPECT_EQ(directory.serverList.size(), 1u);
    EXPECT_EQ(*Rule(*known, "Name").stringValue, "A again");
}

TEST_F(ServerListingTest, APongStoresTheRoundTripOfAKnownServer) {
    auto listing = std::make_unique<ServerListing>();
    listing->address = kServerA;
    bool added;
    ServerListing *server = directory.AddOrUpdateListing(std::move(listing), 0, added);
    // The four bytes after the id are the round trip itself, high byte first, so 0, 0, 0, 42 is
    // stored as 42. Nothing is subtracted from the clock, which still reads 1000.
    const std::vector<unsigned char> pong = {ID_PONG, 0, 0, 0, 42};
    Packet *packet = MakePacket(kServerA, pong.data(), 5);
    EXPECT_TRUE(directory.HandlePong(*packet));
    EXPECT_EQ(Rule(*server, "Ping").intValue, 42);
    FreePacket(packet);

    struct Case {
        const char *what;
        PlayerID sender;
        std::vector<unsigned char> bytes;
        bool wellFormed;
    };
    // The result tells whether the packet was well formed, not whether a listing changed: an
    // unknown sender with a complete packet still gives true. In each case the known server must
    // keep its 42.
    const Case cases[] = {
        {"unknown sender", kServerB, {ID_PONG, 0, 0, 0, 7}, true},
        {"id only", kServerA, {ID_PONG}, false},
        {"three bytes of time", kServerA, {ID_PONG, 0, 0, 7}, false},
    };
    for (const Case &c : cases) {
        Packet *p = MakePacket(c.sender, c.bytes.data(), static_cast<unsigned int>(c.bytes.size()));
        EXPECT_EQ(directory.HandlePong(*p), c.wellFormed) << c.what;
        EXPECT_EQ(Rule(*server, "Ping").intValue, 42) << c.what;
        FreePacket(p);
    }
    // Without a Ping rule the pong is still accepted, but it must not create the rule; it only
    // updates one that exists.
    server->ClearRules();
    Packet *p = MakePacket(kServerA, pong.data(), 5);
    EXPECT_TRUE(directory.HandlePong(*p));
    EXPECT_TRUE(server->rules.empty());
    FreePacket(p);
}

}  // namespace
