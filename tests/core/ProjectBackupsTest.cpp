/*
 * Tests the keeping of project backups. KeepBackup copies a project file into a folder of its own
 * under a data root, the one BackupFolder names, and removes the oldest beyond a maximum count.
 * ListBackups returns the backups newest first, and LoadBackup reads one back. The Backups fixture
 * gives each test a temporary folder with a work subfolder, and its Save helper does what a save
 * does: keep a backup, then replace the file. CompressedBackups adds a larger project on disk, for
 * backups stored as gzip.
 */
#include "files/ProjectBackups.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

class Backups : public ::testing::Test {
protected:
    void SetUp() override {
        // Without a valid temporary folder every path below would be wrong, so the test stops at
        // once.
        ASSERT_TRUE(FDir.isValid());
        ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("work")));
    }

    QString Path(const QString& Name) const { return FDir.filePath(Name); }
    // The data root is not made here; CasesWhereNothingIsKept relies on it staying absent.
    QString Root() const { return Path(QStringLiteral("data")); }
    QString Project() const { return Path(QStringLiteral("work/story.qlp")); }

    // What a save does to the project file: keeps a backup of it, then replaces it.
    TQMBackupResult Save(const QString& Project, const QByteArray& Content, int MaxCount) {
        // The backup is taken before the write, so it holds the content the save replaces.
        const TQMBackupResult result = KeepBackup(Root(), Project, MaxCount);
        WriteFile(Project, Content);
        return result;
    }

    QTemporaryDir FDir;
};

TEST_F(Backups, KeepsTheLastVersionsAndRemovesTheOldest) {
    constexpr int kMax = 3;
    WriteFile(Project(), "version 0");
    // Saves in quick succession: several fall within one millisecond and must still get names of
    // their own, in order.
    for (int i = 1; i <= kMax + 2; ++i) {
        // Save i keeps version i - 1 and writes version i, so five saves with a maximum of three
        // leave versions 4, 3 and 2.
        const TQMBackupResult result = Save(Project(), "version " + QByteArray::number(i), kMax);
        ASSERT_EQ(result.status, TQMBackupResult::Status::Kept) << result.Message().toStdString();
        EXPECT_EQ(FileBytes(result.BackupFile), "version " + QByteArray::number(i - 1));
    }
    const std::vector<TQMBackup> backups = ListBackups(Root(), Project());
    ASSERT_EQ(backups.size(), std::size_t(kMax));
    // Newest first: the versions before the last three saves; versions 0 and 1 are gone.
    for (std::size_t i = 0; i < backups.size(); ++i) {
        // With kMax 3, entries 0, 1 and 2 hold versions 4, 3 and 2.
        EXPECT_EQ(FileBytes(backups[i].FileName), "version " + QByteArray::number(kMax + 1 - int(i)));
        // The length of "version N", nine bytes for each single-digit N.
        EXPECT_EQ(backups[i].Size, 9);
        EXPECT_EQ(backups[i].Time.timeSpec(), Qt::UTC);
        if (i > 0) {
            // Times strictly fall down the list, so saves within one millisecond still get
            // distinct times.
            EXPECT_LT(backups[i].Time, backups[i - 1].Time);
        }
    }
    EXPECT_TRUE(backups[0].FileName.startsWith(BackupFolder(Root(), Project()) + QStringLiteral("/story-")));
    EXPECT_EQ(FilesIn(BackupFolder(Root(), Project())).size(), kMax + 1) << "the backups and project.json only";
}

TEST_F(Backups, NamesSortByTimeEvenWhenTheClockWentBack) {
    // A backup named in the future, as after the clock was set back: the next one still sorts
    // after it, and the rotation removes by that order.
    WriteFile(Project(), "old");
    // A backup named with the current time; the rotation to two removes it once the future one and
    // the next are there.
    ASSERT_TRUE(KeepBackup(Root(), Project(), 2));
    const QString folder = BackupFolder(Root(), Project());
    const QString future = folder + QStringLiteral("/story-20991231-235959-999.qlp");
    WriteFile(future, "future");
    WriteFile(Project(), "new");
    const TQMBackupResult result = KeepBackup(Root(), Project(), 2);
    ASSERT_TRUE(result) << result.Message().toStdString();
    // The new name is one millisecond after the latest name in the folder, not the clock's time,
    // so it sorts last.
    EXPECT_EQ(result.BackupFile, folder + QStringLiteral("/story-21000101-000000-000.qlp"));
    const std::vector<TQMBackup> backups = ListBackups(Root(), Project());
    ASSERT_EQ(backups.size(), 2u);
    // Newest first: the backup just kept, then the future one; the first backup, oldest by name,
    // was removed.
    EXPECT_EQ(FileBytes(backups[0].FileName), "new");
    EXPECT_EQ(backups[1].FileName, future);
}

