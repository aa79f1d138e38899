// How the window names strings that share a native text: the tree labels both with the first
// one's number, and the Warnings pane, the findings under the editor and Go To follow that label,
// telling the two apart by group and place. And where the panes stand: remembered from the last
// run, beside the tree on a wide window.
#include "model/StringNames.h"

#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/SuggestionsPane.h"
#include "ui/main/WarningsModel.h"

#include <QAction>
#include <QApplication>
#include <QDockWidget>
#include <QTest>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

// "Opacity" twice, in two groups, translated two ways: the fourth string shows "String-1".
constexpr qint32 kOpacityTools = 0;
constexpr qint32 kSize = 1;
constexpr qint32 kBlend = 2;
constexpr qint32 kOpacityLayers = 3;

} // namespace

class StringNamesTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        TQMLangProjectDB db;
        const auto add = [&db](const QString& Group, const QString& Native, const QString& Translation) {
            pQMLangItem item = db.AddValue(Group, Native);
            item->TValue = Translation;
            item->IsTranslated = true;
        };
        add(u"Tools"_s, u"Opacity"_s, u"Deckkraft"_s);
        add(u"Tools"_s, u"Size"_s, u"Größe"_s);
        add(u"Layers"_s, u"Blend"_s, u"Mischen"_s);
        add(u"Layers"_s, u"Opacity"_s, u"Transparenz"_s);
        LoadProject(db);
    }

    QModelIndex StringNode(qint32 Index) const {
        qint32 group = 0;
        qint32 value = 0;
        EXPECT_TRUE(FForm->DB().FindValue(Index, group, value));
        return FForm->DBViewModel->ItemNode(group, value);
    }
    // The label the tree shows for string Index.
    QString TreeLabel(qint32 Index) const { return StringNode(Index).data().toString(); }
    // Every finding row of the pane: its string and its name.
    std::vector<std::pair<qint32, QString>> PaneRows() const {
        std::vector<std::pair<qint32, QString>> rows;
        const TQMWarningsModel& model = *FForm->WarningsModel;
        for (int group = 0; group < model.rowCount(); ++group) {
            const QModelIndex parent = model.index(group, 0);
            for (int row = 0; row < model.rowCount(parent); ++row) {
                const QModelIndex cell = model.index(row, TQMWarningsModel::ColumnString, parent);
                rows.emplace_back(cell.data(TQMWarningsModel::StringRole).toInt(), cell.data().toString());
            }
        }
        return rows;
    }
    QStringList EditorFindings() const {
        QStringList lines;
        for (int row = 0; row < FForm->FindingsList->count(); ++row)
            lines << FForm->FindingsList->item(row)->text();
        return lines;
    }
    // Go To with Entry, from the string Start.
    qint32 GoTo(const QString& Entry, qint32 Start = kBlend) {
        FForm->DBView->setCurrentIndex(StringNode(Start));
        FPrompts.ExpectInput(true, Entry);
        FForm->MenuGoTo->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
        return FForm->FocusedIndex();
    }
};

TEST_F(StringNamesTest, ThePaneAndTheEditorNameStringsByTheirTreeLabels) {
    ASSERT_EQ(TreeLabel(kOpacityTools), u"String-1"_s);
    ASSERT_EQ(TreeLabel(kOpacityLayers), u"String-1"_s) << "the tree's labels stay as they are";
    EXPECT_EQ(TreeLabel(kBlend), u"String-3"_s);

    // Both "Opacity" strings have a finding; each row's name is its tree label, told apart.
    const std::vector<std::pair<qint32, QString>> rows = PaneRows();
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0], std::make_pair(kOpacityTools, u"String-1 in Tools (1st of 2)"_s));
    EXPECT_EQ(rows[1], std::make_pair(kOpacityLayers, u"String-1 in Layers (2nd of 2)"_s));
    for (const auto& [index, name] : rows) {
        EXPECT_TRUE(name == TreeLabel(index) || name.startsWith(TreeLabel(index) + u" in "_s)) << name.toStdString();
        // The name qmlang gives the string in its output, from the same project.
        EXPECT_EQ(name, StringName(FForm->DB(), index));
    }

    // Under the editor, the message names the other string as the pane does.
    FForm->DBView->setCurrentIndex(StringNode(kOpacityLayers));
    EXPECT_EQ(
        EditorFindings(),
        QStringList{u"inconsistent: the same native text is translated 'Deckkraft' in String-1 in Tools (1st of 2)"_s});
    FForm->DBView->setCurrentIndex(StringNode(kOpacityTools));
    EXPECT_EQ(EditorFindings(), QStringList{u"inconsistent: the same native text is translated 'Transparenz' in "
                                            u"String-1 in Layers (2nd of 2)"_s});
}

