/*
 * Builds the preferences dialog at fixed positions in three sections: three check boxes, the
 * keeping numbers with the data folder, and the spelling and fit choices. The check boxes write
 * straight through WelcomeDialogPtr, SyntaxHighlightPtr and HighlightStringsPtr, and showEvent
 * loads their state from those pointers. SetKeeping and SetChecks load the numbers and choices,
 * bringing each value into range first. Keeping and Checks read back what the controls show and
 * write nowhere. The constructor loads defaults into both, so the controls hold valid values
 * before the caller sets its own.
 */
#include "ui/dialogs/PreferencesFormUnit.h"

#include "ui/controls/QMCustomizePanel.h"
#include "ui/dialogs/QMDialogControls.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QFontDatabase>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>

#include "fit/TextFit.h"

namespace {

QCheckBox* CreatePreferenceBox(const QString& Caption, int Y, bool** Target, QWidget* Parent) {
    auto* box = new QCheckBox(Caption, Parent);
    box->setGeometry(8, Y, 260, 17);
    // Target is the address of the form's pointer field, read at the time of the change, so the
    // pointers may be set any time before the dialog is shown.
    QObject::connect(box, &QCheckBox::toggled, box, [Target](bool Checked) {
        // A box whose pointer is null changes only itself.
        if (*Target)
            **Target = Checked;
    });
    return box;
}

constexpr int kSpinX = 200;

// The label sits 3 pixels lower so its text lines up with the spin box's text, and setBuddy makes
// the label's & key move the focus to the box. The range starts at 0; callers raise the minimum
// where 0 is not allowed.
QSpinBox* CreateNumberEdit(const QString& Caption, int Y, int Maximum, QWidget* Parent) {
    QLabel* label = CreateDialogLabel(Caption, 8, Y + 3, Parent);
    auto* edit = new QSpinBox(Parent);
    edit->setGeometry(kSpinX, Y, 80, 20);
    edit->setRange(0, Maximum);
    edit->setAlignment(Qt::AlignRight);
    label->setBuddy(edit);
    return edit;
}

constexpr int kChoiceX = 120;

// Selects the item whose data is Value, adding one with Caption when there is none, so that a
// setting the machine no longer offers (a dictionary removed, a font uninstalled) survives Ok.
void SelectData(QComboBox* Combo, const QString& Value, const QString& Caption) {
    // For example, if the saved font family is no longer installed, findData gives -1, an item
    // with that family as caption and data is added at the end and selected, and Checks returns
    // the family unchanged.
    int index = Combo->findData(Value);
    if (index < 0) {
        Combo->addItem(Caption, Value);
        index = Combo->count() - 1;
    }
    Combo->setCurrentIndex(index);
}

} // namespace

TPreferencesForm::TPreferencesForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Preferences"), 420, 376) {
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

    KeepingPanel = CreateTitlePanel(QStringLiteral("Keeping Your Work"), this);
    KeepingPanel->setGeometry(6, 121, 300, 15);
    AutosaveIntervalEdit = CreateNumberEdit(QStringLiteral("&Autosave Interval (seconds):"), 144,
                                            TQMKeepingPreferences::kMaxAutosaveInterval, this);
    // 0 writes no recovery copies, and 0 backups keeps none: the box says so instead of a bare 0.
    AutosaveIntervalEdit->setSpecialValueText(QStringLiteral("Off"));
    UndoLimitEdit =
        CreateNumberEdit(QStringLiteral("&Undo Steps Kept:"), 170, TQMKeepingPreferences::kMaxUndoLimit, this);
    // The undo limit has no Off: its minimum is raised to kMinUndoLimit, 1, so this box never
    // shows 0.
    UndoLimitEdit->setMinimum(TQMKeepingPreferences::kMinUndoLimit);
    BackupCountEdit =
        CreateNumberEdit(QStringLiteral("&Backups Kept on Save:"), 196, TQMKeepingPreferences::kMaxBackupCount, this);
    BackupCountEdit->setSpecialValueText(QStringLiteral("Off"));
    CreateDialogLabel(QStringLiteral("Backups and recovery copies are kept in:"), 8, 226, this);
    DataFolderLabel = CreateDialogLabel(QString(), 8, 242, this);
    DataFolderLabel->setFixedWidth(404);
    DataFolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);
    // Defaults are shown until the caller sets its own; the empty folder shows the no-data-folder
    // text.
    SetKeeping(TQMKeepingPreferences(), QString());

    ChecksPanel = CreateTitlePanel(QStringLiteral("Spelling and Fit"), this);
    ChecksPanel->setGeometry(6, 268, 300, 15);
    QLabel* dictionaryLabel = CreateDialogLabel(QStringLiteral("&Dictionary:"), 8, 294, this);
    DictionaryComboBox = new QComboBox(this);
    DictionaryComboBox->setObjectName(QStringLiteral("DictionaryComboBox"));
    DictionaryComboBox->setGeometry(kChoiceX, 291, 293, 21);
    dictionaryLabel->setBuddy(DictionaryComboBox);
    QLabel* fontLabel = CreateDialogLabel(QStringLiteral("&Fit Font:"), 8, 322, this);
    FitFontComboBox = new QComboBox(this);
    FitFontComboBox->setObjectName(QStringLiteral("FitFontComboBox"));
    FitFontComboBox->setGeometry(kChoiceX, 319, 200, 21);
    fontLabel->setBuddy(FitFontComboBox);
    FitSizeEdit = new QSpinBox(this);
    FitSizeEdit->setObjectName(QStringLiteral("FitSizeEdit"));
    FitSizeEdit->setGeometry(326, 319, 87, 21);
    // The size's range is the one Bounded clamps to, so Checks can return it as it stands.
    FitSizeEdit->setRange(TQMCheckPreferences::kMinFitPixelSize, TQMCheckPreferences::kMaxFitPixelSize);
    FitSizeEdit->setSuffix(QStringLiteral(" px"));
    FitSizeEdit->setAlignment(Qt::AlignRight);
    ApplyOnContinueBox =
        new QCheckBox(QStringLiteral("Apply the translation to all identical strings on Continue"), this);
    ApplyOnContinueBox->setObjectName(QStringLiteral("ApplyOnContinueBox"));
    ApplyOnContinueBox->setGeometry(8, 349, 404, 17);
    // Default choices with no dictionaries: the list holds only the follow-the-language item, and
    // the font list holds the default plus the installed families.
    SetChecks(TQMCheckPreferences(), {});

    // Tab goes from the two buttons down the form in the order the controls stand.
    setTabOrder(OKBtn, CancelBtn);
    setTabOrder(CancelBtn, WelcomeDialogBox);
    setTabOrder(WelcomeDialogBox, SyntaxHighlightBox);
    setTabOrder(SyntaxHighlightBox, HighlightStringsBox);
    setTabOrder(HighlightStringsBox, AutosaveIntervalEdit);
    setTabOrder(AutosaveIntervalEdit, UndoLimitEdit);
    setTabOrder(UndoLimitEdit, BackupCountEdit);
    setTabOrder(BackupCountEdit, DictionaryComboBox);
    setTabOrder(DictionaryComboBox, FitFontComboBox);
    setTabOrder(FitFontComboBox, FitSizeEdit);
    setTabOrder(FitSizeEdit, ApplyOnContinueBox);
    OKBtn->setFocus();
}

