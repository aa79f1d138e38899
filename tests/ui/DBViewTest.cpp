// The project tree: texts, fonts, images and backgrounds answered from the database, the
// rebuilding of the tree and Toggle View.
#include "ui/main/DBView.h"

#include "ui/main/DBViewModel.h"
#include "ui/main/MainformImages.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QSettings>
#include <QTest>
#include <QTextDocument>
#include <QTextEdit>
#include <QToolButton>

#include "tests/ui/UiTestUtil.h"

namespace {

// One expected row of the tree: group and item index, then the display text of each of the five
// columns.
struct TQMRowTexts {
    int Group;
    int Item; // -1 for the group row
    std::array<const char16_t*, 5> Texts;
};

QString Text(const QModelIndex& Index) {
    return Index.data(Qt::DisplayRole).toString();
}

// GradientRole holds a flat list of colours, taken two at a time as a pair per gradient.
QVariantList Gradients(const QModelIndex& Index) {
    return Index.data(TQMDBViewModel::GradientRole).toList();
}

// Builds a list of BGR colours to compare with GradientRole data. The painting test shows that the
// first colour of a pair is the one at a cell's top edge.
QVariantList Pairs(std::initializer_list<quint32> Colours) {
    QVariantList list;
    for (quint32 colour : Colours)
        list << colour;
    return list;
}

} // namespace

class DBViewTest : public TQMMainformTest {
protected:
    // Item -1 addresses the group row itself, as in the row table below.
    QModelIndex Cell(int Group, int Item, int Column) const { return Node(Group, Item).siblingAtColumn(Column); }
    TQMDBViewModel& Model() const { return *FForm->DBViewModel; }
};

TEST_F(DBViewTest, CellTextsComeFromTheDatabase) {
    LoadSampleProject();
    // The sample project has three groups at the top level.
    ASSERT_EQ(Model().rowCount(), 3);
    // Column 1 of a group row shows progress. Menu's 2 / 3 counts String-1 and String-2, which the
    // first row in this table shows to be complete or marked do-not-translate, out of three
    // strings.
    const TQMRowTexts rows[] = {
        // A group's progress: its strings done (complete or do-not-translate) of all.
        {0, -1, {u"Menu", u"2 / 3", u"", u"", u""}},
        {0, 0, {u"String-1", u"Text", u"Open", u"Öffnen", u""}},
        {0, 1, {u"String-2", u"Preset", u"Save #PARA all", u"Save #PARA all", u"short"}},
        // The same native text as the first string: the same number.
        {0, 2, {u"String-1", u"Control", u"Open", u"Open", u""}},
        {1, -1, {u"Misc", u"1 / 2", u"", u"", u""}},
        {1, 0, {u"String-4", u"Control", u"Misc text", u"Misc text", u""}},
        {1, 1, {u"String-5", u"Text", u"All three", u"All three", u""}},
        {2, -1, {u"Tools", u"0 / 2", u"", u"", u""}},
        {2, 0, {u"String-6", u"Text", u"Brush", u"Brush", u""}},
        {2, 1, {u"String-7", u"Text", u"Pen", u"Pen", u""}},
    };
    // Every one of the five columns of every row is compared.
    for (const TQMRowTexts& row : rows)
        for (int column = 0; column < 5; ++column)
            EXPECT_EQ(Text(Cell(row.Group, row.Item, column)), QString::fromUtf16(row.Texts[std::size_t(column)]))
                << row.Group << "/" << row.Item << " column " << column;
    // Strings are leaves, so String-1 reports no children.
    EXPECT_EQ(Model().rowCount(Node(0)), 3);
    EXPECT_EQ(Model().rowCount(Node(2)), 2);
    EXPECT_EQ(Model().rowCount(Node(0, 0)), 0);
}

TEST_F(DBViewTest, HeadersWidthsAndStatusOfTheLoadedTree) {
    const char16_t* headers[] = {u"Group/String", u"Type", u"Native Text", u"Translated Text", u"Comment"};
    const int widths[] = {150, 60, 220, 220, 160};
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Model().headerData(column, Qt::Horizontal).toString(), QString::fromUtf16(headers[column]));
        // These widths are checked before any project is loaded, and again after loading.
        EXPECT_EQ(FForm->DBView->header()->sectionSize(column), widths[column]);
    }
    EXPECT_FALSE(FForm->DBView->isSortingEnabled());
    LoadSampleProject();
    for (int column = 0; column < 5; ++column)
        EXPECT_EQ(FForm->DBView->header()->sectionSize(column), widths[column]) << "after loading";
    // The status bar counts strings across all groups: 3 + 2 + 2 = 7.
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QStringLiteral("Project: 7 strings"));
    EXPECT_TRUE(FForm->DBValid());
    EXPECT_EQ(CurrentNode(), Node(0)) << "the first group is focused";
}

