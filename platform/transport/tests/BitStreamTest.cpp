// Bit streams and string coding: values at their edges, fields that do not
// start on a byte, and reads that run out of data.
#include <gtest/gtest.h>

#include <cstring>
#include <limits>
#include <string>
#include <vector>

#include "platform/transport/BitStream.h"
#include "platform/transport/StringCompressor.h"

using RakNet::BitStream;

namespace {

// Counts whole bytes, so a last byte with only some of its bits written is included and a
// comparison also checks its padding.
std::vector<unsigned char> Bytes(const BitStream &stream) {
    return std::vector<unsigned char>(stream.GetData(), stream.GetData() + stream.GetNumberOfBytesUsed());
}

TEST(BitStream, PlainValuesAreBigEndianAndRoundTripAtTheirEdges) {
    BitStream out;
    out.Write(static_cast<uint8_t>(0));
    out.Write(static_cast<uint8_t>(255));
    out.Write(static_cast<uint16_t>(0x1234));
    out.Write(static_cast<uint16_t>(0xFFFF));
    out.Write(static_cast<uint32_t>(0x7F000001));
    out.Write(static_cast<uint32_t>(0xFFFFFFFF));
    EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{0x00, 0xFF, 0x12, 0x34, 0xFF, 0xFF, 0x7F, 0x00, 0x00, 0x01,
                                                      0xFF, 0xFF, 0xFF, 0xFF}));
    // With false the stream reads straight from out's buffer, so out must live as long as in does.
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    uint8_t a, b;
    uint16_t c, d;
    uint32_t e, f;
    // The && chain reads strictly in the order of the writes and stops at the first failure, so no
    // variable below is compared unless it was filled.
    ASSERT_TRUE(in.Read(a) && in.Read(b) && in.Read(c) && in.Read(d) && in.Read(e) && in.Read(f));
    EXPECT_EQ(a, 0);
    EXPECT_EQ(b, 255);
    EXPECT_EQ(c, 0x1234);
    EXPECT_EQ(d, 0xFFFF);
    EXPECT_EQ(e, 0x7F000001u);
    EXPECT_EQ(f, 0xFFFFFFFFu);
    // The fields take 1 + 1 + 2 + 2 + 4 + 4 = 14 bytes with no padding, so here the reader must
    // end with nothing left.
    EXPECT_EQ(in.GetNumberOfUnreadBits(), 0u);
}

TEST(BitStream, ABoolTakesOneBitAndTheNextFieldFollowsUnaligned) {
    BitStream out;
    out.Write(true);
    out.Write(static_cast<uint16_t>(0xABCD));
    out.Write(false);
    out.Write(true);
    // 1 + 16 + 1 + 1 = 19 bits, which round up to three bytes and leave five padding bits.
    EXPECT_EQ(out.GetNumberOfBitsUsed(), 19u);
    EXPECT_EQ(out.GetNumberOfBytesUsed(), 3u);
    // 1 1010 1011 1100 1101 0 1 (then zero padding)
    EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{0xD5, 0xE6, 0xA0}));
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    bool first, second, third;
    uint16_t value;
    ASSERT_TRUE(in.Read(first) && in.Read(value) && in.Read(second) && in.Read(third));
    EXPECT_TRUE(first);
    EXPECT_EQ(value, 0xABCD);
    EXPECT_FALSE(second);
    EXPECT_TRUE(third);
}

TEST(BitStream, CompressedValuesRoundTripAtTheirEdgesAndUnaligned) {
    // Each byte carries seven bits of the value, so 127/128 and 16383/16384 lie on either side of
    // the steps to two and to three bytes.
    const std::vector<uint16_t> shorts = {0, 1, 127, 128, 16383, 16384, 65535};
    // 63 and -64 are the ends of what seven signed bits can hold; 64 and -65 are the first values
    // past them. The two limits show that no bit is lost at full width.
    const std::vector<int32_t> ints = {0, 1, -1, 63, -64, 64, -65, 9999, std::numeric_limits<int32_t>::max(),
                                       std::numeric_limits<int32_t>::min()};
    BitStream out;
    out.Write(true);  // every value after this starts off a byte boundary
    for (uint16_t value : shorts) out.WriteCompressed(value);
    for (int32_t value : ints) out.WriteCompressed(value);
    // The length is passed in whole bytes, so padding bits may follow the last value. That is why
    // this test does not ask for zero unread bits at the end.
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    bool flag;
    ASSERT_TRUE(in.Read(flag));
    for (uint16_t expected : shorts) {
        uint16_t value;
        ASSERT_TRUE(in.ReadCompressed(value));
        EXPECT_EQ(value, expected);
    }
    for (int32_t expected : ints) {
        int32_t value;
        ASSERT_TRUE(in.ReadCompressed(value));
        EXPECT_EQ(value, expected);
    }
}

