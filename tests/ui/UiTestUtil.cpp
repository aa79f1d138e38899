/*
 * Scripted prompts and a main-window fixture for the UI tests. TQMFakePrompts keeps a queue of
 * expected prompts. Each prompt method first records what the window asked in Asked, then Take
 * checks that kind against the front of the queue, so the Expect calls must come in the order the
 * window asks. The destructor fails the test if anything is still queued. TQMMainformTest gives
 * each test a window wired to these prompts, starting from cleared settings, plus helpers to load
 * a project and focus tree nodes.
 */
#include "tests/ui/UiTestUtil.h"

#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "ui/controls/QMFileDialogs.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"

#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

namespace {

// Used only in failure messages; "?" covers a value outside the listed kinds.
const char* KindName(TQMFakePrompts::TQMKind Kind) {
    switch (Kind) {
    case TQMFakePrompts::TQMKind::File:
        return "file dialog";
    case TQMFakePrompts::TQMKind::Question:
        return "question";
    case TQMFakePrompts::TQMKind::Choice:
        return "choice";
    case TQMFakePrompts::TQMKind::Error:
        return "error box";
    case TQMFakePrompts::TQMKind::Information:
        return "information box";
    case TQMFakePrompts::TQMKind::Input:
        return "input box";
    case TQMFakePrompts::TQMKind::Dialog:
        return "dialog";
    }
    return "?";
}

} // namespace

// gtest builds the streamed message only on failure, so front() is read only when the queue is not
// empty.
TQMFakePrompts::~TQMFakePrompts() {
    EXPECT_TRUE(FQueue.empty()) << FQueue.size() << " scripted prompt(s) never came, the first a "
                                << KindName(FQueue.front().Kind);
}

// Fields go Kind, Answer, Ok, Text, Result, Script, then AsOffered and Files. Answer is only read
// for questions, so Cancel is filler here. Ok false plays a cancelled dialog.
void TQMFakePrompts::ExpectFile(bool Ok, const QString& FileName) {
    FQueue.push_back({TQMKind::File, TQMAnswer::Cancel, Ok, FileName, 0, {}});
}

void TQMFakePrompts::ExpectFiles(const QStringList& FileNames) {
    FQueue.push_back({TQMKind::File, TQMAnswer::Cancel, true, {}, 0, {}, false, FileNames});
}

void TQMFakePrompts::ExpectFileAsOffered() {
    FQueue.push_back({TQMKind::File, TQMAnswer::Cancel, true, {}, 0, {}, true});
}

void TQMFakePrompts::ExpectQuestion(TQMAnswer Answer) {
    FQueue.push_back({TQMKind::Question, Answer, true, {}, 0, {}});
}

// Caption is matched against the button texts in Choose.
void TQMFakePrompts::ExpectChoice(const QString& Caption) {
    FQueue.push_back({TQMKind::Choice, TQMAnswer::Cancel, true, Caption, 0, {}});
}

// Ok false makes Choose return the Escape index, as if the dialog were closed.
void TQMFakePrompts::ExpectChoiceEscaped() {
    FQueue.push_back({TQMKind::Choice, TQMAnswer::Cancel, false, {}, 0, {}});
}

void TQMFakePrompts::ExpectError() {
    FQueue.push_back({TQMKind::Error, TQMAnswer::Cancel, true, {}, 0, {}});
}

void TQMFakePrompts::ExpectInformation() {
    FQueue.push_back({TQMKind::Information, TQMAnswer::Cancel, true, {}, 0, {}});
}

void TQMFakePrompts::ExpectInput(bool Ok, const QString& Text) {
    FQueue.push_back({TQMKind::Input, TQMAnswer::Cancel, Ok, Text, 0, {}});
}

void TQMFakePrompts::ExpectDialog(int Result, std::function<void(QDialog&)> Script) {
    FQueue.push_back({TQMKind::Dialog, TQMAnswer::Cancel, true, {}, Result, std::move(Script)});
}

