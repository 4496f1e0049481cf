/*
 * Converts server listings to and from bit streams and merges received ones into a list of known
 * servers, matched by address. ReadListing builds a detached listing, which AddOrUpdateListing
 * then either takes over or merges rule by rule through UpdateRule. FindRule leaves its result in
 * the listing's lastFoundRule, and UpdateRule and HandlePong use that index straight afterwards,
 * so no other search of the same listing may come between.
 */
#include "net/ServerDirectory.h"

#include <cstring>
#include <string>

#include "platform/transport/BitStream.h"
#include "platform/transport/GetTime.h"
#include "platform/transport/RakNetworkFactory.h"
#include "platform/transport/RakPeerInterface.h"
#include "platform/transport/StringCompressor.h"

namespace {
// Also the size of ReadRule's buffer. Writer and reader pass the same limit, so a change here
// changes the wire format.
const int kRuleTextLimit = 256;
const size_t kAddressTextLimit = 21;
// Stands in the "Ping" rule until HandlePong stores a measured time.
const int kUnknownPing = 9999;
}  // namespace

ServerDirectory::ServerDirectory() : peer(RakNetworkFactory::GetRakPeerInterface()) {}

// The destructor hands this peer to RakNetworkFactory too, so it must be one the factory can
// destroy, and the caller must not delete it.
ServerDirectory::ServerDirectory(RakPeerInterface *ownPeer) : peer(ownPeer) {}

ServerDirectory::~ServerDirectory() {
    ClearServerList();
    RakNetworkFactory::DestroyRakPeerInterface(peer);
}

void ServerDirectory::ClearServerList() {
    serverList.clear();
    serverList.shrink_to_fit();
}

// The comparison is case-sensitive, so "ping" is an ordinary rule. The key must not be null, which
// SetLocalRule checks before calling.
bool ServerDirectory::IsReservedRule(const char *key) {
    return std::strcmp(key, "Ping") == 0 || std::strcmp(key, "IP") == 0 || std::strcmp(key, "Port") == 0;
}

void ServerDirectory::WriteAddress(const PlayerID &id, RakNet::BitStream *out) {
    out->Write(id.binaryAddress);
    out->Write(id.port);
}

// When the port cannot be read, id may already hold the new address, so callers must go by the
// return value.
bool ServerDirectory::ReadAddress(PlayerID &id, RakNet::BitStream *in) {
    id = UNASSIGNED_PLAYER_ID;
    return in->Read(id.binaryAddress) && in->Read(id.port);
}

// The bool tells ReadRule which kind of value follows. The cast fixes the width at 32 bits,
// because the compressed form depends on the type's size and ReadRule reads an int32_t.
void ServerDirectory::WriteRule(const ServerRule &rule, RakNet::BitStream *out) {
    StringCompressor::Instance()->EncodeString(rule.key.c_str(), kRuleTextLimit, out);
    out->Write(rule.IsString());
    if (rule.IsString())
        StringCompressor::Instance()->EncodeString(rule.stringValue->c_str(), kRuleTextLimit, out);
    else
        out->WriteCompressed(static_cast<int32_t>(rule.intValue));
}

std::optional<ServerRule> ServerDirectory::ReadRule(RakNet::BitStream *in) {
    char text[kRuleTextLimit];
    ServerRule rule;
    if (!StringCompressor::Instance()->DecodeString(text, kRuleTextLimit, in) || text[0] == '\0') return {};
    // Copied now, because decoding a string value overwrites the same buffer.
    rule.key = text;
    bool isString;
    if (!in->Read(isString)) return {};
    if (isString) {
        if (!StringCompressor::Instance()->DecodeString(text, kRuleTextLimit, in) || text[0] == '\0') return {};
        rule.stringValue = std::string(text);
    } else {
        int32_t value;
        if (!in->ReadCompressed(value)) return {};
        rule.intValue = value;
    }
    return rule;
}

void ServerDirectory::WriteListing(const ServerListing &listing, RakNet::BitStream *out) {
    uint16_t count = 0;
    // The count must leave out the same rules as the writing loop, since the reader expects
    // exactly that many. For "Name", "IP", "Port" and "Ping" it is 1.
    for (const ServerRule &rule : listing.rules) count += IsReservedRule(rule.key.c_str()) ? 0 : 1;
    WriteAddress(listing.address, out);
    out->WriteCompressed(count);
    for (const ServerRule &rule : listing.rules)
        if (!IsReservedRule(rule.key.c_str())) WriteRule(rule, out);
}

