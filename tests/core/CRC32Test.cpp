#include "model/CRC32.h"

#include "model/AnsiCodePage.h"

#include <gtest/gtest.h>
#include <ostream>

namespace {

struct HashCase {
    const char* bytes;
    int length;
    quint32 expected;
};

void PrintTo(const HashCase& Case, std::ostream* Stream) {
    *Stream << '"' << QByteArray(Case.bytes, Case.length).toHex(' ').toStdString() << '"';
}

class BufferCRCTable : public ::testing::TestWithParam<HashCase> {};

TEST_P(BufferCRCTable, MatchesReferenceValues) {
    const HashCase& c = GetParam();
    EXPECT_EQ(BufferCRC(c.bytes, c.length), c.expected);
    quint32 crc = 1;
    StringCRC(QByteArray(c.bytes, c.length), crc);
    EXPECT_EQ(crc, c.expected);
}

// The expected values come from a separate implementation of the published SuperFastHash, not
// from this one. Bytes of 0x80 and more stand in every tail position: the one-byte tail and the
// third byte of a three-byte tail enter the hash sign-extended, every other byte unsigned.
INSTANTIATE_TEST_SUITE_P(ShortSequences, BufferCRCTable,
                         ::testing::Values(HashCase{"", 0, 0x00000000}, HashCase{"ab", 2, 0x516B8B44},
                                           HashCase{"abc", 3, 0xD2BE198A}, HashCase{"abcd", 4, 0xDAD8B8DB},
                                           HashCase{"abcde", 5, 0x51ED072E}, HashCase{"\xE4", 1, 0xF00972BF},
                                           HashCase{"\xE4\x62", 2, 0x7A1E7C6F}, HashCase{"a\xE4", 2, 0x1D67D6C9},
                                           HashCase{"\xFF\x80", 2, 0x9E0B52F1}, HashCase{"\xE4\x62\x63", 3, 0xF0288042},
                                           HashCase{"a\xE4\x63", 3, 0x91840062},
                                           HashCase{"\x80\xFF\x90", 3, 0x0C6843A5},
                                           HashCase{"abcd\xE9x", 6, 0xC89E3FE3}, HashCase{"abcdx\xE9", 6, 0x598DD1A2},
                                           HashCase{"\xC3\xA4\xC3\xB6\xC3\xBC", 6, 0x77A6907E},
                                           HashCase{"\xFC\xFD\xFE\xFF\x81\x8D\x8F", 7, 0xD9712DE9}));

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
    // The five code points Windows-1252 leaves undefined keep their byte, as the Windows conversion does.
    EXPECT_EQ(ToAnsiCodePage(QString::fromUtf16(u"\u0081\u008D\u008F\u0090\u009D")),
              QByteArray("\x81\x8D\x8F\x90\x9D"));
}

TEST(AnsiCodePage, TextsThatShareTheirAnsiBytesShareTheirHash) {
    EXPECT_EQ(TextCRC(QString::fromUtf8("\u0416x")), TextCRC(QString::fromUtf8("\u4E2Dx")));
    EXPECT_EQ(TextCRC(QStringLiteral("abc")), 0xD2BE198Au);
    EXPECT_EQ(TextCRC(QString::fromUtf8("ä")), 0xF00972BFu);
}

} // namespace
