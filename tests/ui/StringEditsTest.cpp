// The operations every change to a string goes through: each names its string by global index,
// repaints that string's row only, keeps the editor panel in step when the string is focused, and
// hands back the state it replaced, from which the change is taken back exactly.
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <functional>

#include "tests/support/Printers.h"
#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

using TQMRefresh = TMainform::TQMEditorRefresh;

// Global indexes of the window project's strings (tests/support/Projects.h).
constexpr qint32 kOpen = 0;     // group 0, item 0: complete, translated
constexpr qint32 kSaveAll = 1;  // group 0, item 1
constexpr qint32 kMiscText = 3; // group 1, item 0: new
constexpr qint32 kAllThree = 4; // group 1, item 1: all three flags
constexpr qint32 kBrush = 5;    // group 2, item 0
constexpr qint32 kStrings = 7;

} // namespace

class StringEditsTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        LoadSampleProject();
    }
    TQMStringState State(qint32 Index) const { return FForm->StringState(Index).value_or(TQMStringState{}); }
    // The rows the model reported changed, as "group/item" of their first cell, with the columns covered.
    struct TQMChangedRow {
        QModelIndex First;
        int FirstColumn;
        int LastColumn;
    };
    std::vector<TQMChangedRow> ChangedRows(const QSignalSpy& Spy) const {
        std::vector<TQMChangedRow> rows;
        for (const QList<QVariant>& signal : Spy) {
            const auto topLeft = signal[0].value<QModelIndex>();
            const auto bottomRight = signal[1].value<QModelIndex>();
            EXPECT_EQ(topLeft.siblingAtColumn(0), bottomRight.siblingAtColumn(0)) << "one row per signal";
            rows.push_back({topLeft.siblingAtColumn(0), topLeft.column(), bottomRight.column()});
        }
        return rows;
    }
};

TEST_F(StringEditsTest, FocusedIndexIsTheGlobalIndexOfTheFocusedString) {
    FocusNode(2, 1);
    EXPECT_EQ(FForm->FocusedIndex(), 6);
    FocusNode(1, 0);
    EXPECT_EQ(FForm->FocusedIndex(), kMiscText);
    FocusNode(1);
    EXPECT_EQ(FForm->FocusedIndex(), -1) << "a group is no string";
}

// The operations a handler uses on the focused string work as well on any other string, which is
// what taking back a change to a string no longer focused needs.
TEST_F(StringEditsTest, AChangeToAStringNotFocusedRepaintsOnlyItsRowAndLeavesTheEditorsAlone) {
    FocusNode(0, 0);
    TypeIntoTranslation(u"!"_s);
    FForm->SetModified(false);
    QTextEdit& edit = *FForm->TranslationEdit;
    QTextCursor caret = edit.textCursor();
    caret.setPosition(2);
    edit.setTextCursor(caret);
    ASSERT_TRUE(edit.document()->isUndoAvailable());

    const std::function<void()> changes[] = {
        [this] { FForm->SetCompletion(kBrush, true); },
        [this] { FForm->StoreTranslation(kBrush, u"Pinsel"_s); },
        [this] { FForm->ReplaceTranslation(kBrush, u"Pinsel\rfein"_s); },
        [this] {
            FForm->ApplyStringState(kBrush, {u"Quast"_s, false, lfProVersion}, TQMRefresh::Always);
        },
    };
    for (std::size_t k = 0; k < std::size(changes); ++k) {
        SCOPED_TRACE(k);
        QSignalSpy spy(FForm->DBViewModel, &QAbstractItemModel::dataChanged);
        changes[k]();
        const std::vector<TQMChangedRow> rows = ChangedRows(spy);
        // A change of the completion mark also changes the progress its group row shows.
        const bool progressChanged = k == 0 || k == 3;
        ASSERT_EQ(rows.size(), progressChanged ? 2u : 1u);
        EXPECT_EQ(rows[0].First, Node(2, 0));
        if (progressChanged) {
            EXPECT_EQ(rows[1].First, Node(2));
        }
        for (const TQMChangedRow& row : rows) {
            EXPECT_EQ(row.FirstColumn, 0);
            EXPECT_EQ(row.LastColumn, TQMDBViewModel::kColumnCount - 1);
        }
        EXPECT_TRUE(FForm->Modified());
        FForm->SetModified(false);

        EXPECT_EQ(edit.toPlainText(), u"\u00d6ffnen!"_s) << "the focused string's editor is untouched";
        EXPECT_EQ(edit.textCursor().position(), 2);
        EXPECT_TRUE(edit.document()->isUndoAvailable()) << "and keeps its own undo";
        EXPECT_TRUE(FForm->IsTranslatedCheckbox->isChecked());
        EXPECT_EQ(FForm->DefaultEdit->toPlainText(), u"Open"_s);
        EXPECT_EQ(State(kOpen).TValue, u"\u00d6ffnen!"_s);
    }
    EXPECT_EQ(State(kBrush), (TQMStringState{u"Quast"_s, false, lfProVersion}));
    EXPECT_EQ(Node(2, 0).siblingAtColumn(TQMDBViewModel::ColumnTranslation).data().toString(), u"Quast"_s);
    EXPECT_EQ(FForm->UpdateCount(), 0);
}

