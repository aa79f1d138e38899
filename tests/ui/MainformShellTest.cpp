// The window's frame: controls, captions, status, settings, the error box and the commands that
// are not built yet.
#include "ui/controls/QMCustomizePanel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSet>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include "tests/ui/UiTestUtil.h"

namespace {

const QString kErrorText = QStringLiteral("An unknown error has occured while performing the current command.");

QSettings Settings() {
    return QSettings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"));
}

// Gives the window's client height by subtracting the menu bar's size hint from the whole window
// height; the stored Height setting is in these units, so the designed window gives 730 here, not
// its full height.
int ClientHeight(const TMainform& Form) {
    return Form.height() - Form.MainMenu->sizeHint().height();
}

} // namespace

// Runs each test on the window FForm, whose dialogs go through FPrompts; both come from
// TQMMainformTest, and each test may prepare settings before rebuilding the window.
class MainformShellTest : public TQMMainformTest {
protected:
    // A new window reading the settings as they are now.
    void Recreate() {
        // The old window is destroyed before the new one is built, so the two never exist
        // together; the new one reads the settings in its constructor.
        FForm.reset();
        FForm = std::make_unique<TMainform>(&FPrompts);
    }
    // Writes one setting and syncs it, so a window created afterwards reads the new value through
    // its own QSettings object.
    void Store(const QString& Name, const QVariant& Value) {
        QSettings settings = Settings();
        settings.setValue(Name, Value);
        settings.sync();
    }
};

// Without a project, the fresh window has the designed title and size, no status texts, and the
// editing controls disabled.
TEST_F(MainformShellTest, StartsWithoutProjectInItsDesignedState) {
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Quillmark Language Editor"));
    EXPECT_EQ(FForm->width(), 842);
    EXPECT_EQ(ClientHeight(*FForm), 730);
    EXPECT_FALSE(FForm->DBValid());
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FForm->WelcomeDialog());
    EXPECT_TRUE(FForm->SyntaxHighlight());
    EXPECT_TRUE(FForm->HighlightStrings());
    // Every status panel is blank while no project is loaded.
    for (QLabel* panel : FForm->StatusPanels)
        EXPECT_EQ(panel->text(), QString());
    // These editing controls stay disabled until a project gives them a string to edit.
    for (QWidget* control : std::initializer_list<QWidget*>{
             FForm->DeleteTranslationButton, FForm->PreviousStringButton, FForm->NextStringButton,
             FForm->IsTranslatedCheckbox, FForm->DefaultEdit, FForm->TranslationEdit, FForm->ContinueButton})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(FForm->HistoryButton->isHidden());
    EXPECT_EQ(FForm->EditorTitleBar->geometry(), QRect(0, 0, 842, 18));
    // The designed places, as long as the font holds the captions there (Tahoma does); with a
    // wider font a control takes the width its caption needs and the row moves right, in order
    // and without overlap.
    const std::pair<QWidget*, QRect> row[] = {
        {FForm->DeleteTranslationButton, QRect(2, 20, 123, 22)}, {FForm->PreviousStringButton, QRect(128, 20, 123, 22)},
        {FForm->NextStringButton, QRect(254, 20, 123, 22)},      {FForm->IsTranslatedCheckbox, QRect(390, 23, 129, 17)},
        {FForm->ContinueButton, QRect(530, 20, 123, 22)},
    };
    // allFit turns false at the first control whose caption needs more than its designed width,
    // and then stays false. Only the controls before that point must sit exactly at their designed
    // rectangles. For example, if NextStringButton's size hint were 130, that button and every
    // control after it are checked only for width, order and top.
    bool allFit = true;
    int right = 0;
    for (const auto& [control, designed] : row) {
        const QRect place = control->geometry();
        // The && leaves allFit false once it is false, even when a later control would fit.
        allFit = allFit && control->sizeHint().width() <= designed.width();
        EXPECT_EQ(place.width(), std::max(designed.width(), control->sizeHint().width()))
            << control->objectName().toStdString();
        EXPECT_EQ(place.top(), designed.top());
        EXPECT_EQ(place.height(), designed.height());
        EXPECT_GE(place.left(), designed.left());
        // QRect::right() is left + width - 1, so a strictly greater left edge means no shared
        // pixel. For the first control right is still 0, so its left edge, designed as 2, only has
        // to be positive.
        EXPECT_GT(place.left(), right) << "no overlap: " << control->objectName().toStdString();
        right = place.right();
        if (allFit) {
            EXPECT_EQ(place, designed) << control->objectName().toStdString();
        }
    }
    EXPECT_EQ(FForm->HistoryButton->geometry(), QRect(700, 20, 22, 22));
    EXPECT_EQ(FForm->IsTranslatedCheckbox->text(), QStringLiteral("Translation Complete"));
    EXPECT_EQ(FForm->ContinueButton->text(), QStringLiteral("Continue Translation"));
}

