// The checks in the window: the focused string's findings under the translation editor, the
// tree's markers and the Warnings pane follow every keystroke, undo and bulk change; a finding
// can be ignored for good in the file beside the project, which is never overwritten unasked.
#include "files/CheckIgnores.h"
#include "files/TranslationExchange.h"
#include "operations/ProjectChecker.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/WarningsModel.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QDockWidget>
#include <QFile>
#include <QFontMetrics>
#include <QLabel>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

using TQMMarker = TQMDBViewModel::TQMMarker;

// Global indexes of the project of ChecksTest.
constexpr qint32 kOpen = 0;   // "&Open..." -> "&Öffnen...", complete
// These global indexes hold only because FillChecksProject adds the six strings in exactly this
// order, the three of "File" first; reordering the adds there shifts every constant. The pane's
// "String-N" captions count from one, so kCopy (3) shows as "String-4" and kDelete (4) as
// "String-5".
constexpr qint32 kSave = 1;   // "&Save" -> "&Speichern", complete
constexpr qint32 kExit = 2;   // "E&xit" -> "&Beenden", complete
constexpr qint32 kCopy = 3;   // "Copy %s" -> "Kopiere %s", complete
constexpr qint32 kDelete = 4; // "Delete:" -> "Löschen", complete: end-punctuation
constexpr qint32 kPrint = 5;  // "Print..." -> "Drucken", not complete (not checked yet)

// Group "File": 0..2; group "Edit": 3..5.
void FillChecksProject(TQMLangProjectDB& DB) {
    // Clearing first makes the indexes above hold even when the database passed in already has
    // strings.
    DB.ClearDB();
    // Complete becomes IsTranslated, which decides whether the checks look at the string at all;
    // kPrint's missing "..." stays unreported until the string is marked complete.
    const auto add = [&DB](const QString& Group, const QString& Native, const QString& Translation, bool Complete) {
        pQMLangItem item = DB.AddValue(Group, Native);
        item->TValue = Translation;
        item->IsTranslated = Complete;
    };
    add(u"File"_s, u"&Open..."_s, u"&Öffnen..."_s, true);
    add(u"File"_s, u"&Save"_s, u"&Speichern"_s, true);
    add(u"File"_s, u"E&xit"_s, u"&Beenden"_s, true);
    add(u"Edit"_s, u"Copy %s"_s, u"Kopiere %s"_s, true);
    add(u"Edit"_s, u"Delete:"_s, u"Löschen"_s, true);
    // "Drucken" drops the "..." of "Print...", the same end-punctuation fault as "Löschen", but it
    // is kept incomplete so that it only shows once marked complete.
    add(u"Edit"_s, u"Print..."_s, u"Drucken"_s, false);
}

} // namespace