// Each operation hands back the state it replaced; applying that state takes the change back
// exactly, on the focused string (editors included) and on any other.
TEST_F(StringEditsTest, EachOperationHandsBackTheStateThatUndoesIt) {
    struct TQMCase {
        const char* Name;
        std::function<std::optional<TQMStringState>(TMainform&, qint32)> Change;
    };
    const TQMCase cases[] = {
        {"typing", [](TMainform& F, qint32 I) { return F.StoreTranslation(I, u"getippt"_s); }},
        {"completion set", [](TMainform& F, qint32 I) { return F.SetCompletion(I, true); }},
        {"completion cleared", [](TMainform& F, qint32 I) { return F.SetCompletion(I, false); }},
        {"command text", [](TMainform& F, qint32 I) { return F.ReplaceTranslation(I, u"eins\rzwei & drei"_s); }},
        {"a whole state",
         [](TMainform& F, qint32 I) {
             return F.ApplyStringState(I, {u"alles"_s, true, lfDontTranslate | lfNewValue});
         }},
    };
    for (const bool focused : {true, false}) {
        for (const qint32 index : {kOpen, kSaveAll, kAllThree}) {
            for (const TQMCase& c : cases) {
                SCOPED_TRACE(testing::Message() << c.Name << " on string " << index << (focused ? ", focused" : ""));
                if (focused)
                    FocusNode(index < 3 ? 0 : 1, index < 3 ? index : index - 3);
                else
                    FocusNode(2, 1);
                const TQMStringState before = State(index);
                const std::optional<TQMStringState> previous = c.Change(*FForm, index);
                ASSERT_TRUE(previous.has_value());
                EXPECT_EQ(*previous, before);

                const std::optional<TQMStringState> changed = FForm->ApplyStringState(index, *previous);
                ASSERT_TRUE(changed.has_value());
                EXPECT_EQ(State(index), before) << "taken back";
                if (focused) {
                    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), TMainform::DBTextToEditText(before.TValue));
                    EXPECT_EQ(FForm->IsTranslatedCheckbox->isChecked(), before.IsTranslated);
                }
                EXPECT_EQ(FForm->UpdateCount(), 0);
            }
        }
    }
}

