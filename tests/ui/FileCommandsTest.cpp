// The File menu commands end to end: real files in a temporary folder, the scripted prompts for
// every question and dialog, and the window's caption, status, tree and flags afterwards.
#include "files/ExportLangProjectDB.h"
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "operations/MergeLangProjectDB.h"
#include "ui/dialogs/PropertiesFormUnit.h"
#include "ui/dialogs/StatisticFormUnit.h"
#include "ui/main/DBViewModel.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>

#include "tests/ui/UiTestUtil.h"

namespace {

using TQMAnswer = TQMPrompts::TQMAnswer;
using TQMKind = TQMFakePrompts::TQMKind;

// The window title when no project file is named. With a file, " [name]" is appended with the bare
// file name, e.g. " [german.qlp]".
const QString kCaption = QStringLiteral("Quillmark Language Editor");
const QString kSaveQuestion =
    QStringLiteral("The Quillmark Language Project has been modified. Do you want to save it?");
// Compared word for word with the question the window asks, so this text must stay exactly as the
// window words it.
const QString kMergeQuestion = QStringLiteral("Do you want to merge this Quillmark Language Project with an new one?");

// A translation one code unit longer than a text field holds: no file can take it.
const QString kTooLong(512, QLatin1Char('x'));

// Everything a project holds, also what no file could take.
QString Dump(const TQMLangProjectDB& DB) {
    // Properties come first, one per line, then each group as "[name]" followed by one '|'-joined
    // line per item. Comparing two dumps catches a change in any field, including a text no file
    // could take.
    QStringList lines{DB.LangAuthor,
                      DB.LangName,
                      DB.LangComment,
                      QString::number(DB.LangCode),
                      TPropertiesForm::VersionToText(DB.LangVersion),
                      QString::number(DB.LangType)};
    // GetValue takes quint32 indices; g runs from 0 to GroupCount - 1, so the cast never wraps.
    for (int g = 0; g < DB.GroupCount(); ++g) {
        const pQMLangGroup group = DB.GetValue(quint32(g));
        lines << QStringLiteral("[") + group->GroupName + QStringLiteral("]");
        for (const pQMLangItem item : group->Items)
            lines << QStringList{QString::number(item->OValueCRC),
                                 QString::number(item->OwnerCRC),
                                 item->OValue,
                                 item->TValue,
                                 QString::number(item->IsTranslated),
                                 QString::number(int(item->Flags)),
                                 item->Comment}
                         .join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char('\n'));
}

// A second project with as many groups as the sample project but other strings in them.
void FillOtherProject(TQMLangProjectDB& DB) {
    // ClearDB first, so the project ends with exactly these six strings in the groups File, Edit
    // and Colours, whatever it held before.
    DB.ClearDB();
    DB.AddValue(QStringLiteral("File"), QStringLiteral("Quit"));
    DB.AddValue(QStringLiteral("Edit"), QStringLiteral("Undo"));
    for (const char* text : {"Red", "Green", "Blue", "Alpha"})
        DB.AddValue(QStringLiteral("Colours"), QString::fromLatin1(text));
    // The name differs as well, so the serialized bytes cannot match the sample's.
    DB.LangName = QStringLiteral("Other");
}

} // namespace

class FileCommandsTest : public TQMMainformTest {
protected:
    // Every command that shows a wait cursor must restore it, whether it ends in success, an error
    // or a cancel. A cursor left over from a test fails it here.
    void TearDown() override {
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << "the wait cursor outlived its command";
        TQMMainformTest::TearDown();
    }

    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // Writes DB's serialized bytes into FDir under Name and returns the full path, ready to answer
    // a file dialog with.
    QString WriteProjectFile(const QString& Name, const TQMLangProjectDB& DB) {
        const QString path = Path(Name);
        WriteFile(path, ProjectBytes(DB));
        return path;
    }

    // Opens a file through the window's Open command, answering its file dialog with Path.
    void OpenFile(const QString& Path) {
        // Any prompt that comes before the file dialog, such as the save question for unsaved
        // changes, must already be queued by the caller, because answers are taken in order.
        FPrompts.ExpectFile(true, Path);
        FForm->OpenToolButton->trigger();
    }

    // The sample project opened from german.qlp, as a translator would have it.
    QString OpenSample() {
        // Built in memory, written to disk and opened through the window. Unlike
        // LoadSampleProject, this leaves the window with a file name and an unmodified project.
        TQMLangProjectDB db;
        FillWindowProject(db);
        db.LangCode = 1031;
        db.LangVersion = {4, 0, 1, 2};
        db.LangAuthor = QStringLiteral("Translator");
        const QString path = WriteProjectFile(QStringLiteral("german.qlp"), db);
        OpenFile(path);
        return path;
    }

    // An edit as the editor panel makes it: a new translation, and the project marked modified.
    void Edit(const QString& Translation = QStringLiteral("Alles speichern")) {
        // Writes straight into group 0, item 1 and sets the flag by hand, so no undo step is
        // pushed. Passing kTooLong sets up a save that must fail.
        FForm->DB().GetValue(0, 1)->TValue = Translation;
        FForm->SetModified(true);
    }

    // Sorted by name, so two listings compare equal whatever order the file system returns them
    // in.
    QStringList FilesInFolder() const { return QDir(FDir.path()).entryList(QDir::Files, QDir::Name); }

    // What a command that must leave the window alone may not change.
    struct TQMWindowState {
        // The full Dump, so a change to any field of any item counts.
        QString Project;
        QString Caption;
        QString FileName;
        bool Modified = false;
        bool Valid = false;
        int Groups = 0;
        // Both status panels joined by '|': panel 0 holds the string count and panel 1 holds
        // "Modified" or nothing.
        QString Status;
        // The folder's files, so a command that leaves a new or partial file behind is caught.
        QStringList Files;
    };
    // Taken before and after a command. ExpectUnchanged compares it field by field, so a failure
    // names the part that moved.
    TQMWindowState State() const {
        return {Dump(FForm->DB()),
                FForm->windowTitle(),
                FForm->FileName(),
                FForm->Modified(),
                FForm->DBValid(),
                FForm->DBViewModel->rowCount(),
                FForm->StatusPanels[0]->text() + QLatin1Char('|') + FForm->StatusPanels[1]->text(),
                FilesInFolder()};
    }
    // What is appended to every mismatch, so a loop over cases shows which case failed.
    void ExpectUnchanged(const TQMWindowState& Before, const char* What) const {
        const TQMWindowState now = State();
        EXPECT_EQ(now.Project, Before.Project) << What << ": the project changed";
        EXPECT_EQ(now.Caption, Before.Caption) << What;
        EXPECT_EQ(now.FileName, Before.FileName) << What;
        EXPECT_EQ(now.Modified, Before.Modified) << What;
        EXPECT_EQ(now.Valid, Before.Valid) << What;
        EXPECT_EQ(now.Groups, Before.Groups) << What;
        EXPECT_EQ(now.Status, Before.Status) << What;
        EXPECT_EQ(now.Files, Before.Files) << What;
    }

