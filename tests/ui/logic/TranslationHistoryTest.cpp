/*
 * Checks the translation history. BuildHistory offers, for the focused string, the other
 * translations given to the same native text elsewhere in the project. It gives one entry per
 * distinct translation, in project order, each with a numbered caption from HistoryCaption. It can
 * walk the whole project or look texts up in a TQMSameTextIndex, which can be built all at once or
 * piecewise with BuildSome. HistoryMenuText prepares a caption for a menu, and
 * HistoryPopupPosition places the history popup against the window and the screen.
 */
#include "ui/session/TranslationHistory.h"

#include <gtest/gtest.h>
#include <vector>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

namespace {

struct TQMRow {
    QString Group;
    QString OValue;
    QString TValue;
};

struct TQMHistoryCase {
    const char* Name;
    std::vector<TQMRow> Rows; // in the order they are added
    int Current;              // index into Rows
    std::vector<int> Offered; // indexes into Rows, in the expected order
};

// The item an entry names by its global index; nullptr when it names none.
pQMLangItem ItemOfEntry(const TQMLangProjectDB& DB, const TQMHistoryEntry& Entry) {
    // FindValue turns the global index into a group index and a value index, and reports whether
    // the index names an item at all.
    qint32 group = 0;
    qint32 value = 0;
    return DB.FindValue(Entry.Index, group, value) ? DB.GetValue(quint32(group), quint32(value)) : nullptr;
}

QString Describe(const QList<TQMHistoryEntry>& Entries) {
    QStringList captions;
    for (const TQMHistoryEntry& e : Entries)
        captions << e.Caption;
    return captions.join(u" | ");
}

TEST(TranslationHistoryTest, OfferedAndNotOffered) {
    // The cases show the rules. Only the same native text in exactly the same letter case counts.
    // A translation equal to its native text is not offered, but an empty one is. Translations
    // that differ only in case are kept apart.
    const TQMHistoryCase cases[] = {
        {"native text occurs nowhere else",
         {{u"G"_s, u"Open"_s, u"Offnen"_s}, {u"G"_s, u"Save"_s, u"Sichern"_s}},
         0,
         {}},
        {"others still carry the native text",
         {{u"A"_s, u"Open"_s, u"Offnen"_s}, {u"B"_s, u"Open"_s, u"Open"_s}, {u"C"_s, u"Open"_s, u"Open"_s}},
         0,
         {}},
        {"same translation twice: one entry, the first in project order",
         {{u"A"_s, u"Open"_s, u"Open"_s}, {u"B"_s, u"Open"_s, u"Offnen"_s}, {u"C"_s, u"Open"_s, u"Offnen"_s}},
         0,
         {1}},
        {"native text differs in letter case only", {{u"A"_s, u"Open"_s, u"x"_s}, {u"B"_s, u"OPEN"_s, u"y"_s}}, 0, {}},
        {"the focused string's own translation when another carries it",
         {{u"A"_s, u"Open"_s, u"Offnen"_s}, {u"B"_s, u"Open"_s, u"Offnen"_s}},
         0,
         {1}},
        {"an equal item is not the focused one",
         {{u"A"_s, u"Open"_s, u"Offnen"_s}, {u"A"_s, u"Open"_s, u"Offnen"_s}},
         1,
         {0}},
        {"an emptied translation differs from its native text",
         {{u"A"_s, u"Open"_s, u"Offnen"_s}, {u"B"_s, u"Open"_s, QString()}},
         0,
         {1}},
        {"project order is group order, not the order of adding",
         {{u"First"_s, u"Go"_s, u"Los"_s},
          {u"Second"_s, u"Go"_s, u"Gehe"_s},
          {u"First"_s, u"Go"_s, u"Weiter"_s},
          {u"Second"_s, u"Go"_s, u"Los"_s},
          {u"Third"_s, u"Go"_s, u"Go"_s},
          {u"Third"_s, u"Go"_s, u"Lauf"_s}},
         4,
         {0, 2, 1, 5}},
        {"translations equal ignoring case are different translations",
         {{u"A"_s, u"Open"_s, u"x"_s}, {u"B"_s, u"Open"_s, u"offnen"_s}, {u"C"_s, u"Open"_s, u"OFFNEN"_s}},
         0,
         {1, 2}},
    };
    // In the group-order case, the project reads First: Los (0), Weiter (2); Second: Gehe (1), Los
    // (3); Third: Go (4, focused), Lauf (5). Row 3 repeats "Los" and is dropped, which gives 0, 2,
    // 1, 5.
    for (const TQMHistoryCase& c : cases) {
        TQMLangProjectDB db;
        std::vector<pQMLangItem> items;
        for (const TQMRow& row : c.Rows) {
            // items keeps the pointers AddValue returns, so entries can be matched to rows by
            // identity.
            items.push_back(db.AddValue(row.Group, row.OValue));
            items.back()->TValue = row.TValue;
        }
        // The walk over the project and the index of native texts find the same.
        TQMSameTextIndex sameText;
        // Each case runs twice: with nullptr, BuildHistory walks the project; in the second pass
        // it gets the index.
        for (TQMSameTextIndex* index : {static_cast<TQMSameTextIndex*>(nullptr), &sameText}) {
            const QList<TQMHistoryEntry> entries = BuildHistory(db, items[std::size_t(c.Current)], index);
            ASSERT_EQ(entries.size(), qsizetype(c.Offered.size())) << c.Name << ": " << Describe(entries).toStdString();
            for (std::size_t k = 0; k < c.Offered.size(); ++k) {
                const pQMLangItem expected = items[std::size_t(c.Offered[k])];
                EXPECT_EQ(ItemOfEntry(db, entries[qsizetype(k)]), expected) << c.Name << ", entry " << k + 1;
                // Caption numbers start at 1, in the order of the entries.
                EXPECT_EQ(entries[qsizetype(k)].Caption, HistoryCaption(int(k) + 1, expected->TValue)) << c.Name;
            }
        }
    }
}

// The index is built in steps after the checks of a big project; a history asked for while it is
// half built finishes it at once. Either way it finds what an index built at once finds. 20,000
// strings hash in 78 steps, sort in 5 runs and merge in 4: the rows stop while hashing, sorting
// and merging.
TEST(TranslationHistoryTest, AnIndexBuiltInStepsFindsWhatOneBuiltAtOnceFinds) {
    TQMLangProjectDB db;
    for (int i = 0; i < 20000; ++i)
        db.AddValue(u"Group %1"_s.arg(i / 700), u"Text %1"_s.arg((i * 7) % 997))->TValue = u"T%1"_s.arg(i % 5);
    TQMSameTextIndex atOnce;
    atOnce.Build(db);
    const auto indexes = [&db](TQMSameTextIndex& Index, const QString& Text) {
        std::vector<qint32> found;
        for (const TQMSameTextIndex::TQMEntry& entry : Index.Find(db, Text))
            found.push_back(entry.Index);
        return found;
    };
    const QString texts[] = {u"Text 0"_s, u"Text 5"_s, u"Text 996"_s, u"Text 997"_s};
    // -1 never equals the step count, so that run builds to the end. By the step counts above, 3
    // stops while hashing, 80 while sorting and 85 while merging.
    for (const int askAfter : {3, 80, 85, -1}) {
        TQMSameTextIndex stepped;
        int steps = 0;
        // steps counts the BuildSome calls that returned false, that is, the calls after which the
        // index was not yet complete.
        while (steps != askAfter && !stepped.BuildSome(db, std::chrono::steady_clock::duration::zero()))
            ++steps;
        // Built is true only for the run that went to the end.
        EXPECT_EQ(stepped.Built(), askAfter == -1) << askAfter;
        if (askAfter == -1) {
            EXPECT_GT(steps, 80);
        }
        for (const QString& text : texts) {
            const std::vector<qint32> expected = indexes(atOnce, text);
            EXPECT_EQ(expected.empty(), text == u"Text 997"_s) << text.toStdString();
            EXPECT_EQ(indexes(stepped, text), expected) << askAfter << ": " << text.toStdString();
        }
        // The lookups above have completed the half-built index.
        EXPECT_TRUE(stepped.Built());
    }
}

TEST(TranslationHistoryTest, NothingWithoutAFocusedItem) {
    TQMLangProjectDB db;
    db.AddValue(u"A"_s, u"Open"_s)->TValue = u"Offnen"_s;
    // Without a focused item there is nothing to compare against, so the history is empty.
    EXPECT_TRUE(BuildHistory(db, nullptr).isEmpty());
}

TEST(TranslationHistoryTest, CaptionsShowTwentyFiveCodeUnits) {
    const QString exact = u"abcdefghijklmnopqrstuvwxy"_s; // 25
    // Translations longer than kHistoryCaptionLength are cut to it and get "..." appended, after
    // the "N: " prefix.
    ASSERT_EQ(exact.size(), kHistoryCaptionLength);
    const struct {
        int Number;
        QString TValue;
        QString Caption;
    } cases[] = {
        {1, exact, u"1: abcdefghijklmnopqrstuvwxy"_s},
        {2, exact + u"z"_s, u"2: abcdefghijklmnopqrstuvwxy..."_s},
        {12, QString(), u"12: "_s},
        // The stored form: a paragraph break stays a carriage return and counts as one code unit.
        {3, u"Zeile eins\rZeile zwei und drei"_s, u"3: Zeile eins\rZeile zwei und..."_s},
        // Code units, not characters: the emoji takes two of the 25.
        {4, u"\U0001F600bcdefghijklmnopqrstuvwxyz"_s, u"4: \U0001F600bcdefghijklmnopqrstuvwx..."_s},
    };
    for (const auto& c : cases)
        EXPECT_EQ(HistoryCaption(c.Number, c.TValue), c.Caption);
}

TEST(TranslationHistoryTest, MenuTextKeepsAmpersandsVisible) {
    // Every ampersand is doubled, so the menu shows it instead of taking it as an accelerator; a
    // written "&&" becomes "&&&&".
    EXPECT_EQ(HistoryMenuText(u"1: Save &As && more"_s), u"1: Save &&As &&&& more"_s);
    EXPECT_EQ(HistoryMenuText(u"2: 100%"_s), u"2: 100%"_s);
}

} // namespace

