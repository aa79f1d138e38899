/*
 * Tests the recovery store from end to end. WriteRecoveryCopy saves a project snapshot, with a
 * JSON description beside it, into the folder RecoveryFolder(Root()) names. ListRecoveryCopies
 * reads the copies back newest first, each with its writer's process id and whether that process
 * still runs. LoadRecoveryCopy fills a database from a listed entry, and RemoveRecoveryCopy or
 * DiscardRecoveryCopy deletes it. Copies meant to look abandoned are written through
 * InGoneProcess, so they carry another process's id; a parameterized suite damages such a copy in
 * many ways and expects it to be reported, refused on load and deletable.
 */
#include "files/RecoveryStore.h"

#include "files/ProjectFileLayout.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <chrono>
#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "tests/core/RecoveryFolderTest.h"
#include "tests/support/Files.h"
#include "tests/support/GoneProcess.h"
#include "tests/support/Projects.h"

namespace {

class Recovery : public RecoveryFolderTest {
protected:
    // The base setup runs first. FProject is then refilled, so each test starts from the same
    // content; the string counts in the damage reasons rely on that.
    void SetUp() override {
        RecoveryFolderTest::SetUp();
        FillEveryOwnerProject(FProject);
    }

    TQMLangProjectDB FProject;
};

TEST_F(Recovery, AWrittenCopyIsListedAndLoadsAsItWas) {
    // Gives one millisecond of slack below the write's start, because the copy's time is stored to
    // the millisecond.
    const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
    const TQMWriteResult written = WriteRecoveryCopy(Root(), Project(), FProject);
    ASSERT_TRUE(written) << written.Message().toStdString();
    const TQMRecoveryCopy copy = OnlyCopy();
    EXPECT_EQ(copy.ProjectPath, Project());
    EXPECT_EQ(copy.StringCount, FProject.ValueCount());
    EXPECT_EQ(copy.CopyFile, written.FileName);
    // The description records the writing process's id. This process is still running, so the
    // listing marks the copy in use.
    EXPECT_EQ(copy.ProcessId, qint64(getpid()));
    EXPECT_TRUE(copy.InUse) << "this process wrote it and still runs";
    EXPECT_FALSE(copy.Damaged) << copy.DamageReason.toStdString();
    EXPECT_GE(copy.Time, before);
    EXPECT_LE(copy.Time, QDateTime::currentDateTimeUtc());

    TQMLangProjectDB loaded;
    // Loading starts from the listed entry, not from a path. SameContent then compares the result
    // with the project that was written.
    const TQMRecoveryResult result = LoadRecoveryCopy(copy, loaded);
    ASSERT_TRUE(result) << result.Message.toStdString();
    EXPECT_TRUE(SameContent(loaded, FProject));
}

TEST_F(Recovery, ARewriteReplacesTheCopyAndRemoveTakesItAway) {
    // A second write for the same project by the same process replaces the first.
    // FillWindowProject changes the content, yet the folder still holds one copy and one
    // description, and loading gives the newer content.
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), FProject));
    FillWindowProject(FProject);
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), FProject));
    EXPECT_EQ(Files().size(), 2) << "one copy and its description";
    TQMLangProjectDB loaded;
    ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), loaded));
    EXPECT_TRUE(SameContent(loaded, FProject));

    // Removal is keyed by root and project path, so it finds this process's copy without a
    // listing.
    EXPECT_TRUE(RemoveRecoveryCopy(Root(), Project()));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_TRUE(RemoveRecoveryCopy(Root(), Project())) << "nothing left to remove is no error";
}

TEST_F(Recovery, EachProjectAndANewOneHaveTheirOwnCopy) {
    TQMLangProjectDB other;
    FillWindowProject(other);
    const QString otherPath = FDir.filePath(QStringLiteral("other.qlp"));
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), FProject));
    ASSERT_TRUE(WriteRecoveryCopy(Root(), otherPath, other));
    // A copy's time is kept to the millisecond: three written within one would have no newest.
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
    // An empty project path stands for a project that was never saved. It gets a copy of its own
    // beside the two named ones.
    ASSERT_TRUE(WriteRecoveryCopy(Root(), QString(), other));
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Root());
    ASSERT_EQ(copies.size(), 3u);
    QStringList projects;
    for (const TQMRecoveryCopy& copy : copies)
        projects << copy.ProjectPath;
    // Sorting makes the comparison independent of listing order; the empty path sorts first.
    projects.sort();
    EXPECT_EQ(projects, QStringList({QString(), otherPath, Project()}));
    // Newest first.
    EXPECT_TRUE(copies[0].ProjectPath.isEmpty());
    EXPECT_GE(copies[0].Time, copies[1].Time);

    // Removing one project's copy leaves the other two listed.
    ASSERT_TRUE(RemoveRecoveryCopy(Root(), otherPath));
    EXPECT_EQ(ListRecoveryCopies(Root()).size(), 2u);
}