TEST_F(Backups, CasesWhereNothingIsKept) {
    struct Case {
        const char* name;
        const char* project; // relative to the test folder
        int maxCount;
        TQMBackupResult::Status status;
    };
    WriteFile(Project(), "content");
    // A count of zero or less turns backups off; a missing file or a folder leaves nothing to
    // keep. Each case counts as success with an empty message.
    const Case cases[] = {
        {"countZero", "work/story.qlp", 0, TQMBackupResult::Status::Off},
        {"countNegative", "work/story.qlp", -1, TQMBackupResult::Status::Off},
        {"noFileYet", "work/new.qlp", 5, TQMBackupResult::Status::NothingToKeep},
        {"folder", "work", 5, TQMBackupResult::Status::NothingToKeep},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const TQMBackupResult result = KeepBackup(Root(), Path(QString::fromUtf8(c.project)), c.maxCount);
        EXPECT_EQ(result.status, c.status);
        EXPECT_TRUE(result);
        EXPECT_TRUE(result.Message().isEmpty());
        // The data root is not created in any of these cases.
        EXPECT_FALSE(QFileInfo::exists(Root())) << "nothing is created when there is nothing to keep";
    }
}

TEST_F(Backups, CountZeroLeavesEarlierBackups) {
    WriteFile(Project(), "content");
    ASSERT_TRUE(KeepBackup(Root(), Project(), 5));
    // Count zero does not rotate down to zero: the backup already kept stays.
    EXPECT_EQ(KeepBackup(Root(), Project(), 0).status, TQMBackupResult::Status::Off);
    EXPECT_EQ(ListBackups(Root(), Project()).size(), 1u);
}

TEST_F(Backups, AFolderThatCannotBeMadeIsReportedWithTheReason) {
    WriteFile(Project(), "content");
    // A file where the data root should be, so no backup folder can be made beneath it.
    WriteFile(Root(), "a file where the data folder should be");
    const TQMBackupResult result = KeepBackup(Root(), Project(), 5);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.status, TQMBackupResult::Status::Failed);
    EXPECT_TRUE(result.BackupFile.isEmpty());
    const QString message = result.Message();
    EXPECT_TRUE(message.startsWith(QStringLiteral("No backup of \"%1\" was kept: ").arg(Project())))
        << message.toStdString();
    // The system's reason follows the fixed prefix.
    EXPECT_TRUE(message.contains(QStringLiteral("Not a directory"))) << message.toStdString();
    // The project file is left as it was.
    EXPECT_EQ(FileBytes(Project()), "content");
    EXPECT_TRUE(ListBackups(Root(), Project()).empty());
}

