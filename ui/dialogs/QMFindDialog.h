#pragma once

#include "ui/dialogs/QMDialog.h"

class QLabel;
class QLineEdit;
class QPushButton;

// The modeless find dialog: a search text, Find Next and Cancel. Searching is always forward,
// ignores case and matches parts of words, so it offers no controls for those. Closing only hides
// it; the owner keeps it, and with it the search text, between openings.
class TQMFindDialog : public TQMDialog {
    Q_OBJECT
public:
    explicit TQMFindDialog(QWidget* Owner = nullptr);

    QString SearchText() const;
    void SetSearchText(const QString& Text);

    // Opens the dialog, or brings it to the front when it is open already; only a real opening
    // emits shown().
    void Execute();

    QLabel* FindLabel;
    QLineEdit* FindEdit;
    QPushButton* FindNextBtn;
    QPushButton* CancelBtn;

signals:
    // The dialog was opened (not merely brought to the front).
    void shown();
    // Find Next was pressed with this search text.
    void findNext(const QString& Text);

protected:
    void showEvent(QShowEvent* Event) override;
};
