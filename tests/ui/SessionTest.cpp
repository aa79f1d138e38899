// The editor's document without a window: every change operation, its undo and its redo end the
// same way (the checker current, the project modified, autosave due, one signal naming the strings
// that changed), and a pane that has only a session follows it.
#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/EditorPane.h"
#include "ui/session/Autosave.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/UndoCommands.h"

#include <QCheckBox>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextEdit>
#include <QUndoStack>

#include <functional>
#include <gtest/gtest.h>
#include <memory>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

namespace {

// Group "Menu": 0 "Open %1" and 2 "Open %1" (the same native text), 1 "Save %1"; group "Tools":
// 3 "Brush" complete and 4 "Pen" not complete, each translated with a trailing space. Every translation keeps its
// placeholder.
void FillSessionProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    const auto add = [&DB](const QString& Group, const QString& Native, const QString& Translation, bool Complete) {
        pQMLangItem item = DB.AddValue(Group, Native);
        item->TValue = Translation;
        item->IsTranslated = Complete;
    };
    add(u"Menu"_s, u"Open %1"_s, u"Öffne %1"_s, true);
    add(u"Menu"_s, u"Save %1"_s, u"Speichere %1"_s, true);
    add(u"Menu"_s, u"Open %1"_s, u"Öffne %1"_s, true);
    add(u"Tools"_s, u"Brush"_s, u"Pinsel "_s, true);
    add(u"Tools"_s, u"Pen"_s, u"Stift "_s, false);
}

// The findings a checker made from nothing finds on the same project.
std::vector<TQMCheckFinding> FreshFindings(const TQMProjectSession& Session) {
    TQMProjectChecker fresh(Session.DB(), TQMCheckSelection::All(), &Session.CheckIgnores());
    fresh.CheckAll();
    return fresh.AllFindings();
}

struct TQMSessionRow {
    const char* Name;
    // Pushes the command on the session's stack.
    std::function<void(TQMProjectSession&)> Push;
    // The strings the Changed signal names; empty for a change of the whole project.
    std::vector<qint32> Strings;
    // The project is replaced rather than changed string by string.
    bool Replaces = false;
};

void PrintTo(const TQMSessionRow& Row, std::ostream* Out) {
    *Out << Row.Name;
}

std::unique_ptr<TQMLangProjectDB> MergedProject() {
    auto merged = std::make_unique<TQMLangProjectDB>();
    FillSessionProject(*merged);
    merged->GetValue(0, 1)->TValue = u"Speichere"_s;
    merged->AddValue(u"Tools"_s, u"Eraser"_s)->TValue = u"Radierer"_s;
    return merged;
}

const TQMSessionRow kRows[] = {
    {"Typing",
     [](TQMProjectSession& S) { S.UndoStack()->push(new TQMTypingCommand(S, 0, u"Öffne"_s, S.TypingSession())); },
     {0}},
    {"CompletionSet", [](TQMProjectSession& S) { S.UndoStack()->push(new TQMCompletionCommand(S, 4, true)); }, {4}},
    {"CompletionCleared",
     [](TQMProjectSession& S) { S.UndoStack()->push(new TQMCompletionCommand(S, 3, false)); },
     {3}},
    {"Continue", [](TQMProjectSession& S) { S.UndoStack()->push(new TQMContinueCommand(S, 4)); }, {4}},
    {"Revert",
     [](TQMProjectSession& S) {
         S.UndoStack()->push(
             new TQMReplaceTranslationCommand(S, 3, u"Brush"_s, TQMReplaceTranslationCommand::TQMKind::Revert));
     },
     {3}},
    {"Paste",
     [](TQMProjectSession& S) {
         S.UndoStack()->push(
             new TQMReplaceTranslationCommand(S, 2, u"Öffnen"_s, TQMReplaceTranslationCommand::TQMKind::Paste));
     },
     {2}},
    {"MarkAllCompleted", [](TQMProjectSession& S) { S.UndoStack()->push(new TQMMarkAllCompletedCommand(S)); }, {4}},
    // The change whose recheck was once missing: an import that breaks a placeholder.
    {"ImportTranslations",
     [](TQMProjectSession& S) {
         std::vector<TQMImportedString> states = {{0, TQMStringState{u"Öffne"_s, true, {}}},
                                                  {3, TQMStringState{u"Pinsel!"_s, true, {}}}};
         S.UndoStack()->push(new TQMImportCommand(S, std::move(states), std::nullopt, u"back.po"_s));
     },
     {0, 3}},
    {"Properties",
     [](TQMProjectSession& S) {
         TQMProjectProperties properties = TQMProjectProperties::Of(S.DB());
         properties.LangName = QString(300, u'x');
         S.UndoStack()->push(new TQMPropertiesCommand(S, properties));
     },
     {}},
    {"Merge",
     [](TQMProjectSession& S) { S.UndoStack()->push(new TQMMergeCommand(S, MergedProject(), u"master.qlp"_s)); },
     {},
     true},
};

} // namespace