// Each menu action has its caption and either its shortcut or an empty key sequence, and each menu
// holds the stated number of entries.
TEST_F(MainformShellTest, MenuItemsHaveTheirCaptionsAndShortcuts) {
    struct TQMItem {
        QAction* Action;
        const char16_t* Caption;
        QKeySequence Key;
    };
    const TMainform& f = *FForm;
    const TQMItem items[] = {
        {f.MenuOpen, u"Open...", QKeySequence(Qt::CTRL | Qt::Key_O)},
        {f.MenuSave, u"Save...", QKeySequence(Qt::CTRL | Qt::Key_S)},
        {f.MenuSaveAs, u"Save As...", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)},
        {f.MenuExport, u"Export as LNG...", QKeySequence(Qt::CTRL | Qt::Key_E)},
        {f.MenuExportToCSV, u"Export to CSV...", QKeySequence()},
        {f.MenuExportXliff, u"Export as XLIFF...", QKeySequence()},
        {f.MenuExportPo, u"Export as gettext PO...", QKeySequence()},
        {f.MenuImportTranslations, u"Import Translations...", QKeySequence()},
        {f.MenuStatistic, u"Statistic...", QKeySequence(Qt::CTRL | Qt::Key_I)},
        {f.MenuProperties, u"Properties...", QKeySequence(Qt::CTRL | Qt::Key_P)},
        {f.MenuMerge, u"Merge...", QKeySequence()},
        {f.MenuRestoreBackup, u"Restore Backup...", QKeySequence()},
        {f.MenuExit, u"Exit", QKeySequence(Qt::CTRL | Qt::Key_Q)},
        {f.MenuUndo, u"Undo", QKeySequence(Qt::CTRL | Qt::Key_Z)},
        {f.MenuRedo, u"Redo", QKeySequence(Qt::CTRL | Qt::Key_Y)},
        {f.MenuDeleteTranslation, u"Revert Translation", QKeySequence(Qt::CTRL | Qt::Key_R)},
        {f.MenuPreviousString, u"Previous String", QKeySequence(Qt::CTRL | Qt::Key_Comma)},
        {f.MenuNextString, u"Next String", QKeySequence(Qt::CTRL | Qt::Key_Period)},
        {f.MenuPreviousUnfinished, u"Previous Unfinished", QKeySequence(Qt::CTRL | Qt::Key_K)},
        {f.MenuNextUnfinished, u"Next Unfinished", QKeySequence(Qt::CTRL | Qt::Key_J)},
        {f.MenuMarkAllAsCompleted, u"Mark All Completed", QKeySequence()},
        {f.MenuCut, u"Cut", QKeySequence(Qt::CTRL | Qt::Key_X)},
        {f.MenuCopy, u"Copy", QKeySequence(Qt::CTRL | Qt::Key_C)},
        {f.MenuPaste, u"Paste", QKeySequence(Qt::CTRL | Qt::Key_V)},
        {f.MenuFind, u"Find...", QKeySequence(Qt::CTRL | Qt::Key_F)},
        {f.MenuGoTo, u"Go To...", QKeySequence(Qt::CTRL | Qt::Key_G)},
        {f.MenuPreferences, u"Preferences...", QKeySequence()},
        {f.MenuWarnings, u"Warnings", QKeySequence()},
        {f.MenuWelcome, u"Welcome...", QKeySequence(Qt::CTRL | Qt::Key_W)},
        {f.MenuAbout, u"About...", QKeySequence()},
    };
    for (const TQMItem& item : items) {
        // The caption is compared through ShownCaption rather than as the raw action text.
        EXPECT_EQ(ShownCaption(item.Action->text()), QString::fromUtf16(item.Caption));
        EXPECT_EQ(item.Action->shortcut(), item.Key) << item.Action->text().toStdString();
    }
    EXPECT_EQ(ShownCaption(f.MenuFile->title()), QStringLiteral("File"));
    EXPECT_EQ(ShownCaption(f.MenuEdit->title()), QStringLiteral("Edit"));
    EXPECT_EQ(ShownCaption(f.MenuView->title()), QStringLiteral("View"));
    EXPECT_EQ(ShownCaption(f.MenuInfo->title()), QStringLiteral("Info"));
    EXPECT_EQ(f.MenuFile->actions().size(), 22); // with the separators, Import into Memory and Export Memory
    EXPECT_EQ(f.MenuEdit->actions().size(), 22); // with Apply to All Identical, Glossary
    EXPECT_EQ(f.MenuView->actions().size(), 3);  // Warnings, Suggestions, Concordance
    EXPECT_EQ(f.MenuInfo->actions().size(), 3);
}