TEST(BitStream, CompressedSizes) {
    struct Case {
        uint16_t value;
        unsigned int bytes;
    };
    // 127 is the largest value of seven bits and 16383 the largest of fourteen. 65535 needs
    // sixteen bits, hence a third byte of which only two value bits are used.
    for (const Case &c : {Case{0, 1}, Case{127, 1}, Case{128, 2}, Case{16383, 2}, Case{16384, 3}, Case{65535, 3}}) {
        BitStream out;
        out.WriteCompressed(c.value);
        EXPECT_EQ(out.GetNumberOfBytesUsed(), c.bytes) << c.value;
    }
    BitStream small;
    small.WriteCompressed(static_cast<uint16_t>(5));
    EXPECT_EQ(Bytes(small), std::vector<unsigned char>{0x05});
    BitStream two;
    // The low seven bits go first, with the top bit set to say that another byte follows: 44
    // becomes 0xAC, then the 2 stands alone with its top bit clear.
    two.WriteCompressed(static_cast<uint16_t>(300));  // 300 = 2 * 128 + 44
    EXPECT_EQ(Bytes(two), (std::vector<unsigned char>{0x80 | 44, 0x02}));
}

TEST(BitStream, ReadsPastTheEndFailAndLeaveThePositionAlone) {
    const unsigned char data[] = {0x12, 0x34, 0x56};
    BitStream in(data, sizeof(data), false);
    uint32_t word;
    // 32 bits are asked of 24. The read must fail as a whole and consume nothing, or the 16-bit
    // read below would not start at 0x12.
    EXPECT_FALSE(in.Read(word));
    EXPECT_EQ(in.GetReadOffset(), 0u);
    uint16_t half;
    ASSERT_TRUE(in.Read(half));
    EXPECT_FALSE(in.Read(half));
    EXPECT_EQ(in.GetReadOffset(), 16u);
    // Eight bits are left. A skip of nine is refused rather than shortened to eight; a skip of
    // seven then leaves exactly one bit for the bool.
    EXPECT_FALSE(in.IgnoreBits(9));
    EXPECT_TRUE(in.IgnoreBits(7));
    bool bit;
    ASSERT_TRUE(in.Read(bit));
    EXPECT_FALSE(in.Read(bit));
    uint8_t byte;
    EXPECT_FALSE(in.Read(byte));
}

TEST(BitStream, MalformedOrTruncatedCompressedValuesFail) {
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
    };
    // The last two cases differ from a good value by one step. 0xFF 0xFF 0x03 would be 65535; 0x83
    // is the same group with the continuation bit set where no fourth byte is allowed, and 0x04 in
    // the third group is 4 * 16384 = 65536, one more than fits.
    const Case shorts[] = {
        {"empty", {}},
        {"continuation with nothing after", {0x80}},
        {"three groups all continued", {0xFF, 0xFF, 0x83}},
        {"more than 16 bits", {0xFF, 0xFF, 0x04}},
    };
    for (const Case &c : shorts) {
        BitStream in(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), false);
        uint16_t value;
        EXPECT_FALSE(in.ReadCompressed(value)) << c.what;
        // Some cases fail only after two groups have been accepted, so the read position must go
        // back to where the value began.
        EXPECT_EQ(in.GetReadOffset(), 0u) << c.what;
    }
    // Four groups give 28 bits, so the fifth may add only four more. 0x10 sets its fifth bit,
    // which would be bit 32 of the value.
    const std::vector<unsigned char> tooLongInt = {0xFF, 0xFF, 0xFF, 0xFF, 0x10};
    BitStream in(tooLongInt.data(), static_cast<unsigned int>(tooLongInt.size()), false);
    int32_t value;
    EXPECT_FALSE(in.ReadCompressed(value));
}