class SessionTest : public ::testing::TestWithParam<TQMSessionRow> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FData.isValid());
        FSession = std::make_unique<TQMProjectSession>(FData.path());
        FillSessionProject(FSession->DB());
        FSession->DropContents();
        FSession->TakeContents();
        FSession->SetModified(false);
        ASSERT_TRUE(FSession->DBValid());
    }

    // After one step: one change told, naming Row's strings; the findings those of a fresh
    // checker; Modified and a recovery copy due as Modified says.
    void ExpectEnded(const TQMSessionRow& Row, QSignalSpy& Changes, QSignalSpy& Replaced, bool Modified) {
        if (Row.Replaces) {
            EXPECT_EQ(Replaced.count(), 1);
        } else {
            ASSERT_EQ(Changes.count(), 1);
            const auto change = Changes.front().front().value<TQMSessionChange>();
            EXPECT_EQ(change.Strings, Row.Strings);
            if (Row.Strings.empty()) {
                EXPECT_TRUE(change.Properties);
            }
        }
        ASSERT_NE(FSession->Checker(), nullptr);
        EXPECT_EQ(FSession->Checker()->AllFindings(), FreshFindings(*FSession));
        EXPECT_EQ(FSession->Modified(), Modified);
        EXPECT_EQ(FSession->Autosave().Due(), Modified);
        Changes.clear();
        Replaced.clear();
    }

    QTemporaryDir FData;
    std::unique_ptr<TQMProjectSession> FSession;
};

TEST_P(SessionTest, EveryChangeUndoAndRedoIsCheckedMarkedKeptAndTold) {
    const TQMSessionRow& row = GetParam();
    QSignalSpy changes(FSession.get(), &TQMProjectSession::Changed);
    QSignalSpy replaced(FSession.get(), &TQMProjectSession::ProjectReplaced);
    const std::vector<TQMCheckFinding> before = FSession->Checker()->AllFindings();

    row.Push(*FSession);
    ASSERT_EQ(FSession->UndoStack()->count(), 1) << "the change is one step";
    {
        SCOPED_TRACE("done");
        ExpectEnded(row, changes, replaced, true);
    }
    if (!row.Strings.empty() || row.Replaces) {
        EXPECT_NE(FSession->Checker()->AllFindings(), before) << "the row must change a finding";
    }

    FSession->UndoStack()->undo();
    {
        SCOPED_TRACE("undone");
        // Back at the state of the last save: not modified, nothing to keep.
        ExpectEnded(row, changes, replaced, false);
        EXPECT_EQ(FSession->Checker()->AllFindings(), before);
    }

    FSession->UndoStack()->redo();
    {
        SCOPED_TRACE("redone");
        ExpectEnded(row, changes, replaced, true);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryOperation, SessionTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<TQMSessionRow>& Info) {
                             return std::string(Info.param.Name);
                         });

