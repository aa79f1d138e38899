// Undo and Redo through the main window: every kind of change taken back to exactly the state
// before and done again, typing merged into one step per string and focus, the modified mark
// following the saved state, the menu's captions and the keys in and out of the editors.
#include "files/SaveLangProjectDB.h"
#include "files/TranslationExchange.h"
#include "operations/MergeLangProjectDB.h"
#include "ui/dialogs/PropertiesFormUnit.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <utility>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

using TQMAnswer = TQMPrompts::TQMAnswer;

// Global indexes of the window project's strings (tests/support/Projects.h).
constexpr qint32 kOpen = 0;     // group 0, item 0: "Öffnen", complete
constexpr qint32 kOpenCtl = 2;  // group 0, item 2: same native text as kOpen, so also "String-1"
constexpr qint32 kMiscText = 3; // group 1, item 0: new
constexpr qint32 kAllThree = 4; // group 1, item 1: all three flags
constexpr qint32 kBrush = 5;    // group 2, item 0
constexpr qint32 kPen = 6;      // group 2, item 1

// Where the focus is, as (group row, item row); item -1 for a group, both -1 for none.
using TQMPlace = std::pair<int, int>;

// What the translator sees and what the project holds.
struct TQMSeen {
    std::shared_ptr<TQMLangProjectDB> Project;
    TQMPlace Focus;
    QString Translation;
    QString Native;
    bool Complete = false;
};

} // namespace

class UndoTest : public TQMMainformTest {
public:
    TMainform& Form() { return *FForm; }
    TQMFakePrompts& Prompts() { return FPrompts; }
    QUndoStack& Stack() { return *FForm->UndoStack(); }
    void Focus(qint32 Index) {
        qint32 group = 0;
        qint32 item = 0;
        ASSERT_TRUE(FForm->DB().FindValue(Index, group, item));
        FocusNode(group, item);
    }
    void Type(const QString& Text) { TypeIntoTranslation(Text); }
    QString FilePath(const QString& Name) const { return FDir.filePath(Name); }
    TQMStringState State(qint32 Index) const { return FForm->StringState(Index).value_or(TQMStringState{}); }
    QString UndoCaption() const { return ShownCaption(FForm->MenuUndo->text()); }
    QString RedoCaption() const { return ShownCaption(FForm->MenuRedo->text()); }

    TQMSeen Seen() const {
        TQMSeen seen;
        seen.Project = std::make_shared<TQMLangProjectDB>();
        seen.Project->Assign(FForm->DB());
        const QModelIndex node = CurrentNode();
        if (TQMDBViewModel::IsItemNode(node))
            seen.Focus = {node.parent().row(), node.row()};
        else
            seen.Focus = {node.isValid() ? node.row() : -1, -1};
        seen.Translation = FForm->TranslationEdit->toPlainText();
        seen.Native = FForm->DefaultEdit->toPlainText();
        seen.Complete = FForm->IsTranslatedCheckbox->isChecked();
        return seen;
    }
    void ExpectSeen(const TQMSeen& Expected, const char* When) const {
        SCOPED_TRACE(When);
        const TQMSeen now = Seen();
        EXPECT_TRUE(SameContent(*now.Project, *Expected.Project));
        EXPECT_EQ(now.Focus, Expected.Focus) << "the focused node";
        EXPECT_EQ(now.Translation, Expected.Translation);
        EXPECT_EQ(now.Native, Expected.Native);
        EXPECT_EQ(now.Complete, Expected.Complete);
        EXPECT_EQ(FForm->UpdateCount(), 0);
    }

