// The Edit and Info menus through the main window: clipboard commands, Find, Go To, the
// translation history, keyword highlighting, preferences, welcome and their settings.
#include "ui/dialogs/PreferencesFormUnit.h"
#include "ui/dialogs/QMFindDialog.h"
#include "ui/dialogs/WelcomeFormUnit.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPointer>
#include <QPushButton>
#include <QSettings>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>

#include <vector>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

// The application's clipboard. Tests set it directly to stand in for other programs, and read it
// after Copy or Cut.
QClipboard& Clipboard() {
    return *QGuiApplication::clipboard();
}

// The positions of Edit's plain text that are shown in bold.
std::vector<int> BoldPositions(const QTextEdit& Edit) {
    // Each character of the editor's plain text is probed in turn. The result is ascending and
    // holds each position at most once, so it compares directly with Range and Join.
    std::vector<int> bold;
    const QTextDocument& doc = *Edit.document();
    // The length of the text as the editor shows it. Positions therefore count a shown #PARA
    // marker by its letters, not as the stored break.
    const int length = int(doc.toPlainText().size());
    for (int i = 0; i < length; ++i) {
        // A fresh cursor for each position, so no earlier move or selection carries over. The
        // const_cast is needed only because QTextCursor takes a non-const document; the cursor
        // here only moves and reads.
        QTextCursor probe(const_cast<QTextDocument*>(&doc));
        // A cursor reports the format of the character before it.
        probe.setPosition(i + 1);
        // Only a weight of exactly Bold counts; any other weight is reported as regular.
        if (probe.charFormat().fontWeight() == QFont::Bold)
            bold.push_back(i);
    }
    return bold;
}

// Count consecutive positions from From. For example, Range(12, 5) gives 12, 13, 14, 15, 16, and a
// Count of zero or less gives none.
std::vector<int> Range(int From, int Count) {
    std::vector<int> positions;
    for (int i = From; i < From + Count; ++i)
        positions.push_back(i);
    return positions;
}

