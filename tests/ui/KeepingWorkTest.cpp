// What keeps the translator's work through the window: the recovery copies written while the
// project is modified, their offer after a crash, the backups kept before each save, File >
// "Restore Backup...", the question before overwriting a file another program changed, and the
// preferences that set all of it. Each test has a data folder of its own.
#include "files/DataFolder.h"
#include "files/LoadLangProjectDB.h"
#include "files/ProjectBackups.h"
#include "files/RecoveryJournal.h"
#include "files/RecoveryStore.h"
#include "files/SaveLangProjectDB.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/dialogs/BackupsFormUnit.h"
#include "ui/dialogs/PreferencesFormUnit.h"
#include "ui/dialogs/RecoveryFormUnit.h"
#include "ui/main/ProjectPreload.h"
#include "ui/session/Autosave.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/UndoCommands.h"

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>
#include <QUndoStack>
#include <qpa/qwindowsysteminterface.h>

#include <fcntl.h>
#include <functional>
#include <memory>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/support/GoneProcess.h"
#include "tests/ui/UiTestUtil.h"

namespace {

using TQMKind = TQMFakePrompts::TQMKind;
using TQMAnswer = TQMPrompts::TQMAnswer;

// The translation of the sample project's string that the tests change.
QString Translation(const TQMLangProjectDB& DB) {
    return DB.GetValue(0, 1)->TValue;
}

} // namespace

class KeepingWorkTest : public TQMMainformTest {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FOldDataHome = qgetenv("XDG_DATA_HOME");
        qputenv("XDG_DATA_HOME", QFile::encodeName(FDir.filePath(QStringLiteral("data"))));
        TQMMainformTest::SetUp();
    }

    void TearDown() override {
        if (FForm)
            FForm->Autosave().WaitForWrite();
        TQMMainformTest::TearDown();
        qputenv("XDG_DATA_HOME", FOldDataHome);
    }

    // A new window, started with these settings stored.
    void NewWindow(const QList<std::pair<QString, QVariant>>& Settings) {
        FForm.reset();
        QSettings settings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"));
        for (const auto& [name, value] : Settings)
            settings.setValue(name, value);
        settings.sync();
        FForm = std::make_unique<TMainform>(&FPrompts);
    }

    QString Root() const { return FForm->DataFolder(); }
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    static void FillSample(TQMLangProjectDB& DB, const QString& Translation) {
        FillWindowProject(DB);
        DB.GetValue(0, 1)->TValue = Translation;
    }
    // The sample project's file, with Translation in the string the tests change.
    static QByteArray Sample(const QString& Translation = QStringLiteral("Alles")) {
        TQMLangProjectDB db;
        FillSample(db, Translation);
        return ProjectBytes(db);
    }

    // Writes the sample project as Name and opens it through the Open command.
    QString OpenSample(const QString& Name = QStringLiteral("german.qlp")) {
        const QString path = Path(Name);
        WriteFile(path, Sample());
        OpenFile(path);
        return path;
    }

    void OpenFile(const QString& Path) {
        FPrompts.ExpectFile(true, Path);
        FForm->MenuOpen->trigger();
    }

    // An edit as the editor panel makes it: a new translation, and the project marked modified.
    void Edit(const QString& Text) {
        FForm->DB().GetValue(0, 1)->TValue = Text;
        FForm->SetModified(true);
    }

    // Until the write in progress has reported back to the window.
    void WaitForAutosave() {
        ASSERT_TRUE(QTest::qWaitFor([this] { return !FForm->Autosave().Writing(); }, 10000));
    }

    // The copies this editor's own process wrote.
    std::vector<TQMRecoveryCopy> OwnCopies() const {
        std::vector<TQMRecoveryCopy> own;
        for (const TQMRecoveryCopy& copy : ListRecoveryCopies(Root())) {
            if (copy.ProcessId == qint64(getpid()))
                own.push_back(copy);
        }
        return own;
    }

    static QString LoadedTranslation(const TQMRecoveryCopy& Copy) {
        TQMLangProjectDB db;
        const TQMRecoveryResult loaded = LoadRecoveryCopy(Copy, db);
        EXPECT_TRUE(loaded) << loaded.Message.toStdString();
        return loaded ? Translation(db) : QString();
    }

    // A recovery copy of ProjectPath holding Translation, left by an editor that crashed.
    void LeaveCrashCopy(const QString& ProjectPath, const QString& Translation) {
        const QString root = Root();
        TQMLangProjectDB db;
        FillSample(db, Translation);
        ASSERT_TRUE(InGoneProcess([&] { return bool(WriteRecoveryCopy(root, ProjectPath, db)); }));
    }

    QString LastText(TQMKind Kind) const {
        for (auto it = FPrompts.Asked.rbegin(); it != FPrompts.Asked.rend(); ++it) {
            if (it->Kind == Kind)
                return it->Text;
        }
        return {};
    }

    QString StatusMessage() const { return FForm->StatusMessage->Text(); }

    QByteArray FOldDataHome;
};

// ---- Autosave ------------------------------------------------------------------------------

// The interval's timer writes a copy of the modified project, bound to its file; no copy while
// nothing is modified.
TEST_F(KeepingWorkTest, AModifiedProjectGetsARecoveryCopyAfterTheInterval) {
    NewWindow({{QStringLiteral("AutosaveInterval"), 1}});
    const QString path = OpenSample();
    EXPECT_FALSE(FForm->Autosave().Due()) << "nothing to keep before a change";
    Edit(QStringLiteral("Alles speichern"));
    EXPECT_TRUE(FForm->Autosave().Due());
    EXPECT_TRUE(OwnCopies().empty()) << "a copy is due after the interval, not at once";

    ASSERT_TRUE(QTest::qWaitFor([this] { return !OwnCopies().empty() && !FForm->Autosave().Writing(); }, 10000));
    const std::vector<TQMRecoveryCopy> copies = OwnCopies();
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0].ProjectPath, path);
    EXPECT_TRUE(copies[0].InUse) << "this editor still runs: it is not offered as left by a crash";
    EXPECT_EQ(LoadedTranslation(copies[0]), QStringLiteral("Alles speichern"));
    EXPECT_FALSE(FForm->Autosave().Due()) << "no change since the copy";
    EXPECT_TRUE(FileBytes(path) == Sample()) << "the project's own file is not touched";

    // The next change is kept by the next copy, which replaces the first.
    Edit(QStringLiteral("Alles sichern"));
    ASSERT_TRUE(QTest::qWaitFor(
        [this] {
            const std::vector<TQMRecoveryCopy> now = OwnCopies();
            return now.size() == 1 && !FForm->Autosave().Writing() &&
                   LoadedTranslation(now[0]) == QStringLiteral("Alles sichern");
        },
        10000));
}

