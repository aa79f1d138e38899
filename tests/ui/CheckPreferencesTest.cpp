// The preferences of the provided checks and of Continue Translation through the main window: kept
// in the settings, handed to the session, shown by the properties dialog; and the provided checks
// turned on in a window, with one status-bar line for a missing dictionary.
#include "ui/controls/QMElidedLabel.h"
#include "ui/dialogs/PreferencesFormUnit.h"
#include "ui/dialogs/PropertiesFormUnit.h"
#include "ui/main/EditorSettings.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QToolButton>
#include <QUndoStack>

#include "spelling/SpellDictionary.h"
#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTinyDictionary = QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.dic");
constexpr qint32 kGerman = 1031;

class CheckPreferencesTest : public TQMMainformTest {
protected:
    // Runs the preferences dialog: Script acts on it, then it closes with Result.
    void RunPreferences(int Result, std::function<void(TPreferencesForm&)> Script) {
        FPrompts.ExpectDialog(Result, [Script](QDialog& Dialog) { Script(dynamic_cast<TPreferencesForm&>(Dialog)); });
        FForm->MenuPreferences->trigger();
        ASSERT_TRUE(FPrompts.AllAnswered());
    }
    // The line the properties dialog shows under the properties.
    QString PropertiesDictionaryLine() {
        QString line;
        FPrompts.ExpectDialog(QDialog::Rejected, [&line](QDialog& Dialog) {
            line = dynamic_cast<TPropertiesForm&>(Dialog).DictionaryLabel->Text();
        });
        FForm->MenuProperties->trigger();
        return line;
    }
    // Three strings "Open" (the second do-not-translate) and one "Save", in German.
    void LoadIdenticalStrings() {
        TQMLangProjectDB db;
        db.LangCode = kGerman;
        db.AddValue(u"Menu"_s, u"Open"_s);
        db.AddValue(u"Menu"_s, u"Open"_s, kOwnerText, lfDontTranslate, QString());
        db.AddValue(u"Tools"_s, u"Open"_s);
        db.AddValue(u"Tools"_s, u"Save"_s);
        LoadProject(db);
    }
};

// Every preference goes into the settings on Ok, a new window reads it back, and Cancel keeps the
// old ones.
TEST_F(CheckPreferencesTest, EachPreferenceIsSavedAndReadBack) {
    EXPECT_EQ(FForm->CheckPreferences(), TQMCheckPreferences()) << "defaults: follow, default font 11 px, off";
    const TQMCheckPreferences chosen{kTinyDictionary, u"DejaVu Sans"_s, 14, true};
    RunPreferences(QDialog::Rejected, [&](TPreferencesForm& Form) { Form.SetChecks(chosen, {kTinyDictionary}); });
    EXPECT_EQ(FForm->CheckPreferences(), TQMCheckPreferences()) << "Cancel changes nothing";

    RunPreferences(QDialog::Accepted, [&](TPreferencesForm& Form) {
        EXPECT_EQ(Form.Checks(), TQMCheckPreferences()) << "the dialog shows the window's";
        // The list holds what this machine has installed; the tests' own dictionary is not among them.
        Form.DictionaryComboBox->addItem(u"tiny"_s, kTinyDictionary);
        Form.DictionaryComboBox->setCurrentIndex(Form.DictionaryComboBox->count() - 1);
        Form.FitFontComboBox->setCurrentIndex(Form.FitFontComboBox->findData(u"DejaVu Sans"_s));
        Form.FitSizeEdit->setValue(14);
        Form.ApplyOnContinueBox->click();
    });
    EXPECT_EQ(FForm->CheckPreferences(), chosen);
    EXPECT_EQ(ReadCheckPreferences(OpenEditorSettings()), chosen) << "stored at once";

    FForm = std::make_unique<TMainform>(&FPrompts);
    EXPECT_EQ(FForm->CheckPreferences(), chosen);
    RunPreferences(QDialog::Rejected, [&](TPreferencesForm& Form) { EXPECT_EQ(Form.Checks(), chosen); });
}