// Each test starts from the six strings saved to checks.qlp in FDir. SetUp only saves the file: a
// test calls OpenProject to have the window load it by name, which the ignore file beside the
// project depends on.
class ChecksTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        TQMLangProjectDB db;
        FillChecksProject(db);
        // FPath must be set before anything asks for IgnoresFile, which is derived from it.
        FPath = FDir.filePath(u"checks.qlp"_s);
        SaveProject(FPath, db);
    }

    // The group "File" is one menu: the ignore file says so, as the clash check compares only
    // strings known to share one.
    void MarkFileOneMenu() {
        // Only "File" is marked, so a clash in "Edit" would still go unreported; the tests call
        // this before OpenProject so the file is in place when the project is read.
        TQMCheckIgnores menus;
        menus.SetOneMenu(u"File"_s, true);
        ASSERT_TRUE(menus.Save(CheckIgnoresPath(FPath)));
    }

    // Opens the project file as the Open command does, so that the window knows its file name.
    void OpenProject() {
        // Queues the answer to the file dialog; AllAnswered then fails the test if MenuOpenClick
        // never asked for a file.
        FPrompts.ExpectFile(true, FPath);
        FForm->MenuOpenClick();
        ASSERT_TRUE(FPrompts.AllAnswered());
        ASSERT_TRUE(FForm->DBValid());
    }

    // Maps a global index to its group and value, then to the tree's node; the node is invalid
    // when the state filter hides the string, which the filter test relies on. EXPECT is used
    // rather than ASSERT because gtest's ASSERT macros only work in functions returning void.
    QModelIndex StringNode(qint32 Index) const {
        qint32 group = 0;
        qint32 value = 0;
        EXPECT_TRUE(FForm->DB().FindValue(Index, group, value));
        return FForm->DBViewModel->ItemNode(group, value);
    }
    // Making the string current in the tree loads it into the editor, which fills FindingsList
    // with that string's findings.
    void Focus(qint32 Index) { FForm->DBView->setCurrentIndex(StringNode(Index)); }
    TQMMarker Marker(qint32 Index) const {
        // MarkerRole carries the marker as a plain int, so it is cast back to the enum for
        // comparison.
        return TQMMarker(FForm->DBViewModel->data(StringNode(Index), TQMDBViewModel::MarkerRole).toInt());
    }
    // The lines under the translation editor.
    QStringList EditorFindings() const {
        // Each row's text starts with the check's id and ": ", e.g. "end-punctuation: ...", which
        // the tests match by prefix.
        QStringList lines;
        for (int row = 0; row < FForm->FindingsList->count(); ++row)
            lines << FForm->FindingsList->item(row)->text();
        return lines;
    }
    // "String-N: id" of every finding row of the pane, group by group.
    QStringList PaneFindings() const {
        // The pane's model has two levels: top rows are groups, their children are findings. A
        // finding of kCopy's placeholders check reads "String-4: placeholders".
        QStringList rows;
        const TQMWarningsModel& model = *FForm->WarningsModel;
        for (int group = 0; group < model.rowCount(); ++group) {
            const QModelIndex parent = model.index(group, 0);
            for (int row = 0; row < model.rowCount(parent); ++row)
                rows << model.index(row, TQMWarningsModel::ColumnString, parent).data().toString() + u": "_s +
                            model.index(row, TQMWarningsModel::ColumnCheck, parent).data().toString();
        }
        return rows;
    }
    void ReplaceTyped(const QString& Text) {
        // Selecting all first makes the typed text replace the whole translation, and typing it
        // key by key sends it through the same path as a translator's keystrokes.
        QTextEdit& edit = *FForm->TranslationEdit;
        edit.selectAll();
        QTest::keyClicks(&edit, Text);
    }
    void Backspace(int Times) {
        // Each press removes one character before the cursor; after TypeIntoTranslation(" %d")
        // three presses take the three typed characters back.
        for (int i = 0; i < Times; ++i)
            QTest::keyClick(FForm->TranslationEdit, Qt::Key_Backspace);
    }
    // Right-click on the first finding under the editor, then "Ignore this warning".
    void IgnoreFirstEditorFinding() {
        QListWidget& list = *FForm->FindingsList;
        ASSERT_GT(list.count(), 0);
        // The centre of the first row's rect lies on that row; the global position is mapped from
        // the viewport because the event goes to the viewport, where an item view receives mouse
        // events.
        const QPoint place = list.visualItemRect(list.item(0)).center();
        QContextMenuEvent click(QContextMenuEvent::Mouse, place, list.viewport()->mapToGlobal(place));
        QApplication::sendEvent(list.viewport(), &click);
        // The popup is still open when sendEvent returns, so the helper triggers the action and
        // closes the popup itself.
        ASSERT_TRUE(FForm->FindingPopup->isVisible());
        FForm->FindingPopupIgnore->trigger();
        FForm->FindingPopup->close();
    }
    // Always derived from the current FPath, so it names the file beside checks.qlp; the Save As
    // test asks CheckIgnoresPath for the new name separately.
    QString IgnoresFile() const { return CheckIgnoresPath(FPath); }

    QString FPath;
};

// The editor list, the tree's marker, the pane and StringHasFindings are checked at each step, as
// all four must agree.
TEST_F(ChecksTest, TypingShowsAFindingUnderTheEditorAndMendingItRemovesIt) {
    OpenProject();
    Focus(kCopy);
    EXPECT_TRUE(EditorFindings().isEmpty());
    EXPECT_EQ(Marker(kCopy), TQMMarker::None);
    EXPECT_FALSE(FForm->StringHasFindings(kCopy));

    // The extra %d gives the translation a placeholder the native "Copy %s" lacks; the
    // placeholders check rates this an error, not a warning.
    TypeIntoTranslation(u" %d"_s);
    ASSERT_EQ(EditorFindings().size(), 1);
    EXPECT_TRUE(EditorFindings()[0].startsWith(u"placeholders: "_s)) << EditorFindings()[0].toStdString();
    EXPECT_EQ(Marker(kCopy), TQMMarker::Error);
    EXPECT_TRUE(FForm->StringHasFindings(kCopy));
    EXPECT_TRUE(PaneFindings().contains(u"String-4: placeholders"_s));

    // Three backspaces take " %d" back, so the translation matches its saved "Kopiere %s" again
    // and every view drops the finding.
    Backspace(3);
    EXPECT_TRUE(EditorFindings().isEmpty());
    EXPECT_EQ(Marker(kCopy), TQMMarker::None);
    EXPECT_FALSE(PaneFindings().contains(u"String-4: placeholders"_s));
    EXPECT_FALSE(FForm->StringHasFindings(kCopy));
}