TEST_F(Backups, EachProjectHasItsOwnFolder) {
    // Same base name in two folders: two folders of backups. Two names of one file: one folder.
    ASSERT_TRUE(QDir(FDir.path()).mkpath(QStringLiteral("other")));
    const QString other = Path(QStringLiteral("other/story.qlp"));
    WriteFile(Project(), "work");
    WriteFile(other, "other");
    ASSERT_TRUE(KeepBackup(Root(), Project(), 5));
    ASSERT_TRUE(KeepBackup(Root(), other, 5));
    // Two projects with the same base name get separate folders.
    EXPECT_NE(BackupFolder(Root(), Project()), BackupFolder(Root(), other));
    ASSERT_EQ(ListBackups(Root(), Project()).size(), 1u);
    ASSERT_EQ(ListBackups(Root(), other).size(), 1u);
    EXPECT_EQ(FileBytes(ListBackups(Root(), other)[0].FileName), "other");

    const QString link = Path(QStringLiteral("link.qlp"));
    ASSERT_TRUE(QFile::link(Project(), link));
    // A link to the project and a path through other/.. lead to the same file, and so to the same
    // folder.
    for (const QString& alias : {link, Path(QStringLiteral("other/../work/./story.qlp"))})
        EXPECT_EQ(BackupFolder(Root(), alias), BackupFolder(Root(), Project())) << alias.toStdString();

    // The folder says which project it belongs to.
    const QJsonObject described =
        QJsonDocument::fromJson(FileBytes(BackupFolder(Root(), other) + QStringLiteral("/project.json"))).object();
    // project.json records the project's canonical path.
    EXPECT_EQ(described.value(QStringLiteral("project")).toString(), QFileInfo(other).canonicalFilePath());
}

TEST_F(Backups, ListingIgnoresFilesThatAreNotBackups) {
    WriteFile(Project(), "content");
    ASSERT_TRUE(KeepBackup(Root(), Project(), 1));
    const QString folder = BackupFolder(Root(), Project());
    // A temporary-file suffix, a malformed time, another base name and an impossible date (month
    // 13, day 99) are not taken for backups.
    for (const char* name : {"notes.txt", "story-20000101-000000-000.qlp.tmp", "story-2000-bad.qlp",
                             "other-20000101-000000-000.qlp", "story-20001399-000000-000.qlp"})
        WriteFile(folder + u'/' + QString::fromUtf8(name), "keep me");
    // With MaxCount 1 the rotation removes the first backup but none of these other files.
    ASSERT_TRUE(KeepBackup(Root(), Project(), 1));
    EXPECT_EQ(ListBackups(Root(), Project()).size(), 1u);
    EXPECT_EQ(FilesIn(folder).size(), 7) << "one backup, project.json and the five others";
}

TEST_F(Backups, AVeryLongProjectNameStillGetsBackups) {
    // 120 copies of ü take 240 bytes in UTF-8, so this base name plus a time stamp would be longer
    // than many file systems allow.
    const QString project = Path(QString(120, u'ü') + QStringLiteral(".qlp"));
    WriteFile(project, "content");
    const TQMBackupResult result = KeepBackup(Root(), project, 5);
    ASSERT_TRUE(result) << result.Message().toStdString();
    EXPECT_EQ(FileBytes(result.BackupFile), "content");
    EXPECT_EQ(ListBackups(Root(), project).size(), 1u);
}

} // namespace

