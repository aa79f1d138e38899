#pragma once

#include <QLocale>
#include <QString>

class TQMLangProjectDB;

// The four numbers of the statistic view.
struct TQMStatistic {
    int Total = 0;
    int Translated = 0;
    int New = 0; // strings flagged lfNewValue by the last merge

    // Percentage done; 0 for a project without strings.
    double Percentage() const { return Total == 0 ? 0.0 : (100.0 / Total) * Translated; }
};

TQMStatistic ComputeStatistic(const TQMLangProjectDB& ProjectDB);

// Two decimals with the locale's decimal separator and no group separators ("37.50", "25,00").
QString FormatPercentage(double Percentage, const QLocale& Locale);

// The statistic in one line, with the numbers and the percentage as the statistic view shows
// them: "Translated 146 of 234 (62.39 %) · 8 new".
QString ProgressSummary(const TQMStatistic& Statistic, const QLocale& Locale);