// Concatenates the parts in the order given, without sorting or removing duplicates. Callers
// therefore list the parts ascending, as BoldPositions returns them.
std::vector<int> Join(std::initializer_list<std::vector<int>> Parts) {
    std::vector<int> all;
    for (const std::vector<int>& part : Parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every action's text in menu order, so a comparison checks the order of the entries as well as
// their wording.
QStringList MenuTexts(const QMenu& Menu) {
    QStringList texts;
    for (const QAction* action : Menu.actions())
        texts << action->text();
    return texts;
}

// Counts the paint events of a widget.
class TQMPaintCounter : public QObject {
public:
    // Installs itself as the widget's filter at once, so only paints after construction are
    // counted. The widget must outlive the counter, because the destructor removes the filter from
    // it.
    explicit TQMPaintCounter(QWidget& Widget) : FWidget(Widget) { FWidget.installEventFilter(this); }
    ~TQMPaintCounter() override { FWidget.removeEventFilter(this); }
    // Paints seen so far. Paints arrive through the event loop, so tests process events or wait
    // before reading it.
    int Count = 0;

protected:
    // Returns false so the paint still reaches the widget; counting must not change what is drawn.
    bool eventFilter(QObject* Watched, QEvent* Event) override {
        if (Watched == &FWidget && Event->type() == QEvent::Paint)
            ++Count;
        return false;
    }

private:
    // Held by reference: the counter does not own the widget.
    QWidget& FWidget;
};

} // namespace

class EditCommandsTest : public TQMMainformTest {
protected:
    // A string of the project now in the window. Its TValue is the stored translation, with a
    // carriage return where the editor shows #PARA.
    pQMLangItem Item(int Group, int Index) { return FForm->DB().GetValue(quint32(Group), quint32(Index)); }
    // Shows the window and makes it the active one, so that its shortcuts and focus work.
    void ShowActive() {
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
        // Key clicks reach the window's shortcuts only once the window system reports it active. A
        // failed assertion here returns from this helper only, not from the calling test.
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    // Runs the preferences dialog: Script acts on the shown dialog, which then closes with Result.
    void RunPreferences(int Result, std::function<void(TPreferencesForm&)> Script) {
        // The script runs while the dialog is shown, so its check boxes act as under a user.
        // Result alone then decides how it closes.
        FPrompts.ExpectDialog(Result, [Script](QDialog& Dialog) {
            // A dynamic_cast on a reference throws if the prompted dialog is of another kind,
            // which fails the test instead of acting on the wrong form.
            auto& form = dynamic_cast<TPreferencesForm&>(Dialog);
            form.show();
            Script(form);
            form.hide();
        });
        // The expectation must already be queued, because triggering the menu item is what makes
        // the prompts run the dialog.
        FForm->MenuPreferences->trigger();
    }
};

// ---- Cut, Copy, Paste ----

TEST_F(EditCommandsTest, CopyAndPasteCarryTheStoredTranslationWithItsBreaks) {
    LoadSampleProject();
    // Set in the item directly, not through the editor, so the window is not yet modified when
    // Copy runs.
    Item(0, 1)->TValue = u"Alles\rspeichern"_s;
    FocusNode(0, 1);
    // Copy takes the stored translation with its bare carriage return, not the editor's display
    // text.
    FForm->MenuCopy->trigger();
    EXPECT_EQ(Clipboard().text(), u"Alles\rspeichern"_s) << "a carriage return, no marker";
    EXPECT_FALSE(FForm->Modified());

    FocusNode(2, 0);
    FForm->MenuPaste->trigger();
    EXPECT_EQ(Item(2, 0)->TValue, u"Alles\rspeichern"_s);
    // The editor shows the break as the marker with a space on each side, while the item keeps the
    // single carriage return.
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"Alles #PARA speichern"_s);
    EXPECT_EQ(Node(2, 0).siblingAtColumn(3).data().toString(), u"Alles #PARA speichern"_s) << "the row shows it";
    EXPECT_FALSE(Item(2, 0)->IsTranslated) << "pasting leaves the completion mark alone";
    EXPECT_TRUE(FForm->Modified());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(EditCommandsTest, CutEmptiesTheTranslationAndPasteBringsItBack) {
    LoadSampleProject();
    // A number sign with a digit and a break: both must come back unchanged from Cut and Paste.
    Item(0, 0)->TValue = u"Datei #1 \u00f6ffnen\rund mehr"_s;
    FocusNode(0, 0);
    FForm->MenuCut->trigger();
    EXPECT_EQ(Clipboard().text(), u"Datei #1 \u00f6ffnen\rund mehr"_s);
    EXPECT_EQ(Item(0, 0)->TValue, QString());
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QString());
    EXPECT_TRUE(Item(0, 0)->IsTranslated) << "the completion mark is not touched";
    EXPECT_TRUE(FForm->Modified());

    FForm->MenuPaste->trigger();
    EXPECT_EQ(Item(0, 0)->TValue, u"Datei #1 \u00f6ffnen\rund mehr"_s);

    // An empty translation still replaces what the clipboard held.
    Item(2, 1)->TValue.clear();
    FocusNode(2, 1);
    FForm->MenuCopy->trigger();
    EXPECT_EQ(Clipboard().text(), QString());
}

TEST_F(EditCommandsTest, PastedLineEndsBecomeBreaksAndLineFeedsGo) {
    LoadSampleProject();
    FocusNode(2, 0);
    // Line ends as another program writes them. Each CR LF pair becomes one stored carriage
    // return, so three lines give two breaks.
    Clipboard().setText(u"eins\r\nzwei\r\ndrei"_s);
    FForm->MenuPaste->trigger();
    EXPECT_EQ(Item(2, 0)->TValue, u"eins\rzwei\rdrei"_s);
}

TEST_F(EditCommandsTest, PasteWithoutTextOnTheClipboardChangesNothing) {
    LoadSampleProject();
    FocusNode(0, 0);
    // An image only: the clipboard holds data but no text. The assertion below checks that
    // premise.
    QImage picture(4, 4, QImage::Format_RGB32);
    picture.fill(Qt::red);
    Clipboard().setImage(picture);
    ASSERT_FALSE(Clipboard().mimeData()->hasText());
    FForm->MenuPaste->trigger();
    EXPECT_EQ(Item(0, 0)->TValue, u"\u00d6ffnen"_s);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"\u00d6ffnen"_s);
    EXPECT_FALSE(FForm->Modified());

    // An empty clipboard is the second case with no text.
    Clipboard().clear();
    FForm->MenuPaste->trigger();
    EXPECT_EQ(Item(0, 0)->TValue, u"\u00d6ffnen"_s);
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(EditCommandsTest, ClipboardCommandsDoNothingWithoutAFocusedString) {
    const auto runAll = [this] {
        // Menu items and tool buttons are separate actions, so all six run in one pass. With a
        // string focused, Cut or Paste would change it.
        for (QAction* action : {FForm->MenuCopy, FForm->MenuCut, FForm->MenuPaste, FForm->CopyToolButton,
                                FForm->CutToolButton, FForm->PasteToolButton})
            action->trigger();
    };
    // No project: the tool buttons stay enabled but do nothing.
    Clipboard().setText(u"kept"_s);
    runAll();
    EXPECT_EQ(Clipboard().text(), u"kept"_s);

    // A group focused.
    LoadSampleProject();
    // With one argument FocusNode focuses a group row, so no string is current.
    FocusNode(1);
    runAll();
    EXPECT_EQ(Clipboard().text(), u"kept"_s);
    // Scans every string of every group. A Paste that had reached any item would show as "kept"
    // there.
    for (int g = 0; g < FForm->DB().GroupCount(); ++g)
        for (const pQMLangItem item : FForm->DB().GetValue(quint32(g))->Items)
            EXPECT_NE(item->TValue, u"kept"_s);
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(EditCommandsTest, ToolButtonsDoWhatTheirMenuItemsDo) {
    LoadSampleProject();
    FocusNode(0, 0);
    // Copy from one string, then Paste into another and Cut it again, each through its tool
    // button, giving the same results as the menu tests above.
    FForm->CopyToolButton->trigger();
    EXPECT_EQ(Clipboard().text(), u"\u00d6ffnen"_s);
    FocusNode(2, 1);
    FForm->PasteToolButton->trigger();
    EXPECT_EQ(Item(2, 1)->TValue, u"\u00d6ffnen"_s);
    FForm->CutToolButton->trigger();
    EXPECT_EQ(Item(2, 1)->TValue, QString());
}

// The shortcuts belong to the window: in the translation editor they act on the whole stored
// translation, not on the editor's selection or caret.
TEST_F(EditCommandsTest, ShortcutsInTheTranslationEditorWorkOnTheWholeTranslation) {
    LoadSampleProject();
    Item(0, 1)->TValue = u"Alles\rspeichern"_s;
    // Shortcuts reach the window only while it is shown and active.
    ShowActive();
    FocusNode(0, 1);
    QTextEdit& edit = *FForm->TranslationEdit;
    edit.setFocus();
    QTextCursor word = edit.textCursor();
    word.setPosition(0);
    // Selects the first five characters, "Alles". A selection-based command would then give a
    // different result from the window's.
    word.setPosition(5, QTextCursor::KeepAnchor);
    edit.setTextCursor(word);

    // Ctrl+C in the editor goes to the window's Copy: the clipboard gets the whole stored text,
    // break included.
    QTest::keyClick(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text(), u"Alles\rspeichern"_s);
    EXPECT_FALSE(FForm->Modified());

    Clipboard().setText(u"Neu\rdabei"_s);
    edit.setTextCursor(word);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(Item(0, 1)->TValue, u"Neu\rdabei"_s) << "the whole translation replaced, not the selection";

    // The caret is at the end with no selection; Cut still takes the whole translation.
    edit.moveCursor(QTextCursor::End);
    QTest::keyClick(&edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(Clipboard().text(), u"Neu\rdabei"_s);
    EXPECT_EQ(Item(0, 1)->TValue, QString());
    EXPECT_TRUE(FPrompts.Asked.empty());
    // Hidden again, so later tests do not find a visible, active window left over.
    FForm->hide();
}

// ---- Find ----

class FindTest : public EditCommandsTest {
protected:
    // Group A: 0 "xAbCx";  group B (collapsed): 40 strings without a match, then 40 "ABC", 41 a
    // native text and a comment that hold abc; group C: 0 a break between "ab" and "c".
    void SetUp() override {
        EditCommandsTest::SetUp();
        TQMLangProjectDB db;
        db.AddValue(u"A"_s, u"one"_s)->TValue = u"xAbCx"_s;
        // Forty strings without a match come first, so the match in the collapsed group lies below
        // the first rows and must be both expanded and scrolled to.
        for (int i = 0; i < 40; ++i)
            db.AddValue(u"B"_s, u"filler %1"_s.arg(i));
        db.AddValue(u"B"_s, u"three"_s)->TValue = u"ABC"_s;
        // Matches only in its native text and comment, so Find must pass over it.
        pQMLangItem nativeOnly = db.AddValue(u"B"_s, u"abc native"_s, TQMLangFlags(), u"abc comment"_s);
        nativeOnly->TValue = u"none"_s;
        // The stored carriage return separates "ab" from "c", so this translation holds no "abc".
        db.AddValue(u"C"_s, u"para"_s)->TValue = u"ab\rc"_s;
        LoadProject(db);
        // A fixed size gives the scroll check a known viewport.
        FForm->resize(842, 500);
        ShowActive();
    }
    void TearDown() override {
        FForm->hide();
        EditCommandsTest::TearDown();
    }
    // The dialog exists only after the first Find; callers check FindDialog for null before using
    // this.
    TQMFindDialog& Dialog() { return *FForm->FindDialog; }
    // Clicks the button rather than emitting the signal, so a disabled button does nothing, as it
    // would for a user.
    void FindNext() { Dialog().FindNextBtn->click(); }
};

TEST_F(FindTest, FindsTranslationsOneAfterTheOtherWithoutWrapping) {
    FForm->MenuFind->trigger();
    ASSERT_NE(FForm->FindDialog, nullptr);
    EXPECT_TRUE(Dialog().isVisible());
    EXPECT_FALSE(Dialog().isModal());
    // Typed through keys, so the dialog's own handling of text changes runs.
    QTest::keyClicks(Dialog().FindEdit, u"abc"_s);

    // The search ignores letter case: "xAbCx" matches "abc".
    FindNext();
    EXPECT_EQ(CurrentNode(), Node(0, 0));
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"xAbCx"_s) << "the found string is loaded";

    ASSERT_FALSE(FForm->DBView->isExpanded(Node(1)));
    FindNext();
    EXPECT_EQ(CurrentNode(), Node(1, 40)) << "native texts and comments are not searched";
    EXPECT_TRUE(FForm->DBView->isExpanded(Node(1))) << "its group opens";
    const QRect row = FForm->DBView->visualRect(Node(1, 40));
    EXPECT_TRUE(FForm->DBView->viewport()->rect().contains(row)) << "and it is scrolled into view";
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"ABC"_s);

    // After the last match nothing moves, however often Find Next is pressed; a break between
    // "ab" and "c" is no match.
    for (int i = 0; i < 3; ++i) {
        FindNext();
        EXPECT_EQ(CurrentNode(), Node(1, 40));
    }
    EXPECT_TRUE(Dialog().isVisible()) << "the dialog stays open";
    EXPECT_TRUE(FPrompts.Asked.empty()) << "no message when nothing is found";
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(FindTest, ReopeningStartsOverButBringingToFrontDoesNot) {
    FForm->MenuFind->trigger();
    // Fills the field directly instead of typing into it.
    Dialog().SetSearchText(u"ABC"_s);
    FindNext();
    ASSERT_EQ(CurrentNode(), Node(0, 0));

    // Moving elsewhere does not change where the search goes on, nor does Find while open.
    FocusNode(2, 0);
    FForm->FindToolButton->trigger();
    FindNext();
    EXPECT_EQ(CurrentNode(), Node(1, 40));

    // Cancel hides the dialog; the next Find shows the same FindDialog again, with its text kept.
    Dialog().CancelBtn->click();
    EXPECT_FALSE(Dialog().isVisible());
    FForm->MenuFind->trigger();
    EXPECT_EQ(Dialog().SearchText(), u"ABC"_s) << "the search text is kept";
    FindNext();
    EXPECT_EQ(CurrentNode(), Node(0, 0)) << "a new opening starts at the first string";
}

TEST_F(FindTest, BackFromTheDialogTheKeysGoToTheFoundTranslation) {
    // Starts in the tree on another row, so the test can see the focus move to the found
    // translation.
    FocusNode(2, 0);
    FForm->DBView->setFocus();
    FForm->MenuFind->trigger();
    Dialog().SetSearchText(u"ABC"_s);
    FindNext();
    ASSERT_EQ(CurrentNode(), Node(0, 0));
    EXPECT_EQ(FForm->focusWidget(), FForm->TranslationEdit) << "waiting in the window for its return";

    // Escape in the search field closes the dialog.
    QTest::keyClick(Dialog().FindEdit, Qt::Key_Escape);
    EXPECT_FALSE(Dialog().isVisible());
    // Focus comes back through the window system, so the test waits up to two seconds. On failure
    // the message names the widget holding focus.
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == FForm->TranslationEdit; }, 2000))
        << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : "no focus");
    // Typed into whichever widget has focus. If that were the tree, its own type-ahead search
    // would take the key.
    QTest::keyClicks(QApplication::focusWidget(), u"!"_s);
    // A translation begun is carried on at its end.
    EXPECT_EQ(Item(0, 0)->TValue, u"xAbCx!"_s) << "typing goes into the translation, not the tree's search";
}

