#include "ui/dialogs/PreferencesFormUnit.h"

#include "ui/controls/QMCustomizePanel.h"
#include "ui/dialogs/QMDialogControls.h"

#include <QCheckBox>
#include <QPushButton>

namespace {

QCheckBox* CreatePreferenceBox(const QString& Caption, int Y, bool** Target, QWidget* Parent) {
    auto* box = new QCheckBox(Caption, Parent);
    box->setGeometry(8, Y, 260, 17);
    // Target is the address of the form's pointer field, read at the time of the change, so the
    // pointers may be set any time before the dialog is shown.
    QObject::connect(box, &QCheckBox::toggled, box, [Target](bool Checked) {
        if (*Target)
            **Target = Checked;
    });
    return box;
}

} // namespace

TPreferencesForm::TPreferencesForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Preferences"), 420, 117) {
    OKBtn = CreateDialogButton(QStringLiteral("&Ok"), 325, 8, this);
    CancelBtn = CreateDialogButton(QStringLiteral("&Cancel"), 325, 34, this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    GeneralPanel = CreateTitlePanel(QStringLiteral("General Settings"), this);
    GeneralPanel->setGeometry(6, 11, 300, 15);

    WelcomeDialogBox = CreatePreferenceBox(QStringLiteral("Show Welcome Dialog"), 34, &WelcomeDialogPtr, this);
    SyntaxHighlightBox =
        CreatePreferenceBox(QStringLiteral("Highlight Keywords in Editor"), 62, &SyntaxHighlightPtr, this);
    HighlightStringsBox =
        CreatePreferenceBox(QStringLiteral("Highlight Special Strings"), 90, &HighlightStringsPtr, this);

    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, WelcomeDialogBox);
    setTabOrder(WelcomeDialogBox, SyntaxHighlightBox);
    setTabOrder(SyntaxHighlightBox, HighlightStringsBox);
    OKBtn->setFocus();
}

void TPreferencesForm::showEvent(QShowEvent* Event) {
    if (WelcomeDialogPtr)
        WelcomeDialogBox->setChecked(*WelcomeDialogPtr);
    if (SyntaxHighlightPtr)
        SyntaxHighlightBox->setChecked(*SyntaxHighlightPtr);
    if (HighlightStringsPtr)
        HighlightStringsBox->setChecked(*HighlightStringsPtr);
    TQMDialog::showEvent(Event);
}
