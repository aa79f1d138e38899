#pragma once

#include "ui/dialogs/QMDialog.h"

class QCheckBox;
class QPushButton;
class TQMCustomizePanel;

// The three preferences of the main window. The dialog keeps no copy: each check box writes the
// main window's Boolean the moment it changes, so Cancel does not undo a change; the result only
// tells the main window whether to repaint the tree (Ok).
class TPreferencesForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TPreferencesForm(QWidget* Owner = nullptr);

    // The main window's Booleans, not owned; set before the dialog is shown. A box whose pointer is
    // not set changes nothing.
    bool* WelcomeDialogPtr = nullptr;
    bool* SyntaxHighlightPtr = nullptr;
    bool* HighlightStringsPtr = nullptr;

    TQMCustomizePanel* GeneralPanel;
    QCheckBox* WelcomeDialogBox;
    QCheckBox* SyntaxHighlightBox;
    QCheckBox* HighlightStringsBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* Event) override;
};
