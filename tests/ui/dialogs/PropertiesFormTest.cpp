/*
 * Checks the project properties dialog. First it tests the static conversions between version text
 * and four-byte TQMLangVersion, between combo index and file type, and the version edit's key
 * filter. It then tests the dialog's field limits, language and type lists and layout. Through a
 * fixture DB with non-default values, it checks that Execute shows the DB's properties, stores all
 * six on Ok and returns true, and leaves the DB untouched and returns false on Cancel, Esc or the
 * close box.
 */
#include "model/LangIDTable.h"
#include "model/LangProjectDB.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/dialogs/PropertiesFormUnit.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "DialogTestUtil.h"

namespace {

// Builds a version from its four byte parts in the order given.
TQMLangVersion Version(quint8 Major, quint8 Minor, quint8 High, quint8 Low) {
    return {Major, Minor, High, Low};
}

// Compares versions as text, so a failure prints readable dotted numbers.
std::string VersionString(const TQMLangVersion& V) {
    return TPropertiesForm::VersionToText(V).toStdString();
}

TEST(PropertiesConversionTest, TextToVersion) {
    const struct {
        const char16_t* Text;
        TQMLangVersion Expected;
    } cases[] = {
        {u"4.0.1.2", Version(4, 0, 1, 2)},
        {u"4.1", Version(4, 1, 0, 0)},
        {u"4", Version(4, 0, 0, 0)},
        {u"", Version(0, 0, 0, 0)},
        {u"4..1.2", Version(4, 0, 1, 2)},
        {u"1.2.3.4.5", Version(1, 2, 3, 4)},
        {u"300.1.2.3", Version(44, 1, 2, 3)},
        {u"256.511.0.1", Version(0, 255, 0, 1)},
        {u".5", Version(0, 5, 0, 0)},
        {u"....", Version(0, 0, 0, 0)},
        // Pasted text can hold anything the key filter would have stopped.
        {u"99999999999.7", Version(0, 7, 0, 0)}, // beyond 32 bits: that part alone is 0
        {u"2147483647.1", Version(255, 1, 0, 0)},
        {u"-1.2", Version(255, 2, 0, 0)},
        {u"4.x.1", Version(4, 0, 1, 0)},
        {u"v4.1", Version(0, 1, 0, 0)},
    };
    // Each dot-separated part is read alone, and an empty or unreadable part gives 0. Parts past
    // the fourth are dropped. A part keeps only its low byte: 300 gives 44 (300 - 256), 511 gives
    // 255, 2147483647 and -1 give 255. A part beyond 32 bits fails and gives 0.
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.Text);
        EXPECT_EQ(VersionString(TPropertiesForm::TextToVersion(text)), VersionString(c.Expected))
            << "text \"" << text.toStdString() << '"';
    }
}

TEST(PropertiesConversionTest, VersionToTextAndBack) {
    const TQMLangVersion versions[] = {Version(4, 0, 1, 2), Version(0, 0, 0, 0), Version(255, 255, 255, 255),
                                       Version(10, 200, 7, 99)};
    EXPECT_EQ(TPropertiesForm::VersionToText(Version(4, 0, 1, 2)), QStringLiteral("4.0.1.2"));
    EXPECT_EQ(TPropertiesForm::VersionToText(Version(255, 255, 255, 255)), QStringLiteral("255.255.255.255"));
    // Any version with parts in 0..255 must come back unchanged through text.
    for (const TQMLangVersion& v : versions)
        EXPECT_EQ(TPropertiesForm::TextToVersion(TPropertiesForm::VersionToText(v)), v) << VersionString(v);
}

