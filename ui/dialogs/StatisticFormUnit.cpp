/*
 * Shows four figures for a language project in a fixed grid, with captions at x 8 and their values
 * at x 240. The constructor fills every value with "N/A", and GenerateStatistic replaces them with
 * numbers that ComputeStatistic derives from the database.
 */
#include "ui/dialogs/StatisticFormUnit.h"

#include "model/LangProjectDB.h"
#include "operations/Statistics.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/dialogs/QMDialogControls.h"

#include <QLabel>
#include <QPushButton>

namespace {
constexpr int kStatX = 240;
constexpr int kStatMinWidth = 18;
constexpr int kStatMinHeight = 13;
} // namespace

TStatisticForm::TStatisticForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Statistic"), 420, 145) {
    GeneralPanel = CreateTitlePanel(QStringLiteral("Language Project"), this);
    GeneralPanel->setObjectName(QStringLiteral("GeneralPanel"));
    GeneralPanel->setGeometry(6, 11, 300, 15);

    Label1 = CreateDialogLabel(QStringLiteral("Total String Count:"), 8, 37, this);
    Label2 = CreateDialogLabel(QStringLiteral("Translated Strings:"), 8, 65, this);
    Label3 = CreateDialogLabel(QStringLiteral("Percentage Done:"), 8, 93, this);
    Label4 = CreateDialogLabel(QStringLiteral("New Strings Count:"), 8, 122, this);
    StatLab1 = CreateDialogLabel(QString(), kStatX, 37, this);
    StatLab2 = CreateDialogLabel(QString(), kStatX, 65, this);
    StatLab3 = CreateDialogLabel(QString(), kStatX, 93, this);
    StatLab4 = CreateDialogLabel(QString(), kStatX, 122, this);
    for (QLabel* label : {StatLab1, StatLab2, StatLab3, StatLab4}) {
        // adjustSize never shrinks a value label below 18 x 13 pixels.
        label->setMinimumSize(kStatMinWidth, kStatMinHeight);
        SetStatText(label, QStringLiteral("N/A"));
    }

    OKBtn = CreateDialogButton(QStringLiteral("&Ok"), 325, 8, this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    OKBtn->setFocus();
}

void TStatisticForm::GenerateStatistic(const TQMLangProjectDB& DB, const QLocale& Locale) {
    const TQMStatistic statistic = ComputeStatistic(DB);
    SetStatText(StatLab1, QString::number(statistic.Total));
    SetStatText(StatLab2, QString::number(statistic.Translated));
    // Only the percentage is formatted for Locale; the three counts use QString::number, which
    // writes plain digits whatever the locale.
    SetStatText(StatLab3, FormatPercentage(statistic.Percentage(), Locale));
    SetStatText(StatLab4, QString::number(statistic.New));
}

void TStatisticForm::SetStatText(QLabel* Label, const QString& Text) {
    Label->setText(Text);
    // The label was created for empty text, so it is resized to fit each new value; without this a
    // longer number would be cut off.
    Label->adjustSize();
}
