/*
 * Checks the language table: LanguageIDs and LanguageNames are parallel lists of 171 entries, and
 * LanguageName gives an empty string outside 0..170. Names must match exactly, odd spellings and
 * trailing spaces included. Identifier 1072 appears twice (Sesotho at 123, Sutu at 148), so
 * LangIDToIndex returns the first. Unknown identifiers map to index 0.
 */
#include "model/LangIDTable.h"

#include <QSet>

#include <gtest/gtest.h>

#include "DialogTestUtil.h"

namespace {

TEST(LangIDTableTest, HoldsTheFullListInOrder) {
    ASSERT_EQ(LanguageIDs.size(), 171u);
    ASSERT_EQ(LanguageNames.size(), 171u);
    EXPECT_EQ(LanguageName(0), QStringLiteral("Afrikaans"));
    EXPECT_EQ(LanguageIDs[0], 1078);
    EXPECT_EQ(LanguageName(170), QStringLiteral("Zulu"));
    EXPECT_EQ(LanguageIDs[170], 1077);
    EXPECT_EQ(LanguageName(171), QString());
    EXPECT_EQ(LanguageName(-1), QString());
}

// Entries whose names are easy to get wrong when the list is copied.
TEST(LangIDTableTest, KeepsNamesExactly) {
    const struct {
        int Index;
        const char16_t* Name;
        qint32 LangID;
    } entries[] = {
        {13, u"Arabic", 1025},
        {23, u"Byelorussia", 1059},
        {34, u"DCzech", 1029},
        {62, u"renchMonaco", 6156},
        {74, u"German", 1031},
        {77, u"SwissGerman", 2055},
        {107, u"NorwegianBokmol", 1044},
        {123, u"Sesotho", 1072},
        {142, u"SpanishPeru  ", 10250},
        {143, u"SpanishPuertoRico", 20490},
        {144, u"SpanishModernSort ", 3082},
        {148, u"Sutu", 1072},
    };
    for (const auto& e : entries) {
        // Tags every failure with the row's index, so a wrong name or identifier points straight
        // at its entry.
        SCOPED_TRACE(e.Index);
        EXPECT_EQ(LanguageName(e.Index), QString::fromUtf16(e.Name));
        EXPECT_EQ(IndexToLangID(e.Index), e.LangID);
    }
}

TEST(LangIDTableTest, EveryIdentifierOnceExcept1072) {
    QSet<qint32> seen;
    QSet<QString> names;
    int duplicates = 0;
    // seen is checked before the insert, so only a repeat counts; all 171 names must still be
    // distinct.
    for (int i = 0; i < kLanguageCount; ++i) {
        if (seen.contains(LanguageIDs[std::size_t(i)])) {
            EXPECT_EQ(LanguageIDs[std::size_t(i)], 1072) << "index " << i;
            ++duplicates;
        }
        seen.insert(LanguageIDs[std::size_t(i)]);
        names.insert(LanguageName(i));
    }
    EXPECT_EQ(duplicates, 1);
    EXPECT_EQ(names.size(), kLanguageCount);
}

TEST(LangIDTableTest, IdentifierToIndex) {
    const struct {
        qint32 LangID;
        int Index;
    } cases[] = {
        {1078, 0},    {1031, 74}, {2055, 77}, {1072, 123}, // the first of the two entries
        {1077, 170},  {0, 0},     {9999, 0},  {-1, 0},     // unknown: "Afrikaans"
        {10250, 142},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LangIDToIndex(c.LangID), c.Index) << "LCID " << c.LangID;
}

TEST(LangIDTableTest, IndexToIdentifierRoundTripsExceptTheSecond1072) {
    // Every index maps back to itself except 148, whose 1072 comes back as 123.
    for (int i = 0; i < kLanguageCount; ++i)
        EXPECT_EQ(LangIDToIndex(IndexToLangID(i)), i == 148 ? 123 : i) << "index " << i;
    // Outside the table no memory past it is read.
    EXPECT_EQ(IndexToLangID(-1), 1078);
    // One past the end falls back to index 0's 1078, as -1 does.
    EXPECT_EQ(IndexToLangID(171), 1078);
}

} // namespace