TEST_F(ChecksTest, MarkersTellErrorsFromWarningsAndFollowTheFocusedStringOnly) {
    OpenProject();
    // kDelete is marked right after opening, without being focused: complete strings are checked
    // when the project loads.
    EXPECT_EQ(Marker(kDelete), TQMMarker::Warning);
    // The marker also appears as an icon in the translation column's DecorationRole.
    const QVariant image = FForm->DBViewModel->data(
        StringNode(kDelete).siblingAtColumn(TQMDBViewModel::ColumnTranslation), Qt::DecorationRole);
    EXPECT_FALSE(image.value<QIcon>().isNull()) << "the translation's cell shows the marker";
    // A string without findings gives no decoration at all, an invalid QVariant rather than an
    // empty icon.
    EXPECT_FALSE(FForm->DBViewModel
                     ->data(StringNode(kOpen).siblingAtColumn(TQMDBViewModel::ColumnTranslation), Qt::DecorationRole)
                     .isValid());
    Focus(kDelete);
    ASSERT_EQ(EditorFindings().size(), 1);
    EXPECT_TRUE(EditorFindings()[0].startsWith(u"end-punctuation: "_s));
    Focus(kOpen);
    // Focusing kOpen replaces the editor's list with that string's own, empty, findings.
    EXPECT_TRUE(EditorFindings().isEmpty()) << "another string, its own findings";
}

// Two strings of one menu that end up on the same key: both are marked and listed, and both
// marks go when one of them is mended, without rebuilding the pane.
TEST_F(ChecksTest, AnAcceleratorClashAcrossTwoStringsComesAndGoesInThePaneAndTheTree) {
    // Without the group marked as one menu, "&Speichern" and "&Schließen" both on S would not be
    // compared.
    MarkFileOneMenu();
    OpenProject();
    // The tester aborts the test on any inconsistent signal of the model as rows come and go.
    QAbstractItemModelTester tester(FForm->WarningsModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    QSignalSpy resets(FForm->WarningsModel, &QAbstractItemModel::modelReset);
    Focus(kExit);
    // "&Schließen" takes the S of "&Speichern" in the same group, so both strings get the clash,
    // though only kExit was edited.
    ReplaceTyped(u"&Schließen"_s);
    EXPECT_EQ(Marker(kSave), TQMMarker::Warning);
    EXPECT_EQ(Marker(kExit), TQMMarker::Warning);
    EXPECT_TRUE(PaneFindings().contains(u"String-2: accelerator-clash"_s));
    EXPECT_TRUE(PaneFindings().contains(u"String-3: accelerator-clash"_s));
    ASSERT_FALSE(EditorFindings().isEmpty());
    EXPECT_TRUE(EditorFindings().join(u'\n').contains(u"accelerator-clash: "_s));

    // Moving the accelerator to "i" ends the clash; kSave's marker goes as well, though kSave
    // itself was never touched.
    ReplaceTyped(u"Schl&ießen"_s);
    EXPECT_EQ(Marker(kSave), TQMMarker::None);
    EXPECT_EQ(Marker(kExit), TQMMarker::None);
    EXPECT_FALSE(PaneFindings().join(u'\n').contains(u"accelerator-clash"_s));
    // The spy has counted since before the first edit, so zero resets means both changes were
    // applied as row insertions and removals.
    EXPECT_EQ(resets.count(), 0) << "typing updates the pane row by row";
}

// A group row comes with its group's first finding, in project order, and goes with its last.
TEST_F(ChecksTest, PaneGroupsComeAndGoWithTheirFindings) {
    OpenProject();
    QAbstractItemModelTester tester(FForm->WarningsModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    const TQMWarningsModel& model = *FForm->WarningsModel;
    // At opening only "Edit" has a finding, kDelete's end punctuation.
    ASSERT_EQ(model.rowCount(), 1);
    Focus(kOpen);
    // Two trailing spaces trigger two checks on kOpen, which is why "File" reads "(2)" and comes
    // before "Edit", following project order.
    TypeIntoTranslation(u"  "_s);
    ASSERT_EQ(model.rowCount(), 2);
    EXPECT_EQ(model.index(0, 0).data().toString(), u"File (2)"_s) << "whitespace and double-space";
    EXPECT_EQ(model.index(1, 0).data().toString(), u"Edit (1)"_s);
    // One space left still trips the whitespace check but not the double-space one, so the count
    // drops to one.
    Backspace(1);
    EXPECT_EQ(model.index(0, 0).data().toString(), u"File (1)"_s);
    // With no space left "File" has no finding; its row goes and "Edit" moves up to row 0.
    Backspace(1);
    ASSERT_EQ(model.rowCount(), 1);
    EXPECT_EQ(model.index(0, 0).data().toString(), u"Edit (1)"_s);
    EXPECT_EQ(model.FindingCount(), 1);
}

TEST_F(ChecksTest, UndoBringsAMendedFindingBack) {
    OpenProject();
    Focus(kDelete);
    // "Löschen:" now ends like "Delete:", which mends the end-punctuation warning.
    TypeIntoTranslation(u":"_s);
    EXPECT_TRUE(EditorFindings().isEmpty());
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);

    FForm->MenuUndoClick();
    // Group 1, value 1 is kDelete; the undo must restore the text before the findings can follow.
    ASSERT_EQ(FForm->DB().GetValue(1, 1)->TValue, u"Löschen"_s);
    ASSERT_EQ(EditorFindings().size(), 1);
    EXPECT_TRUE(EditorFindings()[0].startsWith(u"end-punctuation: "_s));
    EXPECT_EQ(Marker(kDelete), TQMMarker::Warning);
    EXPECT_TRUE(PaneFindings().contains(u"String-5: end-punctuation"_s));

    // Redo puts the colon back, so the finding must go again; checking undo alone would miss a
    // redo path that skips the checks.
    FForm->MenuRedoClick();
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);
    EXPECT_FALSE(PaneFindings().contains(u"String-5: end-punctuation"_s));
}