// Losing the focus writes what no copy holds yet at once; with the interval 0 nothing is ever
// written.
TEST_F(KeepingWorkTest, LosingTheFocusWritesACopyUnlessAutosaveIsOff) {
    const auto applicationState = [](Qt::ApplicationState State) {
        QWindowSystemInterface::handleApplicationStateChanged<QWindowSystemInterface::SynchronousDelivery>(State);
    };
    for (const int interval : {60, 0}) {
        SCOPED_TRACE(interval);
        NewWindow({{QStringLiteral("AutosaveInterval"), interval}});
        OpenSample();
        Edit(QStringLiteral("Alles speichern"));
        applicationState(Qt::ApplicationActive);
        EXPECT_FALSE(FForm->Autosave().Writing());
        applicationState(Qt::ApplicationInactive);
        WaitForAutosave();
        applicationState(Qt::ApplicationActive);
        if (interval == 0) {
            EXPECT_TRUE(OwnCopies().empty());
            EXPECT_FALSE(FForm->Autosave().Due());
        } else {
            ASSERT_EQ(OwnCopies().size(), 1u);
            EXPECT_EQ(LoadedTranslation(OwnCopies()[0]), QStringLiteral("Alles speichern"));
        }
        // Saved: the copy has served its purpose.
        FForm->MenuSave->trigger();
        EXPECT_TRUE(OwnCopies().empty());
    }
}

// Save, a discarded close, a clean close and replacing the project (after "No") each delete the
// copy; Cancel keeps it.
TEST_F(KeepingWorkTest, TheCopyGoesWhenTheWorkIsSavedOrGivenUp) {
    enum class TQMEnd { Save, SaveAs, CloseNo, CloseYes, CloseCancel, OpenOtherNo };
    const struct {
        const char* Name;
        TQMEnd End;
        bool CopyStays;
    } cases[] = {
        {"Save", TQMEnd::Save, false},
        {"Save As", TQMEnd::SaveAs, false},
        {"close, No", TQMEnd::CloseNo, false},
        {"close, Yes", TQMEnd::CloseYes, false},
        {"close, Cancel", TQMEnd::CloseCancel, true},
        {"Open, No", TQMEnd::OpenOtherNo, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NewWindow({});
        FPrompts.Asked.clear();
        for (const TQMRecoveryCopy& old : ListRecoveryCopies(Root()))
            DiscardRecoveryCopy(old);
        OpenSample();
        const QString other = Path(QStringLiteral("other.qlp"));
        WriteFile(other, Sample(QStringLiteral("Andere")));
        Edit(QStringLiteral("Alles speichern"));
        FForm->Autosave().WriteNow();
        WaitForAutosave();
        ASSERT_EQ(OwnCopies().size(), 1u);

        switch (c.End) {
        case TQMEnd::Save:
            FForm->MenuSave->trigger();
            break;
        case TQMEnd::SaveAs:
            FPrompts.ExpectFile(true, Path(QStringLiteral("copy.qlp")));
            FForm->MenuSaveAs->trigger();
            break;
        case TQMEnd::CloseNo:
        case TQMEnd::CloseYes:
        case TQMEnd::CloseCancel:
            FPrompts.ExpectQuestion(c.End == TQMEnd::CloseNo    ? TQMAnswer::No
                                    : c.End == TQMEnd::CloseYes ? TQMAnswer::Yes
                                                                : TQMAnswer::Cancel);
            FForm->close();
            break;
        case TQMEnd::OpenOtherNo:
            FPrompts.ExpectQuestion(TQMAnswer::No);
            OpenFile(other);
            EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Andere"));
            break;
        }
        EXPECT_TRUE(FPrompts.AllAnswered());
        EXPECT_EQ(OwnCopies().size(), c.CopyStays ? 1u : 0u);
    }
}

// The worker writes one copy at a time: a copy asked for while one is written is written after
// it, from a snapshot of that moment.
TEST(AutosaveTest, OneWriteAtATimeAndTheLastStateWins) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    TQMLangProjectDB project;
    FillWindowProject(project);
    const QString path = dir.filePath(QStringLiteral("p.qlp"));
    int snapshots = 0;
    TQMAutosave autosave(dir.filePath(QStringLiteral("data")), [&](QString& ProjectPath) {
        ++snapshots;
        ProjectPath = path;
        return &project;
    });
    QSignalSpy written(&autosave, &TQMAutosave::Written);

    project.GetValue(0, 0)->TValue = QStringLiteral("first");
    autosave.Changed();
    autosave.WriteNow();
    EXPECT_TRUE(autosave.Writing());
    // Changed while the first is written: the snapshot already taken is not touched.
    project.GetValue(0, 0)->TValue = QStringLiteral("second");
    autosave.Changed();
    autosave.WriteNow();
    EXPECT_EQ(snapshots, 1) << "no second write while the first runs";

    ASSERT_TRUE(QTest::qWaitFor([&] { return written.size() == 2 && !autosave.Writing(); }, 10000));
    EXPECT_EQ(snapshots, 2);
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(dir.filePath(QStringLiteral("data")));
    ASSERT_EQ(copies.size(), 1u);
    TQMLangProjectDB loaded;
    ASSERT_TRUE(LoadRecoveryCopy(copies[0], loaded));
    EXPECT_EQ(loaded.GetValue(0, 0)->TValue, QStringLiteral("second"));

    // Nothing changed since: nothing is written.
    autosave.WriteNow();
    EXPECT_FALSE(autosave.Writing());
}

// Forget during a write: the write ends first, then its copy is removed, and its late outcome
// brings nothing back.
TEST(AutosaveTest, ForgetDuringAWriteLeavesNoCopy) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString root = dir.filePath(QStringLiteral("data"));
    TQMLangProjectDB project;
    FillWindowProject(project);
    TQMAutosave autosave(root, [&](QString& ProjectPath) {
        ProjectPath = dir.filePath(QStringLiteral("p.qlp"));
        return &project;
    });
    QSignalSpy written(&autosave, &TQMAutosave::Written);
    autosave.Changed();
    autosave.WriteNow();
    autosave.Forget();
    EXPECT_FALSE(autosave.Writing());
    QTest::qWait(50);
    EXPECT_TRUE(ListRecoveryCopies(root).empty());
    EXPECT_EQ(written.size(), 0);
    EXPECT_FALSE(autosave.Due());
}

// A copy that cannot be written is said in the status bar with the reason, and tried again.
TEST_F(KeepingWorkTest, AFailedCopyIsReportedInTheStatusBar) {
    OpenSample();
    // Where the copies' folder should be there is a file.
    ASSERT_TRUE(QDir().mkpath(Root()));
    WriteFile(RecoveryFolder(Root()), QByteArray("in the way"));
    Edit(QStringLiteral("Alles speichern"));
    FForm->Autosave().WriteNow();
    WaitForAutosave();
    EXPECT_TRUE(StatusMessage().startsWith(QStringLiteral("The recovery copy was not written: Cannot write")))
        << StatusMessage().toStdString();
    EXPECT_TRUE(FForm->StatusMessage->isVisibleTo(FForm.get()));
    EXPECT_TRUE(FForm->Autosave().Due()) << "tried again after the interval";
}