// Every command of the menu bar can be run from the keyboard: by its shortcut, or by the
// accelerator of its menu's title followed by its own, each unique where it is pressed.
TEST_F(MainformShellTest, EveryMenuCommandHasAKeyboardPath) {
    // The title accelerators must differ across the whole menu bar. The item accelerators only
    // have to differ within one menu, which is why a new items set is made for each title.
    QSet<QChar> titles;
    int commands = 0;
    for (QAction* title : FForm->MainMenu->actions()) {
        // ASSERT rather than EXPECT, because the inner loop below dereferences title->menu().
        ASSERT_NE(title->menu(), nullptr) << title->text().toStdString();
        const QChar titleKey = Accelerator(title->text());
        EXPECT_FALSE(titleKey.isNull()) << title->text().toStdString();
        EXPECT_FALSE(titles.contains(titleKey)) << "twice among the titles: " << title->text().toStdString();
        titles.insert(titleKey);
        QSet<QChar> items;
        for (QAction* action : title->menu()->actions()) {
            if (action->isSeparator())
                continue;
            ++commands;
            const QChar key = Accelerator(action->text());
            // A command passes with an accelerator, a shortcut, or both. A command that has only a
            // shortcut skips the uniqueness check below, because it has no accelerator key to
            // collide.
            EXPECT_TRUE(!key.isNull() || !action->shortcut().isEmpty()) << action->text().toStdString();
            if (key.isNull())
                continue;
            EXPECT_FALSE(items.contains(key)) << "twice in its menu: " << action->text().toStdString();
            items.insert(key);
        }
    }
    // Separators are skipped above, so this counts only commands.
    EXPECT_EQ(commands, 37); // the memory brought four, the concordance and the glossary one each
}

TEST_F(MainformShellTest, AltAndTheAcceleratorsRunACommandWithoutAShortcut) {
    LoadSampleProject();
    FForm->show();
    // The window must be active before key clicks sent to it can open the menu bar, so the test
    // stops here if activation does not happen.
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));

    // Alt+F, then C: Export to CSV, which has no shortcut.
    QTest::keyClick(FForm.get(), Qt::Key_F, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->MenuFile->isVisible(); }, 2000)) << "Alt+F opens File";
    // The answer is queued before C is pressed, because Export to CSV asks for a file as soon as
    // it runs. The last prompt's text then shows which command the key reached.
    FPrompts.ExpectFile(false);
    QTest::keyClick(FForm->MenuFile, Qt::Key_C);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FPrompts.AllAnswered(); }, 2000)) << "C runs Export to CSV";
    ASSERT_FALSE(FPrompts.Asked.empty());
    // This text tells the command that ran, so a C that triggered a different item would fail
    // here.
    EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Export to CSV"));

    // F10 opens the menu bar at File as well.
    QTest::keyClick(FForm.get(), Qt::Key_F10);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FForm->MenuFile->isVisible(); }, 2000)) << "F10 opens File";
    // The File menu is closed so it does not stay open after the test.
    FForm->MenuFile->close();
}