namespace {

class CompressedBackups : public Backups {
protected:
    void SetUp() override {
        Backups::SetUp();
        // 300 similar values on top give the repetition needed for the tenfold compression checked
        // below.
        FillEveryOwnerProject(FProject);
        for (int i = 0; i < 300; ++i)
            FProject.AddValue(QStringLiteral("More"), QStringLiteral("Text %1").arg(i));
        SaveProject(Project(), FProject);
    }
    TQMLangProjectDB FProject;
};

// A compressed backup is listed with the size of the project it holds, loads as that project,
// takes a fraction of its room, and is a gzip file: gunzip gives the project file back.
TEST_F(CompressedBackups, HoldTheProjectInAFractionOfItsRoomAndGunzipBack) {
    const QByteArray original = FileBytes(Project());
    const TQMBackupResult kept = KeepBackup(Root(), Project(), 5, TQMBackupForm::Compressed);
    ASSERT_EQ(kept.status, TQMBackupResult::Status::Kept) << kept.Message().toStdString();
    EXPECT_TRUE(kept.BackupFile.endsWith(QStringLiteral(".qlp.gz"))) << kept.BackupFile.toStdString();
    const std::vector<TQMBackup> backups = ListBackups(Root(), Project());
    ASSERT_EQ(backups.size(), 1u);
    EXPECT_TRUE(backups[0].Compressed);
    // Size is that of the project held; StoredSize is what the file takes on disk.
    EXPECT_EQ(backups[0].Size, original.size());
    EXPECT_EQ(backups[0].StoredSize, QFileInfo(kept.BackupFile).size());
    EXPECT_LT(backups[0].StoredSize * 10, backups[0].Size);

    TQMLangProjectDB loaded;
    const TQMLoadResult result = LoadBackup(backups[0], loaded);
    ASSERT_TRUE(result) << result.Message().toStdString();
    EXPECT_TRUE(SameContent(loaded, FProject));

    QProcess gunzip;
    // The system's gzip, run with -dc, must give back the project file's exact bytes, which shows
    // the backup is standard gzip; gzip must be on the path.
    gunzip.start(QStringLiteral("gzip"), {QStringLiteral("-dc"), kept.BackupFile});
    ASSERT_TRUE(gunzip.waitForFinished(30000));
    EXPECT_EQ(gunzip.exitCode(), 0) << gunzip.readAllStandardError().toStdString();
    EXPECT_TRUE(gunzip.readAllStandardOutput() == original);
}

// Backups of both forms, as after the editor switched to compressed ones, are listed, loaded
// and rotated as one series.
TEST_F(CompressedBackups, PlainAndCompressedBackupsAreOneSeries) {
    QList<QByteArray> versions;
    for (int i = 0; i < 4; ++i) {
        // Prepending keeps versions newest first, the order ListBackups returns.
        versions.prepend(FileBytes(Project()));
        // The first two backups are plain, the last two compressed.
        const TQMBackupForm form = i < 2 ? TQMBackupForm::Plain : TQMBackupForm::Compressed;
        ASSERT_TRUE(KeepBackup(Root(), Project(), 3, form));
        // Changes the project so that each saved version differs.
        FProject.GetValue(0, 0)->TValue = QStringLiteral("Version %1").arg(i);
        SaveProject(Project(), FProject);
    }
    const std::vector<TQMBackup> backups = ListBackups(Root(), Project());
    ASSERT_EQ(backups.size(), 3u) << "the oldest, a plain one, went";
    // The two newest backups are compressed and the third is plain; the oldest, also plain, fell
    // to the count of 3.
    const bool compressed[] = {true, true, false};
    for (std::size_t i = 0; i < backups.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(backups[i].Compressed, compressed[i]);
        TQMLangProjectDB loaded;
        ASSERT_TRUE(LoadBackup(backups[i], loaded));
        // Each loaded backup serializes to the bytes the project file had when that backup was
        // kept.
        EXPECT_TRUE(ProjectBytes(loaded) == versions[qsizetype(i)]);
    }
}

// A compressed backup damaged anywhere is refused with the reason, as a damaged project file is.
TEST_F(CompressedBackups, ADamagedOneIsRefused) {
    const TQMBackupResult kept = KeepBackup(Root(), Project(), 5, TQMBackupForm::Compressed);
    ASSERT_TRUE(kept);
    const QByteArray whole = FileBytes(kept.BackupFile);
    // A gzip file ends with a four-byte CRC and a four-byte length. crcWrong replaces the CRC with
    // 0x55 bytes and keeps the length, and notGzip overwrites the first three bytes, where gzip's
    // identifying bytes are.
    const struct {
        const char* name;
        QByteArray bytes;
        const char* reason;
    } cases[] = {
        {"cutInTheMiddle", whole.left(whole.size() / 2), "ends inside its compressed data"},
        {"trailerCut", whole.left(whole.size() - 3), "ends inside its compressed data"},
        {"crcWrong", whole.left(whole.size() - 8) + QByteArray(4, '\x55') + whole.right(4), "incorrect data check"},
        {"notGzip", QByteArray("QLP") + whole.mid(3), "damaged"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        WriteFile(kept.BackupFile, c.bytes);
        TQMLangProjectDB loaded;
        // The listing is taken again after each rewrite of the file.
        const TQMLoadResult result = LoadBackup(ListBackups(Root(), Project()).at(0), loaded);
        EXPECT_TRUE(result.IsDamaged()) << result.Message().toStdString();
        EXPECT_TRUE(result.Reason.contains(QString::fromUtf8(c.reason))) << result.Reason.toStdString();
        // Whatever was loaded falls short of the full project.
        EXPECT_LT(loaded.ValueCount(), FProject.ValueCount());
    }
}

} // namespace