// Typing into a project unchanged on disk is journaled over the project file itself: each
// autosave writes only the strings changed since the last one, and recovery replays them.
TEST_F(KeepingWorkTest, TypingIsJournaledOverTheProjectFileAndRecovered) {
    const QString path = OpenSample();
    QSignalSpy bytes(&FForm->Autosave(), &TQMAutosave::WrittenBytes);
    for (const QString& text : {QStringLiteral("Erstens"), QStringLiteral("Zweitens")}) {
        SCOPED_TRACE(text.toStdString());
        ASSERT_TRUE(FForm->Session().StoreTranslation(0, text).has_value());
        FForm->Autosave().WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(QFileInfo(own[0].BaseFile).canonicalFilePath(), QFileInfo(path).canonicalFilePath())
            << own[0].BaseFile.toStdString();
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
        EXPECT_EQ(recovered.GetValue(0, 0)->TValue, text);
    }
    ASSERT_EQ(bytes.size(), 2);
    EXPECT_LT(bytes[1][0].toLongLong(), 4096) << "the second autosave appends one string, not the project";

    // Saved: the journal goes.
    FForm->Session().MarkSaved();
    EXPECT_TRUE(OwnCopies().empty());
}

// Open and Save hand the file's identity to the journal: the first autosave after either begins
// over the file without reading it again. One whose identity is unknown reads the file once.
TEST_F(KeepingWorkTest, OpenAndSaveHandTheFileIdentityToTheJournal) {
    const QString path = OpenSample();
    TQMAutosave& autosave = FForm->Autosave();
    const auto journal = [&](const QString& Text) {
        SCOPED_TRACE(Text.toStdString());
        ASSERT_TRUE(FForm->Session().StoreTranslation(0, Text).has_value());
        autosave.WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(QFileInfo(own[0].BaseFile).canonicalFilePath(), QFileInfo(path).canonicalFilePath());
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
        EXPECT_EQ(recovered.GetValue(0, 0)->TValue, Text);
    };
    const struct {
        const char* Text;
        std::function<void()> Before;
        int Reads; // files read for their identity so far
    } rows[] = {
        {"Erstens", [] {}, 0},
        {"Zweitens", [&] { FForm->MenuSave->trigger(); }, 0},
        {"Drittens",
         [&] {
             FForm->MenuSave->trigger();
             FForm->Session().SetFileIdentity({});
         },
         1},
        {"Viertens", [&] { FForm->MenuSave->trigger(); }, 1},
    };
    for (const auto& row : rows) {
        row.Before();
        EXPECT_TRUE(OwnCopies().empty()) << row.Text;
        journal(QString::fromUtf8(row.Text));
        EXPECT_EQ(autosave.FileReads(), row.Reads) << row.Text;
    }
}

// Open keeps only the file's stamp and sums its bytes on the autosave's worker once the window
// has shown the project: the first autosave begins over the file with that sum, whether it comes
// before the sum was queued or after it ended, without a read of its own. A file changed on disk
// before the sum is no base for the journal, even once its stamp is the loaded one again (a
// rewrite in place of the same size, its time put back): a copy of the project as opened is.
TEST_F(KeepingWorkTest, TheFileOpenedIsSummedForTheJournalAfterTheWindowShowsIt) {
    const struct {
        const char* Name;
        bool Events;           // the window's queued events are handled (the sum is queued and ends)
        const char* Rewritten; // another program's translation, written over the file before that
        bool StampPutBack;     // after the sum, the file's stamp is made the loaded one again
        bool OverFile;
    } rows[] = {
        {"typed at once", false, nullptr, false, true},
        {"typed after the sum", true, nullptr, false, true},
        {"changed on disk before the sum", true, "Anderswo geschrieben", false, false},
        {"changed on disk, typed at once", false, "Anderswo geschrieben", false, false},
        {"same size, stamp put back after the sum", true, "Allez", true, false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        NewWindow({});
        const QString path = OpenSample();
        const TQMFileStamp opened = TQMFileStamp::Of(path);
        TQMAutosave& autosave = FForm->Autosave();
        if (row.Rewritten)
            WriteFile(path, Sample(QString::fromUtf8(row.Rewritten)));
        if (row.Events) {
            QCoreApplication::processEvents();
            autosave.WaitForWrite();
        }
        if (row.StampPutBack) {
            ASSERT_EQ(QFileInfo(path).size(), opened.Size);
            const timespec times[2] = {{0, UTIME_OMIT},
                                       {time_t(opened.ModifiedNs / 1000000000), long(opened.ModifiedNs % 1000000000)}};
            ASSERT_EQ(utimensat(AT_FDCWD, QFile::encodeName(path).constData(), times, 0), 0);
            ASSERT_EQ(TQMFileStamp::Of(path), opened);
        }
        const QString typed = QStringLiteral("Erstens");
        ASSERT_TRUE(FForm->Session().StoreTranslation(0, typed).has_value());
        autosave.WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(QFileInfo(own[0].BaseFile).canonicalFilePath() == QFileInfo(path).canonicalFilePath(), row.OverFile)
            << own[0].BaseFile.toStdString();
        EXPECT_EQ(autosave.FileReads(), 0);
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
        EXPECT_EQ(recovered.GetValue(0, 0)->TValue, typed);
        EXPECT_EQ(Translation(recovered), QStringLiteral("Alles")) << "the project as opened, not as rewritten";
    }
}

// Another project opened before the sum of the first one was queued, or while it may run: the
// journal of the work in the second begins over the second file, with its own sum.
TEST_F(KeepingWorkTest, AnotherProjectOpenedBeforeTheSumEndsHasItsOwnBase) {
    for (const bool queued : {false, true}) {
        SCOPED_TRACE(queued ? "queued" : "not queued");
        NewWindow({});
        OpenSample(QStringLiteral("first.qlp"));
        if (queued)
            QCoreApplication::processEvents();
        const QString second = Path(QStringLiteral("second.qlp"));
        WriteFile(second, Sample(QStringLiteral("Beides")));
        OpenFile(second);
        ASSERT_EQ(FForm->FileName(), second);
        QCoreApplication::processEvents();
        ASSERT_TRUE(FForm->Session().StoreTranslation(0, QStringLiteral("Erstens")).has_value());
        FForm->Autosave().WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        ASSERT_EQ(own.size(), 1u);
        EXPECT_EQ(QFileInfo(own[0].BaseFile).canonicalFilePath(), QFileInfo(second).canonicalFilePath());
        EXPECT_EQ(FForm->Autosave().FileReads(), 0);
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
        EXPECT_EQ(recovered.GetValue(0, 0)->TValue, QStringLiteral("Erstens"));
        EXPECT_EQ(Translation(recovered), QStringLiteral("Beides"));
        // Saved: no journal is left.
        FForm->Session().MarkSaved();
        EXPECT_TRUE(OwnCopies().empty());
    }
}

// An undo and a redo are journaled as steps marked so, and recovery replays them the same: of
// typing, of the properties and of an import, each a step of its kind in one journal. A merge,
// its undo and its redo replace the project as a whole: each begins the journal again over a copy
// that the journal marks with the step's kind, and the steps after it go on in that journal.
TEST_F(KeepingWorkTest, UndoAndRedoAreMarkedInTheJournalAndRecovered) {
    OpenSample();
    TQMProjectSession& session = FForm->Session();
    const QString second = session.DB().GetValue(0, 1)->TValue;
    const QString first = QStringLiteral("Erstens");
    const QString typed = QStringLiteral("Zweitens");
    const QString imported = QStringLiteral("Eingeführt");
    const auto type = [&session](qint32 Index, const QString& Text) {
        session.StartTypingSession();
        session.UndoStack()->push(new TQMTypingCommand(session, Index, Text, session.TypingSession()));
    };
    const auto properties = [&session] {
        TQMProjectProperties p = TQMProjectProperties::Of(session.DB());
        p.LangAuthor = QStringLiteral("Erika Muster");
        p.LangVersion = {2, 0, 0, 1};
        session.UndoStack()->push(new TQMPropertiesCommand(session, p));
    };
    const auto import = [&] {
        TQMProjectProperties p = TQMProjectProperties::Of(session.DB());
        p.LangName = QStringLiteral("Deutsch (Schweiz)");
        session.UndoStack()->push(
            new TQMImportCommand(session, {{1, TQMStringState{imported, true, {}}}}, p, QStringLiteral("back.po")));
    };
    // The project as it is with one string more and string 1 as Merged has it.
    const auto merge = [&session] {
        auto merged = std::make_unique<TQMLangProjectDB>();
        merged->Assign(session.DB());
        merged->GetValue(0, 1)->TValue = QStringLiteral("Zusammengeführt");
        merged->AddValue(QStringLiteral("Merged"), QStringLiteral("From the master"))->TValue =
            QStringLiteral("Vom Master");
        session.UndoStack()->push(new TQMMergeCommand(session, std::move(merged), QStringLiteral("master.qlp")));
    };
    const auto undo = [&session] { session.UndoStack()->undo(); };
    const auto redo = [&session] { session.UndoStack()->redo(); };
    using TQMKind = TQMJournalStep::TQMKind;
    const QString mergedText = QStringLiteral("Zusammengeführt");
    const struct {
        const char* Name;
        std::function<void()> Act;
        TQMKind Kind;
        QString Second; // string 1 as recovered; string 0 is first throughout
        bool Replaces = false;
    } rows[] = {
        {"type", [&] { type(0, first); }, TQMKind::Change, second},
        {"type another", [&] { type(1, typed); }, TQMKind::Change, typed},
        // The project stays modified: the first string's change is kept.
        {"undo", undo, TQMKind::Undo, second},
        {"redo", redo, TQMKind::Redo, typed},
        {"properties", properties, TQMKind::Change, typed},
        {"undo properties", undo, TQMKind::Undo, typed},
        {"redo properties", redo, TQMKind::Redo, typed},
        {"import", import, TQMKind::Change, imported},
        {"undo import", undo, TQMKind::Undo, typed},
        {"redo import", redo, TQMKind::Redo, imported},
        {"merge", merge, TQMKind::Change, mergedText, true},
        {"type after the merge", [&] { type(1, typed); }, TQMKind::Change, typed},
        {"undo the typing", undo, TQMKind::Undo, mergedText},
        {"undo the merge", undo, TQMKind::Undo, imported, true},
        {"redo the merge", redo, TQMKind::Redo, mergedText, true},
        {"redo the typing", redo, TQMKind::Redo, typed},
    };
    std::vector<TQMKind> kinds;
    std::optional<TQMKind> replacedBy;
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        row.Act();
        if (row.Replaces) {
            kinds.clear();
            replacedBy = row.Kind;
        } else {
            kinds.push_back(row.Kind);
        }
        FForm->Autosave().WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        ASSERT_EQ(own.size(), 1u);
        const TQMJournalContent journal = ReadJournal(own[0].JournalFile);
        ASSERT_TRUE(journal.Ok) << journal.Reason.toStdString();
        std::vector<TQMKind> read;
        for (const TQMJournalStep& step : journal.Steps)
            read.push_back(step.Kind);
        EXPECT_EQ(read, kinds);
        EXPECT_EQ(journal.Base.ReplacedBy, replacedBy);
        EXPECT_EQ(journal.Base.Kind, replacedBy ? TQMJournalBase::TQMKind::Copy : TQMJournalBase::TQMKind::ProjectFile);
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
        EXPECT_EQ(recovered.GetValue(0, 0)->TValue, first);
        EXPECT_EQ(recovered.GetValue(0, 1)->TValue, row.Second);
        EXPECT_EQ(ProjectBytes(recovered), ProjectBytes(session.DB())) << "the whole project, properties too";
    }
}