TEST(PropertiesConversionTest, LangType) {
    EXPECT_EQ(TPropertiesForm::LangTypeToIndex(ltMaster), 0);
    EXPECT_EQ(TPropertiesForm::LangTypeToIndex(ltChild), 1);
    EXPECT_EQ(TPropertiesForm::IndexToLangType(0), ltMaster);
    EXPECT_EQ(TPropertiesForm::IndexToLangType(1), ltChild);
    // Indexes outside 0..1 fall back to ltMaster.
    EXPECT_EQ(TPropertiesForm::IndexToLangType(-1), ltMaster);
    EXPECT_EQ(TPropertiesForm::IndexToLangType(2), ltMaster);
}

TEST(PropertiesConversionTest, VersionKeyFilter) {
    const struct {
        char16_t Key;
        bool Passes;
    } cases[] = {
        {u'0', true},       {u'5', true},   {u'9', true},       {u'.', true},       {u'\b', true},
        {u'a', false},      {u'Z', false},  {u' ', false},      {u'-', false},      {u',', false},
        {u'+', false},      {u'\t', false}, {u'\r', false},     {u'\x1b', false},   {u'\x16', false}, // Ctrl+V
        {u'/', false},      {u':', false},  {u'\u00B2', false}, {u'\u0663', false}, // superscript two, Arabic-Indic 3
        {u'\uFF11', false},                                                         // full-width 1
    };
    // The filter takes the QChar by reference and sets it to 0 to drop the key. Only ASCII digits,
    // the dot and backspace pass, so other Unicode digits, Tab, Return, Esc and Ctrl+V are all
    // dropped.
    for (const auto& c : cases) {
        QChar key(c.Key);
        TPropertiesForm::LangVersionEditKeyPress(key);
        EXPECT_EQ(key, c.Passes ? QChar(c.Key) : QChar(0)) << "U+" << std::hex << int(c.Key);
    }
}