// On an empty queue or a kind mismatch this records a failure and returns null, and each caller
// falls back to a cancel-like result. The taken entry moves into FCurrent, so the returned pointer
// is valid only until the next Take.
const TQMFakePrompts::TQMExpected* TQMFakePrompts::Take(TQMKind Kind, const QString& What) {
    if (FQueue.empty()) {
        ADD_FAILURE() << "unexpected " << KindName(Kind) << ": " << What.toStdString();
        return nullptr;
    }
    if (FQueue.front().Kind != Kind) {
        ADD_FAILURE() << "expected a " << KindName(FQueue.front().Kind) << " but got a " << KindName(Kind) << ": "
                      << What.toStdString();
        return nullptr;
    }
    FCurrent = std::move(FQueue.front());
    FQueue.pop_front();
    return &FCurrent;
}

bool TQMFakePrompts::ChooseFile(QWidget*, TQMFileDialog& Dialog) {
    // PrepareForShow runs first so the title, name and folder recorded in Asked are the ones the
    // dialog would show.
    Dialog.PrepareForShow();
    Asked.push_back({TQMKind::File, Dialog.Title(), Dialog.FileName(), TQMButtons::YesNo, Dialog.Folder()});
    const TQMExpected* answer = Take(TQMKind::File, Dialog.Title());
    if (!answer || !answer->Ok)
        return false;
    // Three modes: keep the offered name made absolute, hand over several files, or set the one
    // scripted name.
    if (answer->AsOffered) {
        // A dialog without a folder of its own would resolve the name in the working folder.
        const QString folder = Dialog.Folder().isEmpty() ? QDir::currentPath() : Dialog.Folder();
        Dialog.SetFileName(QDir(folder).filePath(Dialog.FileName()));
    } else if (!answer->Files.isEmpty()) {
        EXPECT_TRUE(Dialog.Multiple()) << "several files for a dialog that takes one";
        Dialog.SetFileNames(answer->Files);
    } else {
        Dialog.SetFileName(answer->Text);
    }
    return true;
}

TQMPrompts::TQMAnswer TQMFakePrompts::Ask(QWidget*, const QString& Text, TQMButtons Buttons) {
    Asked.push_back({TQMKind::Question, Text, {}, Buttons});
    const TQMExpected* answer = Take(TQMKind::Question, Text);
    // An unscripted question answers Cancel for Yes/No/Cancel and No otherwise, so the window
    // takes its declining path.
    if (!answer)
        return Buttons == TQMButtons::YesNoCancel ? TQMAnswer::Cancel : TQMAnswer::No;
    return answer->Answer;
}

int TQMFakePrompts::Choose(QWidget*, const QString& Title, const QString& Text, const QStringList& Buttons,
                           int Escape) {
    Asked.push_back({TQMKind::Choice, Text, {}, TQMButtons::YesNo, {}, Buttons, Escape, Title});
    const TQMExpected* answer = Take(TQMKind::Choice, Text);
    if (!answer || !answer->Ok)
        return Escape;
    // For example, Buttons {"Start New Memory", "Cancel"} with the caption "Start New Memory"
    // gives 0. A caption that is not among the buttons fails and returns Escape.
    const qsizetype pressed = Buttons.indexOf(answer->Text);
    if (pressed < 0) {
        ADD_FAILURE() << "no button \"" << answer->Text.toStdString() << "\" among \""
                      << Buttons.join(QStringLiteral("\", \"")).toStdString() << "\": " << Text.toStdString();
        return Escape;
    }
    return int(pressed);
}

void TQMFakePrompts::ShowError(QWidget*, const QString& Text) {
    Asked.push_back({TQMKind::Error, Text, {}});
    // Nothing is returned, so only the order and kind of the box are checked.
    Take(TQMKind::Error, Text);
}

void TQMFakePrompts::ShowInformation(QWidget*, const QString& Text) {
    Asked.push_back({TQMKind::Information, Text, {}});
    Take(TQMKind::Information, Text);
}

bool TQMFakePrompts::InputText(QWidget*, const QString& Title, const QString& Label, QString& Value) {
    Asked.push_back({TQMKind::Input, Label, Title});
    const TQMExpected* answer = Take(TQMKind::Input, Label);
    if (!answer || !answer->Ok)
        return false;
    Value = answer->Text;
    return true;
}

