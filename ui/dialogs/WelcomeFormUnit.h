#pragma once

#include "ui/dialogs/QMDialog.h"

#include <QStringList>

class QCheckBox;
class QPlainTextEdit;

// Greets the translator with fixed working notes. It has no buttons: Esc or the close box close
// it. Its check box is the inverse of the main window's "show at start-up" preference.
class TWelcomeForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TWelcomeForm(QWidget* Owner = nullptr);

    // The 14 lines of the notes, exactly as shown.
    static QStringList WelcomeLines();

    // Ticks "don't show" when the dialog is not to be shown at start-up, and back.
    void SetWelcomeDialog(bool WelcomeDialog);
    bool WelcomeDialog() const;

    // Shows the dialog modally and takes the box back into WelcomeDialog, however it was closed.
    static void ShowWelcome(QWidget* Owner, bool& WelcomeDialog);

    QPlainTextEdit* Memo;
    QCheckBox* ShowWelcomeBox;
};
