// The translation memory in the window: saving feeds it, the suggestions pane offers the memory's
// and the project's translations of the focused string, Ctrl+1..9 insert them, and Apply to All
// Identical spreads a translation in one step.
#include "ui/main/SuggestionsPane.h"

#include "ui/controls/QMElidedLabel.h"
#include "ui/main/MemoryService.h"
#include "ui/session/ProjectSession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QSignalSpy>
#include <QStatusBar>
#include <QTest>
#include <QTextBrowser>
#include <QUndoStack>

#include "memory/TranslationMemory.h"
#include "tests/ui/UiTestUtil.h"

namespace {

constexpr qint32 kGerman = 1031;

class SuggestionsPaneTest : public TQMMainformTest {
protected:
    void LoadGermanProject() {
        TQMLangProjectDB db;
        FillWindowProject(db);
        db.LangCode = kGerman;
        LoadProject(db);
    }
    // The window project in German with one more string, complete, saved as Name; its path.
    QString SaveEarlierProject(const QString& Name, const QString& Native, const QString& Translation) {
        TQMLangProjectDB earlier;
        FillWindowProject(earlier);
        earlier.LangCode = kGerman;
        pQMLangItem item = earlier.AddValue(QStringLiteral("Tools"), Native);
        item->TValue = Translation;
        item->IsTranslated = true;
        const QString path = FDir.filePath(Name);
        SaveProject(path, earlier);
        return path;
    }
    // Focuses the string and waits until the pane shows what the worker found for it.
    bool FocusAndWait(int Group, int Item) {
        QSignalSpy shown(FForm->SuggestionsPane, &TQMSuggestionsPane::SuggestionsShown);
        FocusNode(Group, Item);
        return shown.count() > 0 || shown.wait(10000);
    }
};

TEST_F(SuggestionsPaneTest, SavingPutsTheCompleteStringsIntoTheMemory) {
    LoadGermanProject();
    FocusNode(2, 0);                                        // "Brush"
    FForm->ReplaceTranslation(5, QStringLiteral("Pinsel")); // not complete: stays out of the memory
    FPrompts.ExpectFile(true, FDir.filePath(QStringLiteral("saved.qlp")));
    FForm->MenuSave->trigger();
    FForm->MemoryService->WaitForIdle();

    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(FForm->MemoryService->MemoryFile())) << memory.Status().Message().toStdString();
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kGerman),
              std::optional<QString>(QStringLiteral("Öffnen")));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Brush"), kGerman), std::nullopt);
}

TEST_F(SuggestionsPaneTest, ShowsTheProjectsTranslationOfTheSameTextFirst) {
    LoadGermanProject();
    ASSERT_TRUE(FocusAndWait(0, 2)); // the second "Open"
    const std::vector<TQMSuggestion>& shown = FForm->SuggestionsPane->Suggestions();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front().Score, 100);
    EXPECT_EQ(shown.front().Translation, QStringLiteral("Öffnen"));
    EXPECT_TRUE(FForm->SuggestionsPane->View->toPlainText().contains(QStringLiteral("Öffnen")));
    EXPECT_TRUE(FForm->SuggestionsPane->View->toPlainText().contains(QStringLiteral("Ctrl+1")));
}

TEST_F(SuggestionsPaneTest, CtrlNumberInsertsTheSuggestionAsOneStep) {
    LoadGermanProject();
    ASSERT_TRUE(FocusAndWait(0, 2));
    ASSERT_FALSE(FForm->SuggestionsPane->Suggestions().empty());
    QAction* first = FForm->SuggestionsPane->InsertActions.at(0);
    EXPECT_EQ(first->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_1));
    const int steps = FForm->UndoStack()->count();
    const QString before = FForm->StringState(2)->TValue;
    first->trigger();
    // The untouched translation (still the native text) is selected when the string is focused,
    // so the suggestion replaces it.
    EXPECT_EQ(FForm->StringState(2)->TValue, QStringLiteral("Öffnen"));
    EXPECT_EQ(FForm->UndoStack()->count(), steps + 1);
    FForm->UndoStack()->undo();
    EXPECT_EQ(FForm->StringState(2)->TValue, before);
    // A number with no suggestion does nothing.
    FForm->SuggestionsPane->InsertActions.at(8)->trigger();
    EXPECT_EQ(FForm->UndoStack()->count(), steps + 1);
}

