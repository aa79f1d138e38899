/*
 * Checks the statistics dialog. GenerateStatistic counts a project's items and fills four labels:
 * the total, the translated count, the percentage done with two decimals in the given locale, and
 * the count flagged new. Before that, the labels read N/A, and the call without a locale uses the
 * default QLocale.
 */
#include "model/LangProjectDB.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/dialogs/StatisticFormUnit.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include "DialogTestUtil.h"

namespace {

// Items spread over two groups: the first Translated of them complete, the last New of them
// flagged new (so "new" and "complete" overlap in some cases), every third one also flagged
// "don't translate" and "pro version", which must not change any count.
void FillProject(TQMLangProjectDB& DB, int Total, int Translated, int New) {
    for (int i = 0; i < Total; ++i) {
        const QString group = i % 2 == 0 ? QStringLiteral("Even") : QStringLiteral("Odd");
        TQMLangFlags flags;
        // Marks the last New items: with Total 3 and New 1, only item 2 is new.
        if (i >= Total - New)
            flags |= lfNewValue;
        if (i % 3 == 0)
            flags |= lfDontTranslate | lfProVersion; // counted like any other string
        pQMLangItem item = DB.AddValue(group, QStringLiteral("String %1").arg(i), flags, QString());
        // The first Translated items are marked translated on the item AddValue returns.
        item->IsTranslated = i < Translated;
    }
}

struct TStatisticCase {
    int Total;
    int Translated;
    int New;
    QLocale::Language Language;
    const char16_t* Percentage;
};

class StatisticNumbersTest : public ::testing::TestWithParam<TStatisticCase> {};

TEST_P(StatisticNumbersTest, ShowsCountsAndPercentage) {
    const TStatisticCase& c = GetParam();
    TQMLangProjectDB db;
    FillProject(db, c.Total, c.Translated, c.New);
    TStatisticForm form;
    form.GenerateStatistic(db, QLocale(c.Language, QLocale::AnyTerritory));
    EXPECT_EQ(form.StatLab1->text(), QString::number(c.Total));
    EXPECT_EQ(form.StatLab2->text(), QString::number(c.Translated));
    EXPECT_EQ(form.StatLab3->text(), QString::fromUtf16(c.Percentage));
    EXPECT_EQ(form.StatLab4->text(), QString::number(c.New));
}

// 3 of 8 gives 37.50, and 1 or 2 of 3 gives 33.33 or 66.67 after rounding to two places. The
// German cases use a decimal comma, and Total 0 still reads 0.00.
INSTANTIATE_TEST_SUITE_P(Cases, StatisticNumbersTest,
                         ::testing::Values(TStatisticCase{8, 3, 0, QLocale::English, u"37.50"},
                                           TStatisticCase{3, 1, 1, QLocale::English, u"33.33"},
                                           TStatisticCase{3, 2, 3, QLocale::English, u"66.67"},
                                           TStatisticCase{5, 5, 2, QLocale::English, u"100.00"},
                                           TStatisticCase{5, 0, 0, QLocale::English, u"0.00"},
                                           TStatisticCase{4, 1, 4, QLocale::German, u"25,00"},
                                           // thousands of strings: no group separator in the counts or percentage
                                           TStatisticCase{3000, 3000, 0, QLocale::German, u"100,00"},
                                           TStatisticCase{0, 0, 0, QLocale::English, u"0.00"}));

TEST(StatisticFormTest, ShowsNotAvailableUntilComputed) {
    TStatisticForm form;
    for (QLabel* label : {form.StatLab1, form.StatLab2, form.StatLab3, form.StatLab4}) {
        EXPECT_EQ(label->text(), QStringLiteral("N/A"));
        // All four value labels share x 240.
        EXPECT_EQ(label->x(), 240);
    }
}

TEST(StatisticFormTest, UsesTheUsersDecimalSeparatorByDefault) {
    // The default locale is saved and restored before the check runs, so a failed check cannot
    // leave German set for later tests.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TQMLangProjectDB db;
    FillProject(db, 8, 3, 0);
    TStatisticForm form;
    form.GenerateStatistic(db);
    QLocale::setDefault(saved);
    EXPECT_EQ(form.StatLab3->text(), QStringLiteral("37,50"));
}

TEST(StatisticFormTest, LaysOutCaptionsAndTitle) {
    TStatisticForm form;
    EXPECT_EQ(form.GeneralPanel->Caption(), QStringLiteral("Language Project"));
    EXPECT_TRUE(form.GeneralPanel->CustomDraw());
    EXPECT_TRUE(form.GeneralPanel->font().bold());
    EXPECT_EQ(form.GeneralPanel->geometry(), QRect(6, 11, 300, 15));
    EXPECT_EQ(form.Label1->text(), QStringLiteral("Total String Count:"));
    EXPECT_EQ(form.Label2->text(), QStringLiteral("Translated Strings:"));
    EXPECT_EQ(form.Label3->text(), QStringLiteral("Percentage Done:"));
    EXPECT_EQ(form.Label4->text(), QStringLiteral("New Strings Count:"));
    EXPECT_EQ(form.Label4->pos(), QPoint(8, 122));
    EXPECT_EQ(form.OKBtn->text(), QStringLiteral("&Ok"));
    EXPECT_EQ(form.OKBtn->geometry(), QRect(325, 8, 88, 21));
}

TEST(StatisticFormTest, OkButtonClosesWithOk) {
    TStatisticForm form;
    WhenModalShown([&form](QDialog*) { form.OKBtn->click(); });
    // exec() returns Accepted once Ok is clicked from inside the modal loop.
    EXPECT_EQ(form.exec(), QDialog::Accepted);
}

} // namespace