// Import Translations of a file in the project's own language, whose translation drops a
// placeholder: the marker, the pane, the "Warnings" count and the list under the editor show the
// finding at once, and undoing the import takes it away from all four.
TEST_F(ChecksTest, AnImportThatBreaksAPlaceholderIsCheckedAndItsUndoToo) {
    OpenProject();
    // Reads the "Warnings (n)" entry of the state filter box, or an empty string if there is none.
    const auto warningsCaption = [this] {
        for (int i = 0; i < FForm->StateFilterBox->count(); ++i)
            if (FForm->StateFilterBox->itemText(i).startsWith(u"Warnings ("_s))
                return FForm->StateFilterBox->itemText(i);
        return QString();
    };
    const QString before = warningsCaption();
    EXPECT_EQ(before, u"Warnings (1)"_s);
    EXPECT_EQ(Marker(kCopy), TQMMarker::None);

    const QString file = FDir.filePath(u"back.po"_s);
    // Exporting the project itself gives a .po file in the project's own language, so importing it
    // back changes only what the test edits.
    ASSERT_TRUE(ExportPo(file, FForm->DB()).Ok);
    QString text = QString::fromUtf8(ReadFile(file));
    // The exact replacement below only edits the file if the export wrote this line; asserting it
    // first keeps the test from importing an unchanged file.
    ASSERT_TRUE(text.contains(u"msgstr \"Kopiere %s\""_s));
    // Dropping %s from the German text leaves the native "Copy %s" with a placeholder the
    // translation lacks, an error.
    text.replace(u"msgstr \"Kopiere %s\""_s, u"msgstr \"Kopiere\""_s);
    WriteFile(file, text.toUtf8());
    FPrompts.ExpectFile(true, file);
    // Queues the answer to the information message the import shows when done.
    FPrompts.ExpectInformation();
    FForm->MenuImportTranslations->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    // Group 1, value 0 is kCopy; the value must have changed before the checks are looked at.
    ASSERT_EQ(FForm->DB().GetValue(1, 0)->TValue, u"Kopiere"_s);

    EXPECT_EQ(Marker(kCopy), TQMMarker::Error);
    EXPECT_TRUE(PaneFindings().contains(u"String-4: placeholders"_s)) << PaneFindings().join(u'|').toStdString();
    // Two strings with findings now: kDelete as before and kCopy.
    EXPECT_EQ(warningsCaption(), u"Warnings (2)"_s);
    Focus(kCopy);
    ASSERT_EQ(EditorFindings().size(), 1);
    EXPECT_TRUE(EditorFindings()[0].startsWith(u"placeholders: "_s));

    FForm->MenuUndoClick();
    ASSERT_EQ(FForm->DB().GetValue(1, 0)->TValue, u"Kopiere %s"_s);
    EXPECT_EQ(Marker(kCopy), TQMMarker::None);
    EXPECT_FALSE(PaneFindings().contains(u"String-4: placeholders"_s));
    // After undo the caption is compared with the one read before the import, "Warnings (1)".
    EXPECT_EQ(warningsCaption(), before);
    Focus(kCopy);
    EXPECT_TRUE(EditorFindings().isEmpty());
}

// Strings checked only once complete: marking them all finds what they hold; taking the marks
// back takes the findings with them.
TEST_F(ChecksTest, MarkAllCompletedChecksTheStringsItMarksAndUndoTakesTheFindingsBack) {
    OpenProject();
    EXPECT_EQ(Marker(kPrint), TQMMarker::None);
    // Marking kPrint complete lets the checks see "Drucken" missing the "..." of "Print...".
    FForm->MenuMarkAllAsCompletedClick();
    EXPECT_EQ(Marker(kPrint), TQMMarker::Warning);
    EXPECT_TRUE(PaneFindings().contains(u"String-6: end-punctuation"_s));
    // Undo makes kPrint incomplete again, so it falls out of the checks and its finding goes.
    FForm->MenuUndoClick();
    EXPECT_EQ(Marker(kPrint), TQMMarker::None);
    EXPECT_FALSE(PaneFindings().contains(u"String-6: end-punctuation"_s));
}