// The dialog is never executed. The script acts on it and Result stands in for exec's return; an
// unscripted dialog gives 0.
int TQMFakePrompts::RunDialog(QDialog& Dialog) {
    Asked.push_back({TQMKind::Dialog, Dialog.windowTitle(), {}});
    const TQMExpected* answer = Take(TQMKind::Dialog, Dialog.windowTitle());
    if (!answer)
        return 0;
    if (answer->Script)
        answer->Script(Dialog);
    return answer->Result;
}

// The 10 ms timer only fires while Open runs an event loop, such as a modal exec. The first
// visible modal dialog is inspected and then rejected if still open, so Open can return. The
// result says whether any dialog appeared.
bool InspectModalDialog(const std::function<void()>& Open, const std::function<void(QDialog&)>& Inspect) {
    bool seen = false;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        if (!dialog || !dialog->isVisible())
            return;
        poll.stop();
        seen = true;
        Inspect(*dialog);
        if (dialog->isVisible())
            dialog->reject();
    });
    poll.start();
    Open();
    poll.stop();
    return seen;
}

// For example, "Save &As" gives "Save As" and "R&&D" gives "R&D". A trailing lone "&" is kept,
// because the skip needs a following character.
QString ShownCaption(const QString& Text) {
    QString shown;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (Text[i] == u'&' && i + 1 < Text.size())
            ++i; // "&&" stands for one ampersand, "&x" for x
        shown += Text[i];
    }
    return shown;
}

// For example, "R&&D &Tools" skips the doubled pair and returns 'T'. With no single ampersand the
// result is a null QChar.
QChar Accelerator(const QString& Text) {
    for (qsizetype i = 0; i + 1 < Text.size(); ++i) {
        if (Text[i] != u'&')
            continue;
        if (Text[i + 1] != u'&')
            return Text[i + 1].toUpper();
        ++i;
    }
    return {};
}

// Wipes all stored editor settings, such as remembered pane placement, so a window starts as on a
// first run.
void ClearEditorSettings() {
    QSettings settings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"));
    settings.clear();
    settings.sync();
}

void TQMMainformTest::SetUp() {
    // A failing ASSERT returns from SetUp before the window is made.
    ASSERT_TRUE(FDir.isValid());
    ClearEditorSettings();
    FForm = std::make_unique<TMainform>(&FPrompts);
}

void TQMMainformTest::TearDown() {
    // Closing a modified window would ask to save; the tests that close check that themselves.
    FForm.reset();
}

// The project goes through a real save and load, so the window holds what the reader produces.
// Each call overwrites the same project.qlp.
void TQMMainformTest::LoadProject(const TQMLangProjectDB& DB) {
    const QString path = FDir.filePath(QStringLiteral("project.qlp"));
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(path, DB).Ok);
    ASSERT_TRUE(TQMLangProjectReader().LoadProjectDB(path, FForm->DB()));
    FForm->DBViewClear();
    FForm->UpdateDBView();
    // Clearing the modified flag keeps the window from asking to save when it is closed.
    FForm->SetModified(false);
}

void TQMMainformTest::LoadSampleProject() {
    TQMLangProjectDB db;
    FillWindowProject(db);
    LoadProject(db);
}

QModelIndex TQMMainformTest::Node(int Group, int Item) const {
    // A negative Item selects the group's own node.
    return Item < 0 ? FForm->DBViewModel->GroupNode(Group) : FForm->DBViewModel->ItemNode(Group, Item);
}

void TQMMainformTest::FocusNode(int Group, int Item) {
    const QModelIndex node = Node(Group, Item);
    ASSERT_TRUE(node.isValid());
    FForm->DBView->setCurrentIndex(node);
}

QModelIndex TQMMainformTest::CurrentNode() const {
    // Column 0 makes the result the same whichever column is current.
    return FForm->DBView->currentIndex().siblingAtColumn(0);
}

void TQMMainformTest::TypeIntoTranslation(const QString& Text) {
    QTextEdit& edit = *FForm->TranslationEdit;
    // Moving to the end makes the keys append to the text rather than replace any selection.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClicks(&edit, Text);
}
