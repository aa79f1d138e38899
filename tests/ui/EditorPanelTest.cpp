// The translation editor panel: conversions, loading the focused string, typing, the buttons,
// navigation and the layout of the two editors.
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLayout>
#include <QSet>
#include <QStatusBar>
#include <QTest>
#include <QTextCursor>
#include <QTextEdit>
#include <QToolButton>

#include <functional>
#include <stdexcept>

#include "tests/ui/UiTestUtil.h"

namespace {

// One case for EditTextToDBText. Shown is the text as typed in the editor and Stored is the text
// expected in the project. Both are UTF-16 literals, turned into QString with fromUtf16 when a
// case runs.
struct TQMConversion {
    const char16_t* Shown;
    const char16_t* Stored;
};

// Gives gtest a readable name for a failing case: the shown text in quotes, then the literal words
// "-> stored". The Stored value itself is not printed.
void PrintTo(const TQMConversion& Case, std::ostream* Out) {
    *Out << '"' << QString::fromUtf16(Case.Shown).toStdString() << "\" -> stored";
}

class EditTextToDBTextTest : public ::testing::TestWithParam<TQMConversion> {};

// EditTextToDBText is called as a static of TMainform, so these cases need no window or project.
TEST_P(EditTextToDBTextTest, ConvertsShownTextToStoredText) {
    EXPECT_EQ(TMainform::EditTextToDBText(QString::fromUtf16(GetParam().Shown)), QString::fromUtf16(GetParam().Stored));
}

// Worked traces: the marker matches in any letter case, as the #para, #Para and #pArA cases show.
// In "x #PARA #PARA y" the first marker takes the spaces on both sides, so the second has none
// left before it, giving "x\r\ry". In "#PA\nRA" the line feed goes first, which leaves a whole
// "#PARA" and so a single "\r". The last case shows that text without markers passes through
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    Markers, EditTextToDBTextTest,
    ::testing::Values(TQMConversion{u"one#PARAtwo", u"one\rtwo"}, TQMConversion{u"one #PARA two", u"one\rtwo"},
                      TQMConversion{u"one #para two", u"one\rtwo"}, TQMConversion{u"one#Para two", u"one\rtwo"},
                      TQMConversion{u"one #pArA", u"one\r"}, TQMConversion{u"#PARA", u"\r"},
                      // At most one space on each side goes with the marker.
                      TQMConversion{u"one  #PARA  two", u"one \r two"}, TQMConversion{u"x #PARA #PARA y", u"x\r\ry"},
                      // Line ends of any kind are dropped before the markers are read.
                      TQMConversion{u"a\r\nb", u"ab"}, TQMConversion{u"a\nb #PARA c", u"ab\rc"},
                      TQMConversion{u"#PA\nRA", u"\r"}, TQMConversion{u"", u""},
                      TQMConversion{u"100% & \"quoted\"", u"100% & \"quoted\""}));

// Each "\r" is written as " #PARA ", with one space on each side. So "\r\r" becomes two markers
// with two spaces between them. A line feed is left in the editor text as it is.
TEST(DBTextToEditTextTest, ShowsEveryBreakAsMarkerAndKeepsLineFeeds) {
    EXPECT_EQ(TMainform::DBTextToEditText(QStringLiteral("one\rtwo")), QStringLiteral("one #PARA two"));
    EXPECT_EQ(TMainform::DBTextToEditText(QStringLiteral("\r\r")), QStringLiteral(" #PARA  #PARA "));
    EXPECT_EQ(TMainform::DBTextToEditText(QStringLiteral("a\nb")), QStringLiteral("a\nb"));
    EXPECT_EQ(TMainform::DBTextToEditText(QString()), QString());
}

// Traced: "#PAR\rA" is shown as "#PAR #PARA A", and reading that back finds only the full " #PARA
// " with its two spaces, so it returns "#PAR\rA". Texts with line feeds are left out of this list
// because the read-back drops them, as the "a\nb" to "ab" case above shows.
TEST(DBTextToEditTextTest, TextsWithoutLineFeedsAndMarkersSurviveTheRoundTrip) {
    for (const QString& stored : {QStringLiteral("one\rtwo"), QStringLiteral(" lead\r\rtrail "), QStringLiteral("\r"),
                                  QStringLiteral("  two  spaces  "), QStringLiteral("#PAR\rA"), QString()})
        EXPECT_EQ(TMainform::EditTextToDBText(TMainform::DBTextToEditText(stored)), stored) << stored.toStdString();
}

} // namespace

