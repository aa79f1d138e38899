// The glossary in the editor: its terms marked in the native text with their translation and
// note as a tool tip, Alt+1..9 inserting a term's translation as one step, and the dialog that
// adds, changes and removes terms in the file beside the project.
#include "operations/ProjectChecker.h"
#include "ui/dialogs/GlossaryFormUnit.h"
#include "ui/main/EditorPane.h"
#include "ui/main/GlossaryMarks.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QToolTip>
#include <QUndoStack>

#include "tests/ui/UiTestUtil.h"

namespace {

constexpr qint32 kGerman = 1031;

class GlossaryTest : public TQMMainformTest {
protected:
    // 0 "Fill the layer with the brush", 1 "Brush", with the glossary beside the project's file.
    void LoadProjectWithGlossary(const std::vector<TQMGlossaryEntry>& Glossary, bool Checks = false) {
        FPath = FDir.filePath(QStringLiteral("paint.qlp"));
        if (!Glossary.empty()) {
            const TQMWriteResult written = SaveGlossary(GlossaryPath(FPath), Glossary);
            ASSERT_TRUE(written) << written.Message().toStdString();
        }
        FForm->Session().ProvidedChecks().SetOn(Checks);
        TQMLangProjectDB db;
        db.LangCode = kGerman;
        db.AddValue(QStringLiteral("Tools"), QStringLiteral("Fill the layer with the brush"));
        db.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"));
        LoadProject(db);
        // The glossary is read for the project's file.
        FForm->SetFileName(FPath);
    }
    void ShowActive() {
        FForm->show();
        QApplication::setActiveWindow(FForm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    }
    // The ranges the native text's display marks as glossary terms.
    std::vector<TQMTextRange> MarkedRanges() const {
        std::vector<TQMTextRange> ranges;
        const QTextBlock block = FForm->DefaultEdit->document()->firstBlock();
        for (const QTextLayout::FormatRange& range : block.layout()->formats())
            if (range.format.underlineStyle() == QTextCharFormat::DotLine)
                ranges.push_back({range.start, range.length});
        return ranges;
    }
    std::vector<TQMGlossaryEntry> FileEntries() const {
        std::vector<TQMGlossaryEntry> entries;
        EXPECT_TRUE(LoadGlossary(GlossaryPath(FPath), entries).Ok);
        return entries;
    }
    QString FPath;
    const std::vector<TQMGlossaryEntry> kGlossary{
        {QStringLiteral("brush"), QStringLiteral("Pinsel"), QString()},
        {QStringLiteral("Layer"), QStringLiteral("Ebene"), QStringLiteral("feminine; never \"Schicht\"")}};
};

TEST_F(GlossaryTest, TermsAreMarkedInTheNativeTextWithTheirTranslationAsToolTip) {
    LoadProjectWithGlossary(kGlossary);
    FocusNode(0, 0);
    ASSERT_EQ(FForm->DefaultEdit->toPlainText(), QStringLiteral("Fill the layer with the brush"));
    EXPECT_EQ(MarkedRanges(), (std::vector<TQMTextRange>{{9, 5}, {24, 5}}));
    // Laid over the display, never written into the text: the document has no underline and no
    // step to undo.
    QTextCursor probe(FForm->DefaultEdit->document());
    probe.setPosition(11);
    EXPECT_EQ(probe.charFormat().underlineStyle(), QTextCharFormat::NoUnderline);
    EXPECT_FALSE(FForm->DefaultEdit->document()->isUndoAvailable());

    // In the order the terms come in the text: Alt+1 is "layer".
    struct TQMTip {
        int Position;
        QString Tip;
    };
    const TQMTip tips[] = {
        {9, QStringLiteral("Layer \u2192 Ebene\nfeminine; never \"Schicht\"\nAlt+1 inserts the translation")},
        {13, QStringLiteral("Layer \u2192 Ebene\nfeminine; never \"Schicht\"\nAlt+1 inserts the translation")},
        {26, QStringLiteral("brush \u2192 Pinsel\nAlt+2 inserts the translation")},
        {14, QString()},
        {0, QString()},
        {-1, QString()},
    };
    for (const TQMTip& tip : tips)
        EXPECT_EQ(FForm->GlossaryMarks->ToolTipAt(tip.Position), tip.Tip) << tip.Position;

    // Another string, other marks; a glossary emptied, none.
    FocusNode(0, 1);
    EXPECT_EQ(MarkedRanges(), (std::vector<TQMTextRange>{{0, 5}}));
    ASSERT_TRUE(SaveGlossary(GlossaryPath(FPath), {}));
    FForm->Session().RefreshProvidedChecks();
    EXPECT_TRUE(MarkedRanges().empty());
    EXPECT_EQ(FForm->GlossaryMarks->ToolTipAt(1), QString());
}

TEST_F(GlossaryTest, AltNumberInsertsTheTermsTranslationAsOneStep) {
    LoadProjectWithGlossary(kGlossary);
    ShowActive();
    FocusNode(0, 0);
    // The pointer resting on "brush" in the native text asks for its tool tip.
    QTextCursor brush(FForm->DefaultEdit->document());
    brush.setPosition(26);
    const QPoint at = FForm->DefaultEdit->cursorRect(brush).center();
    QHelpEvent help(QEvent::ToolTip, at, FForm->DefaultEdit->viewport()->mapToGlobal(at));
    QApplication::sendEvent(FForm->DefaultEdit->viewport(), &help);
    EXPECT_EQ(QToolTip::text(), QStringLiteral("brush \u2192 Pinsel\nAlt+2 inserts the translation"));
    QToolTip::hideText();
    FForm->TranslationEdit->setFocus();
    // The untouched translation is selected whole: the term takes its place.
    const int steps = FForm->UndoStack()->count();
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_2, Qt::AltModifier);
    EXPECT_EQ(FForm->StringState(0)->TValue, QStringLiteral("Pinsel"));
    EXPECT_EQ(FForm->UndoStack()->count(), steps + 1);
    QTest::keyClicks(FForm->TranslationEdit, QStringLiteral(" "));
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_1, Qt::AltModifier);
    EXPECT_EQ(FForm->StringState(0)->TValue, QStringLiteral("Pinsel Ebene"));
    // The typed space is a step of its own between the two terms.
    EXPECT_EQ(FForm->UndoStack()->count(), steps + 3);
    FForm->UndoStack()->undo();
    EXPECT_EQ(FForm->StringState(0)->TValue, QStringLiteral("Pinsel "));
    // A number with no term does nothing.
    QTest::keyClick(FForm->TranslationEdit, Qt::Key_3, Qt::AltModifier);
    EXPECT_EQ(FForm->StringState(0)->TValue, QStringLiteral("Pinsel "));

