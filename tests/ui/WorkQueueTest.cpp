// The translator's work queue: the filter bar over the tree, the counts, the group progress, the
// status bar, Next/Previous Unfinished and the navigation inside a filter.
#include "operations/Statistics.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/StringFilter.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QShortcut>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>

#include <functional>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Seven strings in three groups, each there for a row of the filter table:
//   "Menu":    0 "&Open"       complete, translated "&Öffnen"
//              1 "Save"        to do, comment "toolbar"
//              2 "Close"       do not translate
//   "Brushes": 3 "Soft"        to do, new           (the group's name matches "brush")
//              4 "Hard round tip"      complete, pro version
//   "Layers":  5 "Merge down"  to do, pro version
//              6 "Flatten all layers"  complete
void FillQueueProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    const auto add = [&](const char16_t* Group, const char16_t* Text, bool Complete, TQMLangFlags Flags,
                         const char16_t* Comment = u"") {
        pQMLangItem item =
            DB.AddValue(QString::fromUtf16(Group), QString::fromUtf16(Text), Flags, QString::fromUtf16(Comment));
        item->IsTranslated = Complete;
        return item;
    };
    add(u"Menu", u"&Open", true, {})->TValue = u"&Öffnen"_s;
    add(u"Menu", u"Save", false, {}, u"toolbar");
    add(u"Menu", u"Close", false, lfDontTranslate);
    add(u"Brushes", u"Soft", false, lfNewValue);
    add(u"Brushes", u"Hard round tip", true, lfProVersion); // a phrase left untranslated: a warning
    add(u"Layers", u"Merge down", false, lfProVersion);
    add(u"Layers", u"Flatten all layers", true, {});
}

} // namespace

class WorkQueueTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        TQMLangProjectDB db;
        FillQueueProject(db);
        LoadProject(db);
    }
    TQMDBViewModel& Model() const { return *FForm->DBViewModel; }
    void SetFilter(int State, const QString& Text = {}) {
        FForm->StateFilterBox->setCurrentIndex(State);
        FForm->FilterEdit->setText(Text);
    }
    // The global indexes of the strings the tree shows, in tree order.
    std::vector<int> Shown() const {
        std::vector<int> result;
        for (int g = 0; g < Model().rowCount(); ++g) {
            const QModelIndex group = Model().index(g, 0);
            for (int i = 0; i < Model().rowCount(group); ++i)
                result.push_back(Global(Model().index(i, 0, group)));
        }
        return result;
    }
    int Global(const QModelIndex& Node) const {
        return FForm->DB().GlobalIndexOf(Model().GroupOf(Node), Model().ItemRowOf(Node));
    }
    // What is focused: a string's global index, "g<group>" for a group row, "none".
    std::string Focused() const {
        const QModelIndex node = CurrentNode();
        if (!node.isValid())
            return "none";
        if (TQMDBViewModel::IsGroupNode(node))
            return "g" + std::to_string(Model().GroupOf(node));
        return std::to_string(Global(node));
    }
    void Focus(int Index) { FForm->SelectString(Index); }
    void ShowActive() {
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
};