    // The tree shows exactly the database's strings, group by group.
    void ExpectTreeShowsDB() const {
        const TQMLangProjectDB& db = FForm->DB();
        // ASSERT first: if the counts differ, the loop below would ask the model for rows it
        // lacks.
        ASSERT_EQ(FForm->DBViewModel->rowCount(), db.GroupCount());
        for (int g = 0; g < db.GroupCount(); ++g) {
            // Each node must point to the very item object held by the database, not just an equal
            // text. A node left from an earlier project fails here.
            const QModelIndex group = FForm->DBViewModel->GroupNode(g);
            ASSERT_EQ(FForm->DBViewModel->rowCount(group), int(db.GetValue(quint32(g))->Items.size())) << g;
            for (int i = 0; i < FForm->DBViewModel->rowCount(group); ++i)
                EXPECT_EQ(FForm->DBViewModel->ItemOf(FForm->DBViewModel->ItemNode(g, i)),
                          db.GetValue(quint32(g), quint32(i)));
        }
    }

    // Walks Asked from newest to oldest and returns the text of the last prompt of that kind, or
    // an empty string if none was asked.
    QString LastText(TQMKind Kind) const {
        for (auto it = FPrompts.Asked.rbegin(); it != FPrompts.Asked.rend(); ++it) {
            if (it->Kind == Kind)
                return it->Text;
        }
        return {};
    }

    // Runs a command that asks a question, then for a file, and must refuse that file: an error
    // that names the file, says why and what did not happen, and a window left as it was.
    void ExpectFileRefused(QAction* Command, TQMAnswer Answer, const char* Name, const char* Says,
                           const char* NotDone) {
        const QString path = Path(QString::fromLatin1(Name));
        const TQMWindowState before = State();
        // The order is question, then file, then error: the save question for Open, the merge
        // question for Merge. All three must be used up.
        FPrompts.ExpectQuestion(Answer);
        FPrompts.ExpectFile(true, path);
        FPrompts.ExpectError();
        Command->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered()) << Name;
        // After the error the window must match the snapshot, unsaved edits included, and the tree
        // must still show the database.
        ExpectUnchanged(before, Name);
        ExpectTreeShowsDB();
        const QString message = LastText(TQMKind::Error);
        // The message must carry the full path, the reason and what was not done, e.g. "not
        // opened" or "not merged".
        EXPECT_TRUE(message.contains(path)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(Says))) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(NotDone))) << message.toStdString();
    }

    void ExpectFileMenu(bool WithProject) {
        // Emitted by hand so the enabled states are updated as when the menu opens. Every project
        // command must follow WithProject.
        emit FForm->MenuFile->aboutToShow();
        for (QAction* action : {FForm->MenuSave, FForm->MenuSaveAs, FForm->MenuExport, FForm->MenuExportToCSV,
                                FForm->MenuStatistic, FForm->MenuProperties, FForm->MenuMerge})
            EXPECT_EQ(action->isEnabled(), WithProject) << action->text().toStdString();
        // Open and Exit stay enabled with or without a project.
        EXPECT_TRUE(FForm->MenuOpen->isEnabled());
        EXPECT_TRUE(FForm->MenuExit->isEnabled());
    }
};

// ---- Open ----------------------------------------------------------------------------------

TEST_F(FileCommandsTest, OpenShowsTheProjectUnderItsName) {
    // Before any project is open, the project commands are disabled.
    ExpectFileMenu(false);
    const QString path = OpenSample();

    // Only the open dialog is asked: there is no save question without edits and no message on
    // success.
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_EQ(FPrompts.Asked[0].Text, QStringLiteral("Open Quillmark Language Project"));
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [german.qlp]"));
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FForm->DBValid());
    // The sample holds 7 strings. Panel 1 stays empty while the project is unmodified.
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QStringLiteral("Project: 7 strings"));
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString());
    // Serializing the window's database gives back the file's bytes, so loading lost or altered
    // nothing.
    EXPECT_TRUE(ProjectBytes(FForm->DB()) == FileBytes(path)) << "the window holds the file's project";
    ExpectTreeShowsDB();
    ExpectFileMenu(true);
}

TEST_F(FileCommandsTest, OpeningASecondProjectLeavesNoNodeOfTheFirst) {
    OpenSample();
    Edit();
    TQMLangProjectDB other;
    FillOtherProject(other);
    // The same group count on purpose: a tree that kept item rows of the first project under
    // groups at equal positions would show up in ExpectTreeShowsDB.
    ASSERT_EQ(other.GroupCount(), FForm->DB().GroupCount());
    const QString path = WriteProjectFile(QStringLiteral("other.qlp"), other);

    // Edit made the project modified, so Open asks the save question first; No discards the edit.
    FPrompts.ExpectQuestion(TQMAnswer::No);
    OpenFile(path);

    EXPECT_TRUE(ProjectBytes(FForm->DB()) == ProjectBytes(other));
    ExpectTreeShowsDB();
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [other.qlp]"));
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString()) << "\"Modified\" disappears";
    // 6 strings: Quit, Undo and the four colours.
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QStringLiteral("Project: 6 strings"));
}

TEST_F(FileCommandsTest, OpeningAProjectWithoutStringsLeavesNoProject) {
    OpenSample();
    TQMLangProjectDB empty;
    // A project without strings is written and opened. The window then holds no project: no tree
    // rows, no count, and the project commands are disabled.
    OpenFile(WriteProjectFile(QStringLiteral("empty.qlp"), empty));
    EXPECT_FALSE(FForm->DBValid());
    EXPECT_EQ(FForm->DBViewModel->rowCount(), 0);
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QString());
    ExpectFileMenu(false);
}

