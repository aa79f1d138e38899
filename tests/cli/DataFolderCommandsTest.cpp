// qmlang backups and qmlang recovery read the editor's data folder. Every test here points
// XDG_DATA_HOME at a temporary folder, so the user's own folder is never read or written.
#include "cli/QMLangCommands.h"
#include "files/ProjectBackups.h"
#include "files/RecoveryStore.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "tests/cli/CliTestUtil.h"

namespace {

// The fixture gives each test a fresh temporary folder, with FProject saved in it as story.qlp.
// FDataHome is built from a path inside FDir, so FDir must be declared before it, since members
// are constructed in declaration order.
class DataFolderCommands : public ::testing::Test {
protected:
    // Every test starts from this saved file, and FProject still holds what was saved. Later
    // comparisons against ProjectBytes(FProject) therefore mean the file on disk is unchanged.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FillEveryOwnerProject(FProject);
        SaveProject(Project(), FProject);
    }

    // Where the editor keeps its data with XDG_DATA_HOME set as above.
    QString Data() const { return FDir.filePath(QStringLiteral("share/Quillmark/Phrasebench")); }
    // The project lies beside share/ in the temporary folder, so it is outside the data folder
    // that the commands read.
    QString Project() const { return FDir.filePath(QStringLiteral("story.qlp")); }

    // QTemporaryDir removes the folder and everything the test wrote into it when the fixture is
    // destroyed.
    QTemporaryDir FDir;
    TQMScopedDataHome FDataHome{FDir.filePath(QStringLiteral("share"))};
    // The saved project is the source of every backup and recovery copy in these tests.
    TQMLangProjectDB FProject;
};

// This shows the data-home redirection already takes effect in this process, so the in-process
// commands below read the temporary folder.
TEST_F(DataFolderCommands, TheDataFolderIsTheEditors) {
    EXPECT_EQ(EditorDataFolder(), Data());
}

TEST_F(DataFolderCommands, BackupsListsNewestFirst) {
    // Before any backup exists, the command still exits OK and names the folder where backups
    // would be.
    const TQMRun none = RunInProcess({QStringLiteral("backups"), Project()});
    EXPECT_EQ(none.Exit, kExitOk);
    EXPECT_EQ(none.OutText(), QStringLiteral("No backups of \"%1\" (they are kept in \"%2\").\n")
                                  .arg(Project(), BackupFolder(Data(), Project())));

    // The first backup holds the project as SetUp saved it. The file is then overwritten, so the
    // second backup holds different bytes and a different size.
    ASSERT_TRUE(KeepBackup(Data(), Project(), 5));
    WriteFile(Project(), "second version");
    ASSERT_TRUE(KeepBackup(Data(), Project(), 5));
    // The expected text is built from ListBackups, so the test does not need to know times or file
    // names. The command must print the backups in this same order.
    const std::vector<TQMBackup> backups = ListBackups(Data(), Project());
    ASSERT_EQ(backups.size(), 2u);
    const TQMRun run = RunInProcess({QStringLiteral("backups"), Project()});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
    QString expected = QStringLiteral("Backups of \"%1\" in \"%2\":\n").arg(Project(), BackupFolder(Data(), Project()));
    for (const TQMBackup& backup : backups)
        expected += QStringLiteral("%1  %2 bytes  %3\n")
                        .arg(backup.Time.toString(Qt::ISODateWithMs))
                        .arg(backup.Size)
                        .arg(backup.FileName);
    EXPECT_EQ(run.OutText(), expected);
    // "second version" is 14 bytes (6 + 1 + 7), so "  14 bytes  " marks the newer backup. The
    // index check proves it comes before the line that has the original project's size.
    EXPECT_TRUE(run.OutText().contains(QStringLiteral("  14 bytes  "))) << "the newest, \"second version\", first";
    EXPECT_LT(run.OutText().indexOf(QStringLiteral("  14 bytes  ")),
              run.OutText().indexOf(QStringLiteral("  %1 bytes  ").arg(ProjectBytes(FProject).size())));
}

