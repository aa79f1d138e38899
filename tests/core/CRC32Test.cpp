#include "model/CRC32.h"

#include "model/AnsiCodePage.h"

#include <gtest/gtest.h>

namespace {

struct HashCase {
    const char* bytes;
    int length;
    quint32 expected;
};

class BufferCRCTable : public ::testing::TestWithParam<HashCase> {};

TEST_P(BufferCRCTable, MatchesReferenceValues) {
    const HashCase& c = GetParam();
    EXPECT_EQ(BufferCRC(c.bytes, c.length), c.expected);
    quint32 crc = 1;
    StringCRC(QByteArray(c.bytes, c.length), crc);
    EXPECT_EQ(crc, c.expected);
}

INSTANTIATE_TEST_SUITE_P(ShortSequences, BufferCRCTable,
                         ::testing::Values(HashCase{"", 0, 0x00000000}, HashCase{"ab", 2, 0x516B8B44},
                                           HashCase{"abc", 3, 0xD2BE198A}, HashCase{"abcd", 4, 0xDAD8B8DB},
                                           HashCase{"abcde", 5, 0x51ED072E}, HashCase{"\xE4", 1, 0xF00972BF}));

TEST(BufferCRC, NullBufferAndEmptyStringHashToZero) {
    EXPECT_EQ(BufferCRC(nullptr, 5), 0u);
    EXPECT_EQ(StringCRC(QByteArray()), 0u);
    EXPECT_EQ(TextCRC(QString()), 0u);
}

TEST(BufferCRC, HighByteIsSignedOnlyInTheSignedTailPosition) {
    // The same high byte inside a 4-byte group, and as the third tail byte where it is taken as
    // signed: both must follow the reference, which the worked example pins for "abc".
    const char group[] = {'\xE4', 'b', 'c', 'd'};
    const char tail[] = {'a', 'b', '\xE4'};
    // Computed by hand from the algorithm with 0xE4 unsigned in the group, sign-extended in the tail.
    quint32 h = 4;
    h += 0x62E4;
    quint32 t = (quint32(0x6463) << 11) ^ h;
    h = (h << 16) ^ t;
    h += h >> 11;
    h ^= h << 3, h += h >> 5, h ^= h << 4, h += h >> 17, h ^= h << 25, h += h >> 6;
    EXPECT_EQ(BufferCRC(group, 4), h);

    h = 3;
    h += 0x6261;
    h ^= h << 16;
    h ^= quint32(0xFFFFFFE4) << 18;
    h += h >> 11;
    h ^= h << 3, h += h >> 5, h ^= h << 4, h += h >> 17, h ^= h << 25, h += h >> 6;
    EXPECT_EQ(BufferCRC(tail, 3), h);
}

TEST(AnsiCodePage, MapsWindows1252AndSubstitutesTheRest) {
    EXPECT_EQ(ToAnsiCodePage(QStringLiteral("abc")), QByteArray("abc"));
    EXPECT_EQ(ToAnsiCodePage(QString::fromUtf8("äé\u20AC\u2122")), QByteArray("\xE4\xE9\x80\x99"));
    EXPECT_EQ(ToAnsiCodePage(QString::fromUtf8("\u0416")), QByteArray("?"));         // Cyrillic
    EXPECT_EQ(ToAnsiCodePage(QString::fromUtf8("a\U0001F600b")), QByteArray("a?b")); // one character, one '?'
    EXPECT_EQ(ToAnsiCodePage(QString(QChar(0x81))), QByteArray("?"));                // undefined in 1252
}

TEST(AnsiCodePage, TextsThatShareTheirAnsiBytesShareTheirHash) {
    EXPECT_EQ(TextCRC(QString::fromUtf8("\u0416x")), TextCRC(QString::fromUtf8("\u4E2Dx")));
    EXPECT_EQ(TextCRC(QStringLiteral("abc")), 0xD2BE198Au);
    EXPECT_EQ(TextCRC(QString::fromUtf8("ä")), 0xF00972BFu);
}

} // namespace