TEST_F(StringEditsTest, AChangeToTheFocusedStringShowsInItsEditorsWithoutWritingBack) {
    FocusNode(2, 0);
    QTextEdit& edit = *FForm->TranslationEdit;

    // A command's text is shown, whole.
    FForm->ReplaceTranslation(kBrush, u"Pinsel\rfein"_s);
    EXPECT_EQ(edit.toPlainText(), u"Pinsel #PARA fein"_s);
    EXPECT_EQ(State(kBrush).TValue, u"Pinsel\rfein"_s);

    // A completion mark shows in the box and leaves the text, caret and all, as it is.
    QTextCursor caret = edit.textCursor();
    caret.setPosition(3);
    edit.setTextCursor(caret);
    FForm->SetCompletion(kBrush, true);
    EXPECT_TRUE(FForm->IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(edit.textCursor().position(), 3);

    // Typed text stays as typed: the editor keeps the marker in the letters it was typed in.
    TypeIntoTranslation(u" #para x"_s);
    EXPECT_EQ(State(kBrush).TValue, u"Pinsel\rfein\rx"_s);
    EXPECT_EQ(edit.toPlainText(), u"Pinsel #PARA fein #para x"_s);

    // Restoring a state shows its translation and mark. A line feed, which the editor's change
    // event would drop, shows that nothing was written back.
    FForm->ApplyStringState(kBrush, {u"Brush\nfine"_s, false, {}});
    EXPECT_EQ(edit.toPlainText(), u"Brush\nfine"_s);
    EXPECT_FALSE(FForm->IsTranslatedCheckbox->isChecked());
    EXPECT_EQ(State(kBrush), (TQMStringState{u"Brush\nfine"_s, false, {}})) << "the editors wrote nothing back";
    EXPECT_EQ(FForm->UpdateCount(), 0);
}

// Whatever a command puts into a translation, the stored text is what the translation editor
// gives back, so the next keystroke in the editor changes only what was typed. Line ends are
// dropped and markers read as breaks; every other character, a no-break space too, stays.
TEST_F(StringEditsTest, ACommandsTextIsStoredAsTheEditorGivesItBack) {
    struct TQMCase {
        QString Text;
        QString Stored;
    };
    const TQMCase cases[] = {
        {u"eins\rzwei"_s, u"eins\rzwei"_s},
        {u"eins\r\nzwei"_s, u"eins\rzwei"_s},
        {u"line\nfeed"_s, u"linefeed"_s},
        {u"typed #para marker"_s, u"typed\rmarker"_s},
        {u"no\u00a0break"_s, u"no\u00a0break"_s},
        {u"100\u00a0%\u00a0#PARA\u00a0x"_s, u"100\u00a0%\u00a0\r\u00a0x"_s},
        {u"para\u2029separator"_s, u"paraseparator"_s},
        {u"line\u2028separator"_s, u"lineseparator"_s},
        {u"  spaces  "_s, u"  spaces  "_s},
        {QString(), QString()},
        {u"\u00d6ffnen & \"so\""_s, u"\u00d6ffnen & \"so\""_s},
    };
    for (const TQMCase& c : cases) {
        SCOPED_TRACE(c.Text.toStdString());
        FocusNode(2, 0);
        QGuiApplication::clipboard()->setText(c.Text);
        FForm->MenuPaste->trigger();
        EXPECT_EQ(State(kBrush).TValue, c.Stored);
        EXPECT_EQ(TMainform::TranslationOfCommandText(c.Text), c.Stored);
        // The editor's change event, as after a keystroke that changed nothing, stores the same.
        FForm->TranslationEditChange();
        EXPECT_EQ(State(kBrush).TValue, c.Stored);

        // A string not focused gets the same translation from the same text.
        FForm->ReplaceTranslation(6, c.Text);
        EXPECT_EQ(State(6).TValue, c.Stored);
    }
}

// A no-break space typed into the translation editor is stored as typed, not as a plain space.
TEST_F(StringEditsTest, ATypedNoBreakSpaceIsStoredAsTyped) {
    FocusNode(2, 0);
    TypeIntoTranslation(u"\u00a0km"_s);
    EXPECT_EQ(State(kBrush).TValue, u"Brush\u00a0km"_s);
}

TEST_F(StringEditsTest, NothingChangesForAnIndexThatNamesNoString) {
    FocusNode(0, 0);
    QSignalSpy spy(FForm->DBViewModel, &QAbstractItemModel::dataChanged);
    for (const qint32 index : {-1, kStrings, 1000000}) {
        SCOPED_TRACE(index);
        EXPECT_EQ(FForm->StringState(index), std::nullopt);
        EXPECT_EQ(FForm->StoreTranslation(index, u"x"_s), std::nullopt);
        EXPECT_EQ(FForm->SetCompletion(index, true), std::nullopt);
        EXPECT_EQ(FForm->ReplaceTranslation(index, u"x"_s), std::nullopt);
        EXPECT_EQ(FForm->ApplyStringState(index, {}), std::nullopt);
    }
    EXPECT_EQ(spy.count(), 0);
    EXPECT_FALSE(FForm->Modified());

    // Without a project no index names a string.
    FForm->DB().ClearDB();
    FForm->UpdateDBView();
    EXPECT_EQ(FForm->SetCompletion(0, true), std::nullopt);
    EXPECT_FALSE(FForm->Modified());
}

// A history entry names its string by global index: it carries that string's translation, and an
// index the project does not have, or the focused string's own, does nothing.
TEST_F(StringEditsTest, HistoryEntriesNameTheirStringByGlobalIndex) {
    FocusNode(0, 2); // "Open" as a control: the first string's "Öffnen" is offered
    ASSERT_EQ(FForm->HistoryPopup->actions().size(), 1);
    EXPECT_EQ(FForm->HistoryPopup->actions()[0]->data(), QVariant::fromValue<qint32>(kOpen));

    const auto choose = [this](QVariant Data) {
        QAction entry;
        entry.setData(Data);
        FForm->HistoryPopupMenuClick(&entry);
    };
    FocusNode(2, 0);
    for (const QVariant& data : {QVariant::fromValue<qint32>(kStrings), QVariant::fromValue<qint32>(-1),
                                 QVariant::fromValue<qint32>(kBrush), QVariant(u"0"_s), QVariant()}) {
        SCOPED_TRACE(data.toString().toStdString());
        choose(data);
        EXPECT_EQ(State(kBrush).TValue, u"Brush"_s);
        EXPECT_FALSE(FForm->Modified());
    }
    choose(QVariant::fromValue<qint32>(kOpen));
    EXPECT_EQ(State(kBrush).TValue, u"\u00d6ffnen"_s);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), u"\u00d6ffnen"_s);
    EXPECT_TRUE(FForm->Modified());

    // An entry of a larger project names no string of a smaller one opened since.
    TQMLangProjectDB small;
    small.AddValue(u"G"_s, u"one"_s);
    small.AddValue(u"G"_s, u"two"_s);
    LoadProject(small);
    FocusNode(0, 0);
    choose(QVariant::fromValue<qint32>(kBrush));
    EXPECT_EQ(State(0).TValue, u"one"_s);
    EXPECT_FALSE(FForm->Modified());
}