    // Writes Master as master.qlp and merges it into the window's project.
    void Merge(const TQMLangProjectDB& Master, const QString& Name = u"master.qlp"_s) {
        const QString path = FilePath(Name);
        SaveProject(path, Master);
        FPrompts.ExpectQuestion(TQMAnswer::Yes);
        FPrompts.ExpectFile(true, path);
        FForm->MenuMerge->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
    }
    static void FillMaster(TQMLangProjectDB& Master) {
        Master.AddValue(u"Menu"_s, u"Open"_s);
        Master.AddValue(u"Menu"_s, u"Close"_s);
        Master.AddValue(u"Tools"_s, u"Brush"_s);
        Master.AddValue(u"View"_s, u"Zoom"_s);
        Master.LangVersion = {5, 0, 0, 0};
    }
    // Opens another project (FillMaster's, as other.qlp), not saving the changes of this one.
    void OpenOtherProject() {
        TQMLangProjectDB other;
        FillMaster(other);
        const QString path = FilePath(u"other.qlp"_s);
        SaveProject(path, other);
        FPrompts.ExpectQuestion(TQMAnswer::No);
        FPrompts.ExpectFile(true, path);
        FForm->MenuOpen->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
    }
    // Saves under a new name through Save As.
    void SaveAs(const QString& Name = u"saved.qlp"_s) {
        FPrompts.ExpectFile(true, FilePath(Name));
        FForm->MenuSaveAs->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
    }

protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        LoadSampleProject();
    }
};

// ---- Every kind of change, done, undone and redone --------------------------------------------