// Each state filter with each kind of text: native text (an accelerator inside the word is
// ignored), translation, comment, a group's name, nothing.
TEST_F(WorkQueueTest, TheFilterTable) {
    struct TQMCase {
        int State;
        const char16_t* Text;
        std::vector<int> Shown;
    };
    const TQMCase cases[] = {
        {kFilterAll, u"", {0, 1, 2, 3, 4, 5, 6}},
        {kFilterAll, u"open", {0}},
        {kFilterAll, u"ÖFFNEN", {0}},
        {kFilterAll, u"&Open", {0}},
        {kFilterAll, u"toolbar", {1}},
        {kFilterAll, u"brush", {3, 4}},
        {kFilterAll, u"save all", {}},
        {kFilterAll, u"ge do", {5}},
        {kFilterToDo, u"", {1, 3, 5}},
        {kFilterToDo, u"open", {}},
        {kFilterToDo, u"brush", {3}},
        {kFilterToDo, u"toolbar", {1}},
        {kFilterNew, u"", {3}},
        {kFilterNew, u"brush", {3}},
        {kFilterNew, u"save", {}},
        {kFilterProVersion, u"", {4, 5}},
        {kFilterProVersion, u"brush", {4}},
        {kFilterProVersion, u"merge", {5}},
        {kFilterDontTranslate, u"", {2}},
        {kFilterDontTranslate, u"brush", {}},
        {kFilterDontTranslate, u"clo", {2}},
        {kFilterWithComment, u"", {1}},
        {kFilterWithComment, u"tool", {1}},
        {kFilterWithComment, u"brush", {}},
    };
    for (const TQMCase& c : cases) {
        SetFilter(c.State, QString::fromUtf16(c.Text));
        EXPECT_EQ(Shown(), c.Shown) << "state " << c.State << " text " << QString::fromUtf16(c.Text).toStdString();
        // A group without a string shown is gone; a filter showing a few strings shows their groups open.
        for (int g = 0; g < Model().rowCount(); ++g) {
            EXPECT_GT(Model().rowCount(Model().index(g, 0)), 0);
            EXPECT_EQ(FForm->DBView->isExpanded(Model().index(g, 0)), Model().Filtered());
        }
    }
    SetFilter(kFilterAll);
    EXPECT_FALSE(Model().Filtered());
    EXPECT_EQ(Model().rowCount(), 3);
}

// The message of a faulty expression takes a line of its own: the field keeps its width.
TEST_F(WorkQueueTest, AnInvalidExpressionLeavesTheFieldItsWidth) {
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    FForm->FilterRegexCheckbox->setChecked(true);
    FForm->FilterEdit->setText(u"save"_s);
    QApplication::processEvents();
    const int width = FForm->FilterEdit->width();
    FForm->FilterEdit->setText(u"(save"_s);
    QApplication::processEvents();
    ASSERT_TRUE(FForm->FilterMessage->isVisible());
    EXPECT_EQ(FForm->FilterEdit->width(), width);
    EXPECT_GE(FForm->FilterMessage->y(), FForm->FilterEdit->geometry().bottom());
    EXPECT_EQ(FForm->FilterMessage->toolTip(), FForm->FilterMessage->text());
    FForm->hide();
}

TEST_F(WorkQueueTest, ARegularExpressionAndAnInvalidOne) {
    FForm->FilterRegexCheckbox->setChecked(true);
    SetFilter(kFilterAll, u"^(save|close)$"_s);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 2}));
    EXPECT_TRUE(FForm->FilterMessage->isHidden());
    // On the texts as stored: the accelerator can be looked for.
    FForm->FilterEdit->setText(u"&\\w"_s);
    EXPECT_EQ(Shown(), (std::vector<int>{0}));

    FForm->FilterEdit->setText(u"(save"_s);
    EXPECT_FALSE(FForm->FilterMessage->isHidden());
    EXPECT_TRUE(FForm->FilterMessage->text().startsWith(u"Not a valid regular expression: "_s))
        << FForm->FilterMessage->text().toStdString();
    EXPECT_EQ(Shown(), (std::vector<int>{0})) << "the tree stays as it was";

    FForm->FilterEdit->setText(u"(save)"_s);
    EXPECT_TRUE(FForm->FilterMessage->isHidden());
    EXPECT_EQ(Shown(), (std::vector<int>{1}));
    // Without the option the same text is plain text.
    FForm->FilterRegexCheckbox->setChecked(false);
    EXPECT_EQ(Shown(), (std::vector<int>{}));
}