// Every test of this fixture starts with the sample project loaded. As the navigation test lists
// it, group 0 holds three strings and groups 1 and 2 hold two each.
class EditorPanelTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        LoadSampleProject();
    }
    // Reads the project item straight from the database by group and index, so tests can preset or
    // check TValue, IsTranslated and Flags without going through the editors.
    pQMLangItem Item(int Group, int Index) { return FForm->DB().GetValue(quint32(Group), quint32(Index)); }
    // The controls that should be enabled while a string is focused and disabled while a group is.
    std::vector<QWidget*> ItemOnlyControls() const {
        return {FForm->DefaultEdit, FForm->TranslationEdit, FForm->IsTranslatedCheckbox,
                FForm->DeleteTranslationButton};
    }
    // The stepping buttons, which stay enabled on a group as well.
    std::vector<QWidget*> StepControls() const {
        return {FForm->PreviousStringButton, FForm->NextStringButton, FForm->ContinueButton};
    }
};

// String (0,1) carries lfDontTranslate and is not yet translated. Its stored break is given here
// so the test can see it shown as a marker in both editors.
TEST_F(EditorPanelTest, FocusingAStringLoadsItWithoutMarkingAnything) {
    Item(0, 1)->TValue = QStringLiteral("Alles\rspeichern");
    FocusNode(0, 1);
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), QStringLiteral("Save #PARA all"));
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Alles #PARA speichern"));
    EXPECT_FALSE(FForm->IsTranslatedCheckbox->isChecked());
    for (QWidget* control : ItemOnlyControls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(FForm->DefaultEdit->isReadOnly());
    EXPECT_FALSE(FForm->TranslationEdit->isReadOnly());

    // String (0,0) is already translated in the sample project, so moving onto it must tick the
    // box.
    FocusNode(0, 0);
    EXPECT_TRUE(FForm->IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Öffnen"));

    // Loading fills the editors and the box from code. These checks show that none of the change
    // handlers stored anything or marked the project: StatusPanels[1] is the panel that shows
    // "Modified", and the item's text and flags are unchanged.
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString());
    EXPECT_EQ(Item(0, 1)->TValue, QStringLiteral("Alles\rspeichern")) << "loading wrote nothing back";
    EXPECT_TRUE(Item(0, 0)->IsTranslated);
    EXPECT_TRUE(Item(0, 1)->Flags.testFlag(lfDontTranslate));
    EXPECT_EQ(FForm->UpdateCount(), 0);
}

// Focusing (0,0) first leaves the box ticked and both editors filled, so the group's focus must
// actively clear them.
TEST_F(EditorPanelTest, FocusingAGroupEmptiesAndDisablesTheEditorsOnly) {
    FocusNode(0, 0);
    FocusNode(1);
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), QString());
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QString());
    EXPECT_FALSE(FForm->IsTranslatedCheckbox->isChecked());
    for (QWidget* control : ItemOnlyControls())
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    for (QWidget* control : StepControls())
        EXPECT_TRUE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_TRUE(FForm->HistoryButton->isHidden());
    EXPECT_TRUE(Item(0, 0)->IsTranslated) << "unticking while loading changes nothing";
    EXPECT_FALSE(FForm->Modified());
}

// (2,0) starts with a translation equal to its native text "Brush". The lowercase marker is stored
// as "\r". Column 3 of the tree shows the stored text read back through DBTextToEditText, so it
// has "#PARA" in capitals, while the editor keeps what was typed.
TEST_F(EditorPanelTest, TypingStoresTheTranslationAndMarksTheProject) {
    FocusNode(2, 0);
    TypeIntoTranslation(QStringLiteral(" #para x"));
    EXPECT_EQ(Item(2, 0)->TValue, QStringLiteral("Brush\rx"));
    EXPECT_EQ(Node(2, 0).siblingAtColumn(3).data().toString(), QStringLiteral("Brush #PARA x"));
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QStringLiteral("Modified"));
    EXPECT_FALSE(Item(2, 0)->IsTranslated) << "typing leaves the completion mark alone";
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Brush #para x"));
}

// Return, Enter and Shift+Return insert nothing and do not mark the project. The stored line feed
// is still shown after loading. The first real change sends the whole editor text through
// EditTextToDBText, which drops the "\n": "Pen\nnib" plus "s" becomes "Pennibs".
TEST_F(EditorPanelTest, EnterNeverBreaksALineAndTheFirstKeystrokeDropsStoredLineFeeds) {
    Item(2, 1)->TValue = QStringLiteral("Pen\nnib");
    FocusNode(2, 1);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Pen\nnib"));
    for (auto key : {Qt::Key_Return, Qt::Key_Enter})
        QTest::keyClick(FForm->TranslationEdit, key);
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_Return, Qt::ShiftModifier);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Pen\nnib"));
    EXPECT_FALSE(FForm->Modified());
    TypeIntoTranslation(QStringLiteral("s"));
    EXPECT_EQ(Item(2, 1)->TValue, QStringLiteral("Pennibs"));
}