// A merge begins the journal again over a copy. When that copy cannot be written, the journal
// before the merge keeps the work up to the merge, and what comes after goes to no journal of
// another project: the next autosave writes the copy again, never steps over the old base.
TEST_F(KeepingWorkTest, ACopyThatFailedAfterAMergeIsWrittenAgainNotAppendedToTheJournalBefore) {
    const QString path = OpenSample();
    TQMProjectSession& session = FForm->Session();
    const auto keep = [this] {
        FForm->Autosave().WriteNow();
        WaitForAutosave();
        const std::vector<TQMRecoveryCopy> own = OwnCopies();
        EXPECT_EQ(own.size(), 1u);
        return own.empty() ? TQMRecoveryCopy() : own[0];
    };
    ASSERT_TRUE(session.StoreTranslation(0, QStringLiteral("Erstens")).has_value());
    const TQMRecoveryCopy beforeMerge = keep();
    TQMLangProjectDB kept;
    ASSERT_TRUE(LoadRecoveryCopy(beforeMerge, kept));
    const QByteArray keptBytes = ProjectBytes(kept);

    // The merged project holds a text no project file can: its copy is refused.
    auto merged = std::make_unique<TQMLangProjectDB>();
    merged->Assign(session.DB());
    merged->GetValue(0, 1)->TValue = QString(600, u'x');
    merged->AddValue(QStringLiteral("Merged"), QStringLiteral("From the master"))->TValue =
        QStringLiteral("Vom Master");
    session.UndoStack()->push(new TQMMergeCommand(session, std::move(merged), QStringLiteral("master.qlp")));
    const TQMRecoveryCopy failed = keep();
    EXPECT_TRUE(StatusMessage().startsWith(QStringLiteral("The recovery copy was not written")))
        << StatusMessage().toStdString();
    EXPECT_EQ(failed.JournalFile, beforeMerge.JournalFile) << "the journal before the merge stays";
    TQMLangProjectDB recovered;
    ASSERT_TRUE(LoadRecoveryCopy(failed, recovered));
    EXPECT_EQ(ProjectBytes(recovered), keptBytes);

    // The text made storable: a string change after the merge.
    ASSERT_TRUE(session.StoreTranslation(1, QStringLiteral("Kurz")).has_value());
    const TQMRecoveryCopy after = keep();
    const TQMJournalContent journal = ReadJournal(after.JournalFile);
    ASSERT_TRUE(journal.Ok) << journal.Reason.toStdString();
    EXPECT_EQ(journal.Base.Kind, TQMJournalBase::TQMKind::Copy);
    EXPECT_EQ(journal.Base.ReplacedBy, TQMJournalStep::TQMKind::Change);
    ASSERT_TRUE(LoadRecoveryCopy(after, recovered));
    EXPECT_EQ(ProjectBytes(recovered), ProjectBytes(session.DB()));
    EXPECT_TRUE(QFileInfo::exists(path));
}

