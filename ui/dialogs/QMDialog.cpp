#include "ui/dialogs/QMDialog.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QShowEvent>

QFont QMDialogFont() {
    QFont font(QStringLiteral("Tahoma"));
    // Where Tahoma is not installed, a condensed face comes closest to its width; a wider one
    // pushes the longer texts past the fixed sizes of the controls.
    font.setFamilies({QStringLiteral("Tahoma"), QStringLiteral("DejaVu Sans Condensed")});
    font.setPixelSize(11);
    return font;
}

TQMDialog::TQMDialog(QWidget* Owner, const QString& Caption, int ClientWidth, int ClientHeight) : QDialog(Owner) {
    setWindowTitle(Caption);
    // A fixed dialog border: title, close box and no way to resize or ask for context help.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    setFont(QMDialogFont());
    setFixedSize(ClientWidth, ClientHeight);
    installEventFilter(this);
}

bool TQMDialog::FormKeyDown(QKeyEvent* Event) {
    if (Event->key() == Qt::Key_Escape) {
        reject();
        return true;
    }
    return false;
}

void TQMDialog::showEvent(QShowEvent* Event) {
    if (!Event->spontaneous()) {
        PreviewKeysOfControls();
        if (FCentreOnEveryShow || !FShownBefore)
            CentreOnOwner();
        FShownBefore = true;
    }
    QDialog::showEvent(Event);
}

bool TQMDialog::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        // A key the focused control ignores travels on to its parents; only the first stop, the
        // control the key was meant for, is the one the form previews.
        QWidget* target = focusWidget() ? focusWidget() : this;
        if (Watched == target && FormKeyDown(static_cast<QKeyEvent*>(Event)))
            return true;
    }
    return QDialog::eventFilter(Watched, Event);
}

void TQMDialog::CentreOnOwner() {
    QRect area;
    if (QWidget* owner = parentWidget())
        area = owner->window()->frameGeometry();
    else if (const QScreen* screen = QGuiApplication::primaryScreen())
        area = screen->availableGeometry();
    if (!area.isValid())
        return;
    QRect frame = frameGeometry();
    frame.moveCenter(area.center());
    move(frame.topLeft());
}

void TQMDialog::PreviewKeysOfControls() {
    // Drop-down lists open their lists in windows of their own; those keep their keys (Esc
    // closes an open list, not the dialog).
    const auto controls = findChildren<QWidget*>();
    for (QWidget* control : controls) {
        if (control->window() == this)
            control->installEventFilter(this);
    }
}