TEST_F(SuggestionsPaneTest, AnAnswerForAStringLeftIsDropped) {
    LoadGermanProject();
    // Going on at once: only the last string's suggestions are shown.
    FocusNode(0, 2);
    ASSERT_TRUE(FocusAndWait(2, 1)); // "Pen": nothing like it
    FForm->MemoryService->WaitForIdle();
    QCoreApplication::processEvents();
    EXPECT_TRUE(FForm->SuggestionsPane->Suggestions().empty());
}

TEST_F(SuggestionsPaneTest, ApplyToAllIdenticalIsOneStepAndSaysHowMany) {
    LoadGermanProject();
    FocusNode(0, 0);
    const int steps = FForm->UndoStack()->count();
    const QString before = FForm->StringState(2)->TValue;
    const QString doNotTranslate = FForm->StringState(1)->TValue;
    FForm->MenuApplyToAllIdentical->trigger();
    EXPECT_EQ(FForm->StringState(2)->TValue, QStringLiteral("Öffnen"));
    EXPECT_EQ(FForm->UndoStack()->count(), steps + 1);
    EXPECT_EQ(FForm->StatusMessage->Text(), QStringLiteral("1 string changed."));
    FForm->UndoStack()->undo();
    EXPECT_EQ(FForm->StringState(2)->TValue, before);
    EXPECT_EQ(FForm->StringState(1)->TValue, doNotTranslate);
}

TEST_F(SuggestionsPaneTest, TheViewMenuShowsAndHidesThePane) {
    EXPECT_TRUE(FForm->MenuView->actions().contains(FForm->MenuSuggestions));
    FForm->MenuSuggestions->trigger();
    EXPECT_TRUE(FForm->SuggestionsPane->isVisibleTo(FForm.get()));
}

TEST_F(SuggestionsPaneTest, ImportsAProjectIntoTheMemoryAndExportsItAsTmx) {
    TQMLangProjectDB earlier;
    FillWindowProject(earlier);
    earlier.LangCode = kGerman;
    pQMLangItem pen = earlier.GetValue(2, 1);
    pen->TValue = QStringLiteral("Stift");
    pen->IsTranslated = true;
    const QString project = FDir.filePath(QStringLiteral("earlier.qlp"));
    SaveProject(project, earlier);

    FPrompts.ExpectFile(true, project);
    FPrompts.ExpectInformation();
    FForm->MenuImportIntoMemory->trigger();
    // The import runs on the memory's worker; its result comes back to the window.
    ASSERT_TRUE(QTest::qWaitFor([&] { return FPrompts.AllAnswered(); }, 10000));
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("added")));

    const QString tmx = FDir.filePath(QStringLiteral("memory.tmx"));
    FPrompts.ExpectFile(true, tmx);
    FForm->MenuExportMemory->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FForm->MenuExportMemory->isEnabled(); }, 10000));
    QFile file(tmx);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    EXPECT_TRUE(written.contains(QStringLiteral("<tmx")));
    EXPECT_TRUE(written.contains(QStringLiteral("Stift")));
}

