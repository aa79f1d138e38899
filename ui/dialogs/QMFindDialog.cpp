/*
 * A modeless find box that its owner keeps and reopens. Execute shows it or brings it to the
 * front, a non-spontaneous show emits shown(), and Find Next passes the current text out through
 * findNext(). The search itself runs wherever that signal is connected.
 */
#include "ui/dialogs/QMFindDialog.h"

#include "ui/dialogs/QMDialogControls.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

TQMFindDialog::TQMFindDialog(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Find"), 356, 63) {
    setModal(false);
    // Centred only on its first showing; after that it reopens where the user left it.
    SetCentreOnEveryShow(false);

    FindLabel = CreateDialogLabel(QStringLiteral("Fi&nd what:"), 8, 12, this);
    FindEdit = new QLineEdit(this);
    FindEdit->setGeometry(70, 8, 180, 21);
    FindLabel->setBuddy(FindEdit);

    FindNextBtn = CreateDialogButton(QStringLiteral("&Find Next"), 260, 8, this);
    CancelBtn = CreateDialogButton(QStringLiteral("Cancel"), 260, 34, this);
    // Enter in the search text looks for the next match.
    FindNextBtn->setDefault(true);
    // Starts disabled because the edit starts empty; the textChanged connection below keeps it in
    // step, including after SetSearchText.
    FindNextBtn->setEnabled(false);

    connect(FindEdit, &QLineEdit::textChanged, this,
            [this](const QString& Text) { FindNextBtn->setEnabled(!Text.isEmpty()); });
    connect(FindNextBtn, &QPushButton::clicked, this, [this] { emit findNext(FindEdit->text()); });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(FindEdit, FindNextBtn);
    setTabOrder(FindNextBtn, CancelBtn);
    FindEdit->setFocus();
}

QString TQMFindDialog::SearchText() const {
    return FindEdit->text();
}

void TQMFindDialog::SetSearchText(const QString& Text) {
    FindEdit->setText(Text);
}

void TQMFindDialog::Execute() {
    if (!isVisible()) {
        show();
    }
    raise();
    activateWindow();
    FindEdit->setFocus();
    // Selecting the old text lets the user type over it at once.
    FindEdit->selectAll();
}

void TQMFindDialog::showEvent(QShowEvent* Event) {
    TQMDialog::showEvent(Event);
    // Restoring a minimised window is no new opening.
    if (!Event->spontaneous())
        emit shown();
}
