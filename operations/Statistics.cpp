/*
 * Counts a project's strings across all its groups as total, translated and new. It then formats
 * those counts with a locale as a two-decimal percentage and a one-line progress summary.
 */
#include "operations/Statistics.h"

#include "model/LangProjectDB.h"

TQMStatistic ComputeStatistic(const TQMLangProjectDB& ProjectDB) {
    TQMStatistic s;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            ++s.Total;
            if (item->IsTranslated)
                ++s.Translated;
            // This test is separate from the translated one, so a single string can count as both
            // translated and new.
            if (item->Flags.testFlag(lfNewValue))
                ++s.New;
        }
    }
    return s;
}

QString FormatPercentage(double Percentage, const QLocale& Locale) {
    QLocale locale = Locale;
    locale.setNumberOptions(QLocale::OmitGroupSeparator);
    return locale.toString(Percentage, 'f', 2);
}

QString ProgressSummary(const TQMStatistic& Statistic, const QLocale& Locale) {
    return QStringLiteral("Translated %1 of %2 (%3 %) \u00B7 %4 new")
        .arg(Statistic.Translated)
        .arg(Statistic.Total)
        .arg(FormatPercentage(Statistic.Percentage(), Locale))
        .arg(Statistic.New);
}