TEST_F(WorkQueueTest, CountsProgressAndStatusFollowEveryMark) {
    const auto captions = [&] {
        QStringList list;
        for (int i = 0; i < FForm->StateFilterBox->count(); ++i)
            list << FForm->StateFilterBox->itemText(i);
        return list;
    };
    EXPECT_EQ(captions(), (QStringList{u"All (7)"_s, u"To do (3)"_s, u"New (1)"_s, u"Pro version (2)"_s,
                                       u"Do not translate (1)"_s, u"With comment (1)"_s, u"Warnings (2)"_s}));
    EXPECT_EQ(FForm->StatusProgress->Text(), u"Translated 3 of 7 (42.86 %) · 1 new · 3 to do"_s);
    const auto progress = [&](int Group) { return Node(Group).siblingAtColumn(1).data().toString(); };
    const auto finished = [&](int Group) {
        return Node(Group).data(TQMDBViewModel::GradientRole).toList() ==
               QVariantList{TQMDBViewModel::kFinishedGroupTopColor, TQMDBViewModel::kFinishedGroupBottomColor};
    };
    EXPECT_EQ(progress(0), u"2 / 3"_s) << "do-not-translate counts as done";
    EXPECT_EQ(progress(1), u"1 / 2"_s);
    EXPECT_FALSE(finished(0));

    // Marked as the check box marks them, so that Undo takes them back.
    Focus(1);
    FForm->IsTranslatedCheckbox->click();
    EXPECT_EQ(progress(0), u"3 / 3"_s);
    EXPECT_TRUE(finished(0));
    EXPECT_EQ(FForm->StatusProgress->Text(), u"Translated 4 of 7 (57.14 %) · 1 new · 2 to do"_s);
    Focus(3);
    FForm->IsTranslatedCheckbox->click(); // loses lfNewValue too
    EXPECT_EQ(captions()[kFilterNew], u"New (0)"_s);
    EXPECT_EQ(captions()[kFilterToDo], u"To do (1)"_s);
    EXPECT_EQ(FForm->StatusProgress->Text(), u"Translated 5 of 7 (71.43 %) · 0 new · 1 to do"_s);
    FForm->UndoStack()->undo();
    FForm->UndoStack()->undo();
    EXPECT_EQ(captions()[kFilterToDo], u"To do (3)"_s);
    EXPECT_EQ(progress(0), u"2 / 3"_s);

    // The percentage is the statistic view's, with the locale's separator.
    EXPECT_EQ(ProgressSummary(TQMStatistic{3, 1, 0}, QLocale(QLocale::German)),
              u"Translated 1 of 3 (33,33 %) · 0 new"_s);
    // Mark All Completed counts again from the whole project.
    FForm->MenuMarkAllAsCompleted->trigger();
    EXPECT_EQ(FForm->StatusProgress->Text(), u"Translated 7 of 7 (100.00 %) · 0 new · 0 to do"_s);
    for (int g = 0; g < 3; ++g)
        EXPECT_TRUE(finished(g)) << g;
}

// Changes of every kind, one string at a time, leave the counts as a count from scratch gives them.
TEST_F(WorkQueueTest, IncrementalCountsAgreeWithACountFromScratch) {
    QRandomGenerator random(14);
    for (int step = 0; step < 300; ++step) {
        const qint32 index = qint32(random.bounded(7));
        TQMStringState state = *FForm->StringState(index);
        state.IsTranslated = random.bounded(2) == 1;
        state.Flags = TQMLangFlags(int(random.bounded(8)));
        state.TValue = random.bounded(2) ? u"brush"_s : u"x"_s;
        FForm->ApplyStringState(index, state);
    }
    TQMDBViewModel fresh(FForm->DB());
    fresh.ShowProject();
    const TQMStatistic expected = ComputeStatistic(FForm->DB());
    EXPECT_EQ(Model().Statistic().Total, expected.Total);
    EXPECT_EQ(Model().Statistic().Translated, expected.Translated);
    EXPECT_EQ(Model().Statistic().New, expected.New);
    for (std::size_t f = 0; f < fresh.StateFilters().size(); ++f)
        EXPECT_EQ(Model().StateCount(int(f)), fresh.StateCount(int(f))) << f;
    // The window's own "Warnings", after the built-in filters: the strings with findings now.
    ASSERT_EQ(Model().StateFilters().size(), fresh.StateFilters().size() + 1);
    int withFindings = 0;
    for (qint32 i = 0; i < FForm->DB().ValueCount(); ++i)
        withFindings += FForm->StringHasFindings(i) ? 1 : 0;
    EXPECT_EQ(Model().StateCount(int(fresh.StateFilters().size())), withFindings);
    for (int g = 0; g < 3; ++g)
        EXPECT_EQ(Model().GroupDone(g), fresh.GroupDone(g)) << g;
}

