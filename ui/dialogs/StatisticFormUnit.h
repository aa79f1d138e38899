#pragma once

#include "ui/dialogs/QMDialog.h"

#include <QLocale>

class QLabel;
class QPushButton;
class TQMCustomizePanel;
class TQMLangProjectDB;

// How far the open project is done: its string count, the strings marked complete, the
// percentage done and the strings the last merge marked new. Shows "N/A" until
// GenerateStatistic has run; the numbers are not refreshed while the dialog is open.
class TStatisticForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TStatisticForm(QWidget* Owner = nullptr);

    // Reads the database only. The percentage is written with Locale's decimal separator.
    void GenerateStatistic(const TQMLangProjectDB& DB, const QLocale& Locale = QLocale());

    TQMCustomizePanel* GeneralPanel;
    QLabel* Label1;
    QLabel* Label2;
    QLabel* Label3;
    QLabel* Label4;
    QLabel* StatLab1;
    QLabel* StatLab2;
    QLabel* StatLab3;
    QLabel* StatLab4;
    QPushButton* OKBtn;

private:
    static void SetStatText(QLabel* Label, const QString& Text);
};
