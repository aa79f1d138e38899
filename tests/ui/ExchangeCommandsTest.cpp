// File > Export as XLIFF / PO and Import Translations through the main window: the files written,
// the report shown, a bad file refused with nothing changed, and the menu following the project.
#include "files/TranslationExchange.h"

#include <QAction>
#include <QFile>
#include <QMenu>
#include <QUndoStack>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

using TQMKind = TQMFakePrompts::TQMKind;

// Fixture for File > Export as XLIFF / PO and Import Translations. Each test queues its answers in
// FPrompts before it triggers a command, so the command runs through scripted prompts instead of
// real dialogs, and FPrompts.Asked records every prompt in the order it came.
class ExchangeCommandsTest : public TQMMainformTest {
protected:
    // Every file a test writes or reads goes into the fixture's folder FDir, so exports, edited
    // copies and bad files all sit side by side.
    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    // Runs Import Translations on File; the prompt it ends with is Kind.
    void Import(const QString& File, TQMKind Kind) {
        // The file dialog comes first and is confirmed with File. The closing prompt is queued
        // after it because FPrompts hands out its answers strictly in the order they were
        // expected.
        FPrompts.ExpectFile(true, File);
        if (Kind == TQMKind::Error)
            FPrompts.ExpectError();
        else
            FPrompts.ExpectInformation();
        FForm->MenuImportTranslations->trigger();
        // An ASSERT in a void helper leaves only the helper. The calling test keeps running, so
        // its reading of Asked.back() could then show a prompt other than the import's closing
        // one.
        ASSERT_TRUE(FPrompts.AllAnswered());
    }
};

TEST_F(ExchangeCommandsTest, TheMenuItemsNeedAProject) {
    // The test emits aboutToShow by hand, as opening the menu would, so the enabled states reflect
    // whether a project is loaded at that moment; it is emitted again after loading.
    emit FForm->MenuFile->aboutToShow();
    for (QAction* action : {FForm->MenuExportXliff, FForm->MenuExportPo, FForm->MenuImportTranslations})
        EXPECT_FALSE(action->isEnabled()) << action->text().toStdString();
    LoadSampleProject();
    emit FForm->MenuFile->aboutToShow();
    for (QAction* action : {FForm->MenuExportXliff, FForm->MenuExportPo, FForm->MenuImportTranslations})
        EXPECT_TRUE(action->isEnabled()) << action->text().toStdString();
}

TEST_F(ExchangeCommandsTest, BothExportsWriteWhatTheCoreWritesAndAskInTheirOwnDialogs) {
    LoadSampleProject();
    // Each row pairs a command with the title its dialog must carry, the file it is confirmed with
    // and the format used to read that file back.
    const struct {
        QAction* Command;
        const char* Title;
        QString File;
        TQMExchangeFormat Format;
    } exports[] = {
        {FForm->MenuExportXliff, "Export as XLIFF", Path(u"out.xlf"_s), TQMExchangeFormat::Xliff},
        {FForm->MenuExportPo, "Export as PO", Path(u"out.po"_s), TQMExchangeFormat::Po},
    };
    for (const auto& e : exports) {
        SCOPED_TRACE(e.Title);
        FPrompts.ExpectFile(true, e.File);
        // Only a file dialog is queued, so an export that also showed a message or asked a
        // question would leave FPrompts with an unexpected prompt and fail.
        e.Command->trigger();
        ASSERT_TRUE(FPrompts.AllAnswered());
        EXPECT_EQ(FPrompts.Asked.back().Text, QString::fromLatin1(e.Title));
        // The file is read back against the window's own database. When every string was written
        // as the project holds it, each value counts as unchanged, so Unchanged equals ValueCount.
        const TQMImportResult back = ReadTranslations(e.File, FForm->DB(), e.Format);
        ASSERT_TRUE(back.Ok) << back.Error.toStdString();
        EXPECT_EQ(back.Report.Unchanged, FForm->DB().ValueCount());
    }
    // Neither export touches the modified flag.
    EXPECT_FALSE(FForm->Modified());
}

