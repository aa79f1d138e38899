/*
 * Builds the properties dialog at fixed positions: lists for language and file type, a version
 * edit that only lets digits and dots be typed, three text edits and a dictionary line. Each time
 * the dialog is shown, showEvent fills the controls from DB through ShowDBProperties. Execute runs
 * the dialog modally and, only on Ok, UpdateDBProperties writes all six values back. The
 * conversions between list indices, version text and TQMLangVersion are static functions, so
 * showing and writing use the same rules in both directions.
 */
#include "ui/dialogs/PropertiesFormUnit.h"

#include "model/LangIDTable.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/dialogs/QMDialogControls.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStringList>

#include <algorithm>

namespace {

// A single-line edit that passes each typed character through a filter first, the way typed
// characters reach an edit one by one. Keys that type nothing (arrows, Delete, Home) and the
// keys the dialog itself answers (Enter, Esc) are not characters and are never filtered.
class TQMCharFilterEdit : public QLineEdit {
public:
    using TFilter = void (*)(QChar& Key);

    TQMCharFilterEdit(TFilter Filter, QWidget* Parent) : QLineEdit(Parent), FFilter(Filter) {}

protected:
    // If the filter turns any of the key's characters to null, the whole key press is dropped.
    // Otherwise QLineEdit handles the unchanged event, so the filter can only reject characters,
    // never replace them.
    void keyPressEvent(QKeyEvent* Event) override {
        if (TypesCharacters(Event)) {
            const QString text = Event->text();
            for (QChar ch : text) {
                QChar key = ch;
                FFilter(key);
                if (key.isNull()) {
                    Event->accept();
                    return;
                }
            }
        }
        QLineEdit::keyPressEvent(Event);
    }

private:
    // A key counts as typing only when it carries text and is not listed here. Tab and Backtab
    // pass through so that the focus still moves.
    static bool TypesCharacters(const QKeyEvent* Event) {
        switch (Event->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape:
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Delete: // some platforms attach DEL as text; it deletes, it types nothing
            return false;
        default:
            return !Event->text().isEmpty();
        }
    }

    TFilter FFilter;
};

constexpr int kEditX = 120;
constexpr int kEditWidth = 268;
constexpr int kEditHeight = 21;

QComboBox* CreateDropDownList(int Y, QWidget* Parent) {
    auto* combo = new QComboBox(Parent);
    // Not editable, so only the listed choices can be picked.
    combo->setEditable(false);
    combo->setGeometry(kEditX, Y, kEditWidth, kEditHeight);
    return combo;
}

QLineEdit* PlaceEdit(QLineEdit* Edit, int Y, int MaxLength) {
    Edit->setGeometry(kEditX, Y, kEditWidth, kEditHeight);
    // This length is for typing; SetLimitedText raises it when it shows a longer stored text.
    Edit->setMaxLength(MaxLength);
    return Edit;
}

} // namespace

TPropertiesForm::TPropertiesForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Properties"), 504, 265) {
    GeneralPanel = CreateTitlePanel(QStringLiteral("General Settings"), this);
    GeneralPanel->setGeometry(6, 11, 384, 15);

    Label1 = CreateDialogLabel(QStringLiteral("Language ID:"), 8, 37, this);
    LangIDComboBox = CreateDropDownList(34, this);
    // The list position is what LangIDToIndex and IndexToLangID convert to and from.
    for (int i = 0; i < kLanguageCount; ++i)
        LangIDComboBox->addItem(LanguageName(i));
    LangIDComboBox->setCurrentIndex(0);

    Label2 = CreateDialogLabel(QStringLiteral("File Type:"), 8, 65, this);
    LangTypeComboBox = CreateDropDownList(62, this);
    LangTypeComboBox->addItem(QStringLiteral("Master Language File"));
    LangTypeComboBox->addItem(QStringLiteral("Child Language File"));
    LangTypeComboBox->setCurrentIndex(0);

    Label6 = CreateDialogLabel(QStringLiteral("File Version:"), 8, 93, this);
    LangVersionEdit =
        PlaceEdit(new TQMCharFilterEdit(&TPropertiesForm::LangVersionEditKeyPress, this), 90, kMaxVersionLength);

    CustomPanel = CreateTitlePanel(QStringLiteral("Custom Settings"), this);
    CustomPanel->setGeometry(6, 130, 384, 15);

    Label3 = CreateDialogLabel(QStringLiteral("Author:"), 8, 156, this);
    LangAuthorEdit = PlaceEdit(new QLineEdit(this), 153, kMaxPropertyEditLength);
    Label4 = CreateDialogLabel(QStringLiteral("Language Name:"), 8, 184, this);
    LangNameEdit = PlaceEdit(new QLineEdit(this), 181, kMaxPropertyEditLength);
    Label5 = CreateDialogLabel(QStringLiteral("Comment:"), 8, 212, this);
    LangCommentEdit = PlaceEdit(new QLineEdit(this), 209, kMaxPropertyEditLength);

    // Below the properties, across the dialog: a dictionary's path can be long.
    DictionaryLabel = new TQMElidedLabel(this);
    DictionaryLabel->setObjectName(QStringLiteral("DictionaryLabel"));
    DictionaryLabel->setGeometry(8, 241, 488, 16);
    // An empty description shows the "none" text until the caller sets one.
    SetDictionaryDescription(QString());

    OKBtn = CreateDialogButton(QStringLiteral("&Ok"), 410, 8, this);
    CancelBtn = CreateDialogButton(QStringLiteral("&Cancel"), 410, 34, this);
    connect(OKBtn, &QPushButton::clicked, this, &QDialog::accept);
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    // Tab order follows the layout from top to bottom, then the two buttons; Ok has the focus
    // when the dialog opens.
    setTabOrder(LangIDComboBox, LangTypeComboBox);
    setTabOrder(LangTypeComboBox, LangVersionEdit);
    setTabOrder(LangVersionEdit, LangAuthorEdit);
    setTabOrder(LangAuthorEdit, LangNameEdit);
    setTabOrder(LangNameEdit, LangCommentEdit);
    setTabOrder(LangCommentEdit, OKBtn);
    setTabOrder(OKBtn, CancelBtn);
    OKBtn->setFocus();
}