TEST_F(MainformShellTest, ToolButtonsCarryTheirHintsInOrder) {
    const QList<QAction*> actions = FForm->Toolbar->actions();
    // A nullptr entry stands for a separator at that toolbar position; every other entry is the
    // expected tooltip of a button that must also have an icon.
    const char16_t* hints[] = {u"Open Project", u"Save Project", u"Export Project", nullptr, u"Revert Translation",
                               u"Cut Text",     u"Copy Text",    u"Paste Text",     nullptr, u"Find Text",
                               u"Properties",   nullptr,         u"Toggle View"};
    // ASSERT, so the loop below never reads hints past its end when the toolbar has more actions.
    ASSERT_EQ(actions.size(), qsizetype(std::size(hints)));
    for (qsizetype i = 0; i < actions.size(); ++i) {
        if (!hints[i]) {
            EXPECT_TRUE(actions[i]->isSeparator()) << i;
            continue;
        }
        EXPECT_EQ(actions[i]->toolTip(), QString::fromUtf16(hints[i]));
        EXPECT_FALSE(actions[i]->icon().isNull()) << i;
    }
}

TEST_F(MainformShellTest, MenusEnableTheirProjectItemsOnlyWithAProject) {
    // The check first emits aboutToShow on both menus, and only then reads the enabled states.
    // Open, Exit and Preferences, and every toolbar action, stay enabled whether or not a project
    // is loaded.
    const auto check = [&](bool Valid) {
        emit FForm->MenuFile->aboutToShow();
        emit FForm->MenuEdit->aboutToShow();
        for (QAction* action :
             {FForm->MenuSave, FForm->MenuSaveAs, FForm->MenuExport, FForm->MenuExportToCSV, FForm->MenuStatistic,
              FForm->MenuProperties, FForm->MenuMerge, FForm->MenuDeleteTranslation, FForm->MenuPreviousString,
              FForm->MenuNextString, FForm->MenuMarkAllAsCompleted, FForm->MenuCut, FForm->MenuCopy, FForm->MenuPaste,
              FForm->MenuFind, FForm->MenuGoTo})
            EXPECT_EQ(action->isEnabled(), Valid) << action->text().toStdString();
        for (QAction* action : {FForm->MenuOpen, FForm->MenuExit, FForm->MenuPreferences})
            EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
        for (QAction* action : FForm->Toolbar->actions())
            EXPECT_TRUE(action->isEnabled());
    };
    check(false);
    LoadSampleProject();
    check(true);
    // Clearing the database and refreshing the view takes the window back to having no project, so
    // the project items must turn off again.
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    check(false);
}

TEST_F(MainformShellTest, AboutShowsTheProgramAndVersion) {
    FPrompts.ExpectInformation();
    FForm->MenuAbout->trigger();
    // About asks exactly one information prompt, and its text starts with the program name and
    // version followed by a blank line.
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_TRUE(FPrompts.Asked[0].Text.startsWith(QStringLiteral("Quillmark Language Editor 4.0\n\n")));
}

TEST_F(MainformShellTest, ModifiedOnlyWithAProject) {
    // Without a project, SetModified(true) changes nothing: Modified() stays false and status
    // panel 1 stays blank. With a project the same panel shows "Modified".
    FForm->SetModified(true);
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString());
    LoadSampleProject();
    FForm->SetModified(true);
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QStringLiteral("Modified"));
    FForm->SetModified(false);
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString());
}

TEST_F(MainformShellTest, CaptionShowsTheFileNamePart) {
    // The caption shows only the last part of the path, while FileName() keeps the full path; an
    // empty name gives back the bare title.
    FForm->SetFileName(QStringLiteral("/home/translator/work/french.qlp"));
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Quillmark Language Editor [french.qlp]"));
    EXPECT_EQ(FForm->FileName(), QStringLiteral("/home/translator/work/french.qlp"));
    FForm->SetFileName(QString());
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Quillmark Language Editor"));
}

