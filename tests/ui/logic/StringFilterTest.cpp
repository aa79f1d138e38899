// The text half of the tree's filter: which texts a search text finds.
#include "ui/main/StringFilter.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

// Each case sets a fresh plain filter and looks for Needle in Text. Accelerator ampersands do not
// get in the way of a match. "&&" stays one written ampersand, so "ab" misses "A&&B". Letters
// compare by simple case folding, so ß does not match "ss", while the Kelvin sign and the long s
// match k and s.
TEST(StringFilterTest, PlainTextIgnoresCaseAndAccelerators) {
    const struct {
        const char16_t* Needle;
        const char16_t* Text;
        bool Found;
    } cases[] = {
        {u"open", u"&Open", true},
        {u"OPEN", u"Re&open file", true},
        {u"&Open", u"&Open", true},
        {u"save as", u"Save &As...", true},
        {u"drag & drop", u"Drag & Drop", true}, // an ampersand before a space is no accelerator
        {u"a&&b", u"A&&B", true},               // "&&" is a written ampersand
        {u"ab", u"A&&B", false},
        {u"&", u"Fish && Chips", true},
        {u"öffnen", u"&Öffnen", true},
        {u"ÖFFNEN", u"öffnen", true},
        {u"strasse", u"Straße", false}, // simple case folding, as Qt compares
        {u"kilo", u"\u212Ailo", true},  // KELVIN SIGN folds to k
        {u"sun", u"\u017Fun", true},    // long s folds to s
        {u"12", u"String 312", true},
        {u"123", u"String 312", false},
        {u"xyz", u"", false},
        {u"ee", u"e", false},
        {u"layer", u"Merge &Layer Down", true},
    };
    for (const auto& c : cases) {
        TQMTextFilter filter;
        // An empty result means the search text was taken without complaint.
        ASSERT_EQ(filter.Set(QString::fromUtf16(c.Needle), false), QString());
        EXPECT_EQ(filter.Matches(QString::fromUtf16(c.Text)), c.Found)
            << QString::fromUtf16(c.Needle).toStdString() << " in " << QString::fromUtf16(c.Text).toStdString();
    }
}

// The needle is looked for in the native text, the translation and the comment alike; an empty
// needle matches every item.
TEST(StringFilterTest, AnItemMatchesByAnyOfItsThreeTexts) {
    TQMLangItem item;
    item.OValue = u"Brush"_s;
    item.TValue = u"Pinsel"_s;
    item.Comment = u"size in pixels"_s;
    TQMTextFilter filter;
    for (const char16_t* needle : {u"brush", u"pinsel", u"pixels", u""}) {
        filter.Set(QString::fromUtf16(needle), false);
        EXPECT_TRUE(filter.Matches(item)) << QString::fromUtf16(needle).toStdString();
    }
    filter.Set(u"pen"_s, false);
    EXPECT_FALSE(filter.Matches(item));
}

TEST(StringFilterTest, RegularExpressionsAndTheirErrors) {
    TQMTextFilter filter;
    // Expressions match without regard to case, so ^b.*h$ takes "BRUSH". The anchors hold against
    // the whole text, so "a brush" fails.
    ASSERT_EQ(filter.Set(u"^b.*h$"_s, true), QString());
    EXPECT_TRUE(filter.Matches(u"BRUSH"_s));
    EXPECT_FALSE(filter.Matches(u"a brush"_s));
    const QString fault = filter.Set(u"(open"_s, true);
    EXPECT_TRUE(fault.startsWith(u"Not a valid regular expression: "_s)) << fault.toStdString();
    // Position 5 is the end of the five-character pattern, where the group is still open.
    EXPECT_TRUE(fault.contains(u"at position 5"_s)) << fault.toStdString();
    EXPECT_EQ(filter.Text(), u"^b.*h$"_s) << "an invalid expression leaves the filter as it was";
    // The old expression still applies: "Bush" starts with b and ends with h.
    EXPECT_TRUE(filter.Matches(u"Bush"_s));
}

TEST(StringFilterTest, OnlyAGrownPlainTextNarrows) {
    const auto filter = [](const QString& Text, bool Regex) {
        TQMTextFilter result;
        result.Set(Text, Regex);
        return result;
    };
    // One filter narrows another when both are plain and the other's text, ignoring case, lies
    // inside its own, as "bru" lies in "abru". A regular expression never narrows, and any plain
    // text narrows an empty one.
    EXPECT_TRUE(filter(u"brus"_s, false).Narrows(filter(u"bru"_s, false)));
    EXPECT_TRUE(filter(u"abru"_s, false).Narrows(filter(u"BRU"_s, false)));
    EXPECT_FALSE(filter(u"bru"_s, false).Narrows(filter(u"brus"_s, false)));
    EXPECT_FALSE(filter(u"brus"_s, true).Narrows(filter(u"bru"_s, false)));
    EXPECT_TRUE(filter(u"x"_s, false).Narrows(filter(QString(), false)));
}

TEST(StringFilterTest, TheStateFilters) {
    const std::vector<TQMStateFilter> filters = DefaultStateFilters();
    ASSERT_EQ(filters.size(), 6u);
    TQMLangItem item;
    item.Flags = lfDontTranslate | lfNewValue;
    item.Comment = u"c"_s;
    // One expected answer per default filter, in their order, for an untranslated item with a
    // comment that is flagged both as not to translate and as new.
    const bool expected[] = {true, false, true, false, true, true};
    for (std::size_t f = 0; f < filters.size(); ++f)
        EXPECT_EQ(filters[f].Accepts(item, 0), expected[f]) << filters[f].Caption.toStdString();
    item.Flags = {};
    EXPECT_TRUE(filters[kFilterToDo].Accepts(item, 0));
    item.IsTranslated = true;
    // Once the item is translated, it leaves the to-do filter.
    EXPECT_FALSE(filters[kFilterToDo].Accepts(item, 0));
}

} // namespace