// A journal removed under the editor (the recovery folder cleared by hand) takes no more steps:
// the autosave that finds it gone says so, and the next one keeps all the work in a new copy.
TEST_F(KeepingWorkTest, AJournalRemovedUnderTheEditorBeginsAgainOverACopy) {
    OpenSample();
    TQMProjectSession& session = FForm->Session();
    ASSERT_TRUE(session.StoreTranslation(0, QStringLiteral("Erstens")).has_value());
    FForm->Autosave().WriteNow();
    WaitForAutosave();
    ASSERT_EQ(OwnCopies().size(), 1u);
    ASSERT_TRUE(QDir(RecoveryFolder(Root())).removeRecursively());

    ASSERT_TRUE(session.StoreTranslation(1, QStringLiteral("Zweitens")).has_value());
    FForm->Autosave().WriteNow();
    WaitForAutosave();
    EXPECT_TRUE(StatusMessage().contains(QStringLiteral("the journal was removed"))) << StatusMessage().toStdString();
    EXPECT_TRUE(FForm->Autosave().Due()) << "tried again after the interval";
    FForm->Autosave().WriteNow();
    WaitForAutosave();
    const std::vector<TQMRecoveryCopy> own = OwnCopies();
    ASSERT_EQ(own.size(), 1u);
    TQMLangProjectDB recovered;
    ASSERT_TRUE(LoadRecoveryCopy(own[0], recovered));
    EXPECT_EQ(ProjectBytes(recovered), ProjectBytes(session.DB()));
}

// ---- Recovery ------------------------------------------------------------------------------

// The offer has a title of its own, and a long path stands on its own line, cut in the middle so
// that its start and the file's name both show.
TEST_F(KeepingWorkTest, TheCrashCopyOfferIsTitledAndShowsALongPathCutInTheMiddle) {
    const QString folder = Path(QStringLiteral("a folder with a rather long name/and another one below it"));
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = QDir(folder).filePath(QStringLiteral("german translation.qlp"));
    WriteFile(path, Sample());
    NewWindow({{QStringLiteral("WelcomeDialog"), QStringLiteral("1")}});
    for (const TQMRecoveryCopy& old : ListRecoveryCopies(Root()))
        DiscardRecoveryCopy(old);
    LeaveCrashCopy(path, QStringLiteral("Gerettet"));
    FPrompts.Asked.clear();
    FPrompts.ExpectDialog(QDialog::Rejected);
    FPrompts.ExpectChoice(QStringLiteral("Later"));
    FForm->ShowStartUpDialog();
    ASSERT_TRUE(FPrompts.AllAnswered());
    ASSERT_EQ(FPrompts.Asked.size(), 2u);
    const auto& offer = FPrompts.Asked[1];
    EXPECT_EQ(offer.Title, QStringLiteral("Recover Unsaved Work"));
    const QStringList lines = offer.Text.split(u'\n');
    ASSERT_GT(lines.size(), 2);
    const QString shown = lines[1];
    EXPECT_TRUE(shown.startsWith(u'"') && shown.endsWith(u'"')) << shown.toStdString();
    EXPECT_LE(shown.size(), 74);
    EXPECT_TRUE(shown.contains(QChar(0x2026))) << shown.toStdString();
    EXPECT_TRUE(shown.startsWith(u'"' + path.left(20))) << shown.toStdString();
    EXPECT_TRUE(shown.endsWith(QStringLiteral("german translation.qlp\""))) << shown.toStdString();
}

// At start-up, after the welcome dialog, a copy left by a crash is offered; each answer does
// what its button says.
TEST_F(KeepingWorkTest, ACrashCopyIsOfferedAtStartUp) {
    const QString path = Path(QStringLiteral("german.qlp"));
    WriteFile(path, Sample());
    const struct {
        const char* Name;
        QString Button; // empty: the box closed without a button
        bool Recovered;
        bool CopyStays;
    } cases[] = {
        {"Recover", QStringLiteral("Recover"), true, false},
        {"Discard", QStringLiteral("Discard"), false, false},
        {"Later", QStringLiteral("Later"), false, true},
        {"Esc", QString(), false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NewWindow({{QStringLiteral("WelcomeDialog"), QStringLiteral("1")}});
        for (const TQMRecoveryCopy& old : ListRecoveryCopies(Root()))
            DiscardRecoveryCopy(old);
        LeaveCrashCopy(path, QStringLiteral("Gerettet"));
        FPrompts.Asked.clear();
        FPrompts.ExpectDialog(QDialog::Rejected); // the welcome dialog comes first
        if (c.Button.isEmpty())
            FPrompts.ExpectChoiceEscaped();
        else
            FPrompts.ExpectChoice(c.Button);
        FForm->ShowStartUpDialog();
        ASSERT_TRUE(FPrompts.AllAnswered());
        ASSERT_EQ(FPrompts.Asked.size(), 2u);
        const auto& offer = FPrompts.Asked[1];
        EXPECT_EQ(offer.Choices,
                  (QStringList{QStringLiteral("Recover"), QStringLiteral("Discard"), QStringLiteral("Later")}));
        EXPECT_EQ(offer.Escape, 2) << "Esc is Later";
        EXPECT_TRUE(offer.Text.contains(path)) << offer.Text.toStdString();
        EXPECT_TRUE(offer.Text.contains(QStringLiteral("(7 strings)"))) << offer.Text.toStdString();

        if (c.Recovered) {
            EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Gerettet"));
            EXPECT_EQ(FForm->FileName(), path) << "bound to the original file";
            EXPECT_TRUE(FForm->windowTitle().endsWith(QStringLiteral("[german.qlp]")));
            EXPECT_TRUE(FForm->Modified());
            EXPECT_TRUE(FileBytes(path) == Sample()) << "the file waits for Save";
            // The crashed editor's copy goes once this editor holds the work in its own.
            WaitForAutosave();
            const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Root());
            ASSERT_EQ(copies.size(), 1u);
            EXPECT_EQ(copies[0].ProcessId, qint64(getpid()));
            EXPECT_EQ(LoadedTranslation(copies[0]), QStringLiteral("Gerettet"));
            ASSERT_FALSE(copies[0].JournalFile.isEmpty());
            EXPECT_EQ(ReadJournal(copies[0].JournalFile).Base.ReplacedBy, std::nullopt) << "no command replaced it";
            // Save writes the recovered work over the file, and then nothing is left to recover.
            FForm->MenuSave->trigger();
            EXPECT_TRUE(FileBytes(path) == Sample(QStringLiteral("Gerettet")));
            EXPECT_TRUE(ListRecoveryCopies(Root()).empty());
        } else {
            EXPECT_FALSE(FForm->DBValid()) << "nothing opened";
            EXPECT_EQ(ListRecoveryCopies(Root()).size(), c.CopyStays ? 1u : 0u);
        }
    }
}

