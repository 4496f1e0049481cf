/*
 * Packs values into bytes bit by bit and reads them back in the same layout. Writes all end in
 * WriteBit, which first turns borrowed memory into an owned copy; reads check the unread count
 * before ReadBit, which has no check of its own. Writing and reading keep separate positions, so
 * appending doesn't disturb a read in progress. No type information is stored, so the reader must
 * ask for the same types in the same order.
 */
#include "platform/transport/BitStream.h"

namespace RakNet {

BitStream::BitStream() : view(nullptr), bitsUsed(0), readOffset(0) {}

BitStream::BitStream(unsigned int initialBytes) : BitStream() { owned.reserve(initialBytes); }

BitStream::BitStream(const unsigned char *data, unsigned int lengthBytes, bool copyData)
    : view(nullptr), bitsUsed(lengthBytes * 8), readOffset(0) {
    if (lengthBytes == 0 || !data) {
        bitsUsed = 0;
    } else if (copyData) {
        owned.assign(data, data + lengthBytes);
    } else {
        view = data;
    }
}

// The bytes must be copied before view is cleared, as they are reached through it. The read offset
// stays valid because the copy has the same layout.
void BitStream::MakeWritable() {
    if (!view) return;
    owned.assign(view, view + GetNumberOfBytesUsed());
    view = nullptr;
}

void BitStream::WriteBit(bool bit) {
    MakeWritable();
    // A zero byte is added at each multiple of 8, so only 1 bits need storing. With bitsUsed 10,
    // the bit goes into byte 1 under mask 0x20.
    if (bitsUsed % 8 == 0) owned.push_back(0);
    if (bit) owned[bitsUsed / 8] |= static_cast<unsigned char>(0x80u >> (bitsUsed % 8));
    ++bitsUsed;
}

bool BitStream::ReadBit() {
    const unsigned char byte = GetData()[readOffset / 8];
    const bool bit = (byte & (0x80u >> (readOffset % 8))) != 0;
    ++readOffset;
    return bit;
}

void BitStream::WriteUnsigned(uint64_t value, unsigned int bytes) {
    for (unsigned int i = bytes * 8; i-- > 0;) WriteBit(((value >> i) & 1u) != 0);
}

template <typename T>
bool BitStream::ReadPlain(T &value) {
    uint64_t v;
    if (!ReadUnsigned(v, sizeof(T))) return false;
    value = static_cast<T>(v);
    return true;
}

bool BitStream::ReadUnsigned(uint64_t &value, unsigned int bytes) {
    if (GetNumberOfUnreadBits() < bytes * 8) return false;
    uint64_t result = 0;
    for (unsigned int i = 0; i < bytes * 8; ++i) result = (result << 1) | (ReadBit() ? 1u : 0u);
    value = result;
    return true;
}

void BitStream::Write(uint8_t value) { WriteUnsigned(value, 1); }
void BitStream::Write(uint16_t value) { WriteUnsigned(value, 2); }
void BitStream::Write(uint32_t value) { WriteUnsigned(value, 4); }
void BitStream::Write(bool value) { WriteBit(value); }

void BitStream::WriteBits(const unsigned char *data, unsigned int numberOfBits) {
    for (unsigned int i = 0; i < numberOfBits; ++i) WriteBit((data[i / 8] & (0x80u >> (i % 8))) != 0);
}

// The loop body runs at least once, so 0 still takes a group. 300 gives 44 with the continuation
// bit set, then 2 without it: 0xAC 0x02 on a byte boundary.
void BitStream::WriteGroups(uint32_t value) {
    do {
        const uint32_t group = value & 0x7Fu;
        value >>= 7;
        WriteBit(value != 0);
        for (unsigned int i = 7; i-- > 0;) WriteBit(((group >> i) & 1u) != 0);
    } while (value != 0);
}

bool BitStream::ReadGroups(uint32_t &value, unsigned int maxGroups, uint32_t maxValue) {
    const unsigned int start = readOffset;
    // 64 bits, because five groups carry 35: the excess must survive to be caught by the maxValue
    // check rather than be shifted out.
    uint64_t result = 0;
    for (unsigned int group = 0; group < maxGroups; ++group) {
        if (GetNumberOfUnreadBits() < 8) break;
        const bool more = ReadBit();
        uint64_t bits = 0;
        for (unsigned int i = 0; i < 7; ++i) bits = (bits << 1) | (ReadBit() ? 1u : 0u);
        result |= bits << (7 * group);
        if (!more) {
            if (result > maxValue) break;
            value = static_cast<uint32_t>(result);
            return true;
        }
    }
    readOffset = start;
    return false;
}

void BitStream::WriteCompressed(uint16_t value) { WriteGroups(value); }

void BitStream::WriteCompressed(int32_t value) {
    const uint32_t bits = static_cast<uint32_t>(value);
    // The sign moves to bit 0 so that small negative numbers stay short: -2 becomes 0xFFFFFFFC ^
    // 0xFFFFFFFF = 3, one group.
    const uint32_t zigzag = (bits << 1) ^ (value < 0 ? 0xFFFFFFFFu : 0u);
    WriteGroups(zigzag);
}

bool BitStream::Read(uint8_t &value) { return ReadPlain(value); }

bool BitStream::Read(uint16_t &value) { return ReadPlain(value); }

bool BitStream::Read(uint32_t &value) { return ReadPlain(value); }

bool BitStream::Read(bool &value) {
    if (GetNumberOfUnreadBits() < 1) return false;
    value = ReadBit();
    return true;
}

bool BitStream::ReadBits(unsigned char *out, unsigned int numberOfBits) {
    if (GetNumberOfUnreadBits() < numberOfBits) return false;
    // Cleared first, because the loop below only sets 1 bits.
    for (unsigned int i = 0; i < (numberOfBits + 7) / 8; ++i) out[i] = 0;
    for (unsigned int i = 0; i < numberOfBits; ++i)
        if (ReadBit()) out[i / 8] |= static_cast<unsigned char>(0x80u >> (i % 8));
    return true;
}

bool BitStream::ReadCompressed(uint16_t &value) {
    uint32_t v;
    // Three groups hold 21 bits, so the limit 0xFFFF rejects values that a u16 can't hold.
    if (!ReadGroups(v, 3, 0xFFFFu)) return false;
    value = static_cast<uint16_t>(v);
    return true;
}

bool BitStream::ReadCompressed(int32_t &value) {
    uint32_t zigzag;
    if (!ReadGroups(zigzag, 5, 0xFFFFFFFFu)) return false;
    // Undoes the mapping: 3 gives 1 ^ 0xFFFFFFFF = 0xFFFFFFFE, which is -2.
    const uint32_t bits = (zigzag >> 1) ^ (0u - (zigzag & 1u));
    value = static_cast<int32_t>(bits);
    return true;
}

bool BitStream::IgnoreBits(unsigned int numberOfBits) {
    if (GetNumberOfUnreadBits() < numberOfBits) return false;
    readOffset += numberOfBits;
    return true;
}

void BitStream::Reset() {
    owned.clear();
    view = nullptr;
    bitsUsed = 0;
    readOffset = 0;
}

void BitStream::ResetReadPointer() { readOffset = 0; }

const unsigned char *BitStream::GetData() const { return view ? view : owned.data(); }
unsigned int BitStream::GetNumberOfBytesUsed() const { return (bitsUsed + 7) / 8; }
unsigned int BitStream::GetNumberOfBitsUsed() const { return bitsUsed; }
// Can't wrap below zero, because reads, IgnoreBits and SetReadOffset keep readOffset at or below
// bitsUsed.
unsigned int BitStream::GetNumberOfUnreadBits() const { return bitsUsed - readOffset; }
unsigned int BitStream::GetReadOffset() const { return readOffset; }
void BitStream::SetReadOffset(unsigned int bits) { readOffset = bits < bitsUsed ? bits : bitsUsed; }

}  // namespace RakNet