namespace {

struct TQMCommandCase {
    const char* Name;
    qint32 Focused; // the string focused first (-1: the first group)
    std::function<void(UndoTest&)> Do;
    const char16_t* Step;                 // the command's name in the menu
    std::function<void(UndoTest&)> Check; // the change is there
};

void PrintTo(const TQMCommandCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

const TQMCommandCase kCommandCases[] = {
    {"Typing", kAllThree, [](UndoTest& T) { T.Type(u"xyz"_s); }, u"Typing in String-5",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kAllThree),
                   (TQMStringState{u"All threexyz"_s, false, lfDontTranslate | lfProVersion | lfNewValue}));
     }},
    {"TypingInAStringNamedAfterAnEarlierOne", kOpenCtl, [](UndoTest& T) { T.Type(u"!"_s); }, u"Typing in String-1",
     [](UndoTest& T) { EXPECT_EQ(T.State(kOpenCtl).TValue, u"Open!"_s); }},
    {"CompletionSet", kMiscText, [](UndoTest& T) { T.Form().IsTranslatedCheckbox->click(); },
     u"Mark String-4 Completed",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kMiscText), (TQMStringState{u"Misc text"_s, true, {}}));
     }},
    {"CompletionCleared", kOpen, [](UndoTest& T) { T.Form().IsTranslatedCheckbox->click(); },
     u"Mark String-1 Not Completed", [](UndoTest& T) { EXPECT_FALSE(T.State(kOpen).IsTranslated); }},
    {"Continue", kMiscText, [](UndoTest& T) { T.Form().ContinueButton->click(); }, u"Continue Translation at String-4",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kMiscText), (TQMStringState{u"Misc text"_s, true, {}}));
         EXPECT_EQ(T.Form().FocusedIndex(), kAllThree) << "moved on";
     }},
    {"ContinueOnTheLastString", kPen, [](UndoTest& T) { T.Form().ContinueButton->click(); },
     u"Continue Translation at String-7",
     [](UndoTest& T) {
         EXPECT_TRUE(T.State(kPen).IsTranslated);
         EXPECT_EQ(T.Form().FocusedIndex(), kPen);
     }},
    {"Revert", kOpen,
     [](UndoTest& T) {
         T.Prompts().ExpectQuestion(TQMAnswer::Yes);
         T.Form().MenuDeleteTranslation->trigger();
     },
     u"Revert Translation of String-1",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kOpen), (TQMStringState{u"Open"_s, true, {}}));
     }},
    {"Cut", kOpen, [](UndoTest& T) { T.Form().MenuCut->trigger(); }, u"Cut Translation of String-1",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kOpen).TValue, QString());
         EXPECT_EQ(QGuiApplication::clipboard()->text(), u"\u00d6ffnen"_s);
     }},
    {"Paste", kBrush,
     [](UndoTest& T) {
         QGuiApplication::clipboard()->setText(u"Pinsel\rfein"_s);
         T.Form().MenuPaste->trigger();
     },
     u"Paste into String-6", [](UndoTest& T) { EXPECT_EQ(T.State(kBrush).TValue, u"Pinsel\rfein"_s); }},
    {"HistoryPick", kOpenCtl,
     [](UndoTest& T) {
         ASSERT_EQ(T.Form().HistoryPopup->actions().size(), 1);
         T.Form().HistoryPopup->actions()[0]->trigger();
     },
     u"Pick from History in String-1",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kOpenCtl), (TQMStringState{u"\u00d6ffnen"_s, false, lfProVersion}));
     }},
    {"MarkAllCompleted", kAllThree, [](UndoTest& T) { T.Form().MenuMarkAllAsCompleted->trigger(); },
     u"Mark All Completed",
     [](UndoTest& T) {
         for (qint32 i = 0; i < T.Form().DB().ValueCount(); ++i) {
             EXPECT_TRUE(T.State(i).IsTranslated) << i;
             EXPECT_FALSE(T.State(i).Flags.testFlag(lfNewValue)) << i;
         }
         EXPECT_EQ(T.State(kAllThree).Flags, lfDontTranslate | lfProVersion);
     }},
    {"Properties", kBrush,
     [](UndoTest& T) {
         T.Prompts().ExpectDialog(QDialog::Accepted, [](QDialog& Dialog) {
             auto* form = dynamic_cast<TPropertiesForm*>(&Dialog);
             ASSERT_NE(form, nullptr);
             form->LangIDComboBox->setCurrentIndex(form->LangIDComboBox->findText(u"SwissGerman"_s));
             form->LangTypeComboBox->setCurrentIndex(1);
             form->LangVersionEdit->setText(u"5.1.2.3"_s);
             form->LangAuthorEdit->setText(u"Someone"_s);
             form->LangNameEdit->setText(u"Schwiizerd\u00fctsch"_s);
             form->LangCommentEdit->setText(u"checked"_s);
         });
         T.Form().MenuProperties->trigger();
     },
     u"Project Properties",
     [](UndoTest& T) {
         const TQMLangProjectDB& db = T.Form().DB();
         EXPECT_EQ(TQMProjectProperties::Of(db),
                   (TQMProjectProperties{
                       2055, ltChild, {5, 1, 2, 3}, u"Someone"_s, u"Schwiizerd\u00fctsch"_s, u"checked"_s}));
     }},
    {"ImportTranslations", kPen,
     [](UndoTest& T) {
         // The window project comes back from a translation tool with Brush translated and
         // completed, in French.
         const QString file = T.FilePath(u"back.xlf"_s);
         ASSERT_TRUE(ExportXliff(file, T.Form().DB()).Ok);
         QString text = QString::fromUtf8(ReadFile(file));
         text.replace(u"<target state=\"needs-translation\">Brush</target>"_s,
                      u"<target state=\"translated\">Pinceau</target>"_s);
         text.replace(u"<file "_s, u"<file target-language=\"fr-FR\" "_s);
         WriteFile(file, text.toUtf8());
         T.Prompts().ExpectFile(true, file);
         T.Prompts().ExpectInformation();
         T.Form().MenuImportTranslations->trigger();
     },
     u"Import Translations from back.xlf",
     [](UndoTest& T) {
         EXPECT_EQ(T.State(kBrush), (TQMStringState{u"Pinceau"_s, true, {}}));
         EXPECT_EQ(T.Form().DB().LangCode, 1036);
     }},
    {"Merge", kPen,
     [](UndoTest& T) {
         TQMLangProjectDB master;
         UndoTest::FillMaster(master);
         T.Merge(master);
     },
     u"Merge with master.qlp",
     [](UndoTest& T) {
         EXPECT_EQ(T.Form().DB().ValueCount(), 4);
         EXPECT_EQ(T.Form().DB().GetValue(0, 0)->TValue, u"\u00d6ffnen"_s) << "the translation carried over";
     }},
};

} // namespace