TEST_F(MainformShellTest, ClosingANormalWindowWritesItsPlacementAndReadsItBack) {
    // The menu bar's height is added here, so the client height comes out at 640, and 640 is the
    // value expected for the stored Height below.
    FForm->resize(900, 640 + FForm->MainMenu->sizeHint().height());
    FForm->move(120, 45);
    EXPECT_TRUE(FForm->close());
    {
        const QSettings settings = Settings();
        EXPECT_EQ(settings.value(QStringLiteral("Width")).toInt(), 900);
        EXPECT_EQ(settings.value(QStringLiteral("Height")).toInt(), 640);
        EXPECT_EQ(settings.value(QStringLiteral("Top")).toInt(), 45);
        EXPECT_EQ(settings.value(QStringLiteral("Left")).toInt(), 120);
        EXPECT_EQ(settings.value(QStringLiteral("WindowState")).toInt(), 0);
        for (const char16_t* flag : {u"WelcomeDialog", u"HighlightSyntax", u"HighlightStrings"})
            EXPECT_EQ(settings.value(QString::fromUtf16(flag)).toString(), QStringLiteral("1"));
    }
    Recreate();
    EXPECT_EQ(FForm->width(), 900);
    EXPECT_EQ(ClientHeight(*FForm), 640);
    EXPECT_EQ(FForm->pos(), QPoint(120, 45));
    EXPECT_FALSE(FForm->isMaximized());
}

TEST_F(MainformShellTest, UnchangedWindowWritesBackItsDesignedClientSize) {
    // Closing an untouched window writes the designed client size, 842 by 730.
    EXPECT_TRUE(FForm->close());
    const QSettings settings = Settings();
    EXPECT_EQ(settings.value(QStringLiteral("Width")).toInt(), 842);
    EXPECT_EQ(settings.value(QStringLiteral("Height")).toInt(), 730);
}

TEST_F(MainformShellTest, ClosingAMaximizedWindowKeepsTheEarlierPlacement) {
    // The earlier placement and a cleared syntax flag are stored before the window is built.
    // Closing it maximized must then write WindowState 1 while leaving that placement, and the
    // flag, as they were.
    Store(QStringLiteral("Width"), 700);
    Store(QStringLiteral("Height"), 500);
    Store(QStringLiteral("Top"), 11);
    Store(QStringLiteral("Left"), 22);
    Store(QStringLiteral("HighlightSyntax"), QStringLiteral("0"));
    Recreate();
    FForm->setWindowState(Qt::WindowMaximized);
    EXPECT_TRUE(FForm->close());
    {
        const QSettings settings = Settings();
        EXPECT_EQ(settings.value(QStringLiteral("WindowState")).toInt(), 1);
        EXPECT_EQ(settings.value(QStringLiteral("Width")).toInt(), 700);
        EXPECT_EQ(settings.value(QStringLiteral("Height")).toInt(), 500);
        EXPECT_EQ(settings.value(QStringLiteral("Top")).toInt(), 11);
        EXPECT_EQ(settings.value(QStringLiteral("Left")).toInt(), 22);
        EXPECT_EQ(settings.value(QStringLiteral("HighlightSyntax")).toString(), QStringLiteral("0"));
    }
    Recreate();
    EXPECT_TRUE(FForm->windowState().testFlag(Qt::WindowMaximized));
    EXPECT_EQ(FForm->width(), 700);
    EXPECT_EQ(ClientHeight(*FForm), 500);
}

TEST_F(MainformShellTest, OnlyWindowStateOneMaximizes) {
    // A stored WindowState of 2 leaves the window unmaximized; only 1 maximizes it.
    Store(QStringLiteral("WindowState"), 2);
    Recreate();
    EXPECT_FALSE(FForm->windowState().testFlag(Qt::WindowMaximized));
}

TEST_F(MainformShellTest, FlagsAreTrueOnlyForExactlyOne) {
    // Only the exact text "1" gives true. "yes", "true", an empty string and " 1" with a leading
    // space all give false.
    const std::pair<QVariant, bool> cases[] = {{QStringLiteral("1"), true},    {QStringLiteral("0"), false},
                                               {QStringLiteral("yes"), false}, {QStringLiteral("true"), false},
                                               {QStringLiteral(""), false},    {QStringLiteral(" 1"), false}};
    for (const auto& [value, expected] : cases) {
        Store(QStringLiteral("WelcomeDialog"), value);
        Store(QStringLiteral("HighlightSyntax"), value);
        Store(QStringLiteral("HighlightStrings"), value);
        Recreate();
        EXPECT_EQ(FForm->WelcomeDialog(), expected) << value.toString().toStdString();
        EXPECT_EQ(FForm->SyntaxHighlight(), expected);
        EXPECT_EQ(FForm->HighlightStrings(), expected);
    }
}