// Two backups of the same bytes are taken, and the second one is compressed. Asserting
// backups[0].Compressed shows that the list puts the newest first.
TEST_F(DataFolderCommands, BackupsListsCompressedOnesWithBothSizes) {
    ASSERT_TRUE(KeepBackup(Data(), Project(), 5));
    ASSERT_TRUE(KeepBackup(Data(), Project(), 5, TQMBackupForm::Compressed));
    const std::vector<TQMBackup> backups = ListBackups(Data(), Project());
    ASSERT_EQ(backups.size(), 2u);
    ASSERT_TRUE(backups[0].Compressed);
    const TQMRun run = RunInProcess({QStringLiteral("backups"), Project()});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
    // %4, the full project size, is used on both lines because both backups hold the same bytes.
    // Only the compressed line adds its StoredSize in parentheses.
    EXPECT_EQ(run.OutText(),
              QStringLiteral("Backups of \"%1\" in \"%2\":\n"
                             "%3  %4 bytes (%5 compressed)  %6\n"
                             "%7  %4 bytes  %8\n")
                  .arg(Project(), BackupFolder(Data(), Project()), backups[0].Time.toString(Qt::ISODateWithMs))
                  .arg(ProjectBytes(FProject).size())
                  .arg(backups[0].StoredSize)
                  .arg(backups[0].FileName, backups[1].Time.toString(Qt::ISODateWithMs), backups[1].FileName));
}

TEST_F(DataFolderCommands, RecoveryListsCopiesAndWhatIsWrongWithThem) {
    // With no copies, the command reports the empty folder and exits OK.
    const TQMRun none = RunInProcess({QStringLiteral("recovery")});
    EXPECT_EQ(none.Exit, kExitOk);
    EXPECT_EQ(none.OutText(), QStringLiteral("No recovery copies in \"%1\".\n").arg(RecoveryFolder(Data())));

    // A copy of a new project left by an editor that ended, cut short; and this process's own.
    const pid_t child = fork();
    // The child writes a copy for a new project (empty path) and then ends, so its copy is one
    // left by an editor that is no longer running. _exit skips exit handlers and static
    // destructors, so the test state shared with the parent is not torn down in the child.
    if (child == 0)
        _exit(WriteRecoveryCopy(Data(), QString(), FProject) ? 0 : 1);
    int status = 0;
    // The test requires that the child ended normally with status 0. Without that, the copy might
    // not exist.
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<TQMRecoveryCopy> left = ListRecoveryCopies(Data());
    ASSERT_EQ(left.size(), 1u);
    // Shortening the copy by one byte cuts its last record. The listing must then report damage
    // after 7 of the 8 complete strings.
    ASSERT_TRUE(QFile(left[0].CopyFile).resize(QFileInfo(left[0].CopyFile).size() - 1));
    // This copy is written by the test process itself, which is still running, so it is listed as
    // in use with this process's id.
    const TQMWriteResult own = WriteRecoveryCopy(Data(), Project(), FProject);
    ASSERT_TRUE(own);

    const TQMRun run = RunInProcess({QStringLiteral("recovery")});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Data());
    ASSERT_EQ(copies.size(), 2u);
    // The test does not assume an order for ListRecoveryCopies. The copy with an empty ProjectPath
    // is the child's copy, and the other one is this process's own.
    const TQMRecoveryCopy& ours = copies[0].ProjectPath.isEmpty() ? copies[1] : copies[0];
    const TQMRecoveryCopy& cut = copies[0].ProjectPath.isEmpty() ? copies[0] : copies[1];
    const QString oursText = QStringLiteral("%1  %2\n"
                                            "    8 strings, in use by the running editor with process id %3\n"
                                            "    copy: %4\n")
                                 .arg(ours.Time.toString(Qt::ISODateWithMs), Project())
                                 .arg(getpid())
                                 .arg(own.FileName);
    const QString cutText = QStringLiteral("%1  (a new project)\n"
                                           "    8 strings, left by an editor that is no longer running\n"
                                           "    copy: %2\n"
                                           "    damaged: the copy \"%2\" ends inside a record after 7 complete "
                                           "strings\n")
                                .arg(cut.Time.toString(Qt::ISODateWithMs), cut.CopyFile);
    const QString header = QStringLiteral("Recovery copies in \"%1\":\n").arg(RecoveryFolder(Data()));
    // The entries must appear in the same order that ListRecoveryCopies returned, after the folder
    // header.
    EXPECT_EQ(run.OutText(), header + (copies[0].ProjectPath.isEmpty() ? cutText + oursText : oursText + cutText));
}

