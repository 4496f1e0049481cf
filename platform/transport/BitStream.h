#ifndef KE_TRANSPORT_BIT_STREAM_H
#define KE_TRANSPORT_BIT_STREAM_H

#include <cstdint>
#include <vector>

namespace RakNet {

// A sequence of bits written and read in order. Bits fill each byte from its
// most significant bit down; values of several bytes are written most
// significant byte first (network order). Nothing is aligned: a bool takes one
// bit and the next value starts right after it.
//
// Every read is bounded by the bits written (or the bytes given): a read that
// would run past the end returns false and leaves the read position as it was.
//
// Compressed integers are written in groups of 8 bits, least significant group
// first: a continuation bit (1: another group follows) and 7 bits of value.
// A u16 takes 1 to 3 groups; an int is zig-zag mapped (0, -1, 1, -2 ...) to an
// unsigned value first and takes 1 to 5 groups.
class BitStream {
public:
    BitStream();                                   // empty
    explicit BitStream(unsigned int initialBytes); // empty, with room for that many bytes
    // Reads over lengthBytes bytes of data; copyData false reads them where they
    // are (they must outlive the stream) until the first write copies them.
    BitStream(const unsigned char *data, unsigned int lengthBytes, bool copyData);
    BitStream(const BitStream &) = delete;
    BitStream &operator=(const BitStream &) = delete;
    BitStream(BitStream &&) = default;
    BitStream &operator=(BitStream &&) = default;

    void Write(uint8_t value);
    void Write(uint16_t value);
    void Write(uint32_t value);
    void Write(bool value);                        // one bit
    // The first numberOfBits bits of data, in the stream's own bit order.
    void WriteBits(const unsigned char *data, unsigned int numberOfBits);
    void WriteCompressed(uint16_t value);
    void WriteCompressed(int32_t value);

    bool Read(uint8_t &value);
    bool Read(uint16_t &value);
    bool Read(uint32_t &value);
    bool Read(bool &value);
    // numberOfBits bits into out, filled as WriteBits takes them; the unused low
    // bits of the last byte are zero.
    bool ReadBits(unsigned char *out, unsigned int numberOfBits);
    bool ReadCompressed(uint16_t &value);          // false also for a malformed value
    bool ReadCompressed(int32_t &value);
    bool IgnoreBits(unsigned int numberOfBits);    // skips bits; false when fewer remain

    void Reset();                                  // empty again: nothing written, read position 0
    void ResetReadPointer();                       // reads start again from the first bit

    const unsigned char *GetData() const;          // the bytes; valid until the next write
    unsigned int GetNumberOfBytesUsed() const;     // bits used, rounded up to whole bytes
    unsigned int GetNumberOfBitsUsed() const;
    unsigned int GetNumberOfUnreadBits() const;
    unsigned int GetReadOffset() const;            // bits read so far
    void SetReadOffset(unsigned int bits);         // moves the read position, at most to the end

private:
    void MakeWritable();
    void WriteBit(bool bit);
    bool ReadBit();
    void WriteUnsigned(uint64_t value, unsigned int bytes);
    bool ReadUnsigned(uint64_t &value, unsigned int bytes);
    template <typename T>
    bool ReadPlain(T &value);
    void WriteGroups(uint32_t value);
    bool ReadGroups(uint32_t &value, unsigned int maxGroups, uint32_t maxValue);

    std::vector<unsigned char> owned;  // the bytes while the stream owns them
    const unsigned char *view;         // the bytes read where they are, or null
    unsigned int bitsUsed;
    unsigned int readOffset;
};

}  // namespace RakNet

#endif