// A file that could not be read leaves the project in the window exactly as it was, unsaved
// changes included, and says which file and why.
TEST_F(FileCommandsTest, OpenOfAnUnreadableFileKeepsTheProject) {
    OpenSample();
    Edit();
    const QString cut = Path(QStringLiteral("cut.qlp"));
    // Only the first 100 bytes are kept, which end inside the properties, so no string is complete
    // and the message says "0 complete strings".
    WriteFile(cut, FileBytes(Path(QStringLiteral("german.qlp"))).left(100)); // inside the properties
    WriteFile(Path(QStringLiteral("wrong.qlp")), QByteArray("QLX\x01 this is no project", 24));
    WriteFile(Path(QStringLiteral("empty file.qlp")), QByteArray());
    // A folder bearing a project file's name; opening it must be refused with a message that says
    // "folder".
    QDir(FDir.path()).mkdir(QStringLiteral("folder.qlp"));

    const struct {
        const char* Name;
        const char* Says;
    } cases[] = {
        {"missing.qlp", "Cannot open"},
        {"wrong.qlp", "is not a language project file"},
        {"empty file.qlp", "is not a language project file"},
        {"folder.qlp", "folder"},
        {"cut.qlp", "0 complete strings"},
    };
    // Each case answers the save question with No and then confirms the file. The edited project
    // must survive every refusal.
    for (const auto& c : cases)
        ExpectFileRefused(FForm->MenuOpen, TQMAnswer::No, c.Name, c.Says, "not opened");
}

TEST_F(FileCommandsTest, DamagedFileOpensWhatWasReadWithoutTakingItsName) {
    OpenSample();
    const QString damaged = Path(QStringLiteral("damaged.qlp"));
    // chopped(10) drops the last 10 bytes, so the final string is incomplete and the reader keeps
    // 6 of the sample's 7.
    const QByteArray bytes = FileBytes(Path(QStringLiteral("german.qlp"))).chopped(10);
    WriteFile(damaged, bytes);
    TQMLangProjectDB expected;
    // The core reader, run on the same bytes, gives the project the window must show.
    const TQMLoadResult read = TQMLangProjectReader().LoadProjectDB(damaged, expected);
    ASSERT_TRUE(read.IsDamaged());
    ASSERT_EQ(read.ItemsRead, 6);

    FPrompts.ExpectFile(true, damaged);
    FPrompts.ExpectInformation();
    FForm->MenuOpen->trigger();

    const QString warning = LastText(TQMKind::Information);
    EXPECT_TRUE(warning.contains(damaged)) << warning.toStdString();
    EXPECT_TRUE(warning.contains(QStringLiteral("6 complete strings"))) << warning.toStdString();
    EXPECT_TRUE(ProjectBytes(FForm->DB()) == ProjectBytes(expected));
    ExpectTreeShowsDB();
    // The damaged file's name is not taken, so a later Save cannot overwrite the original without
    // the user choosing it.
    EXPECT_EQ(FForm->FileName(), QString());
    EXPECT_EQ(FForm->windowTitle(), kCaption);
    EXPECT_FALSE(FForm->Modified());

    // Save asks where to write; the damaged original stays as it is unless the user picks it.
    FPrompts.ExpectFile(false);
    FForm->MenuSave->trigger();
    EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Save Quillmark Language Project"));
    EXPECT_TRUE(FileBytes(damaged) == bytes);
}

// Open with unsaved changes asks the close question first: only a project that was saved or
// knowingly discarded is replaced.
TEST_F(FileCommandsTest, OpenWithUnsavedChangesAsksFirst) {
    TQMLangProjectDB other;
    FillOtherProject(other);
    const QString otherPath = WriteProjectFile(QStringLiteral("other.qlp"), other);

    // The file may have been changed by another program (then Save asks, and Save As is taken
    // and cancelled) or deleted (then Save writes it again).
    enum class TQMSave { None, Written, WrittenAgain, NoFileDialogCancelled, Fails };
    const struct {
        const char* Name;
        TQMAnswer Answer;
        TQMSave Save;
        bool Opens;
    } cases[] = {
        {"Cancel", TQMAnswer::Cancel, TQMSave::None, false},
        {"No", TQMAnswer::No, TQMSave::None, true},
        {"Yes", TQMAnswer::Yes, TQMSave::Written, true},
        {"Yes, the file deleted meanwhile", TQMAnswer::Yes, TQMSave::WrittenAgain, true},
        {"Yes, Save As cancelled", TQMAnswer::Yes, TQMSave::NoFileDialogCancelled, false},
        {"Yes, save fails", TQMAnswer::Yes, TQMSave::Fails, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh window for each case, with Asked cleared: Asked[0] is then OpenSample's dialog
        // and Asked[1] the save question.
        FForm = std::make_unique<TMainform>(&FPrompts);
        FPrompts.Asked.clear();
        const QString path = OpenSample();
        // With kTooLong the save fails. edited then stays empty, and the Fails case never compares
        // it because written is false there.
        Edit(c.Save == TQMSave::Fails ? kTooLong : QStringLiteral("Alles speichern"));
        if (c.Save == TQMSave::NoFileDialogCancelled)
            WriteFile(path, QByteArray("changed by another program"));
        if (c.Save == TQMSave::WrittenAgain)
            QFile::remove(path);
        // Taken after the file was changed or removed, so the non-written cases compare against
        // what is on disk right before Open.
        const QByteArray onDisk = FileBytes(path);
        const QByteArray edited = c.Save == TQMSave::Fails ? QByteArray() : ProjectBytes(FForm->DB());
        const TQMWindowState before = State();

        FPrompts.ExpectQuestion(c.Answer);
        if (c.Save == TQMSave::NoFileDialogCancelled) {
            FPrompts.ExpectChoice(QStringLiteral("Save As..."));
            FPrompts.ExpectFile(false);
        }
        if (c.Save == TQMSave::Fails)
            FPrompts.ExpectError();
        if (c.Opens)
            FPrompts.ExpectFile(true, otherPath);
        FForm->MenuOpen->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
        EXPECT_EQ(FPrompts.Asked[1].Text, kSaveQuestion);

        const bool written = c.Save == TQMSave::Written || c.Save == TQMSave::WrittenAgain;
        // Written cases must hold the edited bytes. All other cases must hold the file as it was
        // before Open, foreign bytes included.
        const QByteArray expectedOnDisk = written ? edited : onDisk;
        EXPECT_TRUE(FileBytes(path) == expectedOnDisk) << "saved before the project was replaced, or not at all";
        if (c.Opens) {
            EXPECT_TRUE(ProjectBytes(FForm->DB()) == ProjectBytes(other));
            EXPECT_EQ(FForm->FileName(), otherPath);
            EXPECT_FALSE(FForm->Modified());
        } else {
            // When Open is abandoned, the window, the file name and the unsaved edit all stay.
            ExpectUnchanged(before, c.Name);
        }
        if (c.Save == TQMSave::Fails) {
            // The error names the item whose text no file could take.
            EXPECT_TRUE(LastText(TQMKind::Error).contains(QStringLiteral("String-2")));
        }
    }
}

// ---- Save and Save As ------------------------------------------------------------------------

TEST_F(FileCommandsTest, SaveWritesTheProjectToItsFileWithoutADialog) {
    const QString path = OpenSample();
    Edit();
    FPrompts.Asked.clear();
    // With a file name known, the tool button saves directly: no prompt of any kind.
    FForm->SaveToolButton->trigger();
    EXPECT_TRUE(FPrompts.Asked.empty());
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QString());
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [german.qlp]"));

    // Without "Modified" shown Save still writes.
    QFile::remove(path);
    // The file was removed while the project is unmodified; Save still writes it again without
    // asking.
    FForm->MenuSave->trigger();
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_TRUE(FPrompts.Asked.empty());
}