TEST_F(DBViewTest, TextsAreReadAgainOnEveryRequest) {
    LoadSampleProject();
    // The database is changed directly, and UpdateDBView is never called. The new text still
    // shows, so the model reads the value on each request. A stored \r is shown as " #PARA ".
    FForm->DB().GetValue(2, 1)->TValue = QStringLiteral("Stift\rneu");
    EXPECT_EQ(Text(Cell(2, 1, 3)), QStringLiteral("Stift #PARA neu"));
}

TEST_F(DBViewTest, FontsBoldTypeAndItalicNonEmptyCommentOnly) {
    LoadSampleProject();
    const QFont viewFont = FForm->DBView->font();
    // A cell without a font role falls back to the view font. A font that is set is resolved
    // against the view font, so unset attributes are inherited.
    const auto resolved = [&](const QModelIndex& Index) {
        const QVariant font = Index.data(Qt::FontRole);
        return font.isValid() ? font.value<QFont>().resolve(viewFont) : viewFont;
    };
    // The Type column is bold but keeps the view's family and pixel size. Other columns give no
    // font role at all.
    for (int item = 0; item < 3; ++item) {
        const QFont type = resolved(Cell(0, item, 1));
        EXPECT_TRUE(type.bold());
        EXPECT_FALSE(type.italic());
        EXPECT_EQ(type.family(), viewFont.family());
        EXPECT_EQ(type.pixelSize(), viewFont.pixelSize());
        for (int column : {0, 2, 3})
            EXPECT_FALSE(Cell(0, item, column).data(Qt::FontRole).isValid());
    }
    const QFont comment = resolved(Cell(0, 1, 4));
    EXPECT_TRUE(comment.italic());
    EXPECT_FALSE(comment.bold());
    EXPECT_FALSE(Cell(0, 0, 4).data(Qt::FontRole).isValid()) << "an empty comment stays regular";
    for (int column = 0; column < 5; ++column)
        EXPECT_FALSE(Cell(1, -1, column).data(Qt::FontRole).isValid()) << "group rows keep the tree's font";
}

TEST_F(DBViewTest, ImagesShowCompletionInTheFirstColumnOfStringsOnly) {
    LoadSampleProject();
    const auto image = [](const QModelIndex& Index) {
        // Icons are compared through their 16x16 renderings, because QIcon has no direct equality.
        return Index.data(Qt::DecorationRole).value<QIcon>().pixmap(16, 16).toImage();
    };
    EXPECT_EQ(image(Cell(0, 0, 0)), DBViewFlagImage(0).pixmap(16, 16).toImage()) << "complete";
    EXPECT_EQ(image(Cell(0, 1, 0)), DBViewFlagImage(1).pixmap(16, 16).toImage()) << "not complete";
    EXPECT_NE(image(Cell(0, 0, 0)), image(Cell(0, 1, 0)));
    // Group rows carry no completion icon.
    EXPECT_FALSE(Cell(0, -1, 0).data(Qt::DecorationRole).isValid());
    for (int column = 1; column < 5; ++column)
        EXPECT_FALSE(Cell(0, 0, column).data(Qt::DecorationRole).isValid());
}