// A journal left by an editor that ended is listed with its steps and base; recover writes the
// work it holds, replayed over the project file, and never over that file itself.
TEST_F(DataFolderCommands, RecoveryListsJournalsAndRecoverWritesTheirWork) {
    // changed is FProject with one string text and the author property altered. It is the project
    // the journal must reproduce when replayed.
    TQMLangProjectDB changed;
    changed.Assign(FProject);
    changed.GetValue(0, 1)->TValue = QStringLiteral("Neu");
    changed.LangAuthor = QStringLiteral("Jemand");
    // The stamp of the saved project is taken before the journal begins. Recover compares against
    // it later, which is why saving the project below makes the journal stale.
    const TQMFileStamp stamp = TQMFileStamp::Of(Project());
    // As in the copy test, a child writes the journal and exits, so the journal counts as left by
    // an editor that is no longer running.
    const pid_t child = fork();
    if (child == 0) {
        TQMRecoveryJournal journal(Data(), Project());
        TQMJournalStep properties;
        properties.Properties = TQMProjectProperties::Of(changed);
        // BeginOverFile is given the stamp and the string count. The two Append calls add the
        // changed string and then the properties, which the listing reports as 2 steps. Any
        // failure makes the child exit with 1.
        _exit(journal.BeginOverFile(stamp, FProject.ValueCount()) &&
                      journal.Append(
                          TQMJournalStep::OfString(FProject, 1, TQMStringState::Of(*changed.GetValue(0, 1)))) &&
                      journal.Append(properties)
                  ? 0
                  : 1);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Data());
    // A journal gives a single entry that has both an InfoFile and a JournalFile.
    ASSERT_EQ(copies.size(), 1u);
    const TQMRecoveryCopy& copy = copies[0];

    const TQMRun listed = RunInProcess({QStringLiteral("recovery")});
    EXPECT_EQ(listed.Exit, kExitOk) << listed.Err.constData();
    EXPECT_EQ(listed.OutText(),
              QStringLiteral("Recovery copies in \"%1\":\n"
                             "%2  %3\n"
                             "    8 strings, left by an editor that is no longer running\n"
                             "    journal: %4, 2 steps over the project file\n")
                  .arg(RecoveryFolder(Data()), copy.Time.toString(Qt::ISODateWithMs), Project(), copy.JournalFile));

    const QString out = FDir.filePath(QStringLiteral("recovered.qlp"));
    // Recover must accept either file of the entry. The output is removed before each run so the
    // second pass cannot succeed on the first pass's file.
    for (const QString& named : {copy.InfoFile, copy.JournalFile}) {
        QFile::remove(out);
        const TQMRun run = RunInProcess({QStringLiteral("recover"), named, out});
        EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
        // The result must equal changed byte for byte, which means both steps were replayed over
        // the saved project.
        EXPECT_TRUE(FileBytes(out) == ProjectBytes(changed));
    }
    // Naming the project itself as the output is refused, and the project file stays as SetUp
    // saved it.
    const TQMRun onto = RunInProcess({QStringLiteral("recover"), copy.InfoFile, Project()});
    EXPECT_EQ(onto.Exit, kExitError);
    EXPECT_TRUE(onto.ErrText().contains(QStringLiteral("is the project being read"))) << onto.Err.constData();
    EXPECT_TRUE(FileBytes(Project()) == ProjectBytes(FProject));
    // Passing a file that belongs to no recovery entry is refused.
    const TQMRun unknown = RunInProcess({QStringLiteral("recover"), Project(), out});
    EXPECT_EQ(unknown.Exit, kExitError);
    EXPECT_TRUE(unknown.ErrText().contains(QStringLiteral("is none of the recovery copies")))
        << unknown.Err.constData();

    // Once the project file changed, the journal no longer fits it and nothing is written.
    SaveProject(Project(), changed);
    // The output is removed first, so the exists check below shows that the stale recover wrote
    // nothing.
    QFile::remove(out);
    const TQMRun stale = RunInProcess({QStringLiteral("recover"), copy.InfoFile, out});
    EXPECT_EQ(stale.Exit, kExitError);
    EXPECT_TRUE(stale.ErrText().contains(QStringLiteral("was changed after the journal began")))
        << stale.Err.constData();
    EXPECT_FALSE(QFileInfo::exists(out));
}

// The built program runs as a separate process with XDG_DATA_HOME and HOME pointed into the
// temporary folder. This checks that the program, not only the in-process commands, finds the same
// recovery folder.
TEST_F(DataFolderCommands, TheProgramFindsTheEditorsFolder) {
    ASSERT_TRUE(WriteRecoveryCopy(Data(), Project(), FProject));
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_HOME"), FDir.filePath(QStringLiteral("share")));
    environment.insert(QStringLiteral("HOME"), FDir.path());
    const TQMRun run = RunBinary({QStringLiteral("recovery")}, environment);
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_TRUE(run.OutText().startsWith(QStringLiteral("Recovery copies in \"%1\":\n").arg(RecoveryFolder(Data()))))
        << run.Out.constData();
    EXPECT_TRUE(run.OutText().contains(Project())) << run.Out.constData();
}

} // namespace
