/*
 * Checks ComputeStatistic's counts of all, translated and new strings, and FormatPercentage's
 * two-decimal output in a given locale.
 */
#include "operations/Statistics.h"

#include "model/LangProjectDB.h"

#include <gtest/gtest.h>

namespace {

struct PercentCase {
    int total;
    int done;
    const char* expected;
};

TEST(Statistics, CountsAndPercentage) {
    const PercentCase cases[] = {{8, 3, "37.50"},  {3, 1, "33.33"}, {3, 2, "66.67"},
                                 {5, 5, "100.00"}, {4, 0, "0.00"},  {0, 0, "0.00"}};
    for (const PercentCase& c : cases) {
        TQMLangProjectDB db;
        // Strings alternate between groups G0 and G1, and the first `done` of them are translated.
        // Only the first carries lfNewValue, so New is 1 for any non-empty project. For 8 strings
        // with 3 done, the percentage is 3/8 = 37.50; an empty project gives 0.00.
        for (int i = 0; i < c.total; ++i)
            db.AddValue(QStringLiteral("G%1").arg(i % 2), QString(), QString(), QString(), quint32(i), 0, i < c.done,
                        i == 0 ? TQMLangFlags(lfNewValue | lfDontTranslate) : TQMLangFlags(lfProVersion));
        const TQMStatistic s = ComputeStatistic(db);
        EXPECT_EQ(s.Total, c.total);
        EXPECT_EQ(s.Translated, c.done);
        EXPECT_EQ(s.New, c.total > 0 ? 1 : 0);
        EXPECT_EQ(FormatPercentage(s.Percentage(), QLocale::c()), QString::fromLatin1(c.expected));
    }
}

TEST(Statistics, PercentageUsesTheLocaleSeparator) {
    EXPECT_EQ(FormatPercentage(25.0, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("25,00"));
    EXPECT_EQ(FormatPercentage(100.0, QLocale(QLocale::German, QLocale::Germany)), QStringLiteral("100,00"));
}

} // namespace