TEST_F(ChecksTest, ThePaneIsOffAtFirstAndListsEveryFindingByGroup) {
    OpenProject();
    // The pane starts hidden, and the View action's check state tracks it; each trigger toggles
    // both.
    EXPECT_TRUE(FForm->WarningsPane->isHidden());
    EXPECT_FALSE(FForm->MenuWarnings->isChecked());
    FForm->MenuWarnings->trigger();
    EXPECT_FALSE(FForm->WarningsPane->isHidden());
    EXPECT_TRUE(FForm->MenuWarnings->isChecked());

    const TQMWarningsModel& model = *FForm->WarningsModel;
    // "File" has no findings at opening, so it gets no group row.
    ASSERT_EQ(model.rowCount(), 1) << "only the group that has findings";
    EXPECT_EQ(model.index(0, 0).data().toString(), u"Edit (1)"_s);
    EXPECT_EQ(PaneFindings(), QStringList{u"String-5: end-punctuation"_s});

    FForm->MenuWarnings->trigger();
    EXPECT_TRUE(FForm->WarningsPane->isHidden());
}

TEST_F(ChecksTest, EnterOrADoubleClickInThePaneFocusesTheString) {
    OpenProject();
    // Focus only moves in a shown, active window, so the window is shown and activated before any
    // focus is checked.
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    FForm->MenuWarnings->trigger();
    // Opening the pane moves the keyboard focus into its view; qWaitFor polls for up to 2000 ms
    // because focus changes arrive through the event loop.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->WarningsView->hasFocus(); }, 2000)) << "the pane takes the keys";
    // Starting from kOpen, the later check for kDelete shows that the pane moved the focus.
    Focus(kOpen);

    // FindingNode looks a finding up by the string's global index, so kDelete is passed, not its
    // row in the pane.
    const QModelIndex finding = FForm->WarningsModel->FindingNode(quint32(kDelete));
    ASSERT_TRUE(finding.isValid());
    FForm->WarningsView->setFocus();
    FForm->WarningsView->setCurrentIndex(finding);
    QTest::keyClick(FForm->WarningsView, Qt::Key_Return);
    EXPECT_EQ(FForm->FocusedIndex(), kDelete);
    EXPECT_TRUE(QTest::qWaitFor([&] { return FForm->TranslationEdit->hasFocus(); }, 2000))
        << "the keys go to the translation to mend it";

    Focus(kOpen);
    // Scrolling first places the row inside the viewport, so the centre of its rect is a point a
    // click can reach.
    FForm->WarningsView->scrollTo(finding);
    const QPoint place = FForm->WarningsView->visualRect(finding).center();
    // The focus was moved back to kOpen first, so the double click has something to change.
    QTest::mouseDClick(FForm->WarningsView->viewport(), Qt::LeftButton, {}, place);
    EXPECT_EQ(FForm->FocusedIndex(), kDelete);
    FForm->hide();
}

TEST_F(ChecksTest, IgnoreThisWarningWritesTheFileBesideTheProjectAndTheFindingGoes) {
    OpenProject();
    Focus(kDelete);
    // The only finding of kDelete is its end punctuation, so that is the one ignored.
    IgnoreFirstEditorFinding();
    EXPECT_TRUE(EditorFindings().isEmpty());
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);
    EXPECT_TRUE(PaneFindings().isEmpty());

    TQMCheckIgnores written;
    QString error;
    ASSERT_TRUE(QFile::exists(IgnoresFile()));
    // Load fills error on failure, streamed into the message so a broken file shows why.
    ASSERT_TRUE(written.Load(IgnoresFile(), error)) << error.toStdString();
    // The ignore is kept for that item and that check only, kCheckEndPunctuation.
    EXPECT_TRUE(written.IsIgnored(*FForm->DB().GetValue(1, 1), kCheckEndPunctuation));
    EXPECT_FALSE(FForm->Modified()) << "the project itself did not change";

    // The next time the project is opened, the finding stays silent.
    OpenProject();
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);
    EXPECT_TRUE(PaneFindings().isEmpty());
}

