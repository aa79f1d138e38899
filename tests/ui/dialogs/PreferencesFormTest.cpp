/*
 * Checks the preferences dialog. Three checkboxes are bound through pointers to bools the caller
 * owns, and each click writes straight into its bool. Closing with Ok, Cancel, Esc or the close
 * box therefore only changes what exec() returns. Other tests cover captions and geometry, the
 * keeping numbers held within range with 0 shown as Off, and the dictionary and fit-font choices
 * that SetChecks shows and Checks hands back, including ones not installed.
 */
#include "ui/controls/QMCustomizePanel.h"
#include "ui/dialogs/PreferencesFormUnit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "DialogTestUtil.h"
#include "fit/TextFit.h"

namespace {

// Stands for the main window's three preferences.
class PreferencesTest : public ::testing::Test {
protected:
    // The pointers must be set before exec(); the form shows these bools and writes clicks into
    // them, so the test sees changes without asking the form.
    void SetUp() override {
        Form.WelcomeDialogPtr = &WelcomeDialog;
        Form.SyntaxHighlightPtr = &SyntaxHighlight;
        Form.HighlightStringsPtr = &HighlightStrings;
    }

    // Queues Action for when the modal loop is up, then blocks in exec(); Action has to close the
    // form, or exec() never returns.
    int Run(std::function<void(TPreferencesForm&)> Action) {
        WhenModalShown([this, Action = std::move(Action)](QDialog*) { Action(Form); });
        return Form.exec();
    }

    // A real mouse press at x 6 on the box's middle row goes through the checkbox's own hit test,
    // unlike click(), so the toggle is the one a user would get.
    static void Click(QCheckBox* Box) { QTest::mouseClick(Box, Qt::LeftButton, {}, QPoint(6, Box->height() / 2)); }