TEST_F(Recovery, ACopyLeftByAGoneProcessIsNotInUse) {
    // The lambda's success comes back as a bool. Its copy carries another process's id, while the
    // next write carries this one's.
    ASSERT_TRUE(InGoneProcess([&] { return bool(WriteRecoveryCopy(Root(), Project(), FProject)); }));
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), FProject));
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Root());
    ASSERT_EQ(copies.size(), 2u) << "two editors on one project keep a copy each";
    // The copy whose writer no longer runs is the one not in use.
    const auto gone = std::find_if(copies.begin(), copies.end(), [](const auto& C) { return !C.InUse; });
    ASSERT_NE(gone, copies.end());
    EXPECT_NE(gone->ProcessId, qint64(getpid()));
    EXPECT_FALSE(gone->Damaged) << gone->DamageReason.toStdString();

    // This process's removal leaves the other's copy; discarding that one removes it.
    ASSERT_TRUE(RemoveRecoveryCopy(Root(), Project()));
    const TQMRecoveryCopy left = OnlyCopy();
    EXPECT_EQ(left.ProcessId, gone->ProcessId);
    // DiscardRecoveryCopy works from the listed entry, which is how a copy written by another
    // process is deleted.
    ASSERT_TRUE(DiscardRecoveryCopy(left));
    EXPECT_TRUE(Files().isEmpty());
}

// What is wrong with a copy, done to one left by a gone process.
struct Damage {
    const char* name;
    // Receives the entry as it was listed before the damage, so it can reach both CopyFile and
    // InfoFile.
    std::function<void(const TQMRecoveryCopy&)> apply;
    const char* reason; // in DamageReason, after the file's name
    bool described;     // the description still says which project and how many strings
};

// Json is the description's file name. Its object is read, Field is set or replaced, and the whole
// object is returned as bytes, so only the named field is wrong. Text that does not parse gives an
// empty object, which then holds only Field.
QByteArray WithField(const QString& Json, const char* Field, const QJsonValue& Value) {
    QJsonObject object = QJsonDocument::fromJson(ReadFile(Json)).object();
    object.insert(QString::fromUtf8(Field), Value);
    return QJsonDocument(object).toJson();
}

// Swaps the file for a FIFO of the same name with mode 0600. A reader that opened it would wait
// for a writer.
void ReplaceByPipe(const QString& FileName) {
    QFile::remove(FileName);
    ASSERT_EQ(::mkfifo(QFile::encodeName(FileName).constData(), 0600), 0);
}

// Swaps the file for a symbolic link to Target, so opening the name reaches that device and not a
// regular file.
void ReplaceByLink(const QString& FileName, const char* Target) {
    QFile::remove(FileName);
    ASSERT_TRUE(QFile::link(QString::fromUtf8(Target), FileName));
}