TEST_F(FileCommandsTest, SaveWithoutAnExistingFileRunsSaveAs) {
    LoadSampleProject(); // read by the test: the window knows no file name
    Edit();
    const QString path = Path(QStringLiteral("new.qlp"));
    // The window knows no file name, so Save falls through to the save dialog.
    FPrompts.ExpectFile(true, path);
    FForm->MenuSave->trigger();
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_EQ(FPrompts.Asked[0].Text, QStringLiteral("Save Quillmark Language Project"));
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [new.qlp]"));
    EXPECT_FALSE(FForm->Modified());
}

// A file another program deleted is simply written again: there is nothing on disk to lose.
TEST_F(FileCommandsTest, SaveAfterTheFileWasDeletedWritesItAgainWithoutAQuestion) {
    const QString path = OpenSample();
    // Run once unmodified and once modified. The file is removed each round, and Save recreates it
    // silently both times.
    for (const bool modified : {false, true}) {
        SCOPED_TRACE(modified ? "modified" : "not modified");
        QFile::remove(path);
        if (modified)
            Edit(QStringLiteral("Alles sichern"));
        FPrompts.Asked.clear();
        FForm->MenuSave->trigger();
        EXPECT_TRUE(FPrompts.Asked.empty());
        EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
        EXPECT_EQ(FForm->FileName(), path);
        EXPECT_FALSE(FForm->Modified());
    }
}

// Where the project's file was is now something that is not a file: Save asks for a name, and
// cancelling that saves nothing.
TEST_F(FileCommandsTest, SaveWhereTheFileIsNoLongerAFileAsksForANameAndCancelSavesNothing) {
    const QString path = OpenSample();
    QFile::remove(path);
    // A folder now stands at the project's path.
    ASSERT_TRUE(QDir().mkdir(path));
    for (const bool modified : {false, true}) {
        if (modified)
            Edit();
        const TQMWindowState before = State();
        // The save dialog is cancelled, so nothing may change, the flag included.
        FPrompts.ExpectFile(false);
        FForm->MenuSave->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered());
        ExpectUnchanged(before, modified ? "modified" : "not modified");
    }
}

TEST_F(FileCommandsTest, SaveAsWritesUnderTheNewName) {
    const QString old = OpenSample();
    const QByteArray oldBytes = FileBytes(old);
    Edit();
    const QString path = Path(QStringLiteral("copy.qlp"));
    FPrompts.ExpectFile(true, path);
    FForm->MenuSaveAs->trigger();
    // The preset is empty because nothing was chosen in the save dialog before, even though a
    // project file is open.
    EXPECT_EQ(FPrompts.Asked.back().Preset, QString()) << "nothing chosen in this dialog before";
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_TRUE(FileBytes(old) == oldBytes);
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [copy.qlp]"));
    EXPECT_FALSE(FForm->Modified());

    // A later Save goes to the new file.
    Edit(QStringLiteral("Alle sichern"));
    FForm->MenuSave->trigger();
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_TRUE(FileBytes(old) == oldBytes);
}

// A failed save says why, keeps the project modified under its old name and leaves the file
// that was to be replaced as it was.
TEST_F(FileCommandsTest, FailedSaveKeepsTheProjectModifiedAndTheFileAsItWas) {
    const QString path = OpenSample();
    const QString existing = Path(QStringLiteral("existing.qlp"));
    // The file Save As would replace; a failure must leave these bytes.
    WriteFile(existing, QByteArray("previous contents"));

    const struct {
        const char* Name;
        bool SaveAs;
        QString Target;
        QString Translation;
        const char* Reason;
    } cases[] = {
        {"Save, text too long", false, path, kTooLong, "String-2"},
        {"Save As, text too long", true, existing, kTooLong, "String-2"},
        {"Save As, no such folder", true, Path(QStringLiteral("nowhere/new.qlp")), QStringLiteral("ok"),
         "folder does not exist"},
        {"Save As onto a folder", true, FDir.path(), QStringLiteral("ok"), "folder"},
    };
    for (const auto& c : cases) {
        Edit(c.Translation);
        // Read before the attempt, so the check below shows the target kept what it held.
        const QByteArray target = FileBytes(c.Target);
        const TQMWindowState before = State();
        if (c.SaveAs)
            FPrompts.ExpectFile(true, c.Target);
        FPrompts.ExpectError();
        (c.SaveAs ? FForm->MenuSaveAs : FForm->MenuSave)->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered()) << c.Name;
        ExpectUnchanged(before, c.Name);
        EXPECT_TRUE(FileBytes(c.Target) == target) << c.Name;
        // The flag stays set after the failure, so the project is still marked as unsaved.
        EXPECT_TRUE(FForm->Modified()) << c.Name;
        const QString message = LastText(TQMKind::Error);
        EXPECT_TRUE(message.contains(c.Target)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.Reason))) << message.toStdString();
        EXPECT_TRUE(message.contains(QStringLiteral("not saved"))) << message.toStdString();
    }
}