class UndoCommandKindTest : public UndoTest, public ::testing::WithParamInterface<TQMCommandCase> {};

// Do, check, undo: exactly the state before (every field of every string, the properties, the
// focused node, the editors, the modified mark), redo: exactly the state after.
TEST_P(UndoCommandKindTest, UndoGivesBackExactlyTheStateBeforeAndRedoTheStateAfter) {
    const TQMCommandCase& c = GetParam();
    if (c.Focused >= 0)
        Focus(c.Focused);
    else
        FocusNode(0);
    const TQMSeen before = Seen();
    ASSERT_FALSE(Form().Modified());
    ASSERT_FALSE(Form().MenuUndo->isEnabled());

    c.Do(*this);
    ASSERT_TRUE(Prompts().AllAnswered());
    c.Check(*this);
    const TQMSeen after = Seen();
    EXPECT_EQ(Stack().count(), 1) << "one step";
    EXPECT_TRUE(Form().Modified());
    EXPECT_EQ(UndoCaption(), u"Undo "_s + QString::fromUtf16(c.Step));
    EXPECT_TRUE(Form().MenuUndo->isEnabled());
    EXPECT_FALSE(Form().MenuRedo->isEnabled());

    Form().MenuUndo->trigger();
    ExpectSeen(before, "undone");
    EXPECT_FALSE(Form().Modified()) << "back at the state as opened";
    EXPECT_EQ(Form().StatusPanels[1]->text(), QString());
    EXPECT_EQ(RedoCaption(), u"Redo "_s + QString::fromUtf16(c.Step));
    EXPECT_FALSE(Form().MenuUndo->isEnabled());

    Form().MenuRedo->trigger();
    ExpectSeen(after, "redone");
    c.Check(*this);
    EXPECT_TRUE(Form().Modified());
    EXPECT_EQ(Form().StatusPanels[1]->text(), u"Modified"_s);

    // And back once more: a step can be taken back as often as it is done again.
    Form().MenuUndo->trigger();
    ExpectSeen(before, "undone again");
    EXPECT_TRUE(Prompts().AllAnswered());
}

INSTANTIATE_TEST_SUITE_P(EveryKind, UndoCommandKindTest, ::testing::ValuesIn(kCommandCases),
                         [](const ::testing::TestParamInfo<TQMCommandCase>& Info) {
                             return std::string(Info.param.Name);
                         });