TEST_F(EditCommandsTest, GoToLeavesTheKeysInTheTranslation) {
    LoadSampleProject();
    FForm->DBView->setFocus();
    // String 6 of the sample project is group 2, item 0. Go To also moves the focus from the tree
    // to the translation editor.
    FPrompts.ExpectInput(true, u"6"_s);
    FForm->MenuGoTo->trigger();
    ASSERT_EQ(CurrentNode(), Node(2, 0));
    EXPECT_EQ(FForm->focusWidget(), FForm->TranslationEdit);
}

TEST_F(FindTest, EmptySearchTextFindsNothing) {
    FocusNode(2, 0);
    FForm->MenuFind->trigger();
    Dialog().SetSearchText(QString());
    // The empty field disables the button, so the signal is emitted directly to show the window
    // also ignores an empty search.
    EXPECT_FALSE(Dialog().FindNextBtn->isEnabled());
    emit Dialog().findNext(QString());
    EXPECT_EQ(CurrentNode(), Node(2, 0));
}

TEST_F(FindTest, FindNeedsAProject) {
    // Clears the project and refreshes the tree, leaving nothing to search. Find then builds no
    // dialog and shows no message.
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    FForm->MenuFind->trigger();
    EXPECT_EQ(FForm->FindDialog, nullptr);
    EXPECT_TRUE(FPrompts.Asked.empty());
}