// Each entry damages one file of the copy. reason is looked for as a substring of DamageReason,
// and described says whether the project path and string count can still be read. The counts in
// the reasons follow from the fixture's project: its copy holds 8 strings, and cutting 100 bytes
// off the end leaves 7 complete.
const Damage kDamages[] = {
    {"cutInsideAnItem", [](const TQMRecoveryCopy& C) { QFile(C.CopyFile).resize(QFileInfo(C.CopyFile).size() - 100); },
     "ends inside a record after 7 complete strings", true},
    {"cutInGroupRecord",
     [](const TQMRecoveryCopy& C) {
         // Keeps the fixed header and properties plus 10 bytes, so the file ends inside the first
         // record before any string is complete.
         QFile(C.CopyFile).resize(QlpLayout::kHeaderSize + QlpLayout::kPropertiesSize + 10);
     },
     "ends inside a record after 0 complete strings", true},
    {"copyMissing", [](const TQMRecoveryCopy& C) { QFile::remove(C.CopyFile); }, "is missing", true},
    {"notAProject", [](const TQMRecoveryCopy& C) { WriteFile(C.CopyFile, "not a project"); },
     "is not a language project file", true},
    {"badJson", [](const TQMRecoveryCopy& C) { WriteFile(C.InfoFile, "{\"format\": 1,"); }, "is not valid JSON", false},
    {"jsonNotAnObject", [](const TQMRecoveryCopy& C) { WriteFile(C.InfoFile, "[]"); }, "is not valid JSON", false},
    {"countDiffers", [](const TQMRecoveryCopy& C) { WriteFile(C.InfoFile, WithField(C.InfoFile, "strings", 9)); },
     "holds 8 strings where its description says 9", true},
    {"newerFormat", [](const TQMRecoveryCopy& C) { WriteFile(C.InfoFile, WithField(C.InfoFile, "format", 2)); },
     "is of a newer format (2)", false},
    {"noTime",
     [](const TQMRecoveryCopy& C) {
         // A time that does not parse counts as no time at all.
         WriteFile(C.InfoFile, WithField(C.InfoFile, "time", QStringLiteral("yesterday")));
     },
     "has no valid \"time\"", false},
    {"copyOutsideTheFolder",
     [](const TQMRecoveryCopy& C) {
         // A copy path leading out of the recovery folder is refused as no valid copy.
         WriteFile(C.InfoFile, WithField(C.InfoFile, "copy", QStringLiteral("../story.qlp")));
     },
     "has no valid \"copy\"", false},
    {"noDescription", [](const TQMRecoveryCopy& C) { QFile::remove(C.InfoFile); }, "has no description beside it",
     false},
    // Neither a pipe nor a device is read: the first never ends the listing, the second never
    // stops filling memory.
    {"descriptionIsAPipe", [](const TQMRecoveryCopy& C) { ReplaceByPipe(C.InfoFile); },
     "cannot be read: it is a pipe (FIFO), not a file", false},
    {"descriptionLeadsToDevZero", [](const TQMRecoveryCopy& C) { ReplaceByLink(C.InfoFile, "/dev/zero"); },
     "cannot be read: it is a character device, not a file", false},
    {"copyIsAPipe", [](const TQMRecoveryCopy& C) { ReplaceByPipe(C.CopyFile); },
     "cannot be opened: it is a pipe (FIFO), not a file", true},
    {"copyLeadsToDevZero", [](const TQMRecoveryCopy& C) { ReplaceByLink(C.CopyFile, "/dev/zero"); },
     "cannot be opened: it is a character device, not a file", true},
};

// Adds the Damage parameter to the Recovery fixture, so each case starts from the refilled
// project.
class DamagedCopies : public Recovery, public ::testing::WithParamInterface<Damage> {};

TEST_P(DamagedCopies, AreReportedRefusedAndCanBeDiscarded) {
    const Damage& damage = GetParam();
    // A file of the same name as the project beside the data folder, which no discard may touch.
    SaveProject(Project(), FProject);
    // A gone process's copy is listed even when its description is lost, unlike a live one's, so
    // every damage shows up in the listing.
    ASSERT_TRUE(InGoneProcess([&] { return bool(WriteRecoveryCopy(Root(), Project(), FProject)); }));
    // The damage is applied to the entry as listed; the next listing must report it.
    damage.apply(OnlyCopy());

    const TQMRecoveryCopy copy = OnlyCopy();
    EXPECT_TRUE(copy.Damaged);
    EXPECT_FALSE(copy.InUse);
    EXPECT_EQ(copy.Described, damage.described);
    if (damage.described) {
        EXPECT_EQ(copy.ProjectPath, Project());
    }
    EXPECT_TRUE(copy.DamageReason.contains(QString::fromUtf8(damage.reason))) << copy.DamageReason.toStdString();
    // When the description is gone, the entry may name no InfoFile, so the copy's own file name is
    // looked for instead.
    const QString named = copy.InfoFile.isEmpty() ? copy.CopyFile : copy.InfoFile;
    EXPECT_TRUE(copy.DamageReason.contains(QFileInfo(named).fileName()) ||
                copy.DamageReason.contains(QFileInfo(copy.CopyFile).fileName()))
        << "names the file at fault: " << copy.DamageReason.toStdString();

    TQMLangProjectDB loaded;
    // A value already in the target shows whether a failed load clears it: the count must be 0
    // afterwards.
    loaded.AddValue(QStringLiteral("G"), QStringLiteral("left over"));
    const TQMRecoveryResult result = LoadRecoveryCopy(copy, loaded);
    EXPECT_FALSE(result);
    // The load's message must carry the listing's own reason.
    EXPECT_TRUE(result.Message.contains(copy.DamageReason)) << result.Message.toStdString();
    EXPECT_EQ(loaded.ValueCount(), 0);

    ASSERT_TRUE(DiscardRecoveryCopy(copy)) << "a damaged copy can be deleted";
    EXPECT_TRUE(ListRecoveryCopies(Root()).empty());
    // The project file saved beside the folder must be unchanged byte for byte after the discard.
    EXPECT_EQ(FileBytes(Project()), ProjectBytes(FProject));
}