// Undo focuses the string it changes, wherever the translator is; the row repaints, and so does its
// group's row, whose progress changed with the mark.
TEST_F(UndoTest, UndoAndRedoShowTheStringThatChanged) {
    Focus(kBrush);
    Form().IsTranslatedCheckbox->click();
    Focus(kOpen);
    ASSERT_TRUE(State(kBrush).IsTranslated);
    // The rows the tree was told to repaint.
    const auto repainted = [](const QSignalSpy& Spy) {
        QList<QModelIndex> rows;
        for (const QList<QVariant>& signal : Spy)
            rows.append(signal[0].value<QModelIndex>().siblingAtColumn(0));
        return rows;
    };

    QSignalSpy undoSpy(Form().DBViewModel, &QAbstractItemModel::dataChanged);
    Form().MenuUndo->trigger();
    EXPECT_EQ(Form().FocusedIndex(), kBrush);
    EXPECT_EQ(Form().DefaultEdit->toPlainText(), u"Brush"_s);
    EXPECT_FALSE(Form().IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(repainted(undoSpy), (QList<QModelIndex>{Node(2, 0), Node(2)}));

    Focus(kMiscText);
    QSignalSpy redoSpy(Form().DBViewModel, &QAbstractItemModel::dataChanged);
    Form().MenuRedo->trigger();
    EXPECT_EQ(Form().FocusedIndex(), kBrush);
    EXPECT_TRUE(Form().IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(repainted(redoSpy), (QList<QModelIndex>{Node(2, 0), Node(2)}));
}

// ---- Typing -----------------------------------------------------------------------------------

// Keystrokes in one string make one step while it keeps the focus; another string, or the same
// string focused again, starts another.
TEST_F(UndoTest, TypingMergesIntoOneStepPerStringAndFocus) {
    Focus(kBrush);
    Type(u"abc"_s);
    Type(u"de"_s);
    EXPECT_EQ(Stack().count(), 1);
    EXPECT_EQ(State(kBrush).TValue, u"Brushabcde"_s);

    Focus(kPen);
    Type(u"x"_s);
    EXPECT_EQ(Stack().count(), 2) << "another string";
    Focus(kBrush);
    Type(u"f"_s);
    EXPECT_EQ(Stack().count(), 3) << "the same string focused again";
    EXPECT_EQ(UndoCaption(), u"Undo Typing in String-6"_s);

    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kBrush).TValue, u"Brushabcde"_s);
    EXPECT_EQ(Form().TranslationEdit->toPlainText(), u"Brushabcde"_s);
    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kPen).TValue, u"Pen"_s);
    EXPECT_EQ(Form().FocusedIndex(), kPen);
    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kBrush).TValue, u"Brush"_s) << "all five keystrokes in one step";
    EXPECT_FALSE(Form().MenuUndo->isEnabled());
    EXPECT_FALSE(Form().Modified());
}

// Typing after an undo is a step of its own, not merged into the step below.
TEST_F(UndoTest, TypingAfterAnUndoIsANewStep) {
    Focus(kBrush);
    Type(u"a"_s);
    Form().IsTranslatedCheckbox->click();
    Type(u"b"_s);
    ASSERT_EQ(Stack().count(), 3);
    Form().MenuUndo->trigger(); // "b"
    Form().MenuUndo->trigger(); // the mark
    ASSERT_EQ(Form().FocusedIndex(), kBrush) << "the same focus";
    Type(u"c"_s);
    EXPECT_EQ(Stack().count(), 2);
    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kBrush).TValue, u"Brusha"_s) << "the typing before the undo stays";
}

// The editor's own undo stores through the same typing step: taken back to where the step
// began, the step is gone, and with it the modified mark.
TEST_F(UndoTest, TheEditorsOwnUndoToTheStartOfTheStepLeavesNoStep) {
    Focus(kMiscText);
    Form().IsTranslatedCheckbox->click();
    SaveAs();
    ASSERT_FALSE(Form().Modified());
    Type(u"xy"_s);
    EXPECT_TRUE(Form().Modified());
    EXPECT_EQ(Stack().count(), 2);

    QTextEdit& edit = *Form().TranslationEdit;
    while (edit.document()->isUndoAvailable())
        edit.undo();
    EXPECT_EQ(State(kMiscText).TValue, u"Misc text"_s);
    EXPECT_EQ(Stack().count(), 1) << "no step that changes nothing";
    EXPECT_TRUE(Stack().isClean());
    EXPECT_FALSE(Form().Modified());
    EXPECT_EQ(UndoCaption(), u"Undo Mark String-4 Completed"_s);

    while (edit.document()->isRedoAvailable())
        edit.redo();
    EXPECT_EQ(State(kMiscText).TValue, u"Misc textxy"_s);
    EXPECT_EQ(Stack().count(), 2);
    EXPECT_TRUE(Form().Modified());
}

// ---- Modified follows the saved state -----------------------------------------------------------