// ---- Go To ----

TEST_F(EditCommandsTest, GoToClampsNumbersAndIgnoresEverythingElse) {
    LoadSampleProject();
    struct TQMCase {
        bool Ok;
        const char16_t* Entry;
        int Group, Item; // where the focus ends; the start is string 6 (group 2, item 0)
    };
    // Strings are numbered from 1 across groups: 1 is 0/0, 4 is 1/0 and 7 is 2/1, the last. 0 and
    // -5 go to the first string and 99 to the last. Spaces around a number are accepted. Anything
    // that is not a whole number, including 2147483648 beyond int's range, leaves the focus at
    // 2/0, as Cancel does.
    const TQMCase cases[] = {
        {true, u"1", 0, 0},   {true, u"4", 1, 0},  {true, u"7", 2, 1},   {true, u" 3 ", 0, 2},
        {true, u"0", 0, 0},   {true, u"-5", 0, 0}, {true, u"99", 2, 1},  {true, u"", 2, 0},
        {true, u"abc", 2, 0}, {true, u"3a", 2, 0}, {true, u"4.0", 2, 0}, {true, u"2147483648", 2, 0},
        {false, u"1", 2, 0},
    };
    for (const TQMCase& c : cases) {
        const QString entry = QString::fromUtf16(c.Entry);
        SCOPED_TRACE(entry.toStdString());
        FocusNode(2, 0);
        // Cleared for each case, so Asked holds only this case's input box.
        FPrompts.Asked.clear();
        FPrompts.ExpectInput(c.Ok, entry);
        FForm->MenuGoTo->trigger();
        ASSERT_EQ(FPrompts.Asked.size(), 1u) << "nothing shown besides the input box";
        // Checks the title and label the input box was asked with, as the scripted prompts
        // recorded them.
        EXPECT_EQ(FPrompts.Asked[0].Preset, u"Go To"_s);
        EXPECT_EQ(FPrompts.Asked[0].Text, u"Item:"_s);
        EXPECT_EQ(CurrentNode(), Node(c.Group, c.Item));
        // The editor holds the focused string's translation in display form, made by the window's
        // own conversion.
        EXPECT_EQ(FForm->TranslationEdit->toPlainText(), TMainform::DBTextToEditText(Item(c.Group, c.Item)->TValue));
    }
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(EditCommandsTest, GoToOpensACollapsedGroupAndNeedsAProject) {
    FForm->MenuGoTo->trigger(); // no project: no input box
    EXPECT_TRUE(FPrompts.Asked.empty());
    LoadSampleProject();
    // With all groups collapsed, Go To must open group 2 to reach its first string.
    FForm->DBView->collapseAll();
    FPrompts.ExpectInput(true, u"6"_s);
    FForm->MenuGoTo->trigger();
    EXPECT_EQ(CurrentNode(), Node(2, 0));
    EXPECT_TRUE(FForm->DBView->isExpanded(Node(2)));
}

// ---- Translation history ----

class HistoryTest : public EditCommandsTest {
protected:
    // Group G: 0 Open/Öffnen, 1 Open/Open, 2 Open/Öffnen, 3 open/aufmachen, 4 Open/"Auf & zu<CR>dann",
    //          5 Solo/Allein, 6 Close/Close, 7 Close/Close.
    // Group H: 0 Long/25 letters, 1 Long/26 letters, 2 Long/Long.
    void SetUp() override {
        EditCommandsTest::SetUp();
        TQMLangProjectDB db;
        const auto add = [&db](const QString& Group, const QString& OValue, const QString& TValue) {
            // Adds one string to the named group, with OValue as its native text and TValue as its
            // translation.
            db.AddValue(Group, OValue)->TValue = TValue;
        };
        add(u"G"_s, u"Open"_s, u"\u00d6ffnen"_s);
        add(u"G"_s, u"Open"_s, u"Open"_s);
        add(u"G"_s, u"Open"_s, u"\u00d6ffnen"_s);
        add(u"G"_s, u"open"_s, u"aufmachen"_s);
        add(u"G"_s, u"Open"_s, u"Auf & zu\rdann"_s);
        add(u"G"_s, u"Solo"_s, u"Allein"_s);
        add(u"G"_s, u"Close"_s, u"Close"_s);
        add(u"G"_s, u"Close"_s, u"Close"_s);
        // 25 and 26 letters: the 26-letter entry is cut to 25 letters followed by "...", while the
        // 25-letter one is shown whole.
        add(u"H"_s, u"Long"_s, kLetters.left(25));
        add(u"H"_s, u"Long"_s, kLetters);
        add(u"H"_s, u"Long"_s, u"Long"_s);
        LoadProject(db);
    }
    // A member initializer runs when the fixture is constructed, before SetUp, so SetUp can
    // already use it.
    const QString kLetters = u"abcdefghijklmnopqrstuvwxyz"_s;
};

TEST_F(HistoryTest, OffersOtherTranslationsOfTheSameNativeText) {
    struct TQMCase {
        int Group, Item;
        QStringList Entries; // menu texts; none: the button is hidden
    };
    const QString letters25 = kLetters.left(25);
    // Entries are numbered from 1. An ampersand is doubled so the menu shows it as itself, and the
    // break stays a carriage return in the text.
    const TQMCase cases[] = {
        // Its own translation is offered when another string carries it too.
        {0, 0, {u"1: \u00d6ffnen"_s, u"2: Auf && zu\rdann"_s}},
        // The same translation twice is one entry.
        {0, 1, {u"1: \u00d6ffnen"_s, u"2: Auf && zu\rdann"_s}},
        {0, 3, {}}, // the native text differs in letter case only
        {0, 5, {}}, // the native text occurs nowhere else
        {0, 6, {}}, // the other string's translation is its native text
        {1, 0, {u"1: "_s + letters25 + u"..."_s}},
        {1, 2, {u"1: "_s + letters25, u"2: "_s + letters25 + u"..."_s}},
    };
    for (const TQMCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.Group << "/" << c.Item);
        FocusNode(c.Group, c.Item);
        // The button is hidden exactly when there is nothing to offer.
        EXPECT_EQ(FForm->HistoryButton->isHidden(), c.Entries.isEmpty());
        if (!c.Entries.isEmpty()) {
            EXPECT_EQ(MenuTexts(*FForm->HistoryPopup), c.Entries);
            // A 22-by-22 button, 20 from the panel's top and 2 from its right edge. A panel 400
            // wide, for example, puts it at x 400 - 22 - 2 = 376.
            EXPECT_EQ(FForm->HistoryButton->geometry(), QRect(FForm->EditorPanel->width() - 22 - 2, 20, 22, 22))
                << "at the panel's right edge";
        }
        // A group hides it again.
        FocusNode(c.Group);
        EXPECT_TRUE(FForm->HistoryButton->isHidden());
    }
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(HistoryTest, ChoosingAnEntryReplacesTheTranslationThroughTheEditor) {
    FocusNode(0, 1);
    // String 0/1 offers two entries; the second is the translation with an ampersand and a break.
    ASSERT_EQ(FForm->HistoryPopup->actions().size(), 2);
    FForm->HistoryPopup->actions()[1]->trigger();
    EXPECT_EQ(Item(0, 1)->TValue, u"Auf & zu\rdann"_s);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"Auf & zu #PARA dann"_s);
    // In "Auf & zu #PARA dann" the ampersand at 4 and the marker at 9 through 13 are bold.
    EXPECT_EQ(BoldPositions(*FForm->TranslationEdit), Join({{4}, Range(9, 5)})) << "highlighted as typed text";
    EXPECT_FALSE(Item(0, 1)->IsTranslated);
    EXPECT_TRUE(FForm->Modified());
    // The popup's old actions are deleted through deferred deletion, so those deletions run before
    // the menu is read.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(MenuTexts(*FForm->HistoryPopup), (QStringList{u"1: \u00d6ffnen"_s, u"2: Auf && zu\rdann"_s}))
        << "the same list, rebuilt";
    EXPECT_FALSE(FForm->HistoryButton->isHidden());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(HistoryTest, ThePopupOpensAtTheButtonInsideTheWindow) {
    // A window that lies on the screen as a whole.
    FForm->resize(700, 600);
    FForm->show();
    FocusNode(0, 0);
    FForm->HistoryButton->click();
    ASSERT_TRUE(FForm->HistoryPopup->isVisible());
    const QRect popup = FForm->HistoryPopup->geometry();
    // The window's rectangle in screen coordinates, compared with the popup's geometry, which is
    // global for a top-level menu.
    const QRect window(FForm->mapToGlobal(QPoint(0, 0)), FForm->size());
    const QPoint button = FForm->HistoryButton->mapToGlobal(QPoint(0, 0));
    EXPECT_TRUE(window.contains(popup)) << "the button sits at the window's right edge";
    EXPECT_EQ(popup.top(), button.y()) << "level with the button";
    EXPECT_EQ(popup.right(), window.right()) << "moved left only as far as needed";
    FForm->HistoryPopup->hide();
    FForm->hide();
}

TEST_F(HistoryTest, EntriesDoNotOutliveTheContentsTheyWereBuiltFrom) {
    FocusNode(0, 1);
    // A guarded pointer turns null once the action is deleted, so the test can see the stale entry
    // go.
    const QPointer<QAction> stale = FForm->HistoryPopup->actions().value(0);
    ASSERT_FALSE(stale.isNull());
    // Loading another project replaces the items the old entries pointed at.
    LoadSampleProject();
    FocusNode(0, 0); // a string without history
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(stale.isNull());
    EXPECT_TRUE(FForm->HistoryPopup->actions().isEmpty());

    // An entry naming an item the project no longer holds does nothing.
    QAction foreign;
    TQMLangItem gone;
    gone.TValue = u"gone"_s;
    // An item outside the project, attached to the action's data as a void pointer in the form
    // HistoryPopupMenuClick reads.
    foreign.setData(QVariant::fromValue(static_cast<void*>(&gone)));
    // Called directly with an action the window never built.
    FForm->HistoryPopupMenuClick(&foreign);
    EXPECT_EQ(Item(0, 0)->TValue, u"\u00d6ffnen"_s);
    EXPECT_FALSE(FForm->Modified());
}

// ---- Keyword highlighting ----

TEST_F(EditCommandsTest, KeywordsAreBoldInBothEditors) {
    TQMLangProjectDB db;
    // The native text holds a percent sign, quotes, a break and an ampersand; the translation uses
    // the marker in lower case.
    db.AddValue(u"G"_s, u"100% \"sure\"\rand & more"_s)->TValue = u"ganz #para sicher"_s;
    LoadProject(db);
    FocusNode(0, 0);
    // "100% "sure" #PARA and & more": % at 3, quotes at 5 and 10, the marker at 12..16, & at 22.
    EXPECT_EQ(BoldPositions(*FForm->DefaultEdit), Join({{3, 5, 10}, Range(12, 5), {22}}));
    // "ganz #para sicher": the marker in lower case is a token too.
    EXPECT_EQ(BoldPositions(*FForm->TranslationEdit), Range(5, 5));

    // Typing keeps the caret and goes on in regular type.
    QTextEdit& edit = *FForm->TranslationEdit;
    QTextCursor caret = edit.textCursor();
    // Caret after "ganz", at 4.
    caret.setPosition(4);
    edit.setTextCursor(caret);
    // Types an ampersand and an x; only the ampersand is a token.
    QTest::keyClicks(&edit, u"&x"_s);
    EXPECT_EQ(edit.toPlainText(), u"ganz&x #para sicher"_s);
    // The caret sits after the two typed characters, 4 + 2 = 6. Re-highlighting must neither move
    // it nor leave a selection.
    EXPECT_EQ(edit.textCursor().position(), 6);
    EXPECT_FALSE(edit.textCursor().hasSelection());
    // The two inserted characters move the marker from 5 to 7.
    EXPECT_EQ(BoldPositions(edit), Join({{4}, Range(7, 5)})) << "the x after the ampersand is regular";
    // The editor's marker is stored back as one carriage return, with the spaces around it
    // dropped.
    EXPECT_EQ(Item(0, 0)->TValue, u"ganz&x\rsicher"_s);
}

TEST_F(EditCommandsTest, HighlightingSwitchedOffInPreferencesAddsNoBoldAndRemovesNone) {
    LoadSampleProject();
    Item(2, 0)->TValue = u"50%"_s;
    FocusNode(2, 0);
    // In "50%" the percent sign at 2 is bold before highlighting is switched off.
    ASSERT_EQ(BoldPositions(*FForm->TranslationEdit), std::vector<int>{2});

    // One click turns highlighting off, and Accepted keeps it off.
    RunPreferences(QDialog::Accepted, [](TPreferencesForm& Form) { Form.SyntaxHighlightBox->click(); });
    EXPECT_FALSE(FForm->SyntaxHighlight());
    FForm->TranslationEdit->moveCursor(QTextCursor::Start);
    QTest::keyClicks(FForm->TranslationEdit, u"& \"x\" "_s); // the caret is at the start
    ASSERT_EQ(Item(2, 0)->TValue, u"& \"x\" 50%"_s);
    // Inserting the six characters `& "x" ` moves the old bold percent sign from 2 to 8. The new
    // tokens stay regular.
    EXPECT_EQ(BoldPositions(*FForm->TranslationEdit), std::vector<int>{8}) << "the earlier bold stays";

    // Focusing another string and coming back reloads the editor from the item, now the marker
    // alone. With highlighting off it gets no bold.
    FocusNode(2, 1);
    Item(2, 1)->TValue = u"#PARA"_s;
    FocusNode(2, 0);
    EXPECT_TRUE(BoldPositions(*FForm->TranslationEdit).empty()) << "a newly loaded text has no bold";
}

// ---- Preferences and welcome ----

TEST_F(EditCommandsTest, PreferencesWriteTheFlagsAtOnceAndOkRepaintsTheTree) {
    LoadSampleProject();
    ShowActive();
    QWidget& viewport = *FForm->DBView->viewport();
    // Paints left over from showing the window are delivered before counting starts, so Count sees
    // only what the preferences cause.
    QCoreApplication::processEvents();
    TQMPaintCounter paints(viewport);

    // Cancel keeps whatever the boxes were set to, and asks for no repaint.
    RunPreferences(QDialog::Rejected, [](TPreferencesForm& Form) {
        EXPECT_TRUE(Form.WelcomeDialogBox->isChecked());
        EXPECT_TRUE(Form.SyntaxHighlightBox->isChecked());
        EXPECT_TRUE(Form.HighlightStringsBox->isChecked());
        Form.HighlightStringsBox->click();
    });
    EXPECT_FALSE(FForm->HighlightStrings());
    EXPECT_TRUE(FForm->WelcomeDialog());
    EXPECT_TRUE(FForm->SyntaxHighlight());
    QCoreApplication::processEvents();
    // No repaint after Cancel, even though a flag changed.
    EXPECT_EQ(paints.Count, 0);
    EXPECT_TRUE(Node(0, 2).siblingAtColumn(2).data(TQMDBViewModel::GradientRole).toList().isEmpty())
        << "the tree answers plain rows from its next repaint on";

    // Toggling twice and Ok leaves the flag as it was and still repaints.
    RunPreferences(QDialog::Accepted, [](TPreferencesForm& Form) {
        EXPECT_FALSE(Form.HighlightStringsBox->isChecked()) << "the dialog shows the current flags";
        Form.WelcomeDialogBox->click();
        Form.WelcomeDialogBox->click();
    });
    EXPECT_TRUE(FForm->WelcomeDialog());
    // Ok asks for a repaint, which the event loop delivers later; the test waits for at least one.
    EXPECT_TRUE(QTest::qWaitFor([&paints] { return paints.Count > 0; }));
    EXPECT_TRUE(FPrompts.AllAnswered());
    FForm->hide();
}

TEST_F(EditCommandsTest, WelcomeBoxIsTheInverseOfTheStartUpPreference) {
    // At start-up with the preference on: shown with its box unticked; ticking and closing turns
    // the preference off, and the preferences dialog then shows it off.
    FPrompts.ExpectDialog(QDialog::Rejected, [](QDialog& Dialog) {
        auto& form = dynamic_cast<TWelcomeForm&>(Dialog);
        EXPECT_FALSE(form.ShowWelcomeBox->isChecked());
        form.ShowWelcomeBox->click();
    });
    // Start-up without a project file: only the welcome dialog is expected.
    FForm->ShowStartUpDialog();
    EXPECT_FALSE(FForm->WelcomeDialog());
    RunPreferences(QDialog::Rejected, [](TPreferencesForm& Form) { EXPECT_FALSE(Form.WelcomeDialogBox->isChecked()); });

    // With the preference off nothing shows at start-up (an unexpected dialog would fail)...
    FForm->ShowStartUpDialog();
    // ...but Info > Welcome does, with its box ticked; closing it untouched changes nothing.
    FPrompts.ExpectDialog(QDialog::Rejected, [](QDialog& Dialog) {
        EXPECT_EQ(Dialog.windowTitle(), u"Welcome"_s);
        EXPECT_TRUE(dynamic_cast<TWelcomeForm&>(Dialog).ShowWelcomeBox->isChecked());
    });
    FForm->MenuWelcome->trigger();
    // Closing it untouched keeps the preference off, since a ticked box here means off.
    EXPECT_FALSE(FForm->WelcomeDialog());

    // Unticking the ticked box turns the preference back on.
    FPrompts.ExpectDialog(QDialog::Rejected,
                          [](QDialog& Dialog) { dynamic_cast<TWelcomeForm&>(Dialog).ShowWelcomeBox->click(); });
    FForm->MenuWelcome->trigger();
    EXPECT_TRUE(FForm->WelcomeDialog());
    EXPECT_TRUE(FPrompts.AllAnswered());
}

TEST_F(EditCommandsTest, ChangedPreferencesReachTheSettingsAtExit) {
    // Turns the welcome dialog and syntax highlighting off, and leaves string highlighting on.
    RunPreferences(QDialog::Accepted, [](TPreferencesForm& Form) {
        Form.WelcomeDialogBox->click();
        Form.SyntaxHighlightBox->click();
    });
    {
        const QSettings settings(u"Quillmark"_s, u"Phrasebench"_s);
        EXPECT_FALSE(settings.contains(u"WelcomeDialog"_s)) << "nothing is written before exit";
    }
    // Closing the window is the exit that writes the settings. close returns true when the window
    // accepted being closed.
    EXPECT_TRUE(FForm->close());
    const QSettings settings(u"Quillmark"_s, u"Phrasebench"_s);
    // The flags are stored as the strings "0" and "1".
    EXPECT_EQ(settings.value(u"WelcomeDialog"_s).toString(), u"0"_s);
    EXPECT_EQ(settings.value(u"HighlightSyntax"_s).toString(), u"0"_s);
    EXPECT_EQ(settings.value(u"HighlightStrings"_s).toString(), u"1"_s);

    // A new window reads the flags back from the settings.
    FForm = std::make_unique<TMainform>(&FPrompts);
    EXPECT_FALSE(FForm->WelcomeDialog());
    EXPECT_FALSE(FForm->SyntaxHighlight());
    EXPECT_TRUE(FForm->HighlightStrings());
    FForm->ShowStartUpDialog(); // shows nothing
}
