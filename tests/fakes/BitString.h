#ifndef KE_TESTS_BIT_STRING_H
#define KE_TESTS_BIT_STRING_H

#include <string>
#include <vector>

// Bytes from a text of '0' and '1' (anything else is skipped), most
// significant bit first, the last byte padded with zeros: expected wire
// bytes written out bit by bit, independent of the bit stream under test.
inline std::vector<unsigned char> BitString(const std::string &bits) {
    std::vector<unsigned char> bytes;
    int used = 0;
    for (char c : bits) {
        if (c != '0' && c != '1') continue;
        if (used % 8 == 0) bytes.push_back(0);
        if (c == '1') bytes.back() |= static_cast<unsigned char>(0x80 >> (used % 8));
        ++used;
    }
    return bytes;
}

#endif