void TPropertiesForm::showEvent(QShowEvent* Event) {
    if (DB)
        ShowDBProperties();
    TQMDialog::showEvent(Event);
}

void TPropertiesForm::ShowDBProperties() {
    if (!DB)
        return;
    LangIDComboBox->setCurrentIndex(LangIDToIndex(DB->LangCode));
    LangTypeComboBox->setCurrentIndex(LangTypeToIndex(DB->LangType));
    SetLimitedText(LangVersionEdit, VersionToText(DB->LangVersion), kMaxVersionLength);
    SetLimitedText(LangAuthorEdit, DB->LangAuthor, kMaxPropertyEditLength);
    SetLimitedText(LangNameEdit, DB->LangName, kMaxPropertyEditLength);
    SetLimitedText(LangCommentEdit, DB->LangComment, kMaxPropertyEditLength);
}

void TPropertiesForm::UpdateDBProperties() {
    if (!DB)
        return;
    // All six are written, including the ones left unchanged.
    DB->LangCode = IndexToLangID(LangIDComboBox->currentIndex());
    DB->LangType = IndexToLangType(LangTypeComboBox->currentIndex());
    // Text the filter let through can still be malformed; TextToVersion takes what parses and
    // leaves the rest as constructed.
    DB->LangVersion = TextToVersion(LangVersionEdit->text());
    DB->LangAuthor = LangAuthorEdit->text();
    DB->LangName = LangNameEdit->text();
    DB->LangComment = LangCommentEdit->text();
}

bool TPropertiesForm::Execute() {
    // Cancel, Esc and the close box all end with a result other than Accepted.
    if (exec() != QDialog::Accepted)
        return false;
    UpdateDBProperties();
    return true;
}

void TPropertiesForm::SetDictionaryDescription(const QString& Description) {
    DictionaryLabel->SetText(
        QStringLiteral("Spelling Dictionary: %1")
            .arg(Description.isEmpty() ? QStringLiteral("none (spelling is not checked)") : Description));
}

void TPropertiesForm::SetLimitedText(QLineEdit* Edit, const QString& Text, int Limit) {
    // The limit is for typing. A longer text that is already in the project (a file may hold up
    // to 511 code units) is shown whole and must come back unchanged on Ok, not cut to the limit.
    Edit->setMaxLength(std::max<int>(Limit, int(Text.size())));
    Edit->setText(Text);
    // Show a long text from its beginning, where a reader starts.
    Edit->setCursorPosition(0);
}

int TPropertiesForm::LangTypeToIndex(TQMLangType LangType) {
    return LangType == ltChild ? 1 : 0;
}

TQMLangType TPropertiesForm::IndexToLangType(int Index) {
    return Index == 1 ? ltChild : ltMaster;
}

QString TPropertiesForm::VersionToText(const TQMLangVersion& Version) {
    return QStringLiteral("%1.%2.%3.%4")
        .arg(int(Version.Major))
        .arg(int(Version.Minor))
        .arg(int(Version.High))
        .arg(int(Version.Low));
}

TQMLangVersion TPropertiesForm::TextToVersion(const QString& Text) {
    TQMLangVersion version;
    // The pointers are in field order, so part i sets the i-th byte.
    quint8* const bytes[] = {&version.Major, &version.Minor, &version.High, &version.Low};
    const QStringList parts = Text.split(u'.');
    // For example, "1.300.-1.x" sets Major 1, Minor 44 (300 & 255) and High 255 (the low byte of
    // -1). "x" fails to parse, so Low keeps its constructed value. "1.2" sets only Major and
    // Minor.
    for (qsizetype i = 0; i < parts.size() && i < 4; ++i) {
        bool ok = false;
        const qint32 number = parts[i].toInt(&ok, 10);
        if (ok)
            *bytes[i] = quint8(quint32(number) & 0xFFu);
    }
    return version;
}

void TPropertiesForm::LangVersionEditKeyPress(QChar& Key) {
    const char16_t ch = Key.unicode();
    // Backspace passes, so deleting still works where a platform sends it as the character \b.
    if (ch == u'\b' || ch == u'.' || (ch >= u'0' && ch <= u'9'))
        return;
    Key = QChar(0);
}
