/*
 * Codes strings for BitStream messages through one shared coder that holds no state of its own.
 * EncodeString cuts the text to its limit and then writes the length ahead of the bytes.
 * DecodeString checks that length before it fills the caller's buffer.
 */
#include "platform/transport/StringCompressor.h"

#include <cstring>

#include "platform/transport/BitStream.h"

StringCompressor *StringCompressor::Instance() {
    static StringCompressor coder;
    return &coder;
}

void StringCompressor::EncodeString(const char *text, int limit, RakNet::BitStream *output) const {
    size_t length = text ? std::strlen(text) : 0;
    const size_t room = limit > 0 ? static_cast<size_t>(limit - 1) : 0;
    if (length > room) length = room;
    if (length > 0xFFFFu) length = 0xFFFFu;
    output->WriteCompressed(static_cast<uint16_t>(length));
    for (size_t i = 0; i < length; ++i) output->Write(static_cast<uint8_t>(text[i]));
}

bool StringCompressor::DecodeString(char *output, int limit, RakNet::BitStream *input) const {
    if (limit < 1) return false;
    output[0] = '\0';
    const unsigned int start = input->GetReadOffset();
    uint16_t length;
    if (!input->ReadCompressed(length)) return false;
    // With limit 16 a length of 15 fits and 16 does not. Checking the unread bits for the whole
    // string here is what lets the loop below ignore Read's result.
    const bool fits = length < static_cast<unsigned int>(limit) &&
                      input->GetNumberOfUnreadBits() >= length * 8u;
    if (!fits) {
        input->SetReadOffset(start);
        return false;
    }
    for (uint16_t i = 0; i < length; ++i) {
        uint8_t byte;
        input->Read(byte);
        output[i] = static_cast<char>(byte);
    }
    output[length] = '\0';
    return true;
}