// Several files at once, on the memory's worker: the command returns at once with the status bar
// saying what goes on, and the result comes when the worker is done.
TEST_F(SuggestionsPaneTest, ImportsSeveralFilesAtOnceWithoutWaitingForThem) {
    const QString project = SaveEarlierProject(QStringLiteral("earlier.qlp"), QStringLiteral("Blend softly"),
                                               QStringLiteral("Weich überblenden"));
    const QString tmx = FDir.filePath(QStringLiteral("colleague.tmx"));
    QFile file(tmx);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<tmx version=\"1.4\"><header creationtool=\"hand\" creationtoolversion=\"1\" segtype=\"sentence\" "
               "o-tmf=\"none\" adminlang=\"en\" srclang=\"en\" datatype=\"plaintext\"/><body>\n"
               "<tu><tuv xml:lang=\"en\"><seg>Smudge tool</seg></tuv><tuv "
               "xml:lang=\"de-DE\"><seg>Wischfinger</seg></tuv></tu>\n"
               "</body></tmx>\n");
    file.close();

    FPrompts.ExpectFiles({project, tmx});
    FPrompts.ExpectInformation();
    FForm->MenuImportIntoMemory->trigger();
    // Nothing is answered before the window's own events run again: the UI thread did not wait.
    EXPECT_FALSE(FPrompts.AllAnswered());
    EXPECT_EQ(FForm->StatusMessage->Text(), QStringLiteral("Importing 2 files into the memory\u2026"));
    EXPECT_FALSE(FForm->MenuImportIntoMemory->isEnabled());
    EXPECT_FALSE(FForm->MenuExportMemory->isEnabled());
    ASSERT_TRUE(QTest::qWaitFor([&] { return FPrompts.AllAnswered(); }, 10000));
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("added")))
        << FPrompts.Asked.back().Text.toStdString();
    EXPECT_TRUE(FForm->MenuImportIntoMemory->isEnabled());
    EXPECT_EQ(FForm->StatusMessage->Text(), QString());

    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(FForm->MemoryService->MemoryFile()));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Blend softly"), kGerman),
              std::optional<QString>(QStringLiteral("Weich überblenden")));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Smudge tool"), kGerman),
              std::optional<QString>(QStringLiteral("Wischfinger")));
}

// A file that cannot be read is said with its name, and nothing of the others stays.
TEST_F(SuggestionsPaneTest, AnImportThatFailsChangesNothing) {
    const QString project = SaveEarlierProject(QStringLiteral("good.qlp"), QStringLiteral("Blur radius"),
                                               QStringLiteral("Weichzeichnerradius"));
    const QString broken = FDir.filePath(QStringLiteral("broken.tmx"));
    QFile file(broken);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<tmx version=\"1.4\"><header/><body><tu>");
    file.close();

    FPrompts.ExpectFiles({project, broken});
    FPrompts.ExpectError();
    FForm->MenuImportIntoMemory->trigger();
    ASSERT_TRUE(QTest::qWaitFor([&] { return FPrompts.AllAnswered(); }, 10000));
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("broken.tmx")))
        << FPrompts.Asked.back().Text.toStdString();
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("The memory was not changed.")));
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(FForm->MemoryService->MemoryFile()));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Blur radius"), kGerman), std::nullopt);
}

TEST_F(SuggestionsPaneTest, ADamagedMemoryIsSaidAndANewOneStartedBesideIt) {
    const QString memoryFile = FForm->MemoryService->MemoryFile();
    {
        QDir().mkpath(QFileInfo(memoryFile).absolutePath());
        QFile::remove(memoryFile + QStringLiteral("-wal"));
        QFile::remove(memoryFile + QStringLiteral("-shm"));
        QFile damaged(memoryFile);
        ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
        damaged.write(QByteArray(8192, 'x'));
    }
    FPrompts.ExpectChoice(QStringLiteral("Start New Memory"));
    FPrompts.ExpectFile(false);
    FForm->MenuExportMemory->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    ASSERT_GE(FPrompts.Asked.size(), 1u);
    EXPECT_TRUE(FPrompts.Asked.front().Text.contains(QFileInfo(memoryFile).fileName()));
    EXPECT_TRUE(FForm->StatusMessage->Text().contains(QStringLiteral("kept as")));
    // The old file is kept under another name, the new memory works.
    EXPECT_GE(QDir(QFileInfo(memoryFile).absolutePath()).entryList(QDir::Files).size(), 2);
    EXPECT_TRUE(FForm->MemoryService->Status());
}

} // namespace