// Opening the project again offers its copy first: Recover opens the copy instead of the file,
// Later opens the file and keeps the copy. Copies of other projects are not offered there.
TEST_F(KeepingWorkTest, OpeningTheProjectAgainOffersItsCopy) {
    const QString path = Path(QStringLiteral("german.qlp"));
    WriteFile(path, Sample());
    LeaveCrashCopy(Path(QStringLiteral("elsewhere.qlp")), QStringLiteral("Fremd"));

    LeaveCrashCopy(path, QStringLiteral("Gerettet"));
    FPrompts.ExpectFile(true, path);
    FPrompts.ExpectChoice(QStringLiteral("Later"));
    FForm->MenuOpen->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("instead of the file")));
    EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Alles")) << "the file was opened";
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(ListRecoveryCopies(Root()).size(), 2u);

    // The same file under another name for it is the same project.
    FPrompts.ExpectFile(true, FDir.path() + QStringLiteral("/./german.qlp"));
    FPrompts.ExpectChoice(QStringLiteral("Recover"));
    FForm->MenuOpen->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Gerettet"));
    EXPECT_TRUE(FForm->Modified());
    EXPECT_EQ(CanonicalProjectPath(FForm->FileName()), CanonicalProjectPath(path));
}

// The project named at start is read while the window is built; its crash copy is still offered
// before the file opens, and the file is what opens when the copy is left for later.
TEST_F(KeepingWorkTest, APreloadedProjectsCrashCopyIsOfferedFirst) {
    const QString path = Path(QStringLiteral("german.qlp"));
    WriteFile(path, Sample());
    LeaveCrashCopy(path, QStringLiteral("Gerettet"));
    for (const QString& answer : {QStringLiteral("Later"), QStringLiteral("Recover")}) {
        SCOPED_TRACE(answer.toStdString());
        NewWindow({{QStringLiteral("WelcomeDialog"), QStringLiteral("0")}});
        TQMProjectPreload preload(path);
        FPrompts.ExpectChoice(answer);
        FForm->ShowStartUpDialog(path);
        ASSERT_TRUE(FPrompts.AllAnswered());
        EXPECT_TRUE(FPrompts.Asked.back().Text.contains(QStringLiteral("instead of the file")));
        EXPECT_EQ(Translation(FForm->DB()), answer == u"Later" ? QStringLiteral("Alles") : QStringLiteral("Gerettet"));
        EXPECT_EQ(FForm->Modified(), answer != u"Later");
        EXPECT_FALSE(TakePreloadedProject(path, TQMFileStamp::Of(path))) << "taken, or let go once not needed";
    }
}

// With several copies the list shows project, time and strings of each; Discard removes one at
// once and Recover opens the chosen one.
TEST_F(KeepingWorkTest, SeveralCopiesAreListedToChooseFrom) {
    const QString first = Path(QStringLiteral("first.qlp"));
    const QString second = Path(QStringLiteral("second.qlp"));
    LeaveCrashCopy(first, QStringLiteral("Eins"));
    QTest::qWait(5);
    LeaveCrashCopy(second, QStringLiteral("Zwei"));
    LeaveCrashCopy(QString(), QStringLiteral("Neu"));

    FPrompts.ExpectDialog(QDialog::Accepted, [&](QDialog& Dialog) {
        auto& form = dynamic_cast<TRecoveryForm&>(Dialog);
        ASSERT_EQ(form.CopyList->topLevelItemCount(), 3);
        QStringList projects;
        for (int row = 0; row < 3; ++row) {
            const QTreeWidgetItem* item = form.CopyList->topLevelItem(row);
            projects << item->text(0);
            EXPECT_EQ(item->text(2), QStringLiteral("7"));
            EXPECT_FALSE(item->text(1).isEmpty());
        }
        EXPECT_EQ(projects, (QStringList{QStringLiteral("a new project"), second, first})) << "newest first";
        EXPECT_TRUE(form.FolderLabel->toolTip() == RecoveryFolder(Root()));
        // Discard the new project's copy: gone from the list and from the disk.
        form.Choose(0);
        form.DiscardBtn->click();
        ASSERT_EQ(form.CopyList->topLevelItemCount(), 2);
        EXPECT_EQ(ListRecoveryCopies(Root()).size(), 2u);
        form.Choose(1);
        ASSERT_NE(form.Chosen(), nullptr);
        EXPECT_EQ(form.Chosen()->ProjectPath, first);
    });
    EXPECT_TRUE(FForm->OfferRecovery(QString()));
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Eins"));
    EXPECT_EQ(FForm->FileName(), first);
    EXPECT_TRUE(FForm->Modified());
}

// A damaged copy is reported with what is wrong and offered for deletion; it is never opened,
// in the list of several either.
TEST_F(KeepingWorkTest, ADamagedCopyIsReportedAndOfferedForDeletionNeverOpened) {
    const QString path = Path(QStringLiteral("german.qlp"));
    for (const QString& answer : {QStringLiteral("Later"), QStringLiteral("Discard")}) {
        SCOPED_TRACE(answer.toStdString());
        for (const TQMRecoveryCopy& old : ListRecoveryCopies(Root()))
            DiscardRecoveryCopy(old);
        LeaveCrashCopy(path, QStringLiteral("Gerettet"));
        const std::vector<TQMRecoveryCopy> left = ListRecoveryCopies(Root());
        ASSERT_EQ(left.size(), 1u);
        QFile::resize(left[0].CopyFile, 200);

        FPrompts.Asked.clear();
        FPrompts.ExpectChoice(answer);
        EXPECT_FALSE(FForm->OfferRecovery(QString()));
        ASSERT_TRUE(FPrompts.AllAnswered());
        const auto& offer = FPrompts.Asked[0];
        EXPECT_EQ(offer.Choices, (QStringList{QStringLiteral("Discard"), QStringLiteral("Later")}));
        EXPECT_TRUE(offer.Text.contains(path)) << offer.Text.toStdString();
        EXPECT_TRUE(offer.Text.contains(QStringLiteral("is damaged"))) << offer.Text.toStdString();
        EXPECT_TRUE(offer.Text.contains(left[0].CopyFile)) << "names the file at fault";
        EXPECT_FALSE(FForm->DBValid());
        EXPECT_EQ(ListRecoveryCopies(Root()).size(), answer == QStringLiteral("Later") ? 1u : 0u);
    }

    // Among several: shown as damaged, Recover disabled for it, with the reason beside the list.
    LeaveCrashCopy(path, QStringLiteral("Gerettet"));
    QFile::resize(ListRecoveryCopies(Root())[0].CopyFile, 200);
    QTest::qWait(5);
    LeaveCrashCopy(Path(QStringLiteral("whole.qlp")), QStringLiteral("Ganz"));
    FPrompts.ExpectDialog(QDialog::Rejected, [&](QDialog& Dialog) {
        auto& form = dynamic_cast<TRecoveryForm&>(Dialog);
        ASSERT_EQ(form.CopyList->topLevelItemCount(), 2);
        form.Choose(1);
        EXPECT_EQ(form.CopyList->topLevelItem(1)->text(2), QStringLiteral("damaged"));
        EXPECT_FALSE(form.RecoverBtn->isEnabled());
        EXPECT_TRUE(form.DiscardBtn->isEnabled());
        EXPECT_TRUE(form.NoteLabel->text().contains(QStringLiteral("damaged"))) << form.NoteLabel->text().toStdString();
        form.Choose(0);
        EXPECT_TRUE(form.RecoverBtn->isEnabled());
    });
    EXPECT_FALSE(FForm->OfferRecovery(QString()));
    EXPECT_EQ(ListRecoveryCopies(Root()).size(), 2u);
}

