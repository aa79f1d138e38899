#pragma once

#include <QDialog>
#include <QFont>

class QKeyEvent;
class QString;

// Tahoma 8 pt as a height of 11 pixels: the positions of every dialog were laid out for it, so
// the size is given in pixels and never scaled with the screen's resolution.
QFont QMDialogFont();

// The form style every dialog of the editor shares: fixed size (the client area given in
// pixels), the dialog font, centred on its owner's window when shown, Esc closes with the result
// Cancel, and the form sees each key before the control that has the focus.
class TQMDialog : public QDialog {
    Q_OBJECT
public:
    TQMDialog(QWidget* Owner, const QString& Caption, int ClientWidth, int ClientHeight);

protected:
    // Called for every key press meant for one of the dialog's own controls, before that control
    // gets it. Return true when the key was used up. The default closes the dialog on Esc.
    virtual bool FormKeyDown(QKeyEvent* Event);

    // A modeless dialog that the user may have moved keeps its place when shown again.
    void SetCentreOnEveryShow(bool Value) { FCentreOnEveryShow = Value; }

    void showEvent(QShowEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void CentreOnOwner();
    void PreviewKeysOfControls();

    bool FCentreOnEveryShow = true;
    bool FShownBefore = false;
};