// File: Save, Save As and Restore Backup | the four exports | Import Translations and the memory's
// import and export.
TEST_F(ExchangeCommandsTest, TheFileMenuGroupsTheExportsAndTheImport) {
    // Positions are checked relative to one another, so the checks hold wherever the group starts:
    // Save As, Restore Backup, separator, Export; Export PO two before Import Translations with a
    // separator between; then the two memory commands and a separator.
    const QList<QAction*> actions = FForm->MenuFile->actions();
    const auto at = [&](QAction* Action) { return actions.indexOf(Action); };
    // The ASSERT requires an index above 0. A result of -1 (not found) or 0 would make actions[at
    // - 1] index outside the list.
    ASSERT_GT(at(FForm->MenuExport), 0);
    EXPECT_TRUE(actions[at(FForm->MenuExport) - 1]->isSeparator());
    EXPECT_EQ(at(FForm->MenuRestoreBackup), at(FForm->MenuExport) - 2);
    EXPECT_EQ(at(FForm->MenuSaveAs), at(FForm->MenuRestoreBackup) - 1);
    EXPECT_EQ(at(FForm->MenuExportPo), at(FForm->MenuImportTranslations) - 2);
    EXPECT_TRUE(actions[at(FForm->MenuImportTranslations) - 1]->isSeparator());
    EXPECT_EQ(at(FForm->MenuImportIntoMemory), at(FForm->MenuImportTranslations) + 1);
    EXPECT_EQ(at(FForm->MenuExportMemory), at(FForm->MenuImportTranslations) + 2);
    EXPECT_TRUE(actions[at(FForm->MenuExportMemory) + 1]->isSeparator());
}

TEST_F(ExchangeCommandsTest, BothExportsOfferTheProjectsNameBesideIt) {
    LoadSampleProject();
    // Only the name is set. The offered export name replaces the last suffix and keeps the rest:
    // "Paint Shop.de.qlp" becomes "Paint Shop.de.xlf" and "Paint Shop.de.po".
    FForm->SetFileName(Path(u"Paint Shop.de.qlp"_s));
    const std::pair<QAction*, QString> exports[] = {{FForm->MenuExportXliff, u"Paint Shop.de.xlf"_s},
                                                    {FForm->MenuExportPo, u"Paint Shop.de.po"_s}};
    for (const auto& [command, offered] : exports) {
        SCOPED_TRACE(offered.toStdString());
        // The dialog is confirmed with the preset and folder it opens with, so the file written is
        // exactly the offered one. QFile::exists then shows that it landed in FDir.
        FPrompts.ExpectFileAsOffered();
        command->trigger();
        ASSERT_TRUE(FPrompts.AllAnswered());
        EXPECT_EQ(FPrompts.Asked.back().Preset, offered);
        EXPECT_EQ(FPrompts.Asked.back().Folder, FDir.path());
        EXPECT_TRUE(QFile::exists(Path(offered)));
    }
}

