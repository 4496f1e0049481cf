#ifndef KE_TRANSPORT_STRING_COMPRESSOR_H
#define KE_TRANSPORT_STRING_COMPRESSOR_H

namespace RakNet {
class BitStream;
}

// The string coder of the transport's messages. A coded string is its length
// in bytes as a compressed u16, then its bytes, 8 bits each, unaligned.
// A limit counts the terminator: limit 16 carries at most 15 characters.
class StringCompressor {
public:
    static StringCompressor *Instance();  // the shared coder

    // Writes text (null is the empty text), cut to limit - 1 bytes; a limit
    // below 1 writes the empty text.
    void EncodeString(const char *text, int limit, RakNet::BitStream *output) const;
    // Reads one coded string into output (room for limit bytes), always
    // terminated. False, with output empty and the read position unchanged,
    // when the length cannot be read, is limit or more, or runs past the data.
    bool DecodeString(char *output, int limit, RakNet::BitStream *input) const;
};

#endif