TEST_F(ChecksTest, IgnoreFromThePaneByTheMenuKey) {
    OpenProject();
    FForm->MenuWarnings->trigger();
    const QModelIndex finding = FForm->WarningsModel->FindingNode(quint32(kDelete));
    ASSERT_TRUE(finding.isValid());
    FForm->WarningsView->setCurrentIndex(finding);
    // A Keyboard-reason event has no item under a pointer, so the finding acted on is the current
    // index set just before; (0, 0) is an arbitrary position.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0), FForm->WarningsView->mapToGlobal(QPoint(0, 0)));
    QApplication::sendEvent(FForm->WarningsView, &key);
    ASSERT_TRUE(FForm->FindingPopup->isVisible());
    FForm->FindingPopupIgnore->trigger();
    FForm->FindingPopup->close();
    EXPECT_TRUE(PaneFindings().isEmpty());
    EXPECT_TRUE(QFile::exists(IgnoresFile()));
}

// A group whose two items end up on one key says nothing until the translator tells, from the
// pane's menu of one of its findings, that its strings share one menu: the choice is kept in the
// file beside the project, and taken back the same way.
TEST_F(ChecksTest, ThePaneTellsThatAGroupsStringsShareOneMenu) {
    // All three strings are in one group, and all three translations take S as their accelerator.
    TQMLangProjectDB db;
    const auto add = [&db](const QString& Native, const QString& Translation) {
        pQMLangItem item = db.AddValue(u"File menu"_s, Native);
        item->TValue = Translation;
        item->IsTranslated = true;
    };
    add(u"&Save"_s, u"&Speichern"_s);
    add(u"Sa&ve As..."_s, u"&Speichern unter"_s); // "..." lost: a finding to open the menu on
    add(u"&Close"_s, u"&Schließen"_s);
    SaveProject(FPath, db);
    OpenProject();
    FForm->MenuWarnings->trigger();
    // Without the group marked as one menu, the shared S goes unreported; the only finding is the
    // lost "...", there to open the pane's menu on.
    ASSERT_EQ(PaneFindings(), QStringList{u"String-2: end-punctuation"_s});
    // The action is found by its object name among the pane's children and must be one of the
    // popup's actions, so the same popup serves both places.
    QAction* oneMenu = FForm->WarningsPane->findChild<QAction*>(u"WarningsOneMenu"_s);
    ASSERT_NE(oneMenu, nullptr);
    ASSERT_TRUE(FForm->FindingPopup->actions().contains(oneMenu));

    // Under the editor the menu does not offer it.
    Focus(1);
    FForm->FindingsList->setCurrentRow(0);
    // Shift+F10 opens the popup from the keyboard without a context menu event being built by
    // hand.
    QTest::keyClick(FForm->FindingsList, Qt::Key_F10, Qt::ShiftModifier);
    ASSERT_TRUE(FForm->FindingPopup->isVisible());
    EXPECT_FALSE(oneMenu->isVisible());
    FForm->FindingPopup->close();

    const auto openPaneMenu = [&] {
        // FindingNode(1) is the finding of global index 1, the only string with a finding here.
        FForm->WarningsView->setCurrentIndex(FForm->WarningsModel->FindingNode(1));
        QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(0, 0),
                              FForm->WarningsView->mapToGlobal(QPoint(0, 0)));
        QApplication::sendEvent(FForm->WarningsView, &key);
        ASSERT_TRUE(FForm->FindingPopup->isVisible());
        EXPECT_TRUE(oneMenu->isVisible());
        EXPECT_TRUE(oneMenu->isEnabled());
        EXPECT_EQ(oneMenu->text(), u"These strings share one &menu"_s);
    };
    openPaneMenu();
    EXPECT_FALSE(oneMenu->isChecked());
    oneMenu->trigger();
    FForm->FindingPopup->close();
    // Ticking the action must not ask anything; the only queued answer was the one for opening.
    ASSERT_TRUE(FPrompts.AllAnswered());
    // All three strings now share S, so each gets a clash, listed in string order; String-2 keeps
    // its end punctuation as well.
    EXPECT_EQ(PaneFindings(), (QStringList{u"String-1: accelerator-clash"_s, u"String-2: accelerator-clash"_s,
                                           u"String-2: end-punctuation"_s, u"String-3: accelerator-clash"_s}));
    EXPECT_EQ(Marker(0), TQMMarker::Warning);
    TQMCheckIgnores written;
    QString error;
    ASSERT_TRUE(written.Load(IgnoresFile(), error)) << error.toStdString();
    EXPECT_EQ(written.OneMenuGroups(), QStringList{u"File menu"_s});
    // Marking the group adds a one-menu entry only, no ignored finding.
    EXPECT_TRUE(written.Ignores().empty());

    openPaneMenu();
    EXPECT_TRUE(oneMenu->isChecked()) << "the menu shows what the file says";
    oneMenu->trigger();
    FForm->FindingPopup->close();
    // Unticking takes the clashes away at once, and the file's group list is emptied.
    EXPECT_EQ(PaneFindings(), QStringList{u"String-2: end-punctuation"_s});
    EXPECT_EQ(Marker(0), TQMMarker::None);
    ASSERT_TRUE(written.Load(IgnoresFile(), error)) << error.toStdString();
    EXPECT_TRUE(written.OneMenuGroups().isEmpty());
}