// Each value alone, written and read, and values out of range or of the wrong kind.
TEST_F(CheckPreferencesTest, SettingsReadEachValueOnItsOwn) {
    const struct {
        const char* Key;
        QVariant Value;
        TQMCheckPreferences Expected;
    } rows[] = {
        {"SpellDictionary", u"/x/de_AT.dic"_s, {u"/x/de_AT.dic"_s, {}, 11, false}},
        {"FitFontFamily", u"Tahoma"_s, {{}, u"Tahoma"_s, 11, false}},
        {"FitFontPixelSize", 13, {{}, {}, 13, false}},
        {"FitFontPixelSize", u"13"_s, {{}, {}, 13, false}},
        {"FitFontPixelSize", 500, {{}, {}, TQMCheckPreferences::kMaxFitPixelSize, false}},
        {"FitFontPixelSize", u"big"_s, {{}, {}, 11, false}},
        {"ApplyToAllOnContinue", true, {{}, {}, 11, true}},
        {"ApplyToAllOnContinue", u"true"_s, {{}, {}, 11, true}},
        {"ApplyToAllOnContinue", 7, {{}, {}, 11, false}},
    };
    for (const auto& row : rows) {
        ClearEditorSettings();
        {
            QSettings settings = OpenEditorSettings();
            settings.setValue(QString::fromLatin1(row.Key), row.Value);
        }
        EXPECT_EQ(ReadCheckPreferences(OpenEditorSettings()), row.Expected) << row.Key;
        QSettings settings = OpenEditorSettings();
        WriteCheckPreferences(settings, row.Expected);
        EXPECT_EQ(ReadCheckPreferences(settings), row.Expected) << row.Key;
    }
}

// The dictionary and the fit font chosen reach the session: everything is checked with them, and
// the properties dialog names the dictionary.
TEST_F(CheckPreferencesTest, TheDictionaryAndFitFontReachTheSession) {
    FForm->Session().ProvidedChecks().SetOn(true);
    LoadIdenticalStrings();
    const TQMSessionChecks& checks = FForm->Session().ProvidedChecks();
    EXPECT_EQ(checks.DictionaryChoice().Locale, u"de_DE"_s);
    EXPECT_EQ(PropertiesDictionaryLine(), u"Spelling Dictionary: "_s + checks.DictionaryChoice().Description);

    RunPreferences(QDialog::Accepted, [](TPreferencesForm& Form) {
        Form.DictionaryComboBox->addItem(u"tiny"_s, kTinyDictionary);
        Form.DictionaryComboBox->setCurrentIndex(Form.DictionaryComboBox->count() - 1);
        Form.FitFontComboBox->setCurrentIndex(Form.FitFontComboBox->findData(u"DejaVu Sans"_s));
        Form.FitSizeEdit->setValue(20);
    });
    EXPECT_EQ(checks.DictionaryChoice().FileName, kTinyDictionary);
    EXPECT_EQ(checks.Spelling().Dictionary() ? checks.Spelling().Dictionary()->FileName() : QString(), kTinyDictionary);
    ASSERT_NE(checks.FitMeasure(), nullptr);
    EXPECT_EQ(checks.FitMeasure()->Font(), (TQMFitFont{u"DejaVu Sans"_s, 20}));
    EXPECT_EQ(PropertiesDictionaryLine(), u"Spelling Dictionary: "_s + kTinyDictionary + u" (named)"_s);

    // Back to the language's.
    RunPreferences(QDialog::Accepted, [](TPreferencesForm& Form) {
        EXPECT_EQ(Form.DictionaryComboBox->itemText(0), u"Follow the project's language"_s);
        Form.DictionaryComboBox->setCurrentIndex(0);
    });
    EXPECT_EQ(checks.DictionaryChoice().Locale, u"de_DE"_s);
    EXPECT_NE(checks.DictionaryChoice().FileName, kTinyDictionary);
}

// Without the provided checks the properties dialog says spelling is not checked.
TEST_F(CheckPreferencesTest, PropertiesSayWhenSpellingIsNotChecked) {
    LoadIdenticalStrings();
    EXPECT_EQ(PropertiesDictionaryLine(), u"Spelling Dictionary: none (spelling is not checked)"_s);
}