// ---- Exports -------------------------------------------------------------------------------

TEST_F(FileCommandsTest, ExportsWriteTheCoresBytesAndChangeNothingInTheWindow) {
    OpenSample();
    for (const bool modified : {false, true}) {
        if (modified)
            Edit();
        const QString lng = Path(modified ? QStringLiteral("b.lng") : QStringLiteral("a.lng"));
        const QString csv = Path(modified ? QStringLiteral("b.csv") : QStringLiteral("a.csv"));

        // The expected bytes come from the core exporter, written into memory buffers with
        // compression on, the same third argument and ExportDate().
        QBuffer lngBuffer;
        lngBuffer.open(QIODevice::WriteOnly);
        QString error;
        TQMLangProjectExporter exporter;
        exporter.UseCompression = true;
        ASSERT_TRUE(exporter.ProjectDBtoLng(lngBuffer, FForm->DB(), false, ExportDate(), error));
        QBuffer csvBuffer;
        csvBuffer.open(QIODevice::WriteOnly);
        ASSERT_TRUE(TQMLangProjectExporter().ProjectDBtoCSV(csvBuffer, FForm->DB(), error));

        const QString caption = FForm->windowTitle();
        const QString fileName = FForm->FileName();
        FPrompts.ExpectFile(true, lng);
        // Both exports write files but must leave the title, the file name and the flag as they
        // were, modified or not.
        FForm->ExportToolButton->trigger();
        EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Export Quillmark Language Project"));
        FPrompts.ExpectFile(true, csv);
        FForm->MenuExportToCSV->trigger();
        EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Export to CSV"));
        EXPECT_TRUE(FPrompts.AllAnswered());

        EXPECT_TRUE(FileBytes(lng) == lngBuffer.data());
        EXPECT_TRUE(FileBytes(csv) == csvBuffer.data());
        EXPECT_EQ(FForm->windowTitle(), caption);
        EXPECT_EQ(FForm->FileName(), fileName);
        EXPECT_EQ(FForm->Modified(), modified);
        // Panel 1 follows the flag, which an export does not touch.
        EXPECT_EQ(FForm->StatusPanels[1]->text(), modified ? QStringLiteral("Modified") : QString());
    }
}

// A failed export says why and leaves an existing file of that name as it was.
TEST_F(FileCommandsTest, FailedExportSaysWhyAndKeepsTheExistingFile) {
    OpenSample();
    const QString lng = Path(QStringLiteral("old.lng"));
    WriteFile(lng, QByteArray("old language file"));
    // A folder named folder.csv stands where the CSV export would write.
    QDir(FDir.path()).mkdir(QStringLiteral("folder.csv"));

    const struct {
        const char* Name;
        bool ToCsv;
        QString Target;
        QString Translation;
        const char* Reason;
    } cases[] = {
        {"LNG, text too long", false, lng, kTooLong, "String-2"},
        {"LNG, no such folder", false, Path(QStringLiteral("nowhere/new.lng")), QStringLiteral("ok"),
         "folder does not exist"},
        {"CSV, no such folder", true, Path(QStringLiteral("nowhere/new.csv")), QStringLiteral("ok"),
         "folder does not exist"},
        {"CSV onto a folder", true, Path(QStringLiteral("folder.csv")), QStringLiteral("ok"), "it is a folder"},
    };
    for (const auto& c : cases) {
        Edit(c.Translation);
        // Read before the attempt, so a failed export is shown to leave the target as it was.
        const QByteArray target = FileBytes(c.Target);
        const TQMWindowState before = State();
        FPrompts.ExpectFile(true, c.Target);
        FPrompts.ExpectError();
        (c.ToCsv ? FForm->MenuExportToCSV : FForm->MenuExport)->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered()) << c.Name;
        ExpectUnchanged(before, c.Name);
        EXPECT_TRUE(FileBytes(c.Target) == target) << c.Name;
        const QString message = LastText(TQMKind::Error);
        EXPECT_TRUE(message.contains(c.Target)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromLatin1(c.Reason))) << message.toStdString();
        // Every failed export says "Nothing was exported" in addition to the path and the reason.
        EXPECT_TRUE(message.contains(QStringLiteral("Nothing was exported"))) << message.toStdString();
    }
}

// ---- Cancelled dialogs and no project -----------------------------------------------------------

TEST_F(FileCommandsTest, CancelledDialogsAndAMergeAnsweredNoChangeNothing) {
    OpenSample();
    Edit();
    const struct {
        const char* Name;
        QAction* Action;
        bool MergeQuestion;
        TQMAnswer Answer;
    } cases[] = {
        {"Open", FForm->MenuOpen, false, TQMAnswer::No},
        {"Save As", FForm->MenuSaveAs, false, TQMAnswer::No},
        {"Export as LNG", FForm->MenuExport, false, TQMAnswer::No},
        {"Export to CSV", FForm->MenuExportToCSV, false, TQMAnswer::No},
        {"Merge answered No", FForm->MenuMerge, true, TQMAnswer::No},
        {"Merge, dialog cancelled", FForm->MenuMerge, true, TQMAnswer::Yes},
    };
    for (const auto& c : cases) {
        const TQMWindowState before = State();
        // Open asks the save question because of the edit. No keeps the edit in memory, and the
        // cancelled dialog then leaves it there.
        if (c.Action == FForm->MenuOpen)
            FPrompts.ExpectQuestion(TQMAnswer::No); // the unsaved changes are kept by the cancel
        if (c.MergeQuestion)
            FPrompts.ExpectQuestion(c.Answer);
        // Merge answered No ends before any dialog. Every other case cancels its file dialog.
        if (!c.MergeQuestion || c.Answer == TQMAnswer::Yes)
            FPrompts.ExpectFile(false);
        c.Action->trigger();
        EXPECT_TRUE(FPrompts.AllAnswered()) << c.Name;
        ExpectUnchanged(before, c.Name);
        if (c.MergeQuestion) {
            const QString question = LastText(TQMKind::Question);
            EXPECT_EQ(question, kMergeQuestion);
        }
    }
}