TEST_F(UndoTest, UndoingBackToTheSavedStateClearsModifiedAndClosingAsksNothing) {
    Focus(kBrush);
    Type(u"1"_s);
    Focus(kPen);
    Type(u"2"_s);
    SaveAs();
    EXPECT_FALSE(Form().Modified());
    EXPECT_TRUE(Stack().isClean());

    // Typing on in the same string after the save is a step of its own: undo stops at the save.
    Type(u"3"_s);
    EXPECT_TRUE(Form().Modified());
    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kPen).TValue, u"Pen2"_s);
    EXPECT_FALSE(Form().Modified());
    EXPECT_EQ(Form().StatusPanels[1]->text(), QString());

    // Past the saved state the project differs from the file again.
    Form().MenuUndo->trigger();
    EXPECT_TRUE(Form().Modified());
    EXPECT_EQ(Form().StatusPanels[1]->text(), u"Modified"_s);
    Form().MenuRedo->trigger();
    EXPECT_FALSE(Form().Modified());

    // At the saved state the window closes without a question (an unexpected one fails).
    EXPECT_TRUE(Form().close());
}

TEST_F(UndoTest, ClosingPastTheSavedStateAsks) {
    Focus(kBrush);
    Type(u"1"_s);
    SaveAs();
    Form().MenuUndo->trigger();
    ASSERT_TRUE(Form().Modified());
    Prompts().ExpectQuestion(TQMAnswer::Cancel);
    EXPECT_FALSE(Form().close());
    EXPECT_TRUE(Prompts().AllAnswered());
}

// A save that failed leaves the project modified: the state as opened stays the clean one.
TEST_F(UndoTest, AFailedSaveLeavesTheStackNotClean) {
    Focus(kBrush);
    Type(u"1"_s);
    Prompts().ExpectFile(true, FilePath(u"no such folder/saved.qlp"_s));
    Prompts().ExpectError();
    Form().MenuSaveAs->trigger();
    EXPECT_TRUE(Prompts().AllAnswered());
    EXPECT_TRUE(Form().Modified());
    EXPECT_FALSE(Stack().isClean());
    Form().MenuUndo->trigger();
    EXPECT_FALSE(Form().Modified());
    Form().MenuRedo->trigger();
    EXPECT_TRUE(Form().Modified());
}

// A project marked modified from outside the stack (one recovered after a crash) stays modified
// whatever is undone: no state of the stack is the file on disk.
TEST_F(UndoTest, ModifiedSetOutsideTheStackIsNotUndone) {
    Form().SetModified(true);
    Focus(kBrush);
    Type(u"1"_s);
    Form().MenuUndo->trigger();
    EXPECT_TRUE(Form().Modified());
    Prompts().ExpectQuestion(TQMAnswer::No);
    EXPECT_TRUE(Form().close());
}

// Open replaces the project and its steps: nothing of the old project can be undone in the new.
TEST_F(UndoTest, OpenEmptiesTheStack) {
    Focus(kBrush);
    Type(u"1"_s);
    OpenOtherProject();
    EXPECT_EQ(Stack().count(), 0);
    EXPECT_TRUE(Stack().isClean());
    EXPECT_FALSE(Form().Modified());
    emit Form().MenuEdit->aboutToShow();
    EXPECT_FALSE(Form().MenuUndo->isEnabled());
    EXPECT_EQ(UndoCaption(), u"Undo"_s);
}

// ---- Merge ------------------------------------------------------------------------------------