namespace {

struct TQMPlacementCase {
    const char* Name;
    QSize Popup;
    QPoint Anchor;
    QRect Window;
    QRect Screen;
    QPoint Expected;
};

// Lets the test output name a failing parameter by its Name.
void PrintTo(const TQMPlacementCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

class HistoryPopupPositionTest : public ::testing::TestWithParam<TQMPlacementCase> {};

TEST_P(HistoryPopupPositionTest, KeepsThePopupInsideTheWindowWhereItFitsAndAlwaysOnTheScreen) {
    const TQMPlacementCase& c = GetParam();
    EXPECT_EQ(HistoryPopupPosition(c.Popup, c.Anchor, c.Window, c.Screen), c.Expected);
}

const QRect kScreen(0, 0, 1920, 1080);
const QRect kWindow(500, 200, 842, 730);
// The history button at the right edge of the editor panel: 24 pixels left of the window's edge.
const QPoint kButton(500 + 842 - 24, 200 + 730 - 200 + 20);

// kButton is (1318, 750), and the window ends at x 1342 and y 930. A 180 by 60 popup would reach x
// 1498, so it moves left to 1342 - 180 = 1162. A 300-high popup would reach y 1050, so it moves up
// to 930 - 300 = 630. A popup taller than the 730-pixel window is kept on the screen only, at 1080
// - 900 = 180. Where window and screen disagree the screen wins, and with an empty screen
// rectangle only the window counts.
INSTANTIATE_TEST_SUITE_P(
    Places, HistoryPopupPositionTest,
    ::testing::Values(
        TQMPlacementCase{"fits at the button", {20, 40}, kButton, kWindow, kScreen, kButton},
        TQMPlacementCase{
            "right edge kept in the window", {180, 60}, kButton, kWindow, kScreen, {500 + 842 - 180, kButton.y()}},
        TQMPlacementCase{"bottom edge kept in the window",
                         {180, 300},
                         kButton,
                         kWindow,
                         kScreen,
                         {500 + 842 - 180, 200 + 730 - 300}},
        TQMPlacementCase{"taller than the window: inside the screen only",
                         {180, 900},
                         kButton,
                         kWindow,
                         kScreen,
                         {500 + 842 - 180, 1080 - 900}},
        TQMPlacementCase{"wider than the window: inside the screen only",
                         {1000, 60},
                         kButton,
                         kWindow,
                         kScreen,
                         {1920 - 1000, kButton.y()}},
        TQMPlacementCase{"window partly off the screen's right",
                         {180, 60},
                         {1900, 500},
                         {1200, 100, 842, 730},
                         kScreen,
                         {1920 - 180, 500}},
        TQMPlacementCase{
            "window partly above the screen", {180, 60}, {100, -50}, {0, -400, 842, 730}, kScreen, {100, 0}},
        TQMPlacementCase{"larger than the screen: its corner on it", {2500, 1200}, kButton, kWindow, kScreen, {0, 0}},
        TQMPlacementCase{"no screen known: the window alone",
                         {180, 60},
                         kButton,
                         kWindow,
                         QRect(),
                         {500 + 842 - 180, kButton.y()}}));

} // namespace
