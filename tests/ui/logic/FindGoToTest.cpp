#include "ui/main/FindGoTo.h"

#include <gtest/gtest.h>
#include <optional>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

// Found by the test framework next to the type, for readable failures.
inline void PrintTo(const TQMItemPlace& Place, std::ostream* Out) {
    *Out << "(" << Place.GroupIndex << ", " << Place.ValueIndex << ")";
}

namespace {

// Three groups of 2, 3 and 1 strings: global indexes 0-1, 2-4 and 5.
class FindGoToTest : public ::testing::Test {
protected:
    FindGoToTest() {
        Add(u"Menu"_s, u"abc"_s, u"Alpha"_s, u"abc in a comment"_s);
        Add(u"Menu"_s, u"Beta"_s, u"beta"_s);
        Add(u"Dialog"_s, u"Gamma"_s, u"xAbCx"_s);
        Add(u"Dialog"_s, u"Two lines"_s, u"one\rtwo"_s);
        Add(u"Dialog"_s, u"Delta"_s, u"\u00C4rger"_s);
        Add(u"Hints"_s, u"Epsilon"_s, u"ABC"_s);
    }
    void Add(const QString& Group, const QString& OValue, const QString& TValue, const QString& Comment = {}) {
        DB.AddValue(Group, OValue, TQMLangFlags(), Comment)->TValue = TValue;
    }

    TQMLangProjectDB DB;
    TQMFindPosition Find;
};

TEST_F(FindGoToTest, FindNextWalksTheMatchesOnceWithoutWrapping) {
    // Native text and comment of the first string hold "abc"; only translations are searched.
    EXPECT_EQ(Find.FindNext(DB, u"abc"_s), (TQMItemPlace{1, 0}));
    EXPECT_EQ(Find.SearchPos(), 3);
    EXPECT_EQ(Find.FindNext(DB, u"abc"_s), (TQMItemPlace{2, 0}));
    EXPECT_EQ(Find.SearchPos(), 6);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Find.FindNext(DB, u"abc"_s), std::nullopt);
        EXPECT_EQ(Find.SearchPos(), 6);
    }
    // Reopening the dialog starts over.
    Find.Reset();
    EXPECT_EQ(Find.FindNext(DB, u"ABC"_s), (TQMItemPlace{1, 0}));
}

TEST_F(FindGoToTest, FindNextContinuesAfterTheLastMatchWhateverIsSearchedNext) {
    EXPECT_EQ(Find.FindNext(DB, u"beta"_s), (TQMItemPlace{0, 1}));
    // A later search for a text that only occurs before the last match finds nothing.
    EXPECT_EQ(Find.FindNext(DB, u"alpha"_s), std::nullopt);
    EXPECT_EQ(Find.FindNext(DB, u"ONE"_s), (TQMItemPlace{1, 1}));
    EXPECT_EQ(Find.SearchPos(), 4);
}

TEST_F(FindGoToTest, FindNextMisses) {
    const QString misses[] = {
        QString(),          // an empty search text finds nothing
        u"one #PARA two"_s, // the stored translation holds a carriage return there
        u"Gamma"_s,         // native texts are not searched
        u"comment"_s,       // nor comments
        u"alpha beta"_s,    // nor across strings
    };
    for (const QString& text : misses) {
        EXPECT_EQ(Find.FindNext(DB, text), std::nullopt) << text.toStdString();
        EXPECT_EQ(Find.SearchPos(), 0);
    }
    EXPECT_EQ(Find.FindNext(DB, u"\u00E4RGER"_s), (TQMItemPlace{1, 2}));
}

TEST_F(FindGoToTest, GoToClampsNumbersAndIgnoresTheRest) {
    const struct {
        QString Entry;
        std::optional<TQMItemPlace> Place;
    } cases[] = {
        {u"1"_s, TQMItemPlace{0, 0}},
        {u"2"_s, TQMItemPlace{0, 1}},
        {u"3"_s, TQMItemPlace{1, 0}},
        {u" 5 "_s, TQMItemPlace{1, 2}},
        {u"+6"_s, TQMItemPlace{2, 0}},
        {u"0"_s, TQMItemPlace{0, 0}},
        {u"-4"_s, TQMItemPlace{0, 0}},
        {u"-2147483648"_s, TQMItemPlace{0, 0}},
        {u"7"_s, TQMItemPlace{2, 0}},
        {u"2147483647"_s, TQMItemPlace{2, 0}},
        {u"007"_s, TQMItemPlace{2, 0}},
        {QString(), std::nullopt},
        {u"   "_s, std::nullopt},
        {u"abc"_s, std::nullopt},
        {u"3x"_s, std::nullopt},
        {u"1.5"_s, std::nullopt},
        {u"1 2"_s, std::nullopt},
        {u"-"_s, std::nullopt},
        {u"--1"_s, std::nullopt},
        {u"0x10"_s, std::nullopt},
        {u"2147483648"_s, std::nullopt},
        {u"-2147483649"_s, std::nullopt},
        {u"99999999999999999999"_s, std::nullopt},
        {u"\u0663"_s, std::nullopt}, // an Arabic-Indic three
    };
    for (const auto& c : cases)
        EXPECT_EQ(GoToTarget(DB, c.Entry), c.Place) << '"' << c.Entry.toStdString() << '"';
}

TEST_F(FindGoToTest, GoToAndFindInAnEmptyProjectReachNothing) {
    const TQMLangProjectDB empty;
    EXPECT_EQ(GoToTarget(empty, u"1"_s), std::nullopt);
    EXPECT_EQ(Find.FindNext(empty, u"a"_s), std::nullopt);
}

TEST(GoToEntryTest, ParsesWholeNumbers) {
    EXPECT_EQ(ParseGoToEntry(u"42"), 42);
    EXPECT_EQ(ParseGoToEntry(u"\t-17 "), -17);
    EXPECT_EQ(ParseGoToEntry(u"2147483647"), 2147483647);
    EXPECT_EQ(ParseGoToEntry(u"4x"), std::nullopt);
}

} // namespace