std::unique_ptr<ServerListing> ServerDirectory::ReadListing(RakNet::BitStream *in) {
    auto listing = std::make_unique<ServerListing>();
    uint16_t count;
    if (!ReadAddress(listing->address, in) || !in->ReadCompressed(count)) return nullptr;
    for (uint16_t i = 0; i < count; ++i) {
        std::optional<ServerRule> rule = ReadRule(in);
        if (!rule) return nullptr;
        // A reserved rule is dropped only after it has been read in full, so the next rule starts
        // at the right bit.
        if (!IsReservedRule(rule->key.c_str())) listing->rules.push_back(std::move(*rule));
    }
    return listing;
}

int ServerDirectory::FindListing(const PlayerID &id) const {
    for (size_t i = 0; i < serverList.size(); ++i)
        if (serverList[i]->address == id) return static_cast<int>(i);
    return -1;
}

void ServerDirectory::AddReservedRules(ServerListing &listing, const PlayerID &id) const {
    const std::string dotted = std::string(peer->PlayerIDToDottedIP(id)).substr(0, kAddressTextLimit);
    UpdateRule(listing, "IP", dotted.c_str(), -1);
    UpdateRule(listing, "Port", nullptr, id.port);
    UpdateRule(listing, "Ping", nullptr, kUnknownPing);
}

// Stamps the listing even when the value stays the same; the result reports only a change of value
// or kind. A rule may switch kind: one holding "16", given no string and 16, becomes an integer
// rule.
bool ServerDirectory::UpdateRule(ServerListing &listing, const char *key, const char *stringValue, int intValue) {
    listing.lastUpdate = RakNet::GetTime();
    if (!listing.FindRule(key)) {
        ServerRule rule;
        rule.key = key;
        if (stringValue) rule.stringValue = std::string(stringValue);
        else rule.intValue = intValue;
        listing.rules.push_back(std::move(rule));
        return true;
    }
    ServerRule &rule = listing.rules[listing.lastFoundRule];
    if (rule.IsString() && !stringValue) {
        rule.stringValue.reset();
        rule.intValue = intValue;
        return true;
    }
    if (rule.IsString()) {
        if (*rule.stringValue == stringValue) return false;
        rule.stringValue = std::string(stringValue);
        return true;
    }
    if (stringValue) {
        rule.stringValue = std::string(stringValue);
        rule.intValue = -1;
        return true;
    }
    if (rule.intValue == intValue) return false;
    rule.intValue = intValue;
    return true;
}

void ServerDirectory::MergeListing(ServerListing &known, ServerListing &incoming, int dropMissingRules) {
    // Needed besides the stamp in UpdateRule: a listing that arrives with no rules would otherwise
    // look stale and be erased by HandleServerList.
    known.lastUpdate = RakNet::GetTime();
    if (dropMissingRules) {
        for (size_t i = 0; i < known.rules.size();) {
            const char *key = known.rules[i].key.c_str();
            // After an erase the next rule moves into slot i, so i stays: if the second of three
            // rules goes, the third is checked at index 1 next. The key points into the rule and
            // must not be used after the erase.
            if (!IsReservedRule(key) && !incoming.FindRule(key)) known.rules.erase(known.rules.begin() + i);
            else ++i;
        }
    }
    for (const ServerRule &rule : incoming.rules) {
        if (IsReservedRule(rule.key.c_str())) continue;
        UpdateRule(known, rule.key.c_str(), rule.IsString() ? rule.stringValue->c_str() : nullptr, rule.intValue);
    }
}

ServerListing *ServerDirectory::AddOrUpdateListing(std::unique_ptr<ServerListing> incoming, int dropMissingRules,
                                                   bool &added) {
    added = false;
    if (!incoming) return nullptr;
    const int index = FindListing(incoming->address);
    if (index < 0) {
        // ReadListing left these three out, so a new server gets them here; a merge keeps the ones
        // already there.
        AddReservedRules(*incoming, incoming->address);
        serverList.push_back(std::move(incoming));
        added = true;
        // The listing lives on the heap, so this pointer survives growth of serverList but not the
        // listing's removal.
        return serverList.back().get();
    }
    ServerListing *known = serverList[index].get();
    MergeListing(*known, *incoming, dropMissingRules);
    return known;
}

bool ServerDirectory::HandlePong(const Packet &packet) {
    if (packet.length < 5) return false;
    const int index = FindListing(packet.playerId);
    // A pong from an unknown address is ignored but still counts as well formed, so the caller
    // prints nothing.
    if (index < 0) return true;
    ServerListing &listing = *serverList[index];
    if (!listing.FindRule("Ping")) return true;
    RakNet::BitStream in(packet.data + 1, 4, false);
    uint32_t roundTrip = 0;
    in.Read(roundTrip);
    // The four bytes after the id hold the round trip: 85 there turns the initial 9999 into 85.
    // lastUpdate is not touched, so a pong does not keep a server in the list when the next reply
    // leaves it out.
    listing.rules[listing.lastFoundRule].intValue = static_cast<int>(roundTrip);
    return true;
}