// A keyboard without a menu key asks with Shift+F10, in the pane and under the editor alike.
TEST_F(ChecksTest, ShiftF10OpensTheFindingMenuInThePaneAndUnderTheEditor) {
    OpenProject();
    FForm->MenuWarnings->trigger();
    Focus(kDelete);
    FForm->FindingsList->setCurrentRow(0);
    // Both views get a current index before the loop, since the popup acts on the current finding
    // of the view that asked.
    FForm->WarningsView->setCurrentIndex(FForm->WarningsModel->FindingNode(quint32(kDelete)));
    for (QAbstractItemView* view :
         {static_cast<QAbstractItemView*>(FForm->WarningsView), static_cast<QAbstractItemView*>(FForm->FindingsList)}) {
        // The view's object name is added to any failure message of this pass.
        SCOPED_TRACE(view->objectName().toStdString());
        ASSERT_TRUE(view->currentIndex().isValid());
        QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
        ASSERT_TRUE(FForm->FindingPopup->isVisible());
        // Ignore is the first action of the popup, whichever view opened it.
        EXPECT_EQ(FForm->FindingPopup->actions().value(0), FForm->FindingPopupIgnore);
        EXPECT_EQ(FForm->FindingPopupIgnore->text(), u"&Ignore this warning"_s);
        FForm->FindingPopup->close();
    }
    // F10 alone is no menu request.
    QTest::keyClick(FForm->WarningsView, Qt::Key_F10);
    EXPECT_FALSE(FForm->FindingPopup->isVisible());
}

// The findings under the editor read as text of the panel, not as a field, and a finding longer
// than the box is wide wraps onto the next lines instead of being cut.
TEST_F(ChecksTest, FindingsUnderTheEditorHaveNoFieldBorderAndWrap) {
    OpenProject();
    QListWidget& list = *FForm->FindingsList;
    EXPECT_EQ(list.frameShape(), QFrame::NoFrame);
    EXPECT_EQ(list.textElideMode(), Qt::ElideNone);
    // At 520 pixels wide the end-punctuation line is longer than the list's viewport; the ASSERT
    // below fails the test if the font makes that untrue, instead of passing without wrapping.
    FForm->resize(520, FForm->height());
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    Focus(kDelete);
    // Lets the layout settle so the rect below has the size it has on screen.
    QApplication::processEvents();
    ASSERT_EQ(list.count(), 1);
    const QString line = list.item(0)->text();
    const QFontMetrics metrics(list.font());
    ASSERT_GT(metrics.horizontalAdvance(line), list.viewport()->width()) << "the window is narrow enough";
    const QRect row = list.visualItemRect(list.item(0));
    EXPECT_LE(row.width(), list.viewport()->width());
    // A wrapped row is at least two lines high; a cut row would be one line high and wider than
    // the viewport.
    EXPECT_GE(row.height(), 2 * metrics.lineSpacing()) << "wrapped over two lines at least";
    FForm->hide();
}

TEST_F(ChecksTest, IgnoringInAProjectWithoutAFileNameSaysWhyAndWritesNothing) {
    TQMLangProjectDB db;
    FillChecksProject(db);
    // LoadProject gives the window the project without a file name, so there is no place beside it
    // for the ignore file.
    LoadProject(db);
    ASSERT_TRUE(FForm->FileName().isEmpty());
    Focus(kDelete);
    // Queued before the click: the information prompt comes from the ignore action itself.
    FPrompts.ExpectInformation();
    IgnoreFirstEditorFinding();
    ASSERT_FALSE(FPrompts.Asked.empty());
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(u"no file name"_s)) << FPrompts.Asked.back().Text.toStdString();
    // Nothing was ignored, so the warning stays.
    EXPECT_EQ(Marker(kDelete), TQMMarker::Warning);
}