TEST(BitStream, WriteBitsCopiesAnotherStreamsBitsAndAViewIsCopiedOnWrite) {
    BitStream part;
    part.Write(true);
    part.Write(static_cast<uint8_t>(0x81));
    BitStream whole;
    whole.Write(false);
    // The count is in bits: part holds nine bits in two bytes, and the seven padding bits of its
    // second byte must not be copied along.
    whole.WriteBits(part.GetData(), part.GetNumberOfBitsUsed());
    EXPECT_EQ(whole.GetNumberOfBitsUsed(), 10u);
    EXPECT_EQ(Bytes(whole), (std::vector<unsigned char>{0x60, 0x40}));  // 0 1 1000 0001

    unsigned char data[] = {0xAA};
    BitStream view(data, 1, false);
    // The view starts with its one byte already counted as written, so 0x55 is appended after
    // 0xAA. The write has to go to storage of the stream's own, because the caller's array has no
    // room for it and must stay unchanged.
    view.Write(static_cast<uint8_t>(0x55));
    EXPECT_EQ(data[0], 0xAA);
    EXPECT_EQ(Bytes(view), (std::vector<unsigned char>{0xAA, 0x55}));
    view.Reset();
    EXPECT_EQ(view.GetNumberOfBitsUsed(), 0u);
    EXPECT_EQ(view.GetNumberOfUnreadBits(), 0u);
}

TEST(StringCompressor, CodesLengthThenBytesAndCutsAtTheLimit) {
    BitStream out;
    // The limit counts the terminator, which is not sent: with a limit of 16 up to 15 characters
    // would go out, here all three.
    StringCompressor::Instance()->EncodeString("abc", 16, &out);
    EXPECT_EQ(Bytes(out), (std::vector<unsigned char>{3, 'a', 'b', 'c'}));
    BitStream cut;
    StringCompressor::Instance()->EncodeString("abcdef", 4, &cut);  // three characters and the terminator
    EXPECT_EQ(Bytes(cut), (std::vector<unsigned char>{3, 'a', 'b', 'c'}));
    BitStream empty;
    // A null string and a limit of zero, which has no room even for the terminator, both still
    // write a length of 0, so a reader stays in step with the fields after it.
    StringCompressor::Instance()->EncodeString(nullptr, 16, &empty);
    StringCompressor::Instance()->EncodeString("x", 0, &empty);
    EXPECT_EQ(Bytes(empty), (std::vector<unsigned char>{0, 0}));
}

TEST(StringCompressor, DecodesUnalignedAndAlwaysTerminates) {
    BitStream out;
    out.Write(true);
    StringCompressor::Instance()->EncodeString("Brassvale", 64, &out);
    // A marker behind the string: it is read back correctly only if decoding takes exactly the
    // length and the nine characters, 1 + 8 + 72 = 81 bits into the stream.
    out.Write(true);
    BitStream in(out.GetData(), out.GetNumberOfBytesUsed(), false);
    bool flag;
    ASSERT_TRUE(in.Read(flag));
    char text[64];
    // Filled with a letter so that a missing terminator shows up in the comparison instead of
    // being hidden by a zero already there.
    std::memset(text, 'x', sizeof(text));
    ASSERT_TRUE(StringCompressor::Instance()->DecodeString(text, 64, &in));
    EXPECT_STREQ(text, "Brassvale");
    ASSERT_TRUE(in.Read(flag));
    EXPECT_TRUE(flag);
}

TEST(StringCompressor, RefusesLengthsPastTheLimitOrPastTheData) {
    struct Case {
        const char *what;
        std::vector<unsigned char> bytes;
        int limit;
    };
    // A length equal to the limit is refused because four characters and a terminator need five
    // places. The huge length decodes to 65535, far over the limit of 256, and must be refused
    // before anything of that size is copied.
    const Case cases[] = {
        {"no length", {}, 16},
        {"length as long as the limit", {4, 'a', 'b', 'c', 'd'}, 4},
        {"length past the data", {5, 'a', 'b'}, 16},
        {"huge length", {0xFF, 0xFF, 0x03, 'a'}, 256},
        {"malformed length", {0x80}, 16},
    };
    for (const Case &c : cases) {
        BitStream in(c.bytes.data(), static_cast<unsigned int>(c.bytes.size()), false);
        char text[256];
        std::memset(text, 'x', sizeof(text));
        EXPECT_FALSE(StringCompressor::Instance()->DecodeString(text, c.limit, &in)) << c.what;
        // After a refusal the caller still holds a valid, empty string, and the stream stands
        // before the length again.
        EXPECT_EQ(text[0], '\0') << c.what;
        EXPECT_EQ(in.GetReadOffset(), 0u) << c.what;
    }
    // The largest length that a limit of 4 accepts: three characters and the terminator fill the
    // array exactly.
    const std::vector<unsigned char> fits = {3, 'a', 'b', 'c'};
    BitStream in(fits.data(), 4, false);
    char text[4];
    ASSERT_TRUE(StringCompressor::Instance()->DecodeString(text, 4, &in));
    EXPECT_STREQ(text, "abc");
}

}  // namespace