// FPrompts records each question asked and hands out the answers queued with ExpectQuestion. Here
// the answer No leaves the German text and the modified state alone.
TEST_F(EditorPanelTest, RevertAsksAndOnYesPutsTheNativeTextBack) {
    FocusNode(0, 0);
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::No);
    FForm->DeleteTranslationButton->click();
    EXPECT_EQ(Item(0, 0)->TValue, QStringLiteral("Öffnen"));
    EXPECT_FALSE(FForm->Modified());
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_EQ(FPrompts.Asked[0].Text, QStringLiteral("Do you want to revert the translation to the default?"));
    EXPECT_EQ(FPrompts.Asked[0].Buttons, TQMPrompts::TQMButtons::YesNo);

    // Yes copies the native text into both the item and the editor, marks the string translated
    // and marks the project modified. The button and the menu action both lead to the same
    // question.
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Yes);
    FForm->MenuDeleteTranslation->trigger();
    EXPECT_EQ(Item(0, 0)->TValue, QStringLiteral("Open"));
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("Open"));
    EXPECT_TRUE(Item(0, 0)->IsTranslated);
    EXPECT_TRUE(FForm->Modified());

    // Asked again although the translation already is the native text.
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Yes);
    // AllAnswered shows that the queued Yes was used, so the tool button asked a third time even
    // with nothing left to revert.
    FForm->DeleteTranslationToolButton->trigger();
    EXPECT_TRUE(FPrompts.AllAnswered());
}

// The action is triggered once with a group focused and once after ClearDB and UpdateDBView leave
// no project. Any question asked in either case would show up in Asked.
TEST_F(EditorPanelTest, RevertWithAGroupFocusedOrWithoutProjectAsksNothing) {
    FocusNode(1);
    FForm->DeleteTranslationToolButton->trigger();
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    FForm->DeleteTranslationToolButton->trigger();
    EXPECT_TRUE(FPrompts.Asked.empty());
}

// Ticking sets IsTranslated and clears only lfNewValue: the expected flags are the other two of
// the three flags this string started with.
TEST_F(EditorPanelTest, CompletionBoxSetsTheMarkAndRemovesTheNewFlag) {
    FocusNode(1, 1); // all three flags, not complete
    FForm->IsTranslatedCheckbox->click();
    EXPECT_TRUE(Item(1, 1)->IsTranslated);
    EXPECT_EQ(Item(1, 1)->Flags, lfDontTranslate | lfProVersion);
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(Node(1, 1).data(TQMDBViewModel::GradientRole).toList().size(), 4) << "the green gradient is gone";

    // lfNewValue is set again by hand so that unticking can be seen clearing it as well.
    Item(1, 1)->Flags |= lfNewValue;
    FForm->IsTranslatedCheckbox->click();
    EXPECT_FALSE(Item(1, 1)->IsTranslated);
    EXPECT_FALSE(Item(1, 1)->Flags.testFlag(lfNewValue)) << "unticking removes it too";
}

// The walk is depth-first: each group, then its strings. It runs with every group collapsed, so
// stepping does not depend on what the tree shows. Previous on the first node and Next on the last
// node leave the focus where it is.
TEST_F(EditorPanelTest, PreviousAndNextWalkEveryNodeInOrderWithoutWrapping) {
    FForm->DBView->collapseAll();
    const std::vector<QModelIndex> order = {Node(0),    Node(0, 0), Node(0, 1), Node(0, 2), Node(1),
                                            Node(1, 0), Node(1, 1), Node(2),    Node(2, 0), Node(2, 1)};
    ASSERT_EQ(CurrentNode(), order.front());
    FForm->PreviousStringButton->click();
    EXPECT_EQ(CurrentNode(), order.front()) << "nothing before the first group";
    for (std::size_t i = 1; i < order.size(); ++i) {
        FForm->NextStringButton->click();
        EXPECT_EQ(CurrentNode(), order[i]) << "step " << i;
    }
    FForm->MenuNextString->trigger();
    EXPECT_EQ(CurrentNode(), order.back()) << "nothing after the last string";
    // The condition tests i before it is decremented. With 10 nodes, i starts at 9, passes the
    // test and becomes 8, so the first step back expects order[8], and the last expects order[0].
    for (std::size_t i = order.size() - 1; i-- > 0;) {
        FForm->MenuPreviousString->trigger();
        EXPECT_EQ(CurrentNode(), order[i]) << "back to " << i;
    }
    EXPECT_FALSE(FForm->Modified());
}