// With the preference on, Continue gives the translation to the other strings with the same native
// text (not to a do-not-translate one), as a step of its own after Continue's; off, it does not.
TEST_F(CheckPreferencesTest, ContinueAppliesToAllIdenticalOnlyWhenAskedTo) {
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "on" : "off");
        FForm.reset();
        ClearEditorSettings();
        FForm = std::make_unique<TMainform>(&FPrompts);
        if (on)
            RunPreferences(QDialog::Accepted,
                           [](TPreferencesForm& Form) { Form.ApplyOnContinueBox->setChecked(true); });
        LoadIdenticalStrings();
        FocusNode(0, 0);
        FForm->ReplaceTranslation(0, u"Öffnen"_s);
        const int steps = FForm->UndoStack()->count();
        FForm->ContinueButton->click();
        ASSERT_TRUE(FForm->StringState(0)->IsTranslated);
        EXPECT_EQ(FForm->StringState(2)->TValue, on ? u"Öffnen"_s : u"Open"_s);
        EXPECT_EQ(FForm->StringState(2)->IsTranslated, on);
        EXPECT_EQ(FForm->StringState(1)->TValue, u"Open"_s) << "do-not-translate is left alone";
        EXPECT_EQ(FForm->StringState(3)->TValue, u"Save"_s);
        EXPECT_EQ(FForm->UndoStack()->count(), steps + (on ? 2 : 1));
        if (on) {
            EXPECT_TRUE(ShownCaption(FForm->MenuUndo->text()).contains(u"Apply to All Identical"_s))
                << FForm->MenuUndo->text().toStdString();
            FForm->UndoStack()->undo();
            EXPECT_EQ(FForm->StringState(2)->TValue, u"Open"_s);
            EXPECT_TRUE(FForm->StringState(0)->IsTranslated) << "the string continued from stays marked";
        }
    }
}

// The provided checks turned on in a window: a project whose language has no dictionary installed
// is said once in the status bar, however it is opened and named, and never as an error box.
TEST_F(CheckPreferencesTest, AMissingDictionaryIsOneStatusBarMessage) {
    constexpr qint32 kAfrikaans = 1078;
    if (!FindSpellDictionary(SpellLocaleOf(kAfrikaans)).isEmpty())
        GTEST_SKIP() << "an Afrikaans dictionary is installed here";
    TQMLangProjectDB db;
    FillWindowProject(db);
    db.LangCode = kAfrikaans;
    const QString path = FDir.filePath(u"af.qlp"_s);
    SaveProject(path, db);

    FForm->Session().ProvidedChecks().SetOn(true);
    QStringList messages;
    QObject::connect(FForm->StatusBar, &QStatusBar::messageChanged, [&messages](const QString& Text) {
        if (!Text.isEmpty())
            messages << Text;
    });
    // The bar drops a message equal to the one it shows, so what the session says is counted too.
    QSignalSpy said(&FForm->Session(), &TQMProjectSession::ProvidedChecksMessage);
    FForm->OpenProject(path);
    ASSERT_EQ(FForm->FileName(), path);
    EXPECT_EQ(said.count(), 1);
    ASSERT_EQ(messages.size(), 1) << messages.join(u" | "_s).toStdString();
    EXPECT_TRUE(messages[0].startsWith(u"Spelling is not checked: no dictionary installed for af_ZA"_s))
        << messages[0].toStdString();
    EXPECT_TRUE(FPrompts.Asked.empty()) << "no box";
    EXPECT_TRUE(PropertiesDictionaryLine().endsWith(u"no dictionary installed for af_ZA (Afrikaans)"_s));
}

// Opening a project sets its provided checks up once, for the file it comes from, whether the
// window was empty or showed another project; naming the project anew (Save As) sets them up again.
TEST_F(CheckPreferencesTest, OpeningAProjectSetsItsChecksUpOnce) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    db.LangCode = kGerman;
    const QString first = FDir.filePath(u"first.qlp"_s);
    const QString second = FDir.filePath(u"second.qlp"_s);
    SaveProject(first, db);
    SaveProject(second, db);
    FForm->Session().ProvidedChecks().SetOn(true);
    QSignalSpy setUp(&FForm->Session(), &TQMProjectSession::SpellingChanged);
    for (const QString& path : {first, second, first}) {
        setUp.clear();
        FForm->OpenProject(path);
        ASSERT_EQ(FForm->FileName(), path);
        EXPECT_EQ(setUp.count(), 1) << path.toStdString();
    }
    setUp.clear();
    FForm->Session().SetFileName(second);
    EXPECT_EQ(setUp.count(), 1);
}

} // namespace