// The copies of an editor that still runs (this one) are never offered.
TEST_F(KeepingWorkTest, ACopyOfARunningEditorIsNotOffered) {
    const QString path = OpenSample();
    Edit(QStringLiteral("Alles speichern"));
    FForm->Autosave().WriteNow();
    WaitForAutosave();
    ASSERT_EQ(OwnCopies().size(), 1u);
    EXPECT_FALSE(FForm->OfferRecovery(QString()));
    EXPECT_FALSE(FForm->OfferRecovery(path));
    EXPECT_TRUE(FPrompts.Asked.size() == 1u) << "only the Open dialog was shown";
}

// ---- Backups -------------------------------------------------------------------------------

// Each save keeps the version it replaces; beyond the preference's count the oldest goes.
TEST_F(KeepingWorkTest, BackupsRotateAtTheirCount) {
    NewWindow({{QStringLiteral("BackupCount"), 2}});
    const QString path = OpenSample();
    QList<QByteArray> versions{FileBytes(path)};
    for (const char* text : {"Eins", "Zwei", "Drei"}) {
        Edit(QString::fromLatin1(text));
        FForm->MenuSave->trigger();
        ASSERT_FALSE(FForm->Modified());
        versions << FileBytes(path);
        QTest::qWait(2); // backups are named to the millisecond
    }
    const std::vector<TQMBackup> backups = ListBackups(Root(), path);
    ASSERT_EQ(backups.size(), 2u);
    EXPECT_TRUE(UnpackedBytes(backups[0].FileName) == versions[2]) << "newest first: the version before the last save";
    EXPECT_TRUE(UnpackedBytes(backups[1].FileName) == versions[1]);
    EXPECT_EQ(StatusMessage(), QString());

    // 0 keeps none.
    NewWindow({{QStringLiteral("BackupCount"), 0}});
    OpenFile(path);
    Edit(QStringLiteral("Vier"));
    FForm->MenuSave->trigger();
    EXPECT_EQ(ListBackups(Root(), path).size(), 2u);
}

// A backup that cannot be kept does not stop the save; the status bar says why.
TEST_F(KeepingWorkTest, AFailedBackupDoesNotStopTheSave) {
    const QString path = OpenSample();
    ASSERT_TRUE(QDir().mkpath(Root()));
    WriteFile(QDir(Root()).filePath(QStringLiteral("backups")), QByteArray("in the way"));
    Edit(QStringLiteral("Alles speichern"));
    FForm->MenuSave->trigger();
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_FALSE(FForm->Modified());
    EXPECT_TRUE(FileBytes(path) == ProjectBytes(FForm->DB()));
    EXPECT_TRUE(StatusMessage().startsWith(QStringLiteral("No backup of \"%1\" was kept: ").arg(path)))
        << StatusMessage().toStdString();
    EXPECT_TRUE(FForm->StatusMessage->isVisibleTo(FForm.get()));
    FForm->show();
    QCoreApplication::processEvents();
    // A message longer than the bar gets all of it but the progress, kept whole, and the panels
    // with something to say; an empty panel takes nothing.
    EXPECT_TRUE(FForm->StatusPanels[2]->isHidden());
    EXPECT_GE(FForm->StatusProgress->width(), FForm->StatusProgress->sizeHint().width());
    EXPECT_GT(FForm->StatusMessage->width(), 400);
    FForm->hide();
}

// File > "Restore Backup..." lists the backups with time and size and opens the chosen one as a
// modified project bound to the project's file; Save then puts it in place.
TEST_F(KeepingWorkTest, RestoreBackupOpensTheChosenVersionAsModified) {
    const QString path = OpenSample();
    for (const char* text : {"Eins", "Zwei"}) {
        Edit(QString::fromLatin1(text));
        FForm->MenuSave->trigger();
        QTest::qWait(2);
    }
    // Kept: the first file ("Alles") and the one with "Eins".
    FPrompts.Asked.clear();
    FPrompts.ExpectDialog(QDialog::Accepted, [&](QDialog& Dialog) {
        auto& form = dynamic_cast<TBackupsForm&>(Dialog);
        ASSERT_EQ(form.BackupList->topLevelItemCount(), 2);
        const std::vector<TQMBackup> backups = ListBackups(Root(), path);
        EXPECT_EQ(form.BackupList->topLevelItem(1)->text(1), QLocale().formattedDataSize(backups[1].Size));
        EXPECT_FALSE(form.BackupList->topLevelItem(0)->text(0).isEmpty());
        EXPECT_TRUE(form.IntroLabel->text().contains(path));
        EXPECT_EQ(form.FolderLabel->toolTip(), BackupFolder(Root(), path));
        form.Choose(1);
    });
    FForm->MenuRestoreBackup->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Alles"));
    EXPECT_EQ(FForm->FileName(), path);
    EXPECT_TRUE(FForm->Modified());
    FForm->MenuSave->trigger();
    EXPECT_TRUE(FileBytes(path) == Sample());
    EXPECT_EQ(ListBackups(Root(), path).size(), 3u) << "the version it replaced is kept too";

    // Unsaved work first gets the close question; Cancel leaves it all as it was.
    Edit(QStringLiteral("Ungesichert"));
    FPrompts.ExpectQuestion(TQMAnswer::Cancel);
    FForm->MenuRestoreBackup->trigger();
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(Translation(FForm->DB()), QStringLiteral("Ungesichert"));
}

// Without a project of a known file the command asks which project; with no backups it says
// where they would be.
TEST_F(KeepingWorkTest, RestoreBackupWithoutAProjectAsksForItAndSaysWhenThereAreNone) {
    const QString path = Path(QStringLiteral("never-saved.qlp"));
    WriteFile(path, Sample());
    FPrompts.ExpectFile(true, path);
    FPrompts.ExpectInformation();
    FForm->MenuRestoreBackup->trigger();
    ASSERT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(FPrompts.Asked[0].Text, QStringLiteral("Restore Backup of Quillmark Language Project"));
    EXPECT_TRUE(FPrompts.Asked[1].Text.contains(BackupFolder(Root(), path))) << FPrompts.Asked[1].Text.toStdString();
    EXPECT_FALSE(FForm->DBValid());
}

// ---- A file changed by another program ------------------------------------------------------