// Undoing a merge gives back the project as it was, whole, after steps made in the merged project
// were taken back too; redo merges again.
TEST_F(UndoTest, AMergeIsUndoneWhole) {
    Focus(kBrush);
    Type(u"1"_s);
    const TQMSeen beforeMerge = Seen();
    TQMLangProjectDB master;
    FillMaster(master);
    Merge(master, u"new & improved.qlp"_s);
    EXPECT_EQ(UndoCaption(), u"Undo Merge with new & improved.qlp"_s) << "an ampersand is shown, not an accelerator";
    TQMLangProjectDB merged;
    merged.Assign(Form().DB());

    Focus(1); // "Close", new in the master
    Type(u"Schlie\u00dfen"_s);
    Form().MenuUndo->trigger();
    Form().MenuUndo->trigger();
    ExpectSeen(beforeMerge, "merge undone");
    EXPECT_EQ(Form().StatusPanels[0]->text(), u"Project: 7 strings"_s);
    EXPECT_TRUE(Form().Modified()) << "the typing before the merge";

    Form().MenuUndo->trigger();
    EXPECT_EQ(State(kBrush).TValue, u"Brush"_s) << "and the steps before it are still there";
    Form().MenuRedo->trigger();
    Form().MenuRedo->trigger();
    EXPECT_TRUE(SameContent(Form().DB(), merged));
    EXPECT_EQ(Form().StatusPanels[0]->text(), u"Project: 4 strings"_s);
    EXPECT_EQ(RedoCaption(), u"Redo Typing in String-2"_s);
}

// ---- The menu -----------------------------------------------------------------------------------

TEST_F(UndoTest, TheMenuItemsNameTheStepAndComeFirstInTheEditMenu) {
    const QList<QAction*> actions = Form().MenuEdit->actions();
    ASSERT_GE(actions.size(), 3);
    EXPECT_EQ(actions[0], Form().MenuUndo);
    EXPECT_EQ(actions[1], Form().MenuRedo);
    EXPECT_TRUE(actions[2]->isSeparator());
    EXPECT_EQ(Form().MenuUndo->shortcuts(), QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Z)});
    EXPECT_EQ(Form().MenuRedo->shortcuts(), (QList<QKeySequence>{QKeySequence(Qt::CTRL | Qt::Key_Y),
                                                                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)}));
    EXPECT_EQ(Accelerator(Form().MenuUndo->text()), u'U');
    EXPECT_EQ(Accelerator(Form().MenuRedo->text()), u'D');

    EXPECT_EQ(UndoCaption(), u"Undo"_s);
    EXPECT_EQ(RedoCaption(), u"Redo"_s);
    Focus(kAllThree);
    Type(u"x"_s);
    EXPECT_EQ(UndoCaption(), u"Undo Typing in String-5"_s);
    EXPECT_EQ(Accelerator(Form().MenuUndo->text()), u'U');
    Form().MenuMarkAllAsCompleted->trigger();
    EXPECT_EQ(UndoCaption(), u"Undo Mark All Completed"_s);
    Form().MenuUndo->trigger();
    EXPECT_EQ(UndoCaption(), u"Undo Typing in String-5"_s);
    EXPECT_EQ(RedoCaption(), u"Redo Mark All Completed"_s);
    EXPECT_TRUE(Form().MenuRedo->isEnabled());
}

TEST_F(UndoTest, TheLimitKeepsTheLatestSteps) {
    EXPECT_EQ(Form().UndoLimit(), 500);
    EXPECT_EQ(Stack().undoLimit(), 500);
    Form().SetUndoLimit(2);
    EXPECT_EQ(Stack().undoLimit(), 2) << "an empty stack takes it at once";
    for (const qint32 index : {kMiscText, kAllThree, kBrush}) {
        Focus(index);
        Type(u"!"_s);
    }
    EXPECT_EQ(Stack().count(), 2);
    Form().MenuUndo->trigger();
    Form().MenuUndo->trigger();
    EXPECT_FALSE(Form().MenuUndo->isEnabled());
    EXPECT_EQ(State(kMiscText).TValue, u"Misc text!"_s) << "the oldest step is gone";
    EXPECT_TRUE(Form().Modified()) << "and with it the way back to the file";

    // A stack holding steps takes a new limit once it is emptied.
    Form().SetUndoLimit(7);
    EXPECT_EQ(Form().UndoLimit(), 7);
    EXPECT_EQ(Stack().undoLimit(), 2);
    OpenOtherProject();
    EXPECT_EQ(Stack().undoLimit(), 7);
}