TEST_F(FileCommandsTest, ProjectCommandsDoNothingWithoutAProject) {
    // The handlers are called directly, past the disabled actions, so each must itself do nothing
    // without a project: no prompt, no file, and the flag unset.
    for (void (TMainform::*command)() :
         {&TMainform::MenuSaveClick, &TMainform::SaveToolButtonClick, &TMainform::MenuSaveAsClick,
          &TMainform::MenuExportClick, &TMainform::ExportToolButtonClick, &TMainform::MenuExportToCSVClick,
          &TMainform::MenuStatisticClick, &TMainform::MenuPropertiesClick, &TMainform::PropertiesToolButtonClick,
          &TMainform::MenuMergeClick})
        (FForm.get()->*command)();
    EXPECT_TRUE(FPrompts.Asked.empty());
    EXPECT_TRUE(FilesInFolder().isEmpty());
    EXPECT_FALSE(FForm->Modified());
}

// ---- Where the file dialogs open ------------------------------------------------------------

TEST_F(FileCommandsTest, FileDialogsCarryTheirTitlesAndOneFilterEach) {
    const struct {
        const TQMFileDialog& Dialog;
        const char16_t* Title;
        const char16_t* Filter;
        const char16_t* Extension;
    } dialogs[] = {
        {FForm->DBOpenDialog, u"Open Quillmark Language Project", u"Quillmark Language Project (*.Qlp)", u"qlp"},
        {FForm->DBSaveDialog, u"Save Quillmark Language Project", u"Quillmark Language Project (*.Qlp)", u"qlp"},
        {FForm->DBExportDialog, u"Export Quillmark Language Project", u"Quillmark Language File (*.Lng)", u"lng"},
        {FForm->CSVExportDialog, u"Export to CSV", u"CSV File (*.Csv)", u"csv"},
    };
    for (const auto& d : dialogs) {
        EXPECT_EQ(d.Dialog.Title(), QString::fromUtf16(d.Title));
        EXPECT_EQ(d.Dialog.Filter(), QString::fromUtf16(d.Filter));
        // The default extension is lower case and has no dot, while the filter pattern keeps its
        // capital, e.g. "*.Qlp" with "qlp".
        EXPECT_EQ(d.Dialog.DefaultExt(), QString::fromUtf16(d.Extension));
    }
}

// Two projects of the same name: Enter in the Open dialog must take the one beside the project
// in the window, not the one in the folder the editor was started in.
TEST_F(FileCommandsTest, OpenOffersTheFileBesideTheOpenProjectNotOneOfTheSameNameElsewhere) {
    const QString startedIn = QDir::currentPath();
    // The current folder holds an older german.qlp. It is reset at 901; an ASSERT failing before
    // that leaves it changed.
    ASSERT_TRUE(QDir::setCurrent(FDir.path()));
    TQMLangProjectDB older;
    FillOtherProject(older);
    WriteProjectFile(QStringLiteral("german.qlp"), older);
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("projects")));
    TQMLangProjectDB current;
    FillWindowProject(current);
    const QString path = WriteProjectFile(QStringLiteral("projects/german.qlp"), current);

    OpenFile(path);
    // Confirms the preset in the dialog's own folder, as Enter would.
    FPrompts.ExpectFileAsOffered();
    FForm->MenuOpen->trigger();
    QDir::setCurrent(startedIn);

    EXPECT_TRUE(FPrompts.AllAnswered());
    ASSERT_EQ(FPrompts.Asked.size(), 2u);
    // The second Open must start in the open project's folder, not the current one.
    EXPECT_EQ(FPrompts.Asked[1].Folder, Path(QStringLiteral("projects")));
    EXPECT_EQ(FPrompts.Asked[1].Preset, QStringLiteral("german.qlp"));
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_TRUE(ProjectBytes(FForm->DB()) == FileBytes(path)) << "the translator's project, not the older one";
}

TEST_F(FileCommandsTest, EveryFileDialogOpensBesideTheOpenProject) {
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("projects")));
    TQMLangProjectDB db;
    FillWindowProject(db);
    const QString path = WriteProjectFile(QStringLiteral("projects/german.qlp"), db);
    const QString elsewhere = Path(QStringLiteral("elsewhere"));
    ASSERT_TRUE(QDir().mkpath(elsewhere));
    // The last dialog was confirmed in another folder; the open project still decides.
    FPrompts.ExpectFile(true, path);
    FForm->MenuOpen->trigger();
    FPrompts.ExpectFile(true, elsewhere + QStringLiteral("/german.csv"));
    FForm->MenuExportToCSV->trigger();

    for (QAction* command :
         {FForm->MenuOpen, FForm->MenuSaveAs, FForm->MenuExport, FForm->MenuExportToCSV, FForm->MenuMerge}) {
        // Merge asks its question first; Yes leads on to the file dialog, which is then cancelled
        // like the others.
        if (command == FForm->MenuMerge)
            FPrompts.ExpectQuestion(TQMAnswer::Yes);
        FPrompts.ExpectFile(false);
        command->trigger();
        EXPECT_EQ(FPrompts.Asked.back().Folder, Path(QStringLiteral("projects")))
            << command->objectName().toStdString();
    }
    EXPECT_TRUE(FPrompts.AllAnswered());

    // Saved under a new name elsewhere, the project's new folder is where the dialogs open.
    FPrompts.ExpectFile(true, elsewhere + QStringLiteral("/copy.qlp"));
    FForm->MenuSaveAs->trigger();
    FPrompts.ExpectFile(false);
    FForm->MenuExport->trigger();
    // After Save As into elsewhere, that becomes the project's folder, and the export dialog opens
    // there.
    EXPECT_EQ(FPrompts.Asked.back().Folder, elsewhere);
}

