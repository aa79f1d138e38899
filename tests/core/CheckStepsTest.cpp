// The whole-project check in steps: whatever changes fall between the steps, and wherever the
// steps stop, the check ends with the findings a check from nothing finds on the project as it is
// then.
#include "files/CheckIgnores.h"
#include "model/AnsiCodePage.h"
#include "model/LangProjectDB.h"
#include "operations/ProjectChecker.h"

#include <QRandomGenerator>

#include <chrono>
#include <gtest/gtest.h>

#include "tests/support/Printers.h"

namespace {

// "String-N: id: message" for every string finding, in project order, then the counts.
QStringList Lines(const TQMProjectChecker& Checker) {
    QStringList lines;
    for (const TQMCheckFinding& f : Checker.AllFindings())
        lines << QStringLiteral("String-%1: %2: %3").arg(f.String + 1).arg(f.Id, f.Message);
    lines << QStringLiteral("errors %1, warnings %2, ignored %3")
                 .arg(Checker.ErrorCount())
                 .arg(Checker.WarningCount())
                 .arg(Checker.IgnoredCount());
    return lines;
}

QStringList FreshLines(const TQMLangProjectDB& DB, const TQMCheckIgnores& Ignores) {
    TQMProjectChecker fresh(DB, TQMCheckSelection::All(), &Ignores);
    fresh.CheckAll();
    return Lines(fresh);
}

// Menus whose strings share accelerators and native texts, with placeholders and end marks: every
// kind of across-string finding has many members.
void FillMenus(TQMLangProjectDB& DB, int Groups, int PerGroup) {
    static const char* const natives[] = {"&Open...", "&Save", "E&xit", "Copy %s", "Delete:", "&Print", "&Paste"};
    static const char* const translations[] = {"Ö&ffnen...", "&Speichern", "&Beenden", "Kopiere %s",
                                               "Löschen",    "&Drucken",   "&Einfügen"};
    for (int g = 0; g < Groups; ++g) {
        for (int i = 0; i < PerGroup; ++i) {
            const int k = (g * 3 + i) % 7;
            const QString native = QString::fromUtf8(natives[k]) + (i % 5 == 0 ? QString() : QString::number(i % 4));
            QString translation = QString::fromUtf8(translations[(k + (i % 11 == 0 ? 1 : 0)) % 7]);
            if (i % 5 != 0)
                translation += QString::number(i % 3);
            DB.AddValue(QStringLiteral("Menu %1").arg(g), native, translation, {}, TextCRC(native), kOwnerText,
                        i % 6 != 0, {});
        }
    }
}

TQMLangItem& Item(TQMLangProjectDB& DB, quint32 I) {
    qint32 g = 0;
    qint32 v = 0;
    EXPECT_TRUE(DB.FindValue(qint32(I), g, v));
    return *DB.GetValue(quint32(g), quint32(v));
}

// A change a translator might make: another accelerator, a lost placeholder, the translation of
// another string copied, the completion mark flipped.
void ChangeString(TQMLangProjectDB& DB, quint32 I, QRandomGenerator& Random) {
    TQMLangItem& item = Item(DB, I);
    switch (Random.bounded(4)) {
    case 0:
        item.TValue = QStringLiteral("&") + item.TValue.remove(u'&');
        break;
    case 1:
        item.TValue.replace(QStringLiteral("%s"), QString());
        item.TValue += QStringLiteral(" ");
        break;
    case 2:
        item.TValue = Item(DB, quint32(Random.bounded(DB.ValueCount()))).TValue;
        break;
    default:
        item.IsTranslated = !item.IsTranslated;
        break;
    }
}

struct TQMStepsRow {
    const char* Name;
    bool OneMenus;    // the ignore file makes every group one menu (the clash check compares them)
    int ChangeEvery;  // a string changes after every this many steps (0: none)
    int IgnoresAfter; // the ignores are set anew after this many steps (-1: never)
};

void PrintTo(const TQMStepsRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

class CheckStepsTest : public ::testing::TestWithParam<TQMStepsRow> {};

TEST_P(CheckStepsTest, EndsWithTheFindingsOfAFreshCheckWhateverChangedBetweenTheSteps) {
    const TQMStepsRow& row = GetParam();
    TQMLangProjectDB db;
    FillMenus(db, 6, 150);
    TQMCheckIgnores ignores;
    if (row.OneMenus) {
        for (int g = 0; g < db.GroupCount(); ++g)
            ignores.SetOneMenu(db.GetValue(quint32(g))->GroupName, true);
    }
    TQMProjectChecker checker(db, TQMCheckSelection::All(), &ignores);
    checker.BeginCheckAll();
    ASSERT_TRUE(checker.Checking());
    QRandomGenerator random(42);
    int steps = 0;
    double share = 0;
    // No time at all: each step does the least it can, so the steps stop at every kind of place.
    while (!checker.CheckSome(std::chrono::steady_clock::duration::zero())) {
        ++steps;
        ASSERT_LT(steps, 100000);
        ASSERT_GE(checker.CheckedShare(), share);
        share = checker.CheckedShare();
        if (row.ChangeEvery > 0 && steps % row.ChangeEvery == 0) {
            const quint32 changed = quint32(random.bounded(db.ValueCount()));
            ChangeString(db, changed, random);
            checker.StringChanged(changed);
        }
        if (steps == row.IgnoresAfter) {
            ignores.SetOneMenu(db.GetValue(0)->GroupName, !row.OneMenus);
            EXPECT_TRUE(checker.SetIgnores(&ignores).empty());
            EXPECT_TRUE(checker.Checking());
            // It begins anew.
            share = 0;
        }
    }
    EXPECT_FALSE(checker.Checking());
    EXPECT_EQ(checker.CheckedShare(), 1.0);
    EXPECT_GT(steps, 10);
    const QStringList lines = Lines(checker);
    EXPECT_GT(lines.size(), 100);
    EXPECT_EQ(lines, FreshLines(db, ignores));

    // Once done, a change is answered as ever.
    ChangeString(db, 7, random);
    checker.StringChanged(7);
    EXPECT_EQ(Lines(checker), FreshLines(db, ignores));
}

const TQMStepsRow kStepsRows[] = {
    {"NoChanges", false, 0, -1},
    {"NoChangesOneMenus", true, 0, -1},
    {"AChangeEveryStep", true, 1, -1},
    {"AChangeEveryThirdStep", false, 3, -1},
    {"IgnoresSetMidway", true, 2, 9},
    // The lists of same native texts are made in steps 7 to 38 here (six groups first): a string
    // typed while they are half made makes them at once, and ignores set then begin the check anew.
    {"AChangeWhileNativeListsAreMade", false, 24, -1},
    {"IgnoresSetWhileNativeListsAreMade", false, 0, 15},
};
INSTANTIATE_TEST_SUITE_P(Rows, CheckStepsTest, ::testing::ValuesIn(kStepsRows),
                         [](const ::testing::TestParamInfo<TQMStepsRow>& Info) { return Info.param.Name; });

// A string changed before the first step: its own findings are there at once, before the check
// comes to it.
TEST(CheckStepsStandaloneTest, AStringChangedBeforeTheCheckCameToItHasItsOwnFindingsAtOnce) {
    TQMLangProjectDB db;
    FillMenus(db, 6, 150);
    TQMProjectChecker checker(db, TQMCheckSelection::All(), nullptr);
    checker.BeginCheckAll();
    const quint32 last = quint32(db.ValueCount() - 1);
    TQMLangItem& item = Item(db, last);
    item.IsTranslated = true;
    item.TValue = QStringLiteral("Kopiere"); // "Copy %s" or not, it ends in a space below
    item.TValue += QStringLiteral(" ");
    const std::vector<quint32> changed = checker.StringChanged(last);
    EXPECT_TRUE(std::find(changed.begin(), changed.end(), last) != changed.end());
    EXPECT_FALSE(checker.FindingsOf(last).empty());
    EXPECT_TRUE(checker.Checking());
}

// On a project big enough to be checked in the background, a tiny slice stops early in the lists
// of strings with one native text, which a slice once made whole (tens of milliseconds at
// 200,000 strings); the check still ends with the findings of a check from nothing.
TEST(CheckStepsStandaloneTest, ATinySliceStopsEarlyInTheListsOfOneNativeText) {
    TQMLangProjectDB db;
    FillMenus(db, 4, 1500);
    TQMCheckSelection inconsistent = TQMCheckSelection::None();
    inconsistent.Set(kCheckInconsistent, true);
    TQMProjectChecker checker(db, inconsistent, nullptr);
    checker.BeginCheckAll();
    EXPECT_FALSE(checker.CheckSome(std::chrono::steady_clock::duration::zero()));
    EXPECT_LT(checker.CheckedShare(), 0.1);
    int steps = 1;
    while (!checker.CheckSome(std::chrono::steady_clock::duration::zero()))
        ++steps;
    // Hashing and linking 6,000 strings 64 at a time, then the lists and strings themselves.
    EXPECT_GT(steps, 2 * 6000 / 64);
    TQMProjectChecker fresh(db, inconsistent, nullptr);
    fresh.CheckAll();
    EXPECT_GT(fresh.FindingCount(), 0);
    EXPECT_EQ(Lines(checker), Lines(fresh));
}

} // namespace