// ---- Keys -------------------------------------------------------------------------------------

class UndoKeysTest : public UndoTest {
protected:
    void SetUp() override {
        UndoTest::SetUp();
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    static void Press(QWidget* Target, Qt::Key Key, Qt::KeyboardModifiers Modifiers) {
        QTest::keyClick(Target, Key, Modifiers);
    }
};

// In the translation editor Ctrl+Z first takes back the editor's own typing; once the editor has
// nothing left, the same key takes back the project's steps. The Redo keys do the same forward.
TEST_F(UndoKeysTest, CtrlZInTheEditorUndoesItsTypingThenTheProject) {
    Focus(kBrush);
    Form().IsTranslatedCheckbox->click();
    Focus(kPen);
    QTextEdit* edit = Form().TranslationEdit;
    edit->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return edit->hasFocus(); }, 2000));
    edit->moveCursor(QTextCursor::End);
    QTest::keyClicks(edit, u"xy"_s);
    ASSERT_EQ(State(kPen).TValue, u"Penxy"_s);
    ASSERT_EQ(Stack().count(), 2);

    // The editor's own undo, keystroke by keystroke: the text as shown, and the typing step with
    // it, which is gone once the editor is back where it began.
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(edit->toPlainText(), u"Penx"_s);
    EXPECT_EQ(State(kPen).TValue, u"Penx"_s);
    EXPECT_EQ(Stack().count(), 2);
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(kPen).TValue, u"Pen"_s);
    EXPECT_EQ(Stack().count(), 1);
    // Its own redo, by either key.
    Press(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State(kPen).TValue, u"Penx"_s);
    Press(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State(kPen).TValue, u"Penxy"_s);
    EXPECT_EQ(Stack().count(), 2);
    EXPECT_EQ(UndoCaption(), u"Undo Typing in String-7"_s);
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    ASSERT_EQ(State(kPen).TValue, u"Pen"_s);
    ASSERT_EQ(Stack().count(), 1);

    // Nothing left in the editor: the project's last step, the mark of String-6, which is shown.
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_FALSE(State(kBrush).IsTranslated);
    EXPECT_EQ(Form().FocusedIndex(), kBrush);
    EXPECT_TRUE(edit->hasFocus()) << "the keys stay in the editor";
    EXPECT_FALSE(Form().Modified());
    // The editor shows String-6 afresh and has no redo of its own: the project's redo.
    Press(edit, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_TRUE(State(kBrush).IsTranslated);
    Press(edit, Qt::Key_Z, Qt::ControlModifier);
    Press(edit, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_TRUE(State(kBrush).IsTranslated);
    EXPECT_EQ(Stack().count(), 1) << "the redone mark; the typing undone in the editor left no step";
}

// Out of the translation editor (the tree, the read-only native text) the keys are the project's.
TEST_F(UndoKeysTest, CtrlZOutsideTheEditorUndoesTheProject) {
    Focus(kBrush);
    Type(u"abc"_s);
    ASSERT_TRUE(Form().TranslationEdit->document()->isUndoAvailable());
    QWidget* tree = Form().DBView;
    tree->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tree->hasFocus(); }, 2000));
    Press(tree, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(kBrush).TValue, u"Brush"_s);
    EXPECT_EQ(Form().TranslationEdit->toPlainText(), u"Brush"_s);
    EXPECT_FALSE(Form().TranslationEdit->document()->isUndoAvailable()) << "the editor shows the string afresh";
    Press(tree, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(State(kBrush).TValue, u"Brushabc"_s);

    QWidget* native = Form().DefaultEdit;
    native->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return native->hasFocus(); }, 2000));
    Press(native, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(State(kBrush).TValue, u"Brush"_s);
    Press(native, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(State(kBrush).TValue, u"Brushabc"_s);
}