    // Alt and a digit open no menu: no title or item of the menu bar takes a digit.
    for (QAction* title : FForm->MainMenu->actions()) {
        EXPECT_FALSE(Accelerator(title->text()).isDigit()) << title->text().toStdString();
        for (QAction* item : title->menu()->actions())
            EXPECT_FALSE(Accelerator(item->text()).isDigit()) << item->text().toStdString();
    }
    EXPECT_EQ(FForm->GlossaryMarks->InsertActions.at(0)->shortcut(), QKeySequence(Qt::ALT | Qt::Key_1));
    FForm->hide();
}

TEST_F(GlossaryTest, TheDialogAddsChangesAndRemovesTermsInTheFile) {
    LoadProjectWithGlossary(kGlossary, true);
    // The messages of the glossary's findings of string Index.
    const auto glossaryFindings = [&](qint32 Index) {
        QStringList messages;
        for (const TQMCheckFinding& finding : FForm->Checker()->FindingsOf(quint32(Index)))
            if (finding.Id == kCheckGlossary)
                messages << finding.Message;
        return messages;
    };
    // Only completed translations are checked.
    FForm->ReplaceTranslation(1, QStringLiteral("Bürste"));
    FForm->SetCompletion(1, true);
    ASSERT_EQ(glossaryFindings(1).size(), 1) << "\"Brush\" is not translated as \"Pinsel\"";
    FPrompts.ExpectDialog(QDialog::Accepted, [&](QDialog& Dialog) {
        auto& form = dynamic_cast<TQMGlossaryDialog&>(Dialog);
        EXPECT_EQ(form.FileName(), GlossaryPath(FPath));
        // Sorted by term, letter case aside.
        ASSERT_EQ(form.Table->rowCount(), 2);
        EXPECT_EQ(form.Table->item(0, 0)->text(), QStringLiteral("brush"));
        EXPECT_EQ(form.Table->item(1, 0)->text(), QStringLiteral("Layer"));

        // Add.
        form.TermEdit->setText(QStringLiteral("Canvas"));
        form.TranslationEdit->setText(QStringLiteral("Leinwand"));
        form.NoteEdit->setText(QStringLiteral("the image, not the cloth"));
        form.AddButton->click();
        EXPECT_EQ(FileEntries(), (std::vector<TQMGlossaryEntry>{kGlossary[0],
                                                                {QStringLiteral("Canvas"), QStringLiteral("Leinwand"),
                                                                 QStringLiteral("the image, not the cloth")},
                                                                kGlossary[1]}));
        EXPECT_EQ(form.Table->item(1, 0)->text(), QStringLiteral("Canvas"));
        EXPECT_EQ(form.Table->selectedItems().front()->row(), 1) << "the term added stays selected";

        // Change: the row selected fills the fields.
        form.Table->selectRow(0);
        EXPECT_EQ(form.TermEdit->text(), QStringLiteral("brush"));
        form.TranslationEdit->setText(QStringLiteral("Malpinsel"));
        form.ChangeButton->click();
        EXPECT_EQ(FileEntries().front(), (TQMGlossaryEntry{QStringLiteral("brush"), QStringLiteral("Malpinsel"), {}}));

        // Search narrows the list; Remove takes out the row selected.
        form.SearchEdit->setText(QStringLiteral("ebene"));
        ASSERT_EQ(form.Table->rowCount(), 1);
        form.Table->selectRow(0);
        form.RemoveButton->click();
        EXPECT_EQ(form.Table->rowCount(), 0);
        EXPECT_EQ(FileEntries().size(), 2u);
        EXPECT_EQ(FileEntries().back().Term, QStringLiteral("Canvas"));
        EXPECT_EQ(form.Message->text(), QString());
    });
    FForm->MenuGlossary->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Glossary"));
    // The session reads the file again: the check and the marks follow.
    EXPECT_EQ(FForm->Session().ProvidedChecks().Glossary(), FileEntries());
    ASSERT_EQ(glossaryFindings(1).size(), 1);
    EXPECT_TRUE(glossaryFindings(1).front().contains(QStringLiteral("'Malpinsel'"))) << "the changed translation";
    FForm->ReplaceTranslation(1, QStringLiteral("Malpinsel"));
    FForm->SetCompletion(1, true);
    EXPECT_TRUE(glossaryFindings(1).isEmpty());
    FocusNode(0, 0);
    EXPECT_EQ(MarkedRanges(), (std::vector<TQMTextRange>{{24, 5}})) << "\"layer\" is no term any more";
}

TEST_F(GlossaryTest, ADamagedFileIsShownAndNotWrittenOver) {
    LoadProjectWithGlossary({});
    QFile damaged(GlossaryPath(FPath));
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly));
    damaged.write("term,translation,note\n\"open quote,x\n");
    damaged.close();
    FPrompts.ExpectDialog(QDialog::Rejected, [&](QDialog& Dialog) {
        auto& form = dynamic_cast<TQMGlossaryDialog&>(Dialog);
        EXPECT_TRUE(form.Message->text().contains(QStringLiteral("glossary.csv")))
            << form.Message->text().toStdString();
        form.TermEdit->setText(QStringLiteral("x"));
        EXPECT_FALSE(form.AddButton->isEnabled());
        EXPECT_FALSE(form.Add());
    });
    FForm->MenuGlossary->trigger();
    ASSERT_TRUE(damaged.open(QIODevice::ReadOnly));
    EXPECT_EQ(damaged.readAll(), QByteArray("term,translation,note\n\"open quote,x\n"));
}

TEST_F(GlossaryTest, AProjectWithoutAFileHasNoGlossaryToEdit) {
    LoadSampleProject();
    FPrompts.ExpectError();
    FForm->MenuGlossary->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("Save the project first")));
}

} // namespace