TEST_F(FileCommandsTest, WithoutAProjectTheDialogsOpenInTheLastUsedFolderKeptAcrossRuns) {
    FPrompts.ExpectFile(false);
    FForm->MenuOpen->trigger();
    // Nothing has been confirmed yet, so no folder is given to the dialog.
    EXPECT_EQ(FPrompts.Asked.back().Folder, QString()) << "nothing used yet: the platform decides";

    // A file confirmed in a dialog makes its folder the last used one, also for the next run.
    const QString folder = Path(QStringLiteral("work"));
    ASSERT_TRUE(QDir().mkpath(folder));
    // Not a project: the open fails with an error. The folder still counts as last used, because a
    // file was confirmed in the dialog.
    WriteFile(folder + QStringLiteral("/empty.qlp"), QByteArray("not a project"));
    FPrompts.ExpectFile(true, folder + QStringLiteral("/empty.qlp"));
    FPrompts.ExpectError();
    FForm->MenuOpen->trigger();
    EXPECT_FALSE(FForm->DBValid());

    // A second window must know the folder confirmed in the first.
    FForm.reset();
    FForm = std::make_unique<TMainform>(&FPrompts);
    FPrompts.ExpectFile(false);
    FForm->MenuOpen->trigger();
    EXPECT_EQ(FPrompts.Asked.back().Folder, folder);

    // A remembered folder that is gone is no place to open in.
    ASSERT_TRUE(QDir(folder).removeRecursively());
    FPrompts.ExpectFile(false);
    FForm->MenuOpen->trigger();
    EXPECT_EQ(FPrompts.Asked.back().Folder, QString());
    EXPECT_TRUE(FPrompts.AllAnswered());
}

// ---- Merge ---------------------------------------------------------------------------------

TEST_F(FileCommandsTest, MergeBuildsOnTheMasterKeepsTheNameAndMarksModified) {
    const QString path = OpenSample();
    const QByteArray onDisk = FileBytes(path);
    TQMLangProjectDB old;
    // A copy of the project before merging, used as the old input for the core merger.
    old.Assign(FForm->DB());

    TQMLangProjectDB master;
    master.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"));
    master.AddValue(QStringLiteral("Menu"), QStringLiteral("Close"));
    master.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"));
    master.AddValue(QStringLiteral("View"), QStringLiteral("Zoom"));
    master.LangVersion = {5, 0, 0, 0};
    const QString masterPath = WriteProjectFile(QStringLiteral("master.qlp"), master);
    TQMLangProjectDB expected;
    // The master serves as base, with the old project's translations. The window must produce
    // these exact bytes.
    TQMLangProjectMerger().MergeProjectDB(expected, master, old);

    FPrompts.ExpectQuestion(TQMAnswer::Yes);
    FPrompts.ExpectFile(true, masterPath);
    FForm->MenuMerge->trigger();
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(FPrompts.Asked[1].Text, kMergeQuestion);
    EXPECT_EQ(FPrompts.Asked[1].Buttons, TQMPrompts::TQMButtons::YesNo);
    EXPECT_EQ(FPrompts.Asked[2].Text, QStringLiteral("Open Quillmark Language Project"));
    // Merge uses the open dialog, preset with the last file name.
    EXPECT_EQ(FPrompts.Asked[2].Preset, QStringLiteral("german.qlp")) << "the Open dialog, offering its last name";

    EXPECT_TRUE(ProjectBytes(FForm->DB()) == ProjectBytes(expected));
    // Menu/Open keeps the old translation; Menu/Close exists only in the master and is flagged
    // lfNewValue.
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, QStringLiteral("Öffnen")) << "the translation carried over";
    EXPECT_TRUE(FForm->DB().GetValue(0, 1)->Flags.testFlag(lfNewValue)) << "a string new in the master";
    ExpectTreeShowsDB();
    // 4 strings: the master's four. The sample's own strings are gone.
    EXPECT_EQ(FForm->StatusPanels[0]->text(), QStringLiteral("Project: 4 strings"));
    EXPECT_EQ(FForm->windowTitle(), kCaption + QStringLiteral(" [german.qlp]"));
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_TRUE(FForm->Modified());
    // Merging changes only memory; the file stays until Save.
    EXPECT_TRUE(FileBytes(path) == onDisk) << "merging writes nothing";

    // Save writes the merged project over the old project's file, without a dialog.
    FForm->MenuSave->trigger();
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(expected));
    EXPECT_FALSE(FForm->Modified());
}

// A master that could not be read completely, or holds no strings, would replace the
// translator's work by nothing or by a part: the project stays as it was.
TEST_F(FileCommandsTest, MergeWithABadMasterKeepsTheProject) {
    OpenSample();
    const QByteArray sample = FileBytes(Path(QStringLiteral("german.qlp")));
    // Cut by 10 bytes, the master is damaged. Unlike Open, Merge refuses it instead of using the
    // part that was read.
    WriteFile(Path(QStringLiteral("cut.qlp")), sample.chopped(10));
    WriteFile(Path(QStringLiteral("wrong.qlp")), QByteArray("not a project at all"));
    WriteProjectFile(QStringLiteral("empty.qlp"), TQMLangProjectDB());

    const struct {
        const char* Name;
        const char* Says;
    } cases[] = {
        {"missing.qlp", "Cannot open"},
        {"wrong.qlp", "is not a language project file"},
        {"cut.qlp", "damaged"},
        {"empty.qlp", "holds no strings"},
    };
    // Every bad master is tried with the project unmodified and then modified. Neither state may
    // change.
    for (const bool modified : {false, true}) {
        if (modified)
            Edit();
        for (const auto& c : cases)
            ExpectFileRefused(FForm->MenuMerge, TQMAnswer::Yes, c.Name, c.Says, "not merged");
    }
}

// ---- Closing -------------------------------------------------------------------------------

