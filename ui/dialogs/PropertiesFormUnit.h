#pragma once

#include "model/LangProjectDB.h"
#include "ui/dialogs/QMDialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TQMCustomizePanel;
class TQMElidedLabel;

// Edits the six project properties: language, file type, version, author, language name and
// comment. Nothing is applied while the dialog is open; all six are written at once by
// UpdateDBProperties after the dialog was confirmed.
class TPropertiesForm : public TQMDialog {
    Q_OBJECT
public:
    // The longest author, language name and comment the edits take: within the 511 code units of
    // a text field (kMaxTextLength, files/TextField.h).
    static constexpr int kMaxPropertyEditLength = 500;
    static constexpr int kMaxVersionLength = 20;

    explicit TPropertiesForm(QWidget* Owner = nullptr);

    // The database shown and, on confirmation, changed. Not owned; without one the controls keep
    // their defaults and UpdateDBProperties does nothing.
    TQMLangProjectDB* DB = nullptr;

    // Fills the controls from DB; runs each time the dialog is shown.
    void ShowDBProperties();
    // Writes the controls into DB, all six properties, whether or not anything was changed.
    void UpdateDBProperties();
    // Shows the dialog modally. On Ok the properties are written into DB and the result is true:
    // the caller marks the project modified even when nothing changed. Cancel, Esc and the close
    // box leave DB untouched and give false.
    bool Execute();

    static int LangTypeToIndex(TQMLangType LangType);
    // 1 is a child file; 0 and anything else (also no selection) a master file.
    static TQMLangType IndexToLangType(int Index);
    // "4.0.1.2": the four bytes in decimal, joined by dots.
    static QString VersionToText(const TQMLangVersion& Version);
    // Dot-separated parts set Major, Minor, High and Low in turn; missing parts and parts that are
    // no 32-bit number give 0, parts after the fourth are ignored, a number keeps its low 8 bits.
    static TQMLangVersion TextToVersion(const QString& Text);
    // The version edit's character filter: only backspace, "." and the digits pass; any other
    // character is turned into the null character, which drops the key.
    static void LangVersionEditKeyPress(QChar& Key);

    // The line under the properties naming the dictionary the spelling of the project's language is
    // checked with, or why none is (the session's DictionaryChoice().Description; empty: the check
    // is off). It tells the project as it is, not the language picked in the dialog before Ok.
    void SetDictionaryDescription(const QString& Description);

    TQMCustomizePanel* GeneralPanel;
    QLabel* Label1;
    QComboBox* LangIDComboBox;
    QLabel* Label2;
    QComboBox* LangTypeComboBox;
    QLabel* Label6;
    QLineEdit* LangVersionEdit;
    TQMCustomizePanel* CustomPanel;
    QLabel* Label3;
    QLineEdit* LangAuthorEdit;
    QLabel* Label4;
    QLineEdit* LangNameEdit;
    QLabel* Label5;
    QLineEdit* LangCommentEdit;
    TQMElidedLabel* DictionaryLabel;
    QPushButton* OKBtn;
    QPushButton* CancelBtn;

protected:
    void showEvent(QShowEvent* Event) override;

private:
    static void SetLimitedText(QLineEdit* Edit, const QString& Text, int Limit);
};