void TPreferencesForm::SetKeeping(const TQMKeepingPreferences& Values, const QString& DataFolder) {
    // Stored values may be out of range, so Bounded clamps each one. For example, an autosave of
    // 5000 shows as 3600, an undo limit of 0 as 1, and 200 backups as 100.
    const TQMKeepingPreferences bounded = Values.Bounded();
    AutosaveIntervalEdit->setValue(bounded.AutosaveInterval);
    UndoLimitEdit->setValue(bounded.UndoLimit);
    BackupCountEdit->setValue(bounded.BackupCount);
    // A long path keeps its end, where the editor's own folders are; the whole of it is the tip.
    const QString shown = DataFolder.isEmpty() ? QStringLiteral("(no data folder: nothing is kept)") : DataFolder;
    // The text is cut at 404 pixels, the label's fixed width.
    DataFolderLabel->setText(DataFolderLabel->fontMetrics().elidedText(shown, Qt::ElideMiddle, 404));
    DataFolderLabel->setToolTip(shown);
}

TQMKeepingPreferences TPreferencesForm::Keeping() const {
    // The spin boxes' ranges equal Bounded's (0 to 3600, 1 to 100000, 0 to 100), so the values
    // need no clamp.
    return {AutosaveIntervalEdit->value(), UndoLimitEdit->value(), BackupCountEdit->value()};
}

void TPreferencesForm::SetChecks(const TQMCheckPreferences& Values, const QStringList& Dictionaries) {
    const TQMCheckPreferences bounded = Values.Bounded();
    // Both lists are rebuilt on every call, so calling again adds no duplicate items.
    DictionaryComboBox->clear();
    // The first item's data is an empty string, and Checks returns that data as the Dictionary.
    DictionaryComboBox->addItem(QStringLiteral("Follow the project's language"), QString());
    for (const QString& dictionary : Dictionaries)
        DictionaryComboBox->addItem(QStringLiteral("%1 (%2)").arg(QFileInfo(dictionary).completeBaseName(), dictionary),
                                    dictionary);
    // An empty Dictionary finds the first item; an unknown path is added with the path as its
    // caption.
    SelectData(DictionaryComboBox, bounded.Dictionary, bounded.Dictionary);

    FitFontComboBox->clear();
    FitFontComboBox->addItem(QStringLiteral("Default (%1)").arg(DefaultFitFamily()), QString());
    for (const QString& family : QFontDatabase::families()) {
        // Private families are left out of the list.
        if (!QFontDatabase::isPrivateFamily(family))
            FitFontComboBox->addItem(family, family);
    }
    SelectData(FitFontComboBox, bounded.FitFamily, bounded.FitFamily);
    FitSizeEdit->setValue(bounded.FitPixelSize);
    ApplyOnContinueBox->setChecked(bounded.ApplyToAllOnContinue);
}

TQMCheckPreferences TPreferencesForm::Checks() const {
    TQMCheckPreferences values;
    values.Dictionary = DictionaryComboBox->currentData().toString();
    values.FitFamily = FitFontComboBox->currentData().toString();
    values.FitPixelSize = FitSizeEdit->value();
    values.ApplyToAllOnContinue = ApplyOnContinueBox->isChecked();
    return values;
}

void TPreferencesForm::showEvent(QShowEvent* Event) {
    // Each showing reads the Booleans again. setChecked fires toggled, which writes the same value
    // back through the pointer.
    if (WelcomeDialogPtr)
        WelcomeDialogBox->setChecked(*WelcomeDialogPtr);
    if (SyntaxHighlightPtr)
        SyntaxHighlightBox->setChecked(*SyntaxHighlightPtr);
    if (HighlightStringsPtr)
        HighlightStringsBox->setChecked(*HighlightStringsPtr);
    TQMDialog::showEvent(Event);
}