TEST_F(FileCommandsTest, CloseQuestionClosesOnlyWhenTheChangesAreSafe) {
    // Changed: another program rewrote the file, Save asks and the answer is Save As. Deleted:
    // Save writes the file again.
    enum class TQMFile { Exists, Changed, Deleted };
    const struct {
        const char* Name;
        TQMAnswer Answer;
        TQMFile File;
        bool SaveAsChoosesName;
        bool SaveFails;
        bool Closes;
        bool Written;
    } cases[] = {
        {"Cancel", TQMAnswer::Cancel, TQMFile::Exists, false, false, false, false},
        {"No", TQMAnswer::No, TQMFile::Exists, false, false, true, false},
        {"Yes, saved to its file", TQMAnswer::Yes, TQMFile::Exists, false, false, true, true},
        {"Yes, Save As cancelled", TQMAnswer::Yes, TQMFile::Changed, false, false, false, false},
        {"Yes, saved under a new name", TQMAnswer::Yes, TQMFile::Changed, true, false, true, true},
        {"Yes, the deleted file written again", TQMAnswer::Yes, TQMFile::Deleted, false, false, true, true},
        {"Yes, save fails", TQMAnswer::Yes, TQMFile::Exists, false, true, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // A fresh window for each case, so Asked[1] is always the save question.
        FForm = std::make_unique<TMainform>(&FPrompts);
        FPrompts.Asked.clear();
        const QString path = OpenSample();
        const QString newPath = Path(QStringLiteral("new.qlp"));
        QFile::remove(newPath);
        Edit(c.SaveFails ? kTooLong : QStringLiteral("Alles speichern"));
        const QByteArray edited = c.SaveFails ? QByteArray() : ProjectBytes(FForm->DB());
        if (c.File == TQMFile::Deleted)
            QFile::remove(path);
        if (c.File == TQMFile::Changed)
            WriteFile(path, QByteArray("changed by another program"));
        const QByteArray onDisk = FileBytes(path);

        FPrompts.ExpectQuestion(c.Answer);
        if (c.File == TQMFile::Changed) {
            FPrompts.ExpectChoice(QStringLiteral("Save As..."));
            // A cancelled dialog when SaveAsChoosesName is false; otherwise it is confirmed with
            // new.qlp.
            FPrompts.ExpectFile(c.SaveAsChoosesName, newPath);
        }
        if (c.SaveFails)
            FPrompts.ExpectError();
        // close() returns whether the window closed, so it is compared directly with Closes.
        EXPECT_EQ(FForm->close(), c.Closes);
        EXPECT_TRUE(FPrompts.AllAnswered());
        EXPECT_EQ(FPrompts.Asked[1].Text, kSaveQuestion);

        // In the Changed case the save goes to new.qlp; otherwise it goes back to the project's
        // own path.
        const QString written = c.File == TQMFile::Changed ? newPath : path;
        if (c.Written) {
            EXPECT_TRUE(FileBytes(written) == edited);
        } else {
            // When nothing was written, the file keeps what was on disk, foreign bytes included.
            EXPECT_TRUE(FileBytes(path) == onDisk);
        }
        if (!c.Closes) {
            EXPECT_TRUE(FForm->Modified()) << "the window keeps its unsaved project";
            EXPECT_TRUE(FForm->DBValid());
        }
    }
}

// ---- Statistic and properties --------------------------------------------------------------

TEST_F(FileCommandsTest, StatisticShowsTheProjectsNumbersWithTheUsersDecimalSeparator) {
    OpenSample();
    // The default locale is kept for restoring, then set to German so numbers use a decimal comma.
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    FPrompts.ExpectDialog(QDialog::Accepted, [](QDialog& Dialog) {
        auto* form = dynamic_cast<TStatisticForm*>(&Dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->StatLab1->text(), QStringLiteral("7"));
        EXPECT_EQ(form->StatLab2->text(), QStringLiteral("1"));
        // 1 of 7 strings as a percentage: 100 / 7 = 14.2857…, shown with two decimals and a comma,
        // "14,29".
        EXPECT_EQ(form->StatLab3->text(), QStringLiteral("14,29"));
        EXPECT_EQ(form->StatLab4->text(), QStringLiteral("2"));
    });
    FForm->MenuStatistic->trigger();
    // Restored here even if an ASSERT in the script failed, since that ASSERT leaves only the
    // lambda.
    QLocale::setDefault(previous);
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Statistic"));
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(FileCommandsTest, PropertiesOkStoresAndMarksModifiedCancelChangesNothing) {
    OpenSample();
    // Four edits, used both for the Cancel case and the Ok case.
    const auto change = [](QDialog& Dialog) {
        auto* form = dynamic_cast<TPropertiesForm*>(&Dialog);
        ASSERT_NE(form, nullptr);
        form->LangIDComboBox->setCurrentIndex(form->LangIDComboBox->findText(QStringLiteral("SwissGerman")));
        form->LangTypeComboBox->setCurrentIndex(1);
        form->LangVersionEdit->setText(QStringLiteral("300.1.2.3"));
        // Leading and trailing spaces are stored as typed (see 1163).
        form->LangAuthorEdit->setText(QStringLiteral("  Someone else "));
    };

    // The dialog shows the project's values; Cancel leaves them, even after edits in the dialog.
    const TQMWindowState before = State();
    // The dialog first shows the project's values, then is edited and rejected.
    FPrompts.ExpectDialog(QDialog::Rejected, [&](QDialog& Dialog) {
        auto* form = dynamic_cast<TPropertiesForm*>(&Dialog);
        ASSERT_NE(form, nullptr);
        EXPECT_EQ(form->LangIDComboBox->currentText(), QStringLiteral("German"));
        EXPECT_EQ(form->LangTypeComboBox->currentIndex(), 0);
        EXPECT_EQ(form->LangVersionEdit->text(), QStringLiteral("4.0.1.2"));
        EXPECT_EQ(form->LangAuthorEdit->text(), QStringLiteral("Translator"));
        change(Dialog);
    });
    FForm->PropertiesToolButton->trigger();
    EXPECT_EQ(FPrompts.Asked.back().Text, QStringLiteral("Properties"));
    ExpectUnchanged(before, "Cancel");

    // Ok without a change still marks the project modified.
    FPrompts.ExpectDialog(QDialog::Accepted);
    FForm->MenuProperties->trigger();
    // Ok with no change keeps the data but still sets the flag and the "Modified" panel.
    EXPECT_EQ(Dump(FForm->DB()), before.Project);
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(FForm->StatusPanels[1]->text(), QStringLiteral("Modified"));

    FPrompts.ExpectDialog(QDialog::Accepted, change);
    FForm->MenuProperties->trigger();
    EXPECT_TRUE(FPrompts.AllAnswered());
    const TQMLangProjectDB& db = FForm->DB();
    // The code stored for SwissGerman; type index 1 is stored as ltChild.
    EXPECT_EQ(db.LangCode, 2055);
    EXPECT_EQ(db.LangType, ltChild);
    EXPECT_EQ(db.LangVersion, (TQMLangVersion{44, 1, 2, 3}));
    EXPECT_EQ(db.LangAuthor, QStringLiteral("  Someone else "));
    EXPECT_TRUE(FForm->Modified());
}