// From (0,2) the first Next lands on group 1 and the second on (1,0), which sits inside a
// collapsed group. The step must expand group 1 and load that string into the editors.
TEST_F(EditorPanelTest, StepsIntoACollapsedGroupOpenIt) {
    FocusNode(0, 2);
    FForm->DBView->collapseAll();
    FForm->NextStringButton->click();
    FForm->NextStringButton->click();
    EXPECT_EQ(CurrentNode(), Node(1, 0));
    EXPECT_TRUE(FForm->DBView->isExpanded(Node(1)));
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), QStringLiteral("Misc text"));
}

// With no current index, neither step jumps to the first or last node; the index stays invalid.
TEST_F(EditorPanelTest, WithoutAFocusedNodeStepsDoNothing) {
    FForm->DBView->setCurrentIndex(QModelIndex());
    FForm->NextStringButton->click();
    FForm->PreviousStringButton->click();
    EXPECT_FALSE(CurrentNode().isValid());
}

// On a string, Continue first completes it (IsTranslated set, lfNewValue cleared) and then steps
// as Next does.
TEST_F(EditorPanelTest, ContinueCompletesTheStringAndStepsOn) {
    FocusNode(1, 0); // new, not complete
    FForm->ContinueButton->click();
    EXPECT_TRUE(Item(1, 0)->IsTranslated);
    EXPECT_FALSE(Item(1, 0)->Flags.testFlag(lfNewValue));
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(CurrentNode(), Node(1, 1));

    FForm->ContinueButton->click(); // the last string of its group: on to the next group
    EXPECT_EQ(CurrentNode(), Node(2));
    // On group 2 there is nothing to complete, so Continue only steps, and the untranslated (2,0)
    // stays unmarked.
    FForm->ContinueButton->click(); // a group: only the step
    EXPECT_EQ(CurrentNode(), Node(2, 0));
    EXPECT_FALSE(Item(2, 0)->IsTranslated);
}

// (2,1) is the last node, so Continue has nowhere to step. It only completes the string, and the
// box must be refreshed to show the new mark.
TEST_F(EditorPanelTest, ContinueOnTheLastStringCompletesItAndStays) {
    FocusNode(2, 1);
    FForm->ContinueButton->click();
    EXPECT_TRUE(Item(2, 1)->IsTranslated);
    EXPECT_EQ(CurrentNode(), Node(2, 1));
    EXPECT_TRUE(FForm->IsTranslatedCheckbox->isChecked()) << "the box shows the mark just given";
}

// After each step the keys go where the translator works on: the translation of a string, the
// tree for a group (whose editors are disabled).
TEST_F(EditorPanelTest, StepsLeaveTheKeysInTheTranslationOfAString) {
    // One row per step: exactly one of Menu and Button is set, and an item of -1 stands for the
    // group itself.
    struct TQMStep {
        const char* Name;
        int FromGroup, FromItem;
        QAction* Menu;
        QToolButton* Button;
        int ToGroup, ToItem;
    };
    const TQMStep steps[] = {
        {"Next String", 0, 0, FForm->MenuNextString, nullptr, 0, 1},
        {"Next String button", 0, 0, nullptr, FForm->NextStringButton, 0, 1},
        {"Previous String", 0, 2, FForm->MenuPreviousString, nullptr, 0, 1},
        {"Previous String button", 0, 2, nullptr, FForm->PreviousStringButton, 0, 1},
        {"Next String onto a group", 0, 2, FForm->MenuNextString, nullptr, 1, -1},
        {"Previous String from a group", 1, -1, FForm->MenuPreviousString, nullptr, 0, 2},
        {"Continue Translation", 1, 0, nullptr, FForm->ContinueButton, 1, 1},
        {"Continue Translation onto a group", 1, 1, nullptr, FForm->ContinueButton, 2, -1},
        {"Continue Translation on the last string", 2, 1, nullptr, FForm->ContinueButton, 2, 1},
    };
    for (const TQMStep& step : steps) {
        SCOPED_TRACE(step.Name);
        FocusNode(step.FromGroup, step.FromItem);
        // Focus is put in the tree before each step, so where the keys end up is decided by the
        // step and not left over from FocusNode.
        FForm->DBView->setFocus();
        if (step.Menu)
            step.Menu->trigger();
        else
            step.Button->click();
        ASSERT_EQ(CurrentNode(), Node(step.ToGroup, step.ToItem));
        // A group's editors are disabled, so for a group the tree is expected to keep the keys.
        QWidget* expected = step.ToItem < 0 ? static_cast<QWidget*>(FForm->DBView) : FForm->TranslationEdit;
        EXPECT_EQ(FForm->focusWidget(), expected) << FForm->focusWidget()->objectName().toStdString();
    }
}