TEST_F(ChecksTest, ADamagedIgnoreFileIsReportedAtOpeningAndReplacedOnlyWhenTheTranslatorAgrees) {
    // The content is cut off mid-object, so it cannot be read as JSON.
    const QByteArray damaged = "{\"Ignored\": [ {\"OValueCRC\": ";
    {
        QFile file(IgnoresFile());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(damaged);
    }
    FPrompts.ExpectFile(true, FPath);
    // Two prompts are queued, the file dialog and then the error about the ignore file, which is
    // why at least two are asked and the last names the file.
    FPrompts.ExpectError();
    FForm->MenuOpenClick();
    ASSERT_TRUE(FForm->DBValid());
    ASSERT_GE(FPrompts.Asked.size(), 2u);
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(IgnoresFile())) << "the report names the file";
    // A file that fails to load ignores nothing, so kDelete's warning stays shown.
    EXPECT_EQ(Marker(kDelete), TQMMarker::Warning) << "every warning is shown";

    Focus(kDelete);
    // Ignoring asks before replacing the unreadable file; answering No leaves its bytes as they
    // were.
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::No);
    IgnoreFirstEditorFinding();
    EXPECT_EQ(ReadFile(IgnoresFile()), damaged) << "not overwritten unasked";
    EXPECT_EQ(Marker(kDelete), TQMMarker::Warning);

    // Yes lets the file be replaced, now holding only the new ignore.
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Yes);
    IgnoreFirstEditorFinding();
    TQMCheckIgnores written;
    QString error;
    ASSERT_TRUE(written.Load(IgnoresFile(), error)) << error.toStdString();
    EXPECT_TRUE(written.IsIgnored(*FForm->DB().GetValue(1, 1), kCheckEndPunctuation));
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);
}

TEST_F(ChecksTest, SaveIsNotStoppedByFindingsAndTellsTheErrorsLeft) {
    OpenProject();
    Focus(kCopy);
    // The added %d makes kCopy an error, beside kDelete's warning.
    TypeIntoTranslation(u" %d"_s);
    FForm->MenuSaveClick();
    // Saving went through even with an error left.
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FForm->StatusMessage->Text().contains(u"1 error"_s)) << FForm->StatusMessage->Text().toStdString();

    Backspace(3);
    FForm->MenuSaveClick();
    // With only kDelete's warning left, the status says nothing about errors.
    EXPECT_FALSE(FForm->StatusMessage->Text().contains(u"error"_s)) << "a warning alone is not told";
}

TEST_F(ChecksTest, SaveAsTakesTheIgnoresAlongToTheNewFile) {
    OpenProject();
    Focus(kDelete);
    // The ignore is written beside checks.qlp before Save As.
    IgnoreFirstEditorFinding();
    const QString other = FDir.filePath(u"other.qlp"_s);
    FPrompts.ExpectFile(true, other);
    FForm->MenuSaveAsClick();
    ASSERT_EQ(FForm->FileName(), other);
    // The window now reads and writes the ignore file beside the new project, and a copy exists
    // there.
    EXPECT_EQ(FForm->CheckIgnoresFile(), CheckIgnoresPath(other));
    EXPECT_TRUE(QFile::exists(CheckIgnoresPath(other)));
    EXPECT_EQ(Marker(kDelete), TQMMarker::None);
}

// The filter bar's "Warnings" shows the strings with findings and counts them, also when a
// finding comes to a string by another string's change (a clash), and when the checks run anew.
TEST_F(ChecksTest, TheWarningsFilterShowsAndCountsTheStringsWithFindings) {
    MarkFileOneMenu();
    OpenProject();
    TQMDBViewModel& model = *FForm->DBViewModel;
    // The test expects "Warnings" to be the last of the state filters, and the ASSERT below checks
    // it before counts are read by that index.
    const auto warnings = int(model.StateFilters().size()) - 1;
    ASSERT_EQ(model.StateFilters()[std::size_t(warnings)].Caption, u"Warnings"_s);
    EXPECT_EQ(model.StateCount(warnings), 1) << "\"Delete:\" -> \"Löschen\"";
    EXPECT_EQ(FForm->StateFilterBox->itemText(warnings), u"Warnings (1)"_s);

    Focus(kExit);
    ReplaceTyped(u"&Schließen"_s);
    // Three strings with findings: kSave and kExit for the clash, kDelete for its end punctuation.
    EXPECT_EQ(model.StateCount(warnings), 3) << "both strings of the clash, and the end punctuation";
    EXPECT_EQ(FForm->StateFilterBox->itemText(warnings), u"Warnings (3)"_s);

    // Choosing the filter hides all strings without findings; StringNode then gives an invalid
    // node for a hidden one like kOpen.
    FForm->StateFilterBox->setCurrentIndex(warnings);
    EXPECT_EQ(model.ShownStringCount(), 3);
    EXPECT_TRUE(StringNode(kSave).isValid());
    EXPECT_TRUE(StringNode(kDelete).isValid());
    EXPECT_FALSE(StringNode(kOpen).isValid());

    ReplaceTyped(u"Schl&ießen"_s);
    // The count follows the change at once, while the tree's rows are only checked after the
    // filter is chosen anew below.
    EXPECT_EQ(model.StateCount(warnings), 1);
    FForm->StateFilterBox->setCurrentIndex(0);
    // Choosing the first filter and then "Warnings" again makes the tree list the strings anew,
    // leaving only kDelete.
    FForm->StateFilterBox->setCurrentIndex(warnings);
    EXPECT_EQ(model.ShownStringCount(), 1);
    EXPECT_TRUE(StringNode(kDelete).isValid());
}