// Test names come from Damage::name, so each name must be unique and a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, DamagedCopies, ::testing::ValuesIn(kDamages),
                         [](const auto& Info) { return std::string(Info.param.name); });

TEST_F(Recovery, ACopyBeingWrittenByALiveProcessIsNotReported) {
    // Between the copy and its description a live editor has a project file no description names.
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), FProject));
    const TQMRecoveryCopy copy = OnlyCopy();
    // Without its description, a live process's copy file is named by no description. The listing
    // hides it rather than reporting it as damaged.
    ASSERT_TRUE(QFile::remove(copy.InfoFile));
    EXPECT_TRUE(ListRecoveryCopies(Root()).empty());
    // Its removal takes the project file too.
    ASSERT_TRUE(RemoveRecoveryCopy(Root(), Project()));
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Recovery, AWriteThatCannotMakeTheFolderSaysWhy) {
    // A plain file sits where the folder should be created, so creating it fails. The message must
    // name the folder and carry the system's "Not a directory" text.
    WriteFile(Root(), "a file where the data folder should be");
    const TQMWriteResult result = WriteRecoveryCopy(Root(), Project(), FProject);
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Message().contains(RecoveryFolder(Root()))) << result.Message().toStdString();
    EXPECT_TRUE(result.Message().contains(QStringLiteral("Not a directory"))) << result.Message().toStdString();
    EXPECT_TRUE(ListRecoveryCopies(Root()).empty());
}

TEST_F(Recovery, AWorkerWritesTheSnapshotWhileTheEditorGoesOn) {
    TQMLangProjectDB db;
    // 20000 strings at 100 to a group give groups "Group 0" to "Group 199".
    for (int i = 0; i < 20000; ++i)
        db.AddValue(QStringLiteral("Group %1").arg(i / 100), QStringLiteral("Text %1").arg(i));
    TQMLangProjectDB snapshot;
    // snapshot and expected are both built with Assign. The test requires that neither shares an
    // item with db.
    snapshot.Assign(db);
    TQMLangProjectDB expected;
    expected.Assign(db);

    TQMWriteResult written;
    // The worker writes snapshot while this thread keeps editing db. written is read only after
    // the join.
    std::thread worker([&] { written = WriteRecoveryCopy(Root(), Project(), snapshot); });
    // The editor changes its texts in place, replaces them, and adds strings and groups meanwhile.
    for (int round = 0; round < 3; ++round) {
        for (int g = 0; g < db.GroupCount(); ++g) {
            // Items are changed in place through their pointers, so any item shared with snapshot
            // would show up in the comparison below.
            for (const pQMLangItem item : db.GetValue(quint32(g))->Items) {
                item->TValue.append(u'!');
                item->Comment = QStringLiteral("changed %1").arg(round);
                item->IsTranslated = true;
            }
        }
        // Each round also adds one new group and changes LangAuthor.
        db.AddValue(QStringLiteral("Group new %1").arg(round), QStringLiteral("New text"));
        db.LangAuthor = QStringLiteral("Someone else");
    }
    worker.join();
    ASSERT_TRUE(written) << written.Message().toStdString();
    EXPECT_TRUE(SameContent(snapshot, expected)) << "the snapshot shares nothing the editor changed";
    TQMLangProjectDB loaded;
    ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), loaded));
    // The loaded copy must match the project as it was before the edits.
    EXPECT_TRUE(SameContent(loaded, expected));
}

} // namespace