// Previous and Next walk the rows the filter shows, group rows included, and stop at both ends.
TEST_F(WorkQueueTest, NavigationInsideAFilter) {
    SetFilter(kFilterToDo);
    Focus(1);
    const std::vector<std::string> forward = {"g1", "3", "g2", "5", "5"};
    for (const std::string& expected : forward) {
        FForm->NextStringButton->click();
        EXPECT_EQ(Focused(), expected);
    }
    const std::vector<std::string> back = {"g2", "3", "g1", "1", "g0", "g0"};
    for (const std::string& expected : back) {
        FForm->PreviousStringButton->click();
        EXPECT_EQ(Focused(), expected);
    }
    // With "All" the walk is the whole tree again.
    SetFilter(kFilterAll);
    Focus(2);
    FForm->NextStringButton->click();
    EXPECT_EQ(Focused(), "g1");
}

TEST_F(WorkQueueTest, NextAndPreviousUnfinished) {
    struct TQMCase {
        int State;
        int From; // -1: nothing focused
        bool Forward;
        std::string Expected;
        const char16_t* Message;
    };
    const TQMCase cases[] = {
        {kFilterAll, 0, true, "1", u""},
        {kFilterAll, 1, true, "3", u""},
        {kFilterAll, 3, true, "5", u""},
        {kFilterAll, 5, true, "5", u"No unfinished string after this one."},
        {kFilterAll, 5, false, "3", u""},
        {kFilterAll, 1, false, "1", u"No unfinished string before this one."},
        {kFilterAll, 6, false, "5", u""},
        {kFilterAll, -1, true, "1", u""},
        {kFilterAll, -1, false, "5", u""},
        {kFilterProVersion, 4, true, "5", u""},
        {kFilterProVersion, 5, false, "5", u"No unfinished string before this one among those shown."},
    };
    for (const TQMCase& c : cases) {
        SetFilter(c.State);
        if (c.From >= 0)
            Focus(c.From);
        else
            FForm->DBView->setCurrentIndex(QModelIndex());
        FForm->DBView->collapseAll();
        FForm->StatusMessage->SetText(QString());
        (c.Forward ? FForm->MenuNextUnfinished : FForm->MenuPreviousUnfinished)->trigger();
        EXPECT_EQ(Focused(), c.Expected) << c.From << (c.Forward ? " forward" : " back");
        EXPECT_EQ(FForm->StatusMessage->Text(), QString::fromUtf16(c.Message)) << c.From;
        if (*c.Message == u'\0') {
            EXPECT_TRUE(FForm->DBView->isExpanded(CurrentNode().parent())) << "its group opens";
        }
    }
    // Nothing left at all.
    SetFilter(kFilterAll);
    FForm->MenuMarkAllAsCompleted->trigger();
    Focus(0);
    FForm->MenuNextUnfinished->trigger();
    EXPECT_EQ(Focused(), "0");
    EXPECT_EQ(FForm->StatusMessage->Text(), u"Every string is done."_s);
}