TEST_F(DBViewTest, BackgroundsForGroupsFlagsAndTheFirstColumn) {
    LoadSampleProject();
    // One gradient pair per highlight colour, given in BGR.
    const QVariantList grey = Pairs({0xC8C8C8, 0xB4B4B4});
    const QVariantList red = Pairs({13948159, 12632319});
    const QVariantList blue = Pairs({16766164, 16761024});
    const QVariantList green = Pairs({13959124, 12648384});
    for (int column = 0; column < 5; ++column) {
        EXPECT_EQ(Gradients(Cell(0, -1, column)), grey);
        EXPECT_EQ(Gradients(Cell(0, 1, column)), red);
        EXPECT_EQ(Gradients(Cell(0, 2, column)), blue);
        EXPECT_EQ(Gradients(Cell(1, 0, column)), green);
        // A string with three flags gets the three pairs joined in this order.
        EXPECT_EQ(Gradients(Cell(1, 1, column)), red + blue + green) << "painted in this order, green on top";
        // A string with no flags has no gradient. Only its first column gets a flat 242 grey
        // background.
        EXPECT_TRUE(Gradients(Cell(2, 0, column)).isEmpty());
    }
    EXPECT_EQ(Cell(2, 0, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(242, 242, 242));
    // The group row's first column also has the flat background, but its gradient is painted over
    // it, as the painting test shows.
    EXPECT_EQ(Cell(0, -1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(242, 242, 242));
    for (int column = 1; column < 5; ++column)
        EXPECT_FALSE(Cell(2, 0, column).data(Qt::BackgroundRole).isValid());
}

TEST_F(DBViewTest, WithoutHighlightedStringsOnlyGroupRowsAreColoured) {
    // The setting is written before a new form is built, so the new form starts with highlighting
    // off.
    QSettings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"))
        .setValue(QStringLiteral("HighlightStrings"), QStringLiteral("0"));
    FForm = std::make_unique<TMainform>(&FPrompts);
    ASSERT_FALSE(FForm->HighlightStrings());
    LoadSampleProject();
    // Strings lose their gradients and only keep the flat first-column colour. Group rows keep
    // their grey gradient.
    EXPECT_TRUE(Gradients(Cell(1, 1, 2)).isEmpty());
    EXPECT_EQ(Cell(1, 1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(242, 242, 242));
    EXPECT_EQ(Gradients(Cell(1, -1, 3)), Pairs({0xC8C8C8, 0xB4B4B4}));
}

TEST_F(DBViewTest, PaintedRowsShowTheGradientsAndColumnColours) {
    LoadSampleProject();
    FForm->resize(842, 800);
    FForm->show();
    FForm->DBView->expandAll();
    // Focusing String-7 keeps the selection colour off the rows sampled below.
    FocusNode(2, 1); // keep the selection highlight away from the rows looked at
    // Lets the layout and paint events run before the viewport is grabbed.
    QCoreApplication::processEvents();
    const QImage image = FForm->DBView->viewport()->grab().toImage();
    const auto topPixel = [&](int Group, int Item, int Column) {
        const QRect cell = FForm->DBView->visualRect(Cell(Group, Item, Column));
        // The right end of the cell holds no text; the grid line is its last column.
        return image.pixelColor(cell.right() - 3, cell.top());
    };
    // Each top pixel equals the first colour of its pair. For example, the Menu group shows 0xC8,
    // which is 200, and the flagged string at 1/1 shows green, the last pair painted.
    EXPECT_EQ(topPixel(0, -1, 3), QColor(200, 200, 200));
    EXPECT_EQ(topPixel(0, -1, 0), QColor(200, 200, 200));
    EXPECT_EQ(topPixel(0, 1, 4), QColor(255, 212, 212));
    EXPECT_EQ(topPixel(0, 2, 2), QColor(212, 212, 255));
    EXPECT_EQ(topPixel(1, 1, 3), QColor(212, 255, 212));
    EXPECT_EQ(topPixel(2, 0, 0), QColor(242, 242, 242));
    // The indentation in front of a string belongs to its first cell.
    const QRect first = FForm->DBView->visualRect(Cell(1, 1, 0));
    // x = 2 lies in the indentation left of the string's first cell, yet it shows the row's top
    // colour.
    EXPECT_EQ(image.pixelColor(2, first.top()), QColor(212, 255, 212));
    FForm->hide();
}

TEST_F(DBViewTest, ModelKeepsItsContractThroughLoadsAndClears) {
    // Fatal mode aborts on the first contract breach seen during the loads, rebuilds and clear
    // that follow.
    QAbstractItemModelTester tester(FForm->DBViewModel, QAbstractItemModelTester::FailureReportingMode::Fatal);
    LoadSampleProject();
    FForm->DBView->expandAll();
    TQMLangProjectDB other;
    other.AddValue(QStringLiteral("A"), QStringLiteral("one"));
    other.AddValue(QStringLiteral("B"), QStringLiteral("two"));
    other.AddValue(QStringLiteral("B"), QStringLiteral("three"));
    // The new project has a different shape: two groups instead of three.
    LoadProject(other);
    EXPECT_EQ(Model().rowCount(), 2);
    EXPECT_EQ(Model().rowCount(Node(1)), 2);
    FForm->MenuMarkAllAsCompletedClick();
    FForm->DB().ClearDB();
    // After ClearDB, UpdateDBView must rebuild the model to zero rows without breaking the
    // tester's checks.
    FForm->UpdateDBView();
    EXPECT_EQ(Model().rowCount(), 0);
}

// Same group count, different children: Menu had three strings, X now has one, and Z has three
// where Tools had two. The model must not keep rows from the old project.
TEST_F(DBViewTest, SecondProjectWithTheSameGroupCountShowsOnlyItsOwnStrings) {
    LoadSampleProject();
    FForm->DBView->expandAll();
    TQMLangProjectDB other;
    other.AddValue(QStringLiteral("X"), QStringLiteral("x1"));
    other.AddValue(QStringLiteral("Y"), QStringLiteral("y1"));
    other.AddValue(QStringLiteral("Z"), QStringLiteral("z1"));
    other.AddValue(QStringLiteral("Z"), QStringLiteral("z2"));
    other.AddValue(QStringLiteral("Z"), QStringLiteral("z3"));
    LoadProject(other);
    ASSERT_EQ(Model().rowCount(), 3);
    EXPECT_EQ(Model().rowCount(Node(0)), 1);
    EXPECT_EQ(Model().rowCount(Node(2)), 3);
    EXPECT_EQ(Text(Cell(2, 2, 2)), QStringLiteral("z3"));
    // The count follows the new database: 1 + 1 + 3 = 5.
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QStringLiteral("Project: 5 strings"));
}

TEST_F(DBViewTest, EmptyDatabaseLeavesTheWindowWithoutProject) {
    LoadSampleProject();
    FForm->SetFileName(QStringLiteral("/tmp/german.qlp"));
    // A string stays focused while its project vanishes; the checks below expect the editor to
    // drop its text.
    FocusNode(0, 1);
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    EXPECT_FALSE(FForm->DBValid());
    EXPECT_EQ(Model().rowCount(), 0);
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QString());
    EXPECT_EQ(FForm->FileName(), QString());
    // The window returns to its title without a project, because the file name is cleared too.
    EXPECT_EQ(FForm->windowTitle(), QStringLiteral("Quillmark Language Editor"));
    for (QWidget* control : std::initializer_list<QWidget*>{
             FForm->DeleteTranslationButton, FForm->PreviousStringButton, FForm->NextStringButton,
             FForm->IsTranslatedCheckbox, FForm->DefaultEdit, FForm->TranslationEdit, FForm->ContinueButton})
        EXPECT_FALSE(control->isEnabled()) << control->objectName().toStdString();
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QString()) << "no text of the vanished project stays";
    // An index into an empty model is invalid, so it yields no text.
    EXPECT_EQ(Text(Model().index(0, 0)), QString());
}