// Typing replaces a translation that is still the native text (or empty) and carries on one begun,
// however the string was reached.
TEST_F(EditorPanelTest, EveryWayToAStringSelectsAnUntouchedTranslationOrPutsTheCaretAtItsEnd) {
    // (2,1) gets a begun translation, "Stift", which differs from its native text, and (1,1) gets
    // an empty one. In the table, Selected true means the caret sits at 0 with the anchor at the
    // end, so the whole text is selected; false means the caret and anchor are both at the end.
    // For "Brush" that is position 0 and anchor 5 against 5 and 5.
    Item(2, 1)->TValue = QStringLiteral("Stift");
    Item(1, 1)->TValue.clear();
    struct TQMWay {
        const char* Name;
        int FromGroup, FromItem;
        std::function<void()> Go;
        int ToGroup, ToItem;
        bool Selected;
    };
    const TQMWay ways[] = {
        {"click in the tree", 1, 0, [this] { FocusNode(0, 0); }, 0, 0, false},
        {"click onto a copy of the native text", 0, 0, [this] { FocusNode(2, 0); }, 2, 0, true},
        {"Next String", 2, 0, [this] { FForm->MenuNextString->trigger(); }, 2, 1, false},
        {"Previous String", 2, 1, [this] { FForm->PreviousStringButton->click(); }, 2, 0, true},
        {"Continue Translation", 1, 0, [this] { FForm->ContinueButton->click(); }, 1, 1, true},
        {"Next Unfinished", 0, 0, [this] { FForm->MenuNextUnfinished->trigger(); }, 0, 2, true},
        {"Previous Unfinished", 2, 1, [this] { FForm->MenuPreviousUnfinished->trigger(); }, 2, 0, true},
    };
    for (const TQMWay& way : ways) {
        SCOPED_TRACE(way.Name);
        FocusNode(way.FromGroup, way.FromItem);
        // A caret left anywhere by the string before must not carry over.
        FForm->TranslationEdit->moveCursor(QTextCursor::Start);
        // Next Unfinished from (0,0) is expected to pass over (0,1) and land on (0,2), and
        // Previous Unfinished from (2,1) to land on (2,0), as the table lists.
        way.Go();
        ASSERT_EQ(CurrentNode(), Node(way.ToGroup, way.ToItem));
        const QTextCursor caret = FForm->TranslationEdit->textCursor();
        const int length = FForm->TranslationEdit->toPlainText().size();
        EXPECT_EQ(caret.position(), way.Selected ? 0 : length);
        EXPECT_EQ(caret.anchor(), length);
    }
    // Typing onto a selected copy replaces it.
    FocusNode(2, 0);
    // QTest::keyClicks types straight into the editor. With "Brush" selected, the result is
    // "Pinsel" alone, which shows the selection is really replaced.
    QTest::keyClicks(FForm->TranslationEdit, QStringLiteral("Pinsel"));
    EXPECT_EQ(Item(2, 0)->TValue, QStringLiteral("Pinsel"));
}

// At the designed width a message and the progress both show whole; an empty panel takes no room.
// A message too long for the bar gives way to the progress and shows whole as its tool tip.
TEST_F(EditorPanelTest, StatusBarKeepsTheProgressWholeAndHidesEmptyPanels) {
    // 842 pixels is the width the form is expected to open at.
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    EXPECT_EQ(FForm->width(), 842);
    // The status bar's layout is activated and pending events are run so that label widths are
    // final before they are measured.
    const auto settle = [this] {
        FForm->StatusBar->layout()->activate();
        QApplication::processEvents();
    };
    // A label counts as shown whole when it is visible and at least as wide as its size hint.
    const auto shownWhole = [](const TQMElidedLabel& Label) {
        return Label.isVisible() && Label.width() >= Label.sizeHint().width();
    };
    const QString recovered = QStringLiteral("Recovered the work of 2026-12-17 14:27:51; save it to keep it.");
    FForm->StatusMessage->SetText(recovered);
    FForm->StatusMessage->show();
    settle();
    // Nothing is modified yet, so the "Modified" panel must be hidden rather than left as an empty
    // gap.
    EXPECT_TRUE(FForm->StatusPanels[1]->isHidden()) << "nothing modified: no empty panel";
    EXPECT_FALSE(FForm->StatusProgress->Text().isEmpty());
    EXPECT_TRUE(shownWhole(*FForm->StatusProgress)) << FForm->StatusProgress->width();
    EXPECT_TRUE(shownWhole(*FForm->StatusMessage)) << FForm->StatusMessage->width();

    // Typing makes the "Modified" panel appear, and the progress must still fit beside the
    // message.
    FocusNode(2, 0);
    TypeIntoTranslation(QStringLiteral("x"));
    settle();
    EXPECT_TRUE(FForm->StatusPanels[1]->isVisible());
    EXPECT_TRUE(shownWhole(*FForm->StatusProgress));

    // Four copies of the message in a row are too long for the bar, so the message label ends up
    // narrower than its size hint while the progress stays whole.
    const QString long_ = recovered.repeated(4);
    FForm->StatusMessage->SetText(long_);
    settle();
    EXPECT_TRUE(shownWhole(*FForm->StatusProgress)) << "the progress is never cut";
    EXPECT_LT(FForm->StatusMessage->width(), FForm->StatusMessage->sizeHint().width());
    EXPECT_EQ(FForm->StatusMessage->toolTip(), long_);
    FForm->hide();
}