    // The starting values differ (true, false, true), so a box bound to the wrong pointer shows
    // up.
    bool WelcomeDialog = true;
    bool SyntaxHighlight = false;
    bool HighlightStrings = true;
    // Declared after the bools, so the form is destroyed first and never outlives what its
    // pointers refer to.
    TPreferencesForm Form;
};

TEST_F(PreferencesTest, ShowsTheThreeBooleans) {
    // Both passes flip all three values, so a box stuck in one state fails one of them.
    for (const bool value : {false, true}) {
        WelcomeDialog = value;
        SyntaxHighlight = !value;
        HighlightStrings = value;
        Run([&](TPreferencesForm& f) {
            EXPECT_EQ(f.WelcomeDialogBox->isChecked(), value);
            EXPECT_EQ(f.SyntaxHighlightBox->isChecked(), !value);
            EXPECT_EQ(f.HighlightStringsBox->isChecked(), value);
            f.OKBtn->click();
        });
        // Showing alone changes nothing.
        EXPECT_EQ(WelcomeDialog, value);
        EXPECT_EQ(SyntaxHighlight, !value);
        EXPECT_EQ(HighlightStrings, value);
    }
}

TEST_F(PreferencesTest, EachClickWritesAtOnce) {
    Run([this](TPreferencesForm& f) {
        // HighlightStrings starts true, so the first click must already have set it false when the
        // check runs, before Ok.
        Click(f.HighlightStringsBox);
        EXPECT_FALSE(HighlightStrings);
        Click(f.SyntaxHighlightBox);
        EXPECT_TRUE(SyntaxHighlight);
        Click(f.WelcomeDialogBox);
        EXPECT_FALSE(WelcomeDialog);
        f.OKBtn->click();
    });
}

// The boxes write through at once, so the way the dialog closes only decides whether the main
// window repaints (Ok); no way of closing undoes a click.
TEST_F(PreferencesTest, OkCancelAndEscKeepTheClickedValues) {
    const struct {
        const char* Name;
        std::function<void(TPreferencesForm&)> Close;
        int Result;
    } closers[] = {
        {"Ok", [](TPreferencesForm& f) { f.OKBtn->click(); }, QDialog::Accepted},
        {"Cancel", [](TPreferencesForm& f) { f.CancelBtn->click(); }, QDialog::Rejected},
        {"Esc", [](TPreferencesForm& f) { PressEscape(&f); }, QDialog::Rejected},
        {"close box", [](TPreferencesForm& f) { f.close(); }, QDialog::Rejected},
    };
    // The values are reset on each pass because every closer leaves the clicked values in place;
    // WelcomeDialog is never clicked and must stay true.
    for (const auto& c : closers) {
        SCOPED_TRACE(c.Name);
        HighlightStrings = true;
        SyntaxHighlight = false;
        const int result = Run([&c](TPreferencesForm& f) {
            Click(f.HighlightStringsBox);
            // Twice: back to where it was.
            Click(f.SyntaxHighlightBox);
            Click(f.SyntaxHighlightBox);
            c.Close(f);
        });
        // Only Ok gives Accepted; Esc and the close box count as a reject, like Cancel.
        EXPECT_EQ(result, c.Result);
        EXPECT_FALSE(HighlightStrings);
        EXPECT_FALSE(SyntaxHighlight);
        EXPECT_TRUE(WelcomeDialog);
    }
}

TEST(PreferencesFormTest, LaysOutCaptions) {
    TPreferencesForm form;
    EXPECT_EQ(form.GeneralPanel->Caption(), QStringLiteral("General Settings"));
    EXPECT_EQ(form.GeneralPanel->geometry(), QRect(6, 11, 300, 15));
    EXPECT_EQ(form.WelcomeDialogBox->text(), QStringLiteral("Show Welcome Dialog"));
    EXPECT_EQ(form.SyntaxHighlightBox->text(), QStringLiteral("Highlight Keywords in Editor"));
    EXPECT_EQ(form.HighlightStringsBox->text(), QStringLiteral("Highlight Special Strings"));
    EXPECT_EQ(form.HighlightStringsBox->geometry(), QRect(8, 90, 260, 17));
    EXPECT_EQ(form.OKBtn->geometry(), QRect(325, 8, 88, 21));
    EXPECT_EQ(form.CancelBtn->geometry(), QRect(325, 34, 88, 21));
}

// The numbers come in bounded, 0 reads "Off" where it turns a feature off, and what the dialog
// hands back is what it shows.
TEST(PreferencesFormTest, KeepingNumbersAreShownWithinTheirRanges) {
    TPreferencesForm form;
    EXPECT_EQ(form.KeepingPanel->Caption(), QStringLiteral("Keeping Your Work"));
    // Before any SetKeeping, Keeping() equals a default-built TQMKeepingPreferences.
    EXPECT_EQ(form.Keeping(), TQMKeepingPreferences()) << "the defaults until set";
    const struct {
        TQMKeepingPreferences Given, Shown;
        const char* AutosaveText;
        const char* BackupText;
    } cases[] = {
        {{60, 500, 5}, {60, 500, 5}, "60", "5"},
        {{0, 1, 0}, {0, 1, 0}, "Off", "Off"},
        {{-1, 0, -3}, {0, 1, 0}, "Off", "Off"},
        {{100000, 1000000, 1000}, {3600, 100000, 100}, "3600", "100"},
    };
    // {-1, 0, -3} becomes {0, 1, 0}: the middle field's floor is 1, while the other two floor at 0
    // and read Off. {100000, 1000000, 1000} is capped to {3600, 100000, 100}.
    for (const auto& c : cases) {
        form.SetKeeping(c.Given, QStringLiteral("/home/someone/.local/share/Quillmark/Phrasebench"));
        EXPECT_EQ(form.Keeping(), c.Shown);
        EXPECT_EQ(form.AutosaveIntervalEdit->text(), QString::fromLatin1(c.AutosaveText));
        EXPECT_EQ(form.BackupCountEdit->text(), QString::fromLatin1(c.BackupText));
    }
    // The tooltip holds the full folder path from the last call.
    EXPECT_EQ(form.DataFolderLabel->toolTip(), QStringLiteral("/home/someone/.local/share/Quillmark/Phrasebench"));
    // An empty folder swaps the label's text for the "nothing is kept" message.
    form.SetKeeping({}, QString());
    EXPECT_TRUE(form.DataFolderLabel->text().contains(QStringLiteral("nothing is kept")));
}

// The dictionary, the fit font and Apply on Continue: below the other sections, the choices the
// machine offers first, and what the dialog hands back is what it shows.
TEST(PreferencesFormTest, CheckPreferencesAreShownAndHandedBack) {
    TPreferencesForm form;
    EXPECT_EQ(form.ChecksPanel->Caption(), QStringLiteral("Spelling and Fit"));
    // The checks section must start below the data-folder line.
    EXPECT_GT(form.ChecksPanel->y(), form.DataFolderLabel->y());
    EXPECT_EQ(form.ApplyOnContinueBox->text(),
              QStringLiteral("Apply the translation to all identical strings on Continue"));
    EXPECT_EQ(form.Checks(), TQMCheckPreferences()) << "the defaults until set";
    EXPECT_FALSE(form.ApplyOnContinueBox->isChecked());
    // Item 0 names the current default family, so its text depends on the machine.
    EXPECT_EQ(form.FitFontComboBox->itemText(0), QStringLiteral("Default (%1)").arg(DefaultFitFamily()));
    // Every control of the section must end within the dialog's height.
    for (QWidget* control : std::initializer_list<QWidget*>{form.DictionaryComboBox, form.FitFontComboBox,
                                                            form.FitSizeEdit, form.ApplyOnContinueBox})
        EXPECT_LE(control->geometry().bottom(), form.height()) << control->objectName().toStdString();

    const QStringList installed{QStringLiteral("/usr/share/hunspell/de_DE.dic"),
                                QStringLiteral("/usr/share/hunspell/fr.dic")};
    const struct {
        TQMCheckPreferences Given, Shown;
        const char* DictionaryText;
    } cases[] = {
        {{}, {}, "Follow the project's language"},
        {{QStringLiteral("/usr/share/hunspell/fr.dic"), QStringLiteral("DejaVu Sans"), 13, true},
         {QStringLiteral("/usr/share/hunspell/fr.dic"), QStringLiteral("DejaVu Sans"), 13, true},
         "fr (/usr/share/hunspell/fr.dic)"},
        // A dictionary no longer installed and a font no longer there are kept, not lost on Ok.
        {{QStringLiteral("/gone/xx.dic"), QStringLiteral("No Such Family"), 2, false},
         {QStringLiteral("/gone/xx.dic"), QStringLiteral("No Such Family"), TQMCheckPreferences::kMinFitPixelSize,
          false},
         "/gone/xx.dic"},
    };
    // An installed dictionary shows as its name with the path in brackets, and a missing one as
    // the bare path. A fit size of 2 is raised to kMinFitPixelSize, while the unknown family is
    // kept as given.
    for (const auto& c : cases) {
        form.SetChecks(c.Given, installed);
        EXPECT_EQ(form.Checks(), c.Shown) << c.DictionaryText;
        EXPECT_EQ(form.DictionaryComboBox->currentText(), QString::fromLatin1(c.DictionaryText));
        // Item 0 stays the follow option whichever dictionary is chosen.
        EXPECT_EQ(form.DictionaryComboBox->itemText(0), QStringLiteral("Follow the project's language"));
    }
    // Setting again does not pile the items up.
    form.SetChecks({}, installed);
    // Three items: the follow option and the two installed dictionaries, so the /gone entry from
    // the previous call is gone as well.
    EXPECT_EQ(form.DictionaryComboBox->count(), 3);
}

// With no pointers assigned, a click only toggles the box itself; it starts unchecked.
TEST(PreferencesFormTest, WithoutPointersClicksChangeNothingElse) {
    TPreferencesForm form;
    form.show();
    form.WelcomeDialogBox->click();
    EXPECT_TRUE(form.WelcomeDialogBox->isChecked());
}

} // namespace
