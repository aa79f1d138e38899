// The concordance in the window: a word or phrase searched in the project and the memory, the
// hits listed with the phrase marked, Enter on a project hit shows its string; the glossary's
// terms marked in the native text, Alt+1..9 and the glossary dialog.
#include "ui/main/ConcordancePane.h"
#include "ui/main/EditorPane.h"
#include "ui/main/MemoryService.h"
#include "ui/session/ProjectSession.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidget>

#include "memory/TranslationMemory.h"
#include "tests/ui/UiTestUtil.h"

namespace {

// Both the project and the older project in the memory use this LangCode, so the memory's entry is
// in the project's language.
constexpr qint32 kGerman = 1031;

class ConcordanceTest : public TQMMainformTest {
protected:
    // 0 "Open" (translated), 1 "Open Stencil" (translated), 2 "Brush", 3 "Stencil opacity"; the
    // memory knows "Merge Stencil" from an older project.
    void LoadStencilProject() {
        TQMLangProjectDB db;
        db.LangCode = kGerman;
        pQMLangItem open = db.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"));
        open->TValue = QStringLiteral("Öffnen");
        open->IsTranslated = true;
        pQMLangItem stencil = db.AddValue(QStringLiteral("Menu"), QStringLiteral("Open &Stencil"));
        stencil->TValue = QStringLiteral("&Schablone öffnen");
        stencil->IsTranslated = true;
        db.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"));
        db.AddValue(QStringLiteral("Tools"), QStringLiteral("Stencil opacity"));
        LoadProject(db);

        TQMLangProjectDB older;
        older.LangCode = kGerman;
        pQMLangItem merge = older.AddValue(QStringLiteral("Layers"), QStringLiteral("Merge Stencil"));
        merge->TValue = QStringLiteral("Schablone zusammenführen");
        merge->IsTranslated = true;
        // The service must be idle before the test opens the same memory file itself and adds to
        // it.
        FForm->MemoryService->WaitForIdle();
        TQMTranslationMemory memory;
        ASSERT_TRUE(memory.Open(FForm->MemoryService->MemoryFile())) << memory.Status().Message().toStdString();
        QString error;
        ASSERT_TRUE(memory.AddProject(older, QStringLiteral("older.qlp"), error)) << error.toStdString();
    }
    // Searches Phrase from the pane and waits for the memory's hits.
    bool SearchAndWait(const QString& Phrase) {
        // The spy is created before the search starts so a SearchFinished sent at once is counted;
        // count > 0 covers that case, otherwise the wait allows up to 10 s.
        QSignalSpy finished(FForm->ConcordancePane, &TQMConcordancePane::SearchFinished);
        FForm->ConcordancePane->ShowAndSearch(Phrase);
        return finished.count() > 0 || finished.wait(10000);
    }
    void ShowActive() {
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    std::vector<qint32> ProjectHits() const {
        // Project hits carry the string's global index; a negative String marks a memory hit.
        std::vector<qint32> strings;
        for (const TQMConcordanceHit& hit : FForm->ConcordancePane->Hits())
            if (hit.String >= 0)
                strings.push_back(hit.String);
        return strings;
    }
    const TQMConcordanceHit* MemoryHit(const QString& Native) const {
        // Memory hits are told apart by their native text, since they have no string index.
        for (const TQMConcordanceHit& hit : FForm->ConcordancePane->Hits())
            if (hit.String < 0 && hit.Native == Native)
                return &hit;
        return nullptr;
    }
};

TEST_F(ConcordanceTest, FindsThePhraseInTheProjectAndTheMemoryWithItMarked) {
    LoadStencilProject();
    ASSERT_TRUE(SearchAndWait(QStringLiteral("stencil")));
    const TQMConcordancePane& pane = *FForm->ConcordancePane;
    EXPECT_TRUE(pane.isVisibleTo(FForm.get()));
    // Whole words, letter case and the accelerator ignored; the project's hits first.
    EXPECT_EQ(ProjectHits(), (std::vector<qint32>{1, 3}));
    ASSERT_GE(pane.Hits().size(), 3u);
    EXPECT_GE(pane.Hits()[0].String, 0);
    EXPECT_GE(pane.Hits()[1].String, 0);
    // Ranges are start and length: {5, 8} starts at "&" and covers "&Stencil", accelerator
    // included; {0, 7} is "Stencil" at the start of "Stencil opacity".
    EXPECT_EQ(pane.Hits()[0].NativeRanges, (std::vector<TQMTextRange>{{5, 8}})); // "&Stencil" in "Open &Stencil"
    EXPECT_EQ(pane.Hits()[1].NativeRanges, (std::vector<TQMTextRange>{{0, 7}}));
    const TQMConcordanceHit* memory = MemoryHit(QStringLiteral("Merge Stencil"));
    ASSERT_NE(memory, nullptr);
    EXPECT_EQ(memory->Translation, QStringLiteral("Schablone zusammenführen"));
    // "Merge " is six characters, so the memory hit's "Stencil" spans {6, 7}.
    EXPECT_EQ(memory->NativeRanges, (std::vector<TQMTextRange>{{6, 7}}));

    // The rows show the same: the marked word in the text, where the hit is from.
    ASSERT_EQ(pane.HitList->topLevelItemCount(), qsizetype(pane.Hits().size()));
    EXPECT_EQ(pane.HitList->topLevelItem(0)->text(0), QStringLiteral("Open &Stencil"));
    // The HTML form of the text is kept under UserRole + 1: "&" escaped as "&amp;" and the marked
    // range in bold.
    EXPECT_TRUE(pane.HitList->topLevelItem(0)
                    ->data(0, Qt::UserRole + 1)
                    .toString()
                    .contains(QStringLiteral("<b>&amp;Stencil</b>")));
    EXPECT_EQ(pane.HitList->topLevelItem(0)->text(2), FForm->StringCaption(1));
    // Two project hits are counted; the memory's count follows in the same text.
    EXPECT_TRUE(pane.Summary->text().startsWith(QStringLiteral("2 in this project, ")));

    // A translation is searched too.
    ASSERT_TRUE(SearchAndWait(QStringLiteral("Schablone")));
    EXPECT_EQ(ProjectHits(), (std::vector<qint32>{1}));
    // Only string 1 has "Schablone" in its translation; {0, 10} covers "&Schablone", the ampersand
    // included.
    EXPECT_EQ(pane.Hits()[0].TranslationRanges, (std::vector<TQMTextRange>{{0, 10}}));
    // The memory entry is found by its translation "Schablone zusammenführen" too.
    EXPECT_NE(MemoryHit(QStringLiteral("Merge Stencil")), nullptr);
}

TEST_F(ConcordanceTest, MarkedHtmlMarksEachRangeAndEscapesTheRest) {
    struct TQMCase {
        QString Text;
        std::vector<TQMTextRange> Ranges;
        QString Html;
    };
    const QString open = QStringLiteral("<span style=\"background-color:#ffe08a\"><b>");
    const QString close = QStringLiteral("</b></span>");
    // Each case gives text, ranges as start and length, and the HTML expected: plain text escaped,
    // "\r" shown as " ¶ ", each range wrapped in the two marks.
    const TQMCase cases[] = {
        {QStringLiteral("Open file"), {{5, 4}}, QStringLiteral("Open ") + open + QStringLiteral("file") + close},
        {QStringLiteral("a<b a"),
         {{0, 1}, {4, 1}},
         open + QStringLiteral("a") + close + QStringLiteral("&lt;b ") + open + QStringLiteral("a") + close},
        {QStringLiteral("Save\rall"), {}, QStringLiteral("Save \u00b6 all")},
        // A range beyond the text, or overlapping the one before, is left out.
        {QStringLiteral("abc"),
         {{1, 1}, {1, 2}, {2, 5}},
         QStringLiteral("a") + open + QStringLiteral("b") + close + QStringLiteral("c")},
    };
    // In the last case {1, 1} marks "b"; {1, 2} overlaps it and {2, 5} runs past the three
    // characters, so both are dropped.
    for (const TQMCase& c : cases)
        EXPECT_EQ(TQMConcordancePane::MarkedHtml(c.Text, c.Ranges), c.Html) << c.Text.toStdString();
}

TEST_F(ConcordanceTest, EnterOnAProjectHitShowsTheStringWithTheKeysInItsTranslation) {
    LoadStencilProject();
    ShowActive();
    // Group 1 value 0 is "Brush", which has no hits, so a later jump to string 3 is a visible
    // change.
    FocusNode(1, 0); // "Brush"
    ASSERT_TRUE(SearchAndWait(QStringLiteral("Stencil")));
    QTreeWidget& list = *FForm->ConcordancePane->HitList;
    EXPECT_TRUE(FForm->ConcordancePane->SearchEdit->hasFocus());
    // Down from the field into the list, Down to the second hit, Enter.
    QTest::keyClick(FForm->ConcordancePane->SearchEdit, Qt::Key_Down);
    EXPECT_TRUE(list.hasFocus());
    QTest::keyClick(&list, Qt::Key_Down);
    ASSERT_EQ(list.indexOfTopLevelItem(list.currentItem()), 1);
    QTest::keyClick(&list, Qt::Key_Return);
    // Opening a project hit makes its string current, shows its native text, and puts the keys in
    // the translation.
    EXPECT_EQ(FForm->FocusedIndex(), 3);
    EXPECT_EQ(FForm->DefaultEdit->toPlainText(), QStringLiteral("Stencil opacity"));
    EXPECT_TRUE(FForm->TranslationEdit->hasFocus());

    // A memory hit has no string to show.
    const int memoryRow = int(ProjectHits().size());
    ASSERT_LT(memoryRow, list.topLevelItemCount());
    EXPECT_FALSE(FForm->ConcordancePane->OpenHit(memoryRow));
    EXPECT_EQ(FForm->FocusedIndex(), 3);
    FForm->hide();
}

TEST_F(ConcordanceTest, ItsShortcutIsItsOwnAndSearchesTheSelectedWord) {
    LoadStencilProject();
    ShowActive();
    EXPECT_EQ(FForm->MenuConcordance->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    EXPECT_TRUE(FForm->MenuView->actions().contains(FForm->MenuConcordance));
    for (QAction* action : FForm->findChildren<QAction*>()) {
        // No other action may share Ctrl+Shift+F, or the key would be ambiguous.
        if (action != FForm->MenuConcordance) {
            EXPECT_FALSE(action->shortcuts().contains(FForm->MenuConcordance->shortcut()))
                << action->objectName().toStdString();
        }
    }

    // From the translation editor with a word selected: the pane comes with that word searched.
    FocusNode(0, 1); // "Open &Stencil"
    FForm->TranslationEdit->setFocus();
    QTextCursor cursor = FForm->TranslationEdit->textCursor();
    // Positions 1 to 10 skip the "&" at 0, selecting "Schablone" of "&Schablone öffnen".
    cursor.setPosition(1);
    cursor.setPosition(10, QTextCursor::KeepAnchor); // "Schablone"
    FForm->TranslationEdit->setTextCursor(cursor);
    QSignalSpy finished(FForm->ConcordancePane, &TQMConcordancePane::SearchFinished);
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_TRUE(FForm->ConcordancePane->isVisible());
    EXPECT_EQ(FForm->ConcordancePane->SearchEdit->text(), QStringLiteral("Schablone"));
    EXPECT_TRUE(FForm->ConcordancePane->SearchEdit->hasFocus());
    // Searching takes the selected word but does not change the translation.
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), QStringLiteral("&Schablone öffnen")) << "the text is untouched";
    // Esc gives the keys back to the translation.
    QTest::keyClick(FForm->ConcordancePane->SearchEdit, Qt::Key_Escape);
    EXPECT_TRUE(FForm->TranslationEdit->hasFocus());
    FForm->hide();
}

TEST_F(ConcordanceTest, TheEditorsMenusSearchTheSelectionOrTheWordClicked) {
    LoadStencilProject();
    FocusNode(1, 1); // "Stencil opacity"
    struct TQMCase {
        QTextEdit* Edit;
        // SelectFrom and SelectTo are cursor positions, and Clicked the character position passed
        // with the menu request.
        int SelectFrom, SelectTo; // equal: nothing selected
        int Clicked;
        QString Searched; // empty: the action is disabled
    };
    // A selection wins over the click: the first case searches "Stencil" though 12 lies in
    // "opacity". Without a selection, the word at 10 is searched. In the last case the translation
    // editor of this untranslated string holds "Stencil opacity", whose full selection is searched
    // as one phrase.
    const TQMCase cases[] = {
        {FForm->DefaultEdit, 0, 7, 12, QStringLiteral("Stencil")},
        {FForm->DefaultEdit, 0, 0, 10, QStringLiteral("opacity")},
        {FForm->TranslationEdit, 0, 15, 3, QStringLiteral("Stencil opacity")},
    };
    for (const TQMCase& c : cases) {
        QTextCursor cursor = c.Edit->textCursor();
        cursor.setPosition(c.SelectFrom);
        cursor.setPosition(c.SelectTo, QTextCursor::KeepAnchor);
        c.Edit->setTextCursor(cursor);
        QMenu menu;
        // The signal is emitted by hand with an empty menu; the window's handler must add the
        // action named "SearchInConcordance" to it.
        emit FForm->EditorPane->EditorMenuRequested(&menu, c.Edit, c.Clicked);
        QAction* search = menu.findChild<QAction*>(QStringLiteral("SearchInConcordance"));
        ASSERT_NE(search, nullptr);
        EXPECT_EQ(search->text(), QStringLiteral("Search in Concordance"));
        ASSERT_TRUE(search->isEnabled()) << c.Searched.toStdString();
        QSignalSpy finished(FForm->ConcordancePane, &TQMConcordancePane::SearchFinished);
        search->trigger();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        EXPECT_EQ(FForm->ConcordancePane->SearchEdit->text(), c.Searched);
    }
    // The last search, the phrase "Stencil opacity", matches only string 3.
    EXPECT_EQ(ProjectHits(), (std::vector<qint32>{3}));
}

} // namespace