TEST(PropertiesFormTest, VersionEditTakesOnlyDigitsDotsAndEditingKeys) {
    TPropertiesForm form;
    form.show();
    QLineEdit* edit = form.LangVersionEdit;
    edit->setFocus();
    // Letters, space, minus and comma are dropped, leaving 4.0.1.
    QTest::keyClicks(edit, QStringLiteral("4a. -,0x.1"));
    EXPECT_EQ(edit->text(), QStringLiteral("4.0.1"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    EXPECT_EQ(edit->text(), QStringLiteral("4.0."));
    QTest::keyClick(edit, Qt::Key_Home);
    // Home then Delete removes the leading 4, which shows the filter lets editing keys through.
    QTest::keyClick(edit, Qt::Key_Delete);
    EXPECT_EQ(edit->text(), QStringLiteral(".0."));
    QTest::keyClick(edit, Qt::Key_End);
    QTest::keyClicks(edit, QStringLiteral("2"));
    EXPECT_EQ(edit->text(), QStringLiteral(".0.2"));
    EXPECT_EQ(edit->maxLength(), 20);
}

TEST(PropertiesFormTest, TypedTextsStopAtTheirLimits) {
    TPropertiesForm form;
    form.show();
    // 600 typed characters stop at 500 in each of the three text edits, and 30 digits stop at 20
    // in the version edit.
    const QString longText(600, u'x');
    for (QLineEdit* edit : {form.LangAuthorEdit, form.LangNameEdit, form.LangCommentEdit}) {
        edit->setFocus();
        QTest::keyClicks(edit, longText);
        EXPECT_EQ(edit->text().size(), 500);
    }
    form.LangVersionEdit->setFocus();
    QTest::keyClicks(form.LangVersionEdit, QString(30, u'1'));
    EXPECT_EQ(form.LangVersionEdit->text().size(), 20);
}

// The dictionary line sits under the properties, across the dialog, and says when none is used.
TEST(PropertiesFormTest, NamesTheDictionaryBelowTheProperties) {
    TPropertiesForm form;
    // The label must start below the comment edit and end within the dialog.
    EXPECT_GT(form.DictionaryLabel->y(), form.LangCommentEdit->geometry().bottom());
    EXPECT_LE(form.DictionaryLabel->geometry().bottom(), form.height());
    EXPECT_EQ(form.DictionaryLabel->Text(), QStringLiteral("Spelling Dictionary: none (spelling is not checked)"));
    const QString description = QStringLiteral("de_DE (/usr/share/hunspell/de_DE.dic)");
    // The description is appended after the fixed "Spelling Dictionary: " prefix.
    form.SetDictionaryDescription(description);
    EXPECT_EQ(form.DictionaryLabel->Text(), QStringLiteral("Spelling Dictionary: ") + description);
    form.SetDictionaryDescription(QStringLiteral("no dictionary installed for it_IT (Italian)"));
    EXPECT_TRUE(form.DictionaryLabel->Text().endsWith(QStringLiteral("no dictionary installed for it_IT (Italian)")));
}

TEST(PropertiesFormTest, ListsLanguagesAndFileTypes) {
    TPropertiesForm form;
    // One item per table entry, in table order rather than sorted.
    ASSERT_EQ(form.LangIDComboBox->count(), 171);
    for (int i = 0; i < 171; ++i)
        EXPECT_EQ(form.LangIDComboBox->itemText(i), LanguageName(i));
    // Not editable, so only names from the table can be picked.
    EXPECT_FALSE(form.LangIDComboBox->isEditable());
    EXPECT_EQ(form.LangIDComboBox->currentIndex(), 0);
    ASSERT_EQ(form.LangTypeComboBox->count(), 2);
    EXPECT_EQ(form.LangTypeComboBox->itemText(0), QStringLiteral("Master Language File"));
    EXPECT_EQ(form.LangTypeComboBox->itemText(1), QStringLiteral("Child Language File"));
    EXPECT_EQ(form.LangTypeComboBox->currentIndex(), 0);
    EXPECT_EQ(form.GeneralPanel->Caption(), QStringLiteral("General Settings"));
    EXPECT_EQ(form.CustomPanel->Caption(), QStringLiteral("Custom Settings"));
    EXPECT_EQ(form.CustomPanel->geometry(), QRect(6, 130, 384, 15));
    EXPECT_EQ(form.LangCommentEdit->geometry(), QRect(120, 209, 268, 21));
    EXPECT_EQ(form.CancelBtn->text(), QStringLiteral("&Cancel"));
    EXPECT_EQ(form.CancelBtn->geometry(), QRect(410, 34, 88, 21));
    // The label numbers do not follow the screen order: Label6 holds the version caption.
    const std::pair<QLabel*, const char16_t*> labels[] = {
        {form.Label1, u"Language ID:"}, {form.Label2, u"File Type:"},     {form.Label6, u"File Version:"},
        {form.Label3, u"Author:"},      {form.Label4, u"Language Name:"}, {form.Label5, u"Comment:"},
    };
    for (const auto& [label, caption] : labels)
        EXPECT_EQ(label->text(), QString::fromUtf16(caption));
}

// A project with every property set away from the defaults.
class PropertiesDialogTest : public ::testing::Test {
protected:
    // Each property differs from the form's defaults, the author has outer spaces and the comment
    // non-ASCII letters, so trimming or lost characters would show.
    void SetUp() override {
        DB.LangCode = 1031;
        DB.LangType = ltChild;
        DB.LangVersion = Version(4, 0, 1, 2);
        DB.LangAuthor = QStringLiteral("  Anna Schmidt ");
        DB.LangName = QStringLiteral("Deutsch");
        DB.LangComment = QStringLiteral("Übersetzung für 4.0");
        // Execute reads from and writes to this DB.
        Form.DB = &DB;
    }

    // Runs the dialog modally; Action works on the shown controls, then closes the dialog.
    bool Run(std::function<void(TPropertiesForm&)> Action) {
        WhenModalShown([this, Action = std::move(Action)](QDialog*) { Action(Form); });
        // True only when Ok stored the values.
        return Form.Execute();
    }

    void ExpectUnchanged() {
        EXPECT_EQ(DB.LangCode, 1031);
        EXPECT_EQ(DB.LangType, ltChild);
        EXPECT_EQ(DB.LangVersion, Version(4, 0, 1, 2));
        EXPECT_EQ(DB.LangAuthor, QStringLiteral("  Anna Schmidt "));
        EXPECT_EQ(DB.LangName, QStringLiteral("Deutsch"));
        EXPECT_EQ(DB.LangComment, QStringLiteral("Übersetzung für 4.0"));
    }

    TQMLangProjectDB DB;
    TPropertiesForm Form;
};

TEST_F(PropertiesDialogTest, ShowsTheProjectsProperties) {
    Run([](TPropertiesForm& f) {
        // 1031 is German in the table, at index 74.
        EXPECT_EQ(f.LangIDComboBox->currentText(), QStringLiteral("German"));
        EXPECT_EQ(f.LangTypeComboBox->currentIndex(), 1);
        EXPECT_EQ(f.LangVersionEdit->text(), QStringLiteral("4.0.1.2"));
        EXPECT_EQ(f.LangAuthorEdit->text(), QStringLiteral("  Anna Schmidt "));
        EXPECT_EQ(f.LangNameEdit->text(), QStringLiteral("Deutsch"));
        EXPECT_EQ(f.LangCommentEdit->text(), QStringLiteral("Übersetzung für 4.0"));
        f.reject();
    });
}

TEST_F(PropertiesDialogTest, OkWithoutChangesKeepsEverythingAndReportsOk) {
    EXPECT_TRUE(Run([](TPropertiesForm& f) { f.OKBtn->click(); }));
    ExpectUnchanged();
}

TEST_F(PropertiesDialogTest, OkStoresAllSixProperties) {
    EXPECT_TRUE(Run([](TPropertiesForm& f) {
        f.LangIDComboBox->setCurrentIndex(f.LangIDComboBox->findText(QStringLiteral("SwissGerman")));
        f.LangTypeComboBox->setCurrentIndex(0);
        f.LangVersionEdit->setText(QStringLiteral("300.1.2.3"));
        f.LangAuthorEdit->setText(QStringLiteral(" B "));
        f.LangNameEdit->setText(QString());
        f.LangCommentEdit->setText(QStringLiteral("new"));
        f.OKBtn->click();
    }));
    EXPECT_EQ(DB.LangCode, 2055);
    EXPECT_EQ(DB.LangType, ltMaster);
    EXPECT_EQ(DB.LangVersion, Version(44, 1, 2, 3));
    EXPECT_EQ(DB.LangAuthor, QStringLiteral(" B "));
    EXPECT_EQ(DB.LangName, QString());
    EXPECT_EQ(DB.LangComment, QStringLiteral("new"));
}

TEST_F(PropertiesDialogTest, CancelEscAndCloseBoxChangeNothing) {
    const std::pair<const char*, std::function<void(TPropertiesForm&)>> closers[] = {
        {"Cancel", [](TPropertiesForm& f) { f.CancelBtn->click(); }},
        {"Esc", [](TPropertiesForm& f) { PressEscape(&f); }},
        {"close box", [](TPropertiesForm& f) { f.close(); }},
    };
    for (const auto& [name, close] : closers) {
        SCOPED_TRACE(name);
        // Every field is changed before closing, so any write on a non-Ok close would show in
        // ExpectUnchanged.
        const bool stored = Run([&close](TPropertiesForm& f) {
            f.LangIDComboBox->setCurrentIndex(0);
            f.LangTypeComboBox->setCurrentIndex(0);
            f.LangVersionEdit->setText(QStringLiteral("9.9"));
            f.LangAuthorEdit->setText(QStringLiteral("someone else"));
            f.LangCommentEdit->setText(QString());
            close(f);
        });
        EXPECT_FALSE(stored);
        ExpectUnchanged();
    }
}

// 1072 shows as Sesotho at 123. Choosing Sutu at 148 stores the same 1072, which shows again as
// Sesotho.
TEST_F(PropertiesDialogTest, DuplicateIdentifierShowsItsFirstName) {
    DB.LangCode = 1072;
    EXPECT_TRUE(Run([](TPropertiesForm& f) {
        EXPECT_EQ(f.LangIDComboBox->currentText(), QStringLiteral("Sesotho"));
        f.LangIDComboBox->setCurrentIndex(148);
        EXPECT_EQ(f.LangIDComboBox->currentText(), QStringLiteral("Sutu"));
        f.OKBtn->click();
    }));
    EXPECT_EQ(DB.LangCode, 1072);
    Form.ShowDBProperties();
    EXPECT_EQ(Form.LangIDComboBox->currentText(), QStringLiteral("Sesotho"));
}

TEST_F(PropertiesDialogTest, UnknownIdentifierShowsAfrikaansAndOnlyOkReplacesIt) {
    // Neither 0 nor 9999 is in the table, so Afrikaans is shown. Cancel keeps the unknown code,
    // while Ok stores Afrikaans' 1078.
    for (const qint32 unknown : {0, 9999}) {
        DB.LangCode = unknown;
        EXPECT_FALSE(Run([](TPropertiesForm& f) {
            EXPECT_EQ(f.LangIDComboBox->currentText(), QStringLiteral("Afrikaans"));
            f.CancelBtn->click();
        }));
        EXPECT_EQ(DB.LangCode, unknown);
        EXPECT_TRUE(Run([](TPropertiesForm& f) { f.OKBtn->click(); }));
        EXPECT_EQ(DB.LangCode, 1078);
    }
}

// A project file can hold texts up to 511 code units; showing them in the dialog and confirming
// must not cut them to the typing limit.
TEST_F(PropertiesDialogTest, LongerTextsFromTheProjectSurviveOk) {
    // Both are longer than the 500 typing limit, so showing them must raise the edits' limit for
    // this project.
    DB.LangAuthor = QString(511, u'a');
    DB.LangName = QString(501, u'n');
    EXPECT_TRUE(Run([](TPropertiesForm& f) { f.OKBtn->click(); }));
    EXPECT_EQ(DB.LangAuthor, QString(511, u'a'));
    EXPECT_EQ(DB.LangName, QString(501, u'n'));

    // The next project gets the normal limit again.
    DB.LangAuthor = QStringLiteral("short");
    // Showing a short author again brings maxLength back to 500.
    Form.ShowDBProperties();
    EXPECT_EQ(Form.LangAuthorEdit->maxLength(), 500);
}

TEST_F(PropertiesDialogTest, TextsAreStoredAsTheyAre) {
    // Control characters, blank text and a character outside the BMP (two code units) must all be
    // stored unchanged.
    const QString texts[] = {QStringLiteral("tab\there"), QStringLiteral("line\rbreak"), QStringLiteral("a\nb"),
                             QStringLiteral("  "), QStringLiteral("\U0001F600 emoji")};
    for (const QString& text : texts) {
        DB.LangComment = text;
        EXPECT_TRUE(Run([](TPropertiesForm& f) { f.OKBtn->click(); }));
        EXPECT_EQ(DB.LangComment, text);
    }
}

// With no DB the form keeps its defaults, and Ok still returns true.
TEST(PropertiesFormTest, WithoutDatabaseKeepsDefaultsAndStoresNothing) {
    TPropertiesForm form;
    WhenModalShown([&form](QDialog*) {
        EXPECT_EQ(form.LangIDComboBox->currentIndex(), 0);
        EXPECT_EQ(form.LangVersionEdit->text(), QString());
        form.OKBtn->click();
    });
    EXPECT_TRUE(form.Execute());
}

} // namespace