// The end message tells of the place and the rows shown when it was said: it goes as soon as the
// translator moves, changes the filter or edits; a message of another kind stays.
TEST_F(WorkQueueTest, TheEndMessageGoesWithTheNextStepFilterOrEdit) {
    const std::pair<const char*, std::function<void()>> nexts[] = {
        {"filter back to All", [this] { SetFilter(kFilterAll); }},
        {"step to another string", [this] { FForm->MenuPreviousString->trigger(); }},
        {"an edit", [this] { TypeIntoTranslation(u"x"_s); }},
        {"filter text", [this] { FForm->FilterEdit->setText(u"a"_s); }},
    };
    for (const auto& [name, next] : nexts) {
        SCOPED_TRACE(name);
        SetFilter(kFilterProVersion);
        Focus(5);
        FForm->MenuPreviousUnfinished->trigger();
        ASSERT_EQ(FForm->StatusMessage->Text(), u"No unfinished string before this one among those shown."_s);
        next();
        EXPECT_EQ(FForm->StatusMessage->Text(), QString());
        EXPECT_TRUE(FForm->StatusMessage->isHidden());
        FForm->FilterEdit->clear();
    }
    SetFilter(kFilterAll);
    Focus(5);
    FForm->StatusMessage->SetText(u"Recovered the work of today; save it to keep it."_s);
    FForm->MenuPreviousString->trigger();
    EXPECT_EQ(FForm->StatusMessage->Text(), u"Recovered the work of today; save it to keep it."_s);
}

// A string marked complete under "To do" stays under the caret; it goes once the translator
// moves on, and comes back with an undo.
TEST_F(WorkQueueTest, MarkingInsideToDo) {
    SetFilter(kFilterToDo);
    Focus(1);
    FForm->IsTranslatedCheckbox->click();
    ASSERT_TRUE(FForm->DB().GetValue(0, 1)->IsTranslated);
    EXPECT_EQ(Shown(), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(Focused(), "1");
    FForm->NextStringButton->click();
    EXPECT_EQ(Focused(), "g1");
    EXPECT_EQ(Shown(), (std::vector<int>{3, 5})) << "its group, now finished, goes with it";

    // Continue Translation marks and moves on at once.
    Focus(3);
    FForm->ContinueButton->click();
    EXPECT_EQ(Shown(), (std::vector<int>{5}));
    EXPECT_EQ(Focused(), "g2");

    // Undo selects the string it changes, which is to do again and stays.
    FForm->UndoStack()->undo();
    EXPECT_EQ(Focused(), "3");
    FForm->NextStringButton->click();
    EXPECT_EQ(Shown(), (std::vector<int>{3, 5}));

    // Go To a string the filter hides shows it while it is focused.
    Focus(6);
    EXPECT_EQ(Focused(), "6");
    EXPECT_EQ(Shown(), (std::vector<int>{3, 5, 6}));
    Focus(5);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 5}));
}

TEST_F(WorkQueueTest, FocusStaysOrMovesOnAFilterChange) {
    Focus(3);
    SetFilter(kFilterToDo);
    EXPECT_EQ(Focused(), "3") << "still shown: stays";
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), u"Soft"_s);
    SetFilter(kFilterAll);
    EXPECT_EQ(Focused(), "3");

    Focus(4);
    SetFilter(kFilterToDo);
    EXPECT_EQ(Focused(), "1") << "hidden: the first string shown";
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), u"Save"_s);

    SetFilter(kFilterToDo, u"nothing like it"_s);
    EXPECT_EQ(Focused(), "none");
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), QString());
    EXPECT_FALSE(FForm->TranslationEdit->isEnabled());

    // The filter stays for the next project, and is nothing the project file holds.
    SetFilter(kFilterToDo);
    TQMLangProjectDB other;
    FillWindowProject(other);
    LoadProject(other);
    EXPECT_EQ(FForm->StateFilterBox->currentIndex(), kFilterToDo);
    EXPECT_EQ(Shown(), (std::vector<int>{2, 3, 5, 6}));
    EXPECT_EQ(Focused(), "g0");
}