// The strings' undo steps ask to show their string, and Continue to step on; the session itself
// moves nothing.
TEST(SessionRequestsTest, UndoAsksToShowTheStringAndContinueToStepOn) {
    QTemporaryDir data;
    TQMProjectSession session(data.path());
    FillSessionProject(session.DB());
    session.TakeContents();
    QSignalSpy shown(&session, &TQMProjectSession::ShowStringRequested);
    QSignalSpy steps(&session, &TQMProjectSession::StepRequested);
    session.UndoStack()->push(new TQMContinueCommand(session, 4));
    EXPECT_EQ(steps.count(), 1);
    session.UndoStack()->undo();
    ASSERT_EQ(shown.count(), 1);
    EXPECT_EQ(shown.front().front().toInt(), 4);
    session.UndoStack()->redo();
    EXPECT_EQ(steps.count(), 2);
}

// The focused string is told each time it is set, also when it stays the same string, and a
// string that does not exist is none.
TEST(SessionRequestsTest, TheFocusedStringIsToldEachTime) {
    QTemporaryDir data;
    TQMProjectSession session(data.path());
    FillSessionProject(session.DB());
    session.TakeContents();
    QSignalSpy focused(&session, &TQMProjectSession::FocusedStringChanged);
    session.SetFocusedIndex(2);
    session.SetFocusedIndex(2);
    session.SetFocusedIndex(99);
    ASSERT_EQ(focused.count(), 3);
    EXPECT_EQ(focused[1].front().toInt(), 2);
    EXPECT_EQ(focused[2].front().toInt(), -1);
    EXPECT_EQ(session.FocusedIndex(), -1);
}

// The editor panel with a session and no window: it loads the string the session focuses, says
// what the translator types and does nothing with it itself, and follows a change the session
// makes to its string.
TEST(EditorPaneTest, LoadsTheFocusedStringSaysWhatIsTypedAndFollowsTheSession) {
    QTemporaryDir data;
    TQMProjectSession session(data.path());
    FillSessionProject(session.DB());
    session.TakeContents();
    TQMEditorPane pane(session, nullptr);
    pane.EnableEditor(true);
    pane.show();
    QSignalSpy typed(&pane, &TQMEditorPane::TypingChanged);

    session.SetFocusedIndex(3);
    EXPECT_EQ(pane.DefaultEdit->toPlainText(), u"Brush"_s);
    EXPECT_EQ(pane.TranslationEdit->toPlainText(), u"Pinsel "_s);
    EXPECT_TRUE(pane.IsTranslatedCheckbox->isChecked());
    ASSERT_EQ(pane.FindingsList->count(), 1) << "the trailing space";
    EXPECT_TRUE(typed.isEmpty()) << "loading is no typing";

    pane.TranslationEdit->moveCursor(QTextCursor::End);
    QTest::keyClicks(pane.TranslationEdit, u"x"_s);
    ASSERT_EQ(typed.count(), 1);
    EXPECT_EQ(typed.front()[0].toInt(), 3);
    EXPECT_EQ(typed.front()[1].toString(), u"Pinsel x"_s);
    EXPECT_EQ(session.DB().GetValue(1, 0)->TValue, u"Pinsel "_s) << "the pane asks; it changes nothing itself";

    session.ReplaceTranslation(3, u"Pinsel"_s);
    EXPECT_EQ(pane.TranslationEdit->toPlainText(), u"Pinsel"_s);
    EXPECT_EQ(pane.FindingsList->count(), 0);
    session.SetCompletion(3, false);
    EXPECT_FALSE(pane.IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(typed.count(), 1) << "the session's changes are no typing";

    // Insert at the caret: one request, at the caret, replacing the selection.
    pane.TranslationEdit->moveCursor(QTextCursor::Start);
    pane.InsertAtCaret(u"Der "_s);
    ASSERT_EQ(typed.count(), 2);
    EXPECT_EQ(typed.back()[1].toString(), u"Der Pinsel"_s);

    session.SetFocusedIndex(-1);
    EXPECT_TRUE(pane.TranslationEdit->toPlainText().isEmpty());
    EXPECT_FALSE(pane.TranslationEdit->isEnabled());
}