// Opening the Warnings pane shrinks the tree; the string being edited stays in sight.
TEST_F(EditorPanelTest, TheFocusedRowStaysInSightWhenThePaneOpens) {
    // A single group of 80 strings, enough to make the tree scroll.
    TQMLangProjectDB db;
    for (int i = 0; i < 80; ++i)
        db.AddValue(QStringLiteral("Strings"), QStringLiteral("Text %1").arg(i));
    LoadProject(db);
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    FForm->DBView->expandAll();
    QApplication::processEvents();
    // The lowest string the tree shows whole.
    int lowest = 0;
    // The loop stops at the last row whose whole rectangle lies inside the viewport. Requiring
    // more than 5 such rows keeps the test meaningful on a short screen.
    while (lowest + 1 < 80 &&
           FForm->DBView->viewport()->rect().contains(FForm->DBView->visualRect(Node(0, lowest + 1))))
        ++lowest;
    ASSERT_GT(lowest, 5);
    FocusNode(0, lowest);
    QApplication::processEvents();
    const QRect before = FForm->DBView->visualRect(CurrentNode());
    ASSERT_TRUE(FForm->DBView->viewport()->rect().contains(before));

    FForm->MenuWarnings->trigger();
    QApplication::processEvents();
    // The viewport now ends above where the focused row used to end. Without scrolling, that row
    // would be cut off, so the next check tests that the tree scrolled to keep it in view.
    ASSERT_LT(FForm->DBView->viewport()->height(), before.bottom()) << "the pane takes room from the tree";
    EXPECT_TRUE(FForm->DBView->viewport()->rect().contains(FForm->DBView->visualRect(CurrentNode())));
    FForm->hide();
}