TEST_F(StringNamesTest, GoToReachesTheStringsOfALabelOneByOne) {
    const struct {
        const char16_t* Entry;
        qint32 Reached;
    } cases[] = {
        {u"1", kOpacityTools}, // the first that carries String-1
        {u"1/1", kOpacityTools},
        {u"1/2", kOpacityLayers}, // its name: "String-1 in Layers (2nd of 2)"
        {u" String-1 / 2 ", kOpacityLayers},
        {u"string-1/2", kOpacityLayers},
        {u"1/9", kOpacityLayers}, // beyond the last: the last
        {u"2/2", kSize},          // one string carries String-2
        {u"4", kOpacityLayers},   // no label is String-4: the fourth string
        {u"4/2", kOpacityLayers},
        {u"99/2", kOpacityLayers}, // beyond the project: the last string
        {u"1/0", kBlend},          // nothing: the focus stays
        {u"1/-1", kBlend},
        {u"1/", kBlend},
        {u"/2", kBlend},
        {u"String-", kBlend},
        {u"1/2/3", kBlend},
    };
    for (const auto& c : cases) {
        const QString entry = QString::fromUtf16(c.Entry);
        EXPECT_EQ(GoTo(entry), c.Reached) << entry.toStdString();
    }
}

// ---- Where the panes stand ----

class PanePlacementTest : public TQMMainformTest {};

TEST_F(PanePlacementTest, ThePanesStandWhereTheyWereLeftWhenTheWindowOpensAgain) {
    FForm->MenuWarnings->trigger();
    ASSERT_EQ(FForm->dockWidgetArea(FForm->WarningsPane), Qt::BottomDockWidgetArea);
    FForm->addDockWidget(Qt::LeftDockWidgetArea, FForm->WarningsPane);
    FForm->addDockWidget(Qt::BottomDockWidgetArea, FForm->SuggestionsPane);
    FForm->SuggestionsPane->hide();
    ASSERT_TRUE(FForm->close());

    FForm.reset();
    FForm = std::make_unique<TMainform>(&FPrompts);
    FForm->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
    EXPECT_EQ(FForm->dockWidgetArea(FForm->WarningsPane), Qt::LeftDockWidgetArea);
    EXPECT_TRUE(FForm->WarningsPane->isVisible());
    EXPECT_TRUE(FForm->MenuWarnings->isChecked());
    EXPECT_EQ(FForm->dockWidgetArea(FForm->SuggestionsPane), Qt::BottomDockWidgetArea);
    EXPECT_FALSE(FForm->SuggestionsPane->isVisible());

    // A placement the translator chose stays, however wide the window becomes.
    FForm->resize(1900, 900);
    FForm->MenuWarnings->trigger();
    FForm->MenuWarnings->trigger();
    EXPECT_TRUE(FForm->WarningsPane->isVisible());
    EXPECT_EQ(FForm->dockWidgetArea(FForm->WarningsPane), Qt::LeftDockWidgetArea);
    FForm->hide();
}

TEST_F(PanePlacementTest, OnAWideWindowTheWarningsPaneOpensBesideTheTree) {
    for (const auto& [width, area] :
         {std::pair{1800, Qt::RightDockWidgetArea}, std::pair{1200, Qt::BottomDockWidgetArea},
          std::pair{842, Qt::BottomDockWidgetArea}}) {
        SCOPED_TRACE(width);
        ClearEditorSettings();
        FForm.reset();
        FForm = std::make_unique<TMainform>(&FPrompts);
        LoadSampleProject();
        FForm->resize(width, 800);
        FForm->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(FForm.get()));
        const int rows = FForm->DBView->viewport()->height();
        FForm->MenuWarnings->trigger();
        QApplication::processEvents();
        EXPECT_EQ(FForm->dockWidgetArea(FForm->WarningsPane), area);
        if (area == Qt::RightDockWidgetArea) {
            EXPECT_EQ(FForm->DBView->viewport()->height(), rows) << "the tree keeps its rows";
            EXPECT_GE(FForm->WarningsPane->width(), width / 4);
        } else {
            EXPECT_LT(FForm->DBView->viewport()->height(), rows);
        }
        // Placed once: the translator's later moves are not undone by showing it again.
        FForm->addDockWidget(Qt::TopDockWidgetArea, FForm->WarningsPane);
        FForm->MenuWarnings->trigger();
        FForm->MenuWarnings->trigger();
        EXPECT_EQ(FForm->dockWidgetArea(FForm->WarningsPane), Qt::TopDockWidgetArea);
        FForm->hide();
    }
}