TEST_F(WorkQueueTest, KeysOfTheFilterBar) {
    ShowActive();
    FForm->TranslationEdit->setFocus();
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_L, Qt::ControlModifier);
    EXPECT_TRUE(FForm->FilterEdit->hasFocus()) << "Ctrl+L";
    QTest::keyClicks(FForm->FilterEdit, u"brush"_s);
    EXPECT_EQ(Shown(), (std::vector<int>{3, 4}));
    QTest::keyClick(FForm->FilterEdit, Qt::Key_Escape);
    EXPECT_EQ(FForm->FilterEdit->text(), QString()) << "Esc clears";
    EXPECT_EQ(Shown().size(), 7u);
    QTest::keyClick(FForm->FilterEdit, Qt::Key_Escape);
    EXPECT_TRUE(FForm->DBView->hasFocus()) << "Esc on an empty field goes back to the tree";

    // Next and Previous Unfinished from the translation editor, where Ctrl+K would cut a line.
    Focus(0);
    FForm->TranslationEdit->setFocus();
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "1");
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_J, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "3");
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_K, Qt::ControlModifier);
    EXPECT_EQ(Focused(), "1");
    EXPECT_EQ(FForm->DB().GetValue(0, 1)->TValue, u"Save"_s) << "the translation is untouched";
    FForm->hide();
}

// No two commands of the window share a key.
TEST_F(WorkQueueTest, EveryShortcutOfTheWindowIsItsOwn) {
    QMap<QString, QString> owners;
    const auto claim = [&](const QKeySequence& Key, const QString& Owner) {
        if (Key.isEmpty())
            return;
        const QString key = Key.toString(QKeySequence::PortableText);
        EXPECT_FALSE(owners.contains(key))
            << key.toStdString() << ": " << Owner.toStdString() << " and " << owners.value(key).toStdString();
        owners.insert(key, Owner);
    };
    for (QAction* action : FForm->findChildren<QAction*>())
        for (const QKeySequence& key : action->shortcuts())
            claim(key, action->objectName());
    for (QShortcut* shortcut : FForm->findChildren<QShortcut*>())
        for (const QKeySequence& key : shortcut->keys())
            claim(key, shortcut->objectName());
    EXPECT_TRUE(owners.contains(u"Ctrl+L"_s));
    EXPECT_TRUE(owners.contains(u"Ctrl+J"_s));
    EXPECT_TRUE(owners.contains(u"Ctrl+K"_s));
}

// The model's rows, parents and signals stay consistent through filtering, marking, settling,
// revealing and new projects.
TEST_F(WorkQueueTest, TheFilteringModelPassesTheModelTester) {
    static QStringList failures;
    failures.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Text) {
            if (Type != QtDebugMsg && Text.contains(u"FAIL"_s))
                failures << Text;
        });
    {
        QAbstractItemModelTester tester(&Model(), QAbstractItemModelTester::FailureReportingMode::Warning);
        SetFilter(kFilterToDo);
        Focus(1);
        FForm->IsTranslatedCheckbox->click();
        Focus(3);
        FForm->ContinueButton->click();
        Focus(6);
        Focus(5);
        FForm->UndoStack()->undo();
        FForm->UndoStack()->undo();
        Focus(0);
        SetFilter(kFilterAll, u"brush"_s);
        SetFilter(kFilterProVersion, u"bru"_s);
        SetFilter(kFilterAll);
        FForm->MenuMarkAllAsCompleted->trigger();
        SetFilter(kFilterToDo);
        TQMLangProjectDB other;
        FillWindowProject(other);
        LoadProject(other);
        FForm->DBViewClear();
    }
    qInstallMessageHandler(previous);
    EXPECT_TRUE(failures.isEmpty()) << failures.join(u'\n').toStdString();
}