TEST_F(ExchangeCommandsTest, TheImportIsOneStepAndTheReportIsShown) {
    LoadSampleProject();
    const QString file = Path(u"back.po"_s);
    // The core exporter writes a file whose entries match the project. The replacements below turn
    // it into a translator's returned file.
    ASSERT_TRUE(ExportPo(file, FForm->DB()).Ok);
    QString text = QString::fromUtf8(ReadFile(file));
    // Two strings translated, one unit whose source changed since the export.
    text.replace(u"msgid \"Brush\"\nmsgstr \"Brush\""_s, u"msgid \"Brush\"\nmsgstr \"Pinsel\""_s);
    text.replace(u"msgid \"Pen\"\nmsgstr \"Pen\""_s, u"msgid \"Pen\"\nmsgstr \"Stift\""_s);
    // Renaming the msgid makes that unit's source differ from the project, so the import refuses
    // it instead of applying it.
    text.replace(u"msgid \"Misc text\""_s, u"msgid \"Other text\""_s);
    WriteFile(file, text.toUtf8());
    Import(file, TQMKind::Information);
    const QString report = FPrompts.Asked.back().Text;
    EXPECT_TRUE(report.contains(u"Strings changed: 2"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(u"Units refused (source changed): 1"_s)) << report.toStdString();
    EXPECT_TRUE(report.contains(file + u':')) << report.toStdString();
    // The whole import is a single undo step: one Undo brings back both strings and also clears
    // the modified flag.
    EXPECT_EQ(FForm->UndoStack()->count(), 1);
    // Indices are group 2, items 0 and 1, where the sample project holds Brush and Pen.
    EXPECT_EQ(FForm->DB().GetValue(2, 0)->TValue, u"Pinsel"_s);
    EXPECT_EQ(FForm->DB().GetValue(2, 1)->TValue, u"Stift"_s);
    EXPECT_TRUE(FForm->Modified());

    FForm->MenuUndo->trigger();
    EXPECT_EQ(FForm->DB().GetValue(2, 0)->TValue, u"Brush"_s);
    EXPECT_EQ(FForm->DB().GetValue(2, 1)->TValue, u"Pen"_s);
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(ExchangeCommandsTest, AFileThatChangesNothingLeavesNoStep) {
    LoadSampleProject();
    const QString file = Path(u"same.xlf"_s);
    ASSERT_TRUE(ExportXliff(file, FForm->DB()).Ok);
    Import(file, TQMKind::Information);
    // Importing exactly what was exported changes no string, so no undo step is pushed and the
    // project stays unmodified.
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(u"Strings changed: 0"_s));
    EXPECT_EQ(FForm->UndoStack()->count(), 0);
    EXPECT_FALSE(FForm->Modified());
}

// A file of another project, whose header names another language, changes nothing: no step, the
// language stays, and the report says why.
TEST_F(ExchangeCommandsTest, AFileOfAnotherProjectLeavesTheLanguageAndNoStep) {
    LoadSampleProject();
    const qint32 language = FForm->DB().LangCode;
    const QString file = Path(u"other.po"_s);
    // The header names pt_BR, and the single entry's msgctxt does not match this project.
    WriteFile(file, "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                    "\"Language: pt_BR\\n\"\n\nmsgctxt \"Other|12345678-00000000\"\nmsgid \"Hello\"\nmsgstr \"Ola\"\n");
    Import(file, TQMKind::Information);
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(u"belongs to this project; nothing was changed"_s))
        << FPrompts.Asked.back().Text.toStdString();
    // The header's language is not taken over when nothing in the file belongs to the project.
    EXPECT_EQ(FForm->DB().LangCode, language);
    EXPECT_EQ(FForm->UndoStack()->count(), 0);
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(ExchangeCommandsTest, ABadFileIsRefusedWithItsLineAndChangesNothing) {
    LoadSampleProject();
    TQMLangProjectDB before;
    // A copy taken before the import, so SameContent can prove afterwards that not a single value
    // moved.
    before.Assign(FForm->DB());
    const QString file = Path(u"bad.xlf"_s);
    // The xliff root holds no content. The error must begin with the path and ":2: ", which is the
    // line of that root element.
    WriteFile(file, "<?xml version=\"1.0\"?>\n<xliff version=\"1.2\">\n</xliff>\n");
    Import(file, TQMKind::Error);
    const QString message = FPrompts.Asked.back().Text;
    EXPECT_TRUE(message.startsWith(file + u":2: "_s)) << message.toStdString();
    EXPECT_TRUE(message.contains(u"Nothing was imported."_s));
    // A refused file leaves the content, the undo stack and the flag exactly as they were.
    EXPECT_TRUE(SameContent(FForm->DB(), before));
    EXPECT_EQ(FForm->UndoStack()->count(), 0);
    EXPECT_FALSE(FForm->Modified());
}

} // namespace