TEST_F(MainformShellTest, MissingTopAndLeftCentreTheWindowOnTheFirstMonitor) {
    Store(QStringLiteral("Width"), 600);
    Recreate();
    // The window is centred on the first screen's geometry using integer halves. For example, a
    // screen 1920 wide and a frame 616 wide give x = (1920 - 616) / 2 = 652.
    const QRect monitor = QGuiApplication::screens().first()->geometry();
    EXPECT_EQ(FForm->x(), (monitor.width() - FForm->frameGeometry().width()) / 2);
    EXPECT_EQ(FForm->y(), (monitor.height() - FForm->frameGeometry().height()) / 2);
}

TEST_F(MainformShellTest, WrongValueTypeShowsTheErrorBoxAndSkipsTheRest) {
    // Width 640 is read and applied. Height "tall" then raises the single error box.
    // WelcomeDialog, stored after it as "0", is never read, so it keeps its default of true; this
    // also shows the order in which the settings are read.
    Store(QStringLiteral("Width"), 640);
    Store(QStringLiteral("Height"), QStringLiteral("tall"));
    Store(QStringLiteral("WelcomeDialog"), QStringLiteral("0"));
    FPrompts.ExpectError();
    Recreate();
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_EQ(FPrompts.Asked[0].Text, kErrorText);
    EXPECT_EQ(FForm->width(), 640) << "values read before the failure stay applied";
    EXPECT_EQ(ClientHeight(*FForm), 730);
    EXPECT_TRUE(FForm->WelcomeDialog()) << "values after the failure are skipped";

    // Settings are emptied first, so that only HighlightStrings holds a bad value: a list where a
    // string flag belongs, which must also raise the queued error box.
    ClearEditorSettings();
    Store(QStringLiteral("HighlightStrings"), QStringList{QStringLiteral("a"), QStringLiteral("b")});
    FPrompts.ExpectError();
    Recreate();
    EXPECT_TRUE(FPrompts.AllAnswered());
}

TEST_F(MainformShellTest, CloseWithUnsavedChangesAsksFirst) {
    // Cancel keeps the window open and writes no settings. Yes runs Save, which needs a file
    // because none is set yet, and a cancelled file prompt keeps the window open as well. Only No
    // closes the window and writes its placement.
    LoadSampleProject();
    FForm->SetModified(true);
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Cancel);
    EXPECT_FALSE(FForm->close());
    EXPECT_FALSE(Settings().contains(QStringLiteral("Width"))) << "nothing written while the window stays";
    EXPECT_EQ(FPrompts.Asked.back().Text,
              QStringLiteral("The Quillmark Language Project has been modified. Do you want to save it?"));
    EXPECT_EQ(FPrompts.Asked.back().Buttons, TQMPrompts::TQMButtons::YesNoCancel);

    // Yes runs Save; the project has no file yet, and a cancelled Save As keeps the window open.
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Yes);
    FPrompts.ExpectFile(false);
    EXPECT_FALSE(FForm->close());

    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::No);
    EXPECT_TRUE(FForm->close());
    EXPECT_TRUE(Settings().contains(QStringLiteral("Width")));
}

TEST_F(MainformShellTest, ExitClosesAnUnmodifiedWindowWithoutAQuestion) {
    // An unmodified project closes through Exit without asking any question.
    LoadSampleProject();
    FForm->show();
    FForm->MenuExit->trigger();
    EXPECT_FALSE(FForm->isVisible());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(MainformShellTest, EditMenuShortcutsWinOverTheEditorsOwnClipboardKeys) {
    LoadSampleProject();
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    // String (0,0) is focused and its whole translation selected. The clipboard is cleared first,
    // so any text found on it afterwards came from this Ctrl+C.
    FocusNode(0, 0);
    FForm->TranslationEdit->setFocus();
    FForm->TranslationEdit->selectAll();
    QGuiApplication::clipboard()->clear();
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_C, Qt::ControlModifier);
    // The clipboard holds that string's translation.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), FForm->DB().GetValue(0, 0)->TValue);
    FForm->hide();
}