TEST_F(EditorPanelTest, ControlEnterContinuesFromTheTranslationEditor) {
    // The window must be active before the shortcut can reach it.
    EXPECT_EQ(FForm->ContinueButton->toolTip(), QStringLiteral("Continue Translation (Ctrl+Return)"));
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));

    const QString before = Item(1, 0)->TValue;
    FocusNode(1, 0);
    FForm->TranslationEdit->setFocus();
    // Ctrl+Return completes (1,0), steps to (1,1) and leaves the keys in the translation editor.
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(Item(1, 0)->IsTranslated);
    EXPECT_EQ(CurrentNode(), Node(1, 1));
    EXPECT_EQ(QApplication::focusWidget(), FForm->TranslationEdit);

    // The Enter key of the keypad does the same, and a quick second press is a second step.
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_TRUE(Item(1, 1)->IsTranslated);
    EXPECT_EQ(CurrentNode(), Node(2));
    QTest::keyClick(FForm->DBView, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(CurrentNode(), Node(2, 0)) << "from the tree as well";

    // Three presses of Return or Enter with Ctrl went through, and the first string's text is
    // unchanged, so none of them typed a break.
    EXPECT_EQ(Item(1, 0)->TValue, before) << "no line break was typed";

    // Without a project the button is disabled and the keys do nothing.
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    FForm->SetModified(false);
    QTest::keyClick(FForm.get(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(FForm.get(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_FALSE(FForm->Modified());
    FForm->hide();
}

// Enter on a string in the tree goes to its translation, so that a translator who walks the tree
// by keys can type at once; on a group it stays in the tree.
TEST_F(EditorPanelTest, EnterOnAStringInTheTreeGoesToItsTranslation) {
    // The window must be active so that the key presses move the application's focus widget.
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    for (const auto key : {Qt::Key_Return, Qt::Key_Enter}) {
        // Each key is tried on a group and then on a string. Focus is put back in the tree each
        // time, so each press starts from there.
        FocusNode(1);
        FForm->DBView->setFocus();
        QTest::keyClick(FForm->DBView, key);
        EXPECT_EQ(QApplication::focusWidget(), FForm->DBView) << "a group";

        FocusNode(1, 0);
        FForm->DBView->setFocus();
        QTest::keyClick(FForm->DBView, key);
        EXPECT_EQ(QApplication::focusWidget(), FForm->TranslationEdit);
        EXPECT_EQ(CurrentNode(), Node(1, 0));
    }
    const QString before = Item(1, 0)->TValue;
    // Typing after the Enter press changes (1,0), so the editor really holds that string.
    QTest::keyClicks(FForm->TranslationEdit, QStringLiteral("x"));
    EXPECT_NE(Item(1, 0)->TValue, before) << "typed into the string's translation";
    FForm->hide();
}

// A translation the files cannot hold shows while it is typed, not only when Save refuses it.
TEST_F(EditorPanelTest, StatusShowsTheRoomLeftInALongTranslation) {
    // StatusPanels[2] is the panel for the length sign. Its normal text colour is kept to compare
    // with later.
    QLabel& sign = *FForm->StatusPanels[2];
    const QColor normal = sign.palette().color(QPalette::WindowText);
    Item(2, 0)->TValue = QString(400, QLatin1Char('a'));
    Item(2, 1)->TValue = QString(510, QLatin1Char('b'));
    FocusNode(2, 0);
    // At 400 characters the panel is still empty, so the count appears only above some length past
    // that.
    EXPECT_EQ(sign.text(), QString()) << "nothing to say about 400 characters";
    TypeIntoTranslation(QStringLiteral("a"));
    // 400 plus the typed "a" makes 401, and 511 - 401 leaves 110.
    EXPECT_EQ(sign.text(), QStringLiteral("110 of 511 characters left"));

    FocusNode(2, 1);
    EXPECT_EQ(sign.text(), QStringLiteral("1 of 511 characters left")) << "shown as soon as the string is focused";
    // 510 plus "bb" is 512, one over the 511 limit. The wording changes, and so does the colour.
    TypeIntoTranslation(QStringLiteral("bb"));
    EXPECT_EQ(sign.text(), QStringLiteral("Too long to save: 512 of at most 511 characters"));
    EXPECT_NE(sign.palette().color(QPalette::WindowText), normal) << "in a colour of its own";
    // The window is shown only for this measurement, since widths settle once the panel is laid
    // out.
    FForm->show();
    QCoreApplication::processEvents();
    EXPECT_GE(sign.contentsRect().width(), QFontMetrics(sign.font()).horizontalAdvance(sign.text()))
        << "readable whole";
    FForm->hide();

    QTest::keyClick(FForm->TranslationEdit, Qt::Key_Backspace);
    // Backspace brings the text back to exactly 511: 0 left, which is still allowed, and the
    // colour returns to normal.
    EXPECT_EQ(sign.text(), QStringLiteral("0 of 511 characters left"));
    EXPECT_EQ(sign.palette().color(QPalette::WindowText), normal);

    FocusNode(2);
    EXPECT_EQ(sign.text(), QString()) << "a group has no translation";
    FocusNode(2, 1);
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    EXPECT_EQ(sign.text(), QString()) << "nor does a window without a project";
}

TEST_F(EditorPanelTest, MarkAllCompletedMarksEveryStringAndRefocusesTheFirstGroup) {
    // The tree is fully expanded and the focus is on (1,1), so the test can see the action move
    // the focus back to group 0.
    FForm->DBView->expandAll();
    FocusNode(1, 1);
    FForm->MenuMarkAllAsCompleted->trigger();
    for (int g = 0; g < FForm->DB().GroupCount(); ++g)
        for (const pQMLangItem item : FForm->DB().GetValue(quint32(g))->Items) {
            EXPECT_TRUE(item->IsTranslated);
            EXPECT_FALSE(item->Flags.testFlag(lfNewValue));
        }
    // (1,1) started with all three flags. Only lfNewValue is removed, and the other two flags
    // stay.
    EXPECT_EQ(Item(1, 1)->Flags, lfDontTranslate | lfProVersion) << "other flags stay";
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(CurrentNode(), Node(0));
    // Group 0 is focused afterwards, so its translation editor is disabled. The override cursor
    // must also be gone once the work ends.
    EXPECT_FALSE(FForm->TranslationEdit->isEnabled());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    FForm->SetModified(false);
    // The click slot is called directly a second time, when every string is already complete.
    FForm->MenuMarkAllAsCompletedClick();
    EXPECT_TRUE(FForm->Modified()) << "marked modified even when nothing changed";
}

TEST(WaitCursorTest, RestoresTheCursorWhenTheWorkFails) {
    try {
        // The wait cursor is pushed in the constructor, so it must be active at once.
        const TQMWaitCursor wait;
        ASSERT_NE(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("failure");
    } catch (const std::runtime_error&) {
    }
    // Throwing unwinds the scope and runs the destructor, which must pop the cursor, leaving no
    // override.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// Expected editor geometry in pixels for one width of the panel.
struct TQMArrangement {
    int PanelWidth;
    int DefaultEditWidth;
    int TitleBarLeft;
    int TranslationEditLeft;
};

void PrintTo(const TQMArrangement& Case, std::ostream* Out) {
    *Out << "panel width " << Case.PanelWidth;
}

class ArrangeEditorsTest : public TQMMainformTest, public ::testing::WithParamInterface<TQMArrangement> {};

// Each editor gets half of the panel width minus 42 pixels of margins and title bars, rounded
// down. For 842 that is (842 - 42) / 2 = 400. For 843 it is 801 / 2, still 400, with the odd pixel
// unused. For 1000 it is 479. The second title bar starts at 19 + width + 4, for example 423, and
// the translation editor 17 pixels further on, at 440.
TEST_P(ArrangeEditorsTest, GivesBothEditorsHalfOfThePanel) {
    const TQMArrangement& expected = GetParam();
    FForm->show();
    FForm->resize(expected.PanelWidth, FForm->height());
    QCoreApplication::processEvents();
    ASSERT_EQ(FForm->EditorPanel->width(), expected.PanelWidth);
    EXPECT_EQ(FForm->DefaultEdit->geometry(), QRect(19, 44, expected.DefaultEditWidth, 136));
    EXPECT_EQ(FForm->DefaultEditTitleBar->geometry(), QRect(2, 44, 15, 136));
    EXPECT_EQ(FForm->TranslationEditTitleBar->geometry(), QRect(expected.TitleBarLeft, 44, 15, 136));
    EXPECT_EQ(FForm->TranslationEdit->geometry(),
              QRect(expected.TranslationEditLeft, 44, expected.DefaultEditWidth, 136));
    // Under the translation editor and its title, the string's findings; the status bar below.
    EXPECT_EQ(FForm->FindingsList->geometry(),
              QRect(expected.TitleBarLeft, 182,
                    expected.TranslationEditLeft + expected.DefaultEditWidth - expected.TitleBarLeft, 46));
    EXPECT_EQ(FForm->StatusBar->geometry(), QRect(0, 229, expected.PanelWidth, 19));
    FForm->hide();
}

INSTANTIATE_TEST_SUITE_P(Widths, ArrangeEditorsTest,
                         ::testing::Values(TQMArrangement{842, 400, 423, 440}, TQMArrangement{843, 400, 423, 440},
                                           TQMArrangement{1000, 479, 502, 519}));

// Tab reaches every control of the panel and the tree, so the check box and the history button
// have a keyboard path too.
TEST_F(EditorPanelTest, TabReachesTheTreeAndEveryControlOfThePanel) {
    FForm->show();
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    // The history button is shown only for a string with an earlier translation. Without it, this
    // control could not be reached.
    FocusNode(0, 2); // a string with an earlier translation: the history button shows
    ASSERT_FALSE(FForm->HistoryButton->isHidden());
    FForm->TranslationEdit->setFocus();
    QSet<QWidget*> reached;
    // Tab is pressed until a focus widget comes round a second time, closing the cycle, or until
    // 20 presses if it never does.
    for (int i = 0; i < 20 && !reached.contains(QApplication::focusWidget()); ++i) {
        reached.insert(QApplication::focusWidget());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    for (QWidget* control :
         std::initializer_list<QWidget*>{FForm->DBView, FForm->DeleteTranslationButton, FForm->PreviousStringButton,
                                         FForm->NextStringButton, FForm->IsTranslatedCheckbox, FForm->ContinueButton,
                                         FForm->HistoryButton, FForm->DefaultEdit, FForm->TranslationEdit})
        EXPECT_TRUE(reached.contains(control)) << control->objectName().toStdString();

    // Space ticks the box that has the focus.
    const bool ticked = Item(0, 2)->IsTranslated;
    FForm->IsTranslatedCheckbox->setFocus();
    QTest::keyClick(FForm->IsTranslatedCheckbox, Qt::Key_Space);
    EXPECT_NE(Item(0, 2)->IsTranslated, ticked);
    FForm->hide();
}
