#pragma once

#include "ui/dialogs/CheckPreferences.h"
#include "ui/dialogs/KeepingPreferences.h"
#include "ui/dialogs/QMDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QSpinBox;
class TQMCustomizePanel;

// The preferences of the main window.
//
// The three check boxes keep no copy: each writes the main window's Boolean the moment it
// changes, so Cancel does not undo a change; the result only tells the main window whether to
// repaint the tree (Ok). The numbers of the second section are the dialog's own copies: the main
// window sets them before the dialog is shown and takes them back only on Ok, so that a number
// typed by mistake is undone by Cancel, as in any dialog with fields.
class TPreferencesForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TPreferencesForm(QWidget* Owner = nullptr);

    // The main window's Booleans, not owned; set before the dialog is shown. A box whose pointer is
    // not set changes nothing.
    bool* WelcomeDialogPtr = nullptr;
    bool* SyntaxHighlightPtr = nullptr;
    bool* HighlightStringsPtr = nullptr;

    // The numbers to show, and the folder where backups and recovery copies are kept (shown so
    // that the translator knows where their files go).
    void SetKeeping(const TQMKeepingPreferences& Values, const QString& DataFolder);
    // The numbers as the dialog shows them now.
    TQMKeepingPreferences Keeping() const;

    // The preferences of the checks to show, and the dictionaries installed to offer
    // (ListSpellDictionaries). Like the numbers, they are the dialog's own copies until Ok.
    void SetChecks(const TQMCheckPreferences& Values, const QStringList& Dictionaries);
    // The preferences of the checks as the dialog shows them now.
    TQMCheckPreferences Checks() const;

    TQMCustomizePanel* GeneralPanel;
    QCheckBox* WelcomeDialogBox;
    QCheckBox* SyntaxHighlightBox;
    QCheckBox* HighlightStringsBox;
    TQMCustomizePanel* KeepingPanel;
    QSpinBox* AutosaveIntervalEdit;
    QSpinBox* UndoLimitEdit;
    QSpinBox* BackupCountEdit;
    QLabel* DataFolderLabel;
    TQMCustomizePanel* ChecksPanel;
    QComboBox* DictionaryComboBox;
    QComboBox* FitFontComboBox;
    QSpinBox* FitSizeEdit;
    QCheckBox* ApplyOnContinueBox;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* Event) override;
};