TEST_F(DBViewTest, ToggleViewExpandsThenCollapsesAndKeepsItsStateAcrossRebuilds) {
    // The action's data records the toggle state: 0 collapsed, 1 expanded. Without a project,
    // triggering it leaves the state at 0.
    FForm->DBViewToolButton->trigger();
    EXPECT_EQ(FForm->DBViewToolButton->data().toInt(), 0) << "nothing happens without a project";

    LoadSampleProject();
    FForm->DBViewToolButton->trigger();
    EXPECT_EQ(FForm->DBViewToolButton->data().toInt(), 1);
    for (int group = 0; group < 3; ++group)
        EXPECT_TRUE(FForm->DBView->isExpanded(Node(group)));

    // Marking everything complete rebuilds the tree with the same groups, and the expansion
    // survives.
    FForm->MenuMarkAllAsCompletedClick();
    EXPECT_TRUE(FForm->DBView->isExpanded(Node(2))) << "a rebuild of the same shape keeps the tree";

    FForm->DBViewToolButton->trigger();
    EXPECT_EQ(FForm->DBViewToolButton->data().toInt(), 0);
    for (int group = 0; group < 3; ++group)
        EXPECT_FALSE(FForm->DBView->isExpanded(Node(group)));
}

TEST_F(DBViewTest, ControlTTogglesTheViewFromTheKeyboard) {
    LoadSampleProject();
    FForm->show();
    // Keyboard shortcuts reach the view only in an active window, so the test waits for activation
    // before sending Ctrl+T.
    QApplication::setActiveWindow(FForm.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    FForm->DBView->setFocus();
    QTest::keyClick(FForm->DBView, Qt::Key_T, Qt::ControlModifier);
    EXPECT_TRUE(FForm->DBView->isExpanded(Node(2)));
    QTest::keyClick(FForm->DBView, Qt::Key_T, Qt::ControlModifier);
    EXPECT_FALSE(FForm->DBView->isExpanded(Node(2)));
    FForm->hide();
}

// Each long text can be read whole: the cell's tool tip holds it, breaks shown as line breaks and
// its own characters (markup, runs of spaces) as typed.
TEST_F(DBViewTest, ToolTipsHoldTheWholeTextWithItsBreaks) {
    TQMLangProjectDB db;
    const QString longComment = QStringLiteral("Shown in the status bar while the pointer rests on the "
                                               "button; keep it short, the bar is 150 pixels wide.");
    pQMLangItem item = db.AddValue(QStringLiteral("Menu"), QStringLiteral("Save\rall  <b>now</b>"), kOwnerText,
                                   TQMLangFlags(), longComment + QStringLiteral("\r\nSecond line & more"));
    item->TValue = QStringLiteral("Alles\rspeichern");
    db.AddValue(QStringLiteral("Menu"), QStringLiteral("Plain"));
    LoadProject(db);

    // Tool tips are rich text. Reading them back through QTextDocument turns breaks into \n and
    // shows whether markup and entities were escaped: a literal <b> or & must survive as text.
    const auto shown = [this](int Item, int Column) {
        const QString tip = Cell(0, Item, Column).data(Qt::ToolTipRole).toString();
        if (tip.isEmpty())
            return QStringLiteral("<none>");
        EXPECT_TRUE(Qt::mightBeRichText(tip)) << "rich text wraps in the tool tip";
        QTextDocument document;
        document.setHtml(tip);
        return document.toPlainText();
    };
    EXPECT_EQ(shown(0, 2), QStringLiteral("Save\nall  <b>now</b>"));
    EXPECT_EQ(shown(0, 3), QStringLiteral("Alles\nspeichern"));
    // The comment's \r\n becomes one line break, not two.
    EXPECT_EQ(shown(0, 4), longComment + QStringLiteral("\nSecond line & more"));
    EXPECT_EQ(shown(1, 2), QStringLiteral("Plain"));
    EXPECT_EQ(shown(1, 4), QStringLiteral("<none>")) << "no tip for an empty comment";
    EXPECT_EQ(shown(0, 0), QStringLiteral("<none>"));
    EXPECT_EQ(shown(0, 1), QStringLiteral("<none>"));
    EXPECT_FALSE(Node(0).data(Qt::ToolTipRole).isValid()) << "nor for a group";
}

TEST_F(DBViewTest, TheLastColumnFillsTheWidthButKeepsItsOwn) {
    LoadSampleProject();
    FForm->show();
    const QHeaderView& head = *FForm->DBView->header();
    // The form widens, shrinks below the fixed widths and returns to 842, so both growing and
    // shrinking are checked.
    for (int width : {842, 1200, 600, 842}) {
        SCOPED_TRACE(width);
        FForm->resize(width, FForm->height());
        QCoreApplication::processEvents();
        // room is the viewport width left after the four fixed columns, 650 pixels in all.
        const int room = FForm->DBView->viewport()->width() - (150 + 60 + 220 + 220);
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(head.sectionSize(column), (std::array{150, 60, 220, 220}[std::size_t(column)]));
        // The last column takes all the room left but never goes below its own 160.
        EXPECT_EQ(head.sectionSize(4), std::max(room, 160)) << "no empty space right of Comment";
    }
    // A column made narrower by hand gives its room to the last one.
    FForm->DBView->header()->resizeSection(2, 120);
    EXPECT_EQ(head.sectionSize(4), FForm->DBView->viewport()->width() - (150 + 60 + 120 + 220));
    FForm->hide();
}