// Save asks before it overwrites a file another program changed; each answer does what it says.
TEST_F(KeepingWorkTest, SaveAsksBeforeOverwritingAFileAnotherProgramChanged) {
    const QByteArray theirs("written by another program");
    const struct {
        const char* Name;
        QString Button; // empty: closed without a button
        bool Overwritten;
        bool SavedElsewhere;
    } cases[] = {
        {"Overwrite", QStringLiteral("Overwrite"), true, false},
        {"Save As...", QStringLiteral("Save As..."), false, true},
        {"Cancel", QStringLiteral("Cancel"), false, false},
        {"Esc", QString(), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        NewWindow({});
        FPrompts.Asked.clear();
        const QString path = OpenSample();
        const QString elsewhere = Path(QStringLiteral("mine.qlp"));
        QFile::remove(elsewhere);
        Edit(QStringLiteral("Alles speichern"));
        const QByteArray mine = ProjectBytes(FForm->DB());
        WriteFile(path, theirs);

        if (c.Button.isEmpty())
            FPrompts.ExpectChoiceEscaped();
        else
            FPrompts.ExpectChoice(c.Button);
        if (c.SavedElsewhere)
            FPrompts.ExpectFile(true, elsewhere);
        FForm->MenuSave->trigger();
        ASSERT_TRUE(FPrompts.AllAnswered());
        const auto& question = FPrompts.Asked[1];
        EXPECT_EQ(question.Text,
                  QStringLiteral("\"%1\" was changed by another program since it was opened.\nOverwrite keeps the "
                                 "other program's version as a backup (Restore Backup).")
                      .arg(path));
        EXPECT_EQ(question.Choices,
                  (QStringList{QStringLiteral("Overwrite"), QStringLiteral("Save As..."), QStringLiteral("Cancel")}));
        EXPECT_EQ(question.Escape, 2);

        EXPECT_TRUE(FileBytes(path) == (c.Overwritten ? mine : theirs));
        EXPECT_TRUE(FileBytes(elsewhere) == (c.SavedElsewhere ? mine : QByteArray("<missing>")));
        EXPECT_EQ(FForm->Modified(), !c.Overwritten && !c.SavedElsewhere);
        EXPECT_EQ(FForm->FileName(), c.SavedElsewhere ? elsewhere : path);
        if (c.Overwritten) {
            // Their version is kept as a backup, and the next Save asks nothing.
            const std::vector<TQMBackup> backups = ListBackups(Root(), path);
            ASSERT_FALSE(backups.empty());
            EXPECT_TRUE(UnpackedBytes(backups[0].FileName) == theirs);
            FPrompts.Asked.clear();
            Edit(QStringLiteral("Alles sichern"));
            FForm->MenuSave->trigger();
            EXPECT_TRUE(FPrompts.Asked.empty());
        }
    }
}

// When the window becomes active and its file was changed or deleted, the status bar says so,
// once for each state of the file.
TEST_F(KeepingWorkTest, ActivationSaysOnceThatTheFileChanged) {
    const QString path = OpenSample();
    FForm->show();
    const auto activate = [this] {
        QApplication::setActiveWindow(nullptr);
        QApplication::setActiveWindow(FForm.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(FForm.get()));
    };
    activate();
    EXPECT_EQ(StatusMessage(), QString()) << "nothing changed";

    WriteFile(path, QByteArray("written by another program"));
    activate();
    EXPECT_EQ(StatusMessage(), QStringLiteral("\"%1\" was changed by another program since it was opened.").arg(path));
    FForm->StatusMessage->SetText(QString());
    activate();
    EXPECT_EQ(StatusMessage(), QString()) << "said once";

    QFile::remove(path);
    activate();
    EXPECT_EQ(StatusMessage(),
              QStringLiteral("\"%1\" was deleted by another program; Save writes it again.").arg(path));
    FForm->hide();
    EXPECT_TRUE(FPrompts.AllAnswered());
}

// ---- Preferences ---------------------------------------------------------------------------

// The dialog shows the three numbers and the data folder; Ok stores and applies them at once,
// Cancel leaves them.
TEST_F(KeepingWorkTest, PreferencesSetTheNumbersOnOk) {
    EXPECT_EQ(FForm->Keeping(), TQMKeepingPreferences()) << "defaults: 2 s, 500 steps, 5 backups";
    EXPECT_EQ(FForm->AutosaveInterval(), 2);
    EXPECT_EQ(FForm->UndoLimit(), 500);
    EXPECT_EQ(FForm->BackupCount(), 5);
    for (const int result : {int(QDialog::Rejected), int(QDialog::Accepted)}) {
        FPrompts.ExpectDialog(result, [&](QDialog& Dialog) {
            auto& form = dynamic_cast<TPreferencesForm&>(Dialog);
            EXPECT_EQ(form.AutosaveIntervalEdit->value(), 2);
            EXPECT_EQ(form.UndoLimitEdit->value(), 500);
            EXPECT_EQ(form.BackupCountEdit->value(), 5);
            EXPECT_EQ(form.DataFolderLabel->toolTip(), Root());
            form.AutosaveIntervalEdit->setValue(0);
            form.UndoLimitEdit->setValue(1000);
            form.BackupCountEdit->setValue(2);
            EXPECT_EQ(form.AutosaveIntervalEdit->text(), QStringLiteral("Off"));
        });
        FForm->MenuPreferences->trigger();
    }
    EXPECT_EQ(FForm->Keeping(), (TQMKeepingPreferences{0, 1000, 2}));
    EXPECT_EQ(FForm->Autosave().Interval(), 0);
    const QSettings settings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"));
    EXPECT_EQ(settings.value(QStringLiteral("AutosaveInterval")).toInt(), 0);
    EXPECT_EQ(settings.value(QStringLiteral("UndoLimit")).toInt(), 1000);
    EXPECT_EQ(settings.value(QStringLiteral("BackupCount")).toInt(), 2);

    // A new window reads them back.
    FForm = std::make_unique<TMainform>(&FPrompts);
    EXPECT_EQ(FForm->Keeping(), (TQMKeepingPreferences{0, 1000, 2}));
}

// Stored values that are not numbers keep their defaults; numbers out of range are brought in.
TEST_F(KeepingWorkTest, StoredNumbersAreReadWithinTheirRanges) {
    const struct {
        const char* Name;
        QVariant Autosave, Undo, Backups;
        TQMKeepingPreferences Expected;
    } cases[] = {
        {"text values", QStringLiteral("30"), QStringLiteral("250"), QStringLiteral("3"), {30, 250, 3}},
        {"not numbers", QStringLiteral("soon"), QStringLiteral(""), QStringLiteral("many"), {2, 500, 5}},
        {"out of range", -5, 0, 1000, {0, 1, 100}},
        {"too large", 999999, 999999999, -1, {3600, 100000, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        ClearEditorSettings();
        NewWindow({{QStringLiteral("AutosaveInterval"), c.Autosave},
                   {QStringLiteral("UndoLimit"), c.Undo},
                   {QStringLiteral("BackupCount"), c.Backups}});
        EXPECT_EQ(FForm->Keeping(), c.Expected);
        EXPECT_TRUE(FPrompts.Asked.empty()) << "no error box at start-up for them";
    }
}
