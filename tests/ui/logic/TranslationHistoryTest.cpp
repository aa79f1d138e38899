#include "ui/main/TranslationHistory.h"

#include <gtest/gtest.h>
#include <vector>

#include "LogicTestUtil.h"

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

QString Describe(const QList<TQMHistoryEntry>& Entries) {
    QStringList captions;
    for (const TQMHistoryEntry& e : Entries)
        captions << e.Caption;
    return captions.join(u" | ");
}

TEST(TranslationHistoryTest, OfferedAndNotOffered) {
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
    for (const TQMHistoryCase& c : cases) {
        TQMLangProjectDB db;
        std::vector<pQMLangItem> items;
        for (const TQMRow& row : c.Rows) {
            items.push_back(db.AddValue(row.Group, row.OValue));
            items.back()->TValue = row.TValue;
        }
        const QList<TQMHistoryEntry> entries = BuildHistory(db, items[std::size_t(c.Current)]);
        ASSERT_EQ(entries.size(), qsizetype(c.Offered.size())) << c.Name << ": " << Describe(entries).toStdString();
        for (std::size_t k = 0; k < c.Offered.size(); ++k) {
            const pQMLangItem expected = items[std::size_t(c.Offered[k])];
            EXPECT_EQ(entries[qsizetype(k)].Item, expected) << c.Name << ", entry " << k + 1;
            EXPECT_EQ(entries[qsizetype(k)].Caption, HistoryCaption(int(k) + 1, expected->TValue)) << c.Name;
        }
    }
}

TEST(TranslationHistoryTest, NothingWithoutAFocusedItem) {
    TQMLangProjectDB db;
    db.AddValue(u"A"_s, u"Open"_s)->TValue = u"Offnen"_s;
    EXPECT_TRUE(BuildHistory(db, nullptr).isEmpty());
}

TEST(TranslationHistoryTest, CaptionsShowTwentyFiveCodeUnits) {
    const QString exact = u"abcdefghijklmnopqrstuvwxy"_s; // 25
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
    EXPECT_EQ(HistoryMenuText(u"1: Save &As && more"_s), u"1: Save &&As &&&& more"_s);
    EXPECT_EQ(HistoryMenuText(u"2: 100%"_s), u"2: 100%"_s);
}

} // namespace
