/*
 * Checks that comparing two stamps of one file tells whether something else changed it in between.
 * Each StampCase gives whether the file exists first, a change to run on the file and its folder,
 * and the expected TQMFileChange. The test writes "project A" into a temporary folder when needed,
 * stamps it with TQMFileStamp::Of, runs the change, stamps again and compares the two with
 * CompareFileStamps.
 */
#include "files/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

#include "tests/support/Files.h"

namespace {

// setFileTime needs an open device, so the file is opened first. A failing ASSERT returns from
// this helper only, but the test is still marked failed.
void SetModified(const QString& FileName, const QDateTime& Time) {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    ASSERT_TRUE(file.setFileTime(Time, QFileDevice::FileModificationTime));
}

QDateTime Modified(const QString& FileName) {
    return QFileInfo(FileName).lastModified();
}

struct StampCase {
    const char* name;
    bool existsBefore;
    std::function<void(const QString& File, const QString& Folder)> change;
    TQMFileChange expected;
};

// Most cases change one thing at a time: only the time, only the size, or a one-millisecond step
// at the same size. One case swaps in a new file that keeps the old size and time; a comparison of
// size and time alone would call that Unchanged.
const StampCase kCases[] = {
    {"untouched", true, [](const QString&, const QString&) {}, TQMFileChange::Unchanged},
    {"touchedWithANewTime", true, [](const QString& F, const QString&) { SetModified(F, Modified(F).addSecs(5)); },
     TQMFileChange::Changed},
    {"sameSizeRewriteWithANewTime", true,
     [](const QString& F, const QString&) {
         // "project B" is as long as "project A", so of size and time only the time differs, and
         // only by one millisecond.
         const QDateTime time = Modified(F);
         WriteFile(F, "project B");
         SetModified(F, time.addMSecs(1));
     },
     TQMFileChange::Changed},
    {"grownKeepingTheTime", true,
     [](const QString& F, const QString&) {
         const QDateTime time = Modified(F);
         WriteFile(F, "project A, longer");
         SetModified(F, time);
     },
     TQMFileChange::Changed},
    {"replacedByRenameKeepingSizeAndTime", true,
     [](const QString& F, const QString& D) {
         const QString other = D + QStringLiteral("/other.qlp");
         WriteFile(other, "project B");
         SetModified(other, Modified(F));
         // QFile::rename will not overwrite an existing file, so the original is removed before
         // the rename.
         ASSERT_TRUE(QFile::remove(F));
         ASSERT_TRUE(QFile::rename(other, F));
     },
     TQMFileChange::Changed},
    {"deleted", true, [](const QString& F, const QString&) { ASSERT_TRUE(QFile::remove(F)); }, TQMFileChange::Deleted},
    {"createdWhereNoneWas", false, [](const QString& F, const QString&) { WriteFile(F, "project A"); },
     TQMFileChange::Changed},
    {"stillNone", false, [](const QString&, const QString&) {}, TQMFileChange::Unchanged},
};

class FileStamps : public ::testing::TestWithParam<StampCase> {};

TEST_P(FileStamps, TellWhetherAnotherProgramChangedTheFile) {
    const StampCase& c = GetParam();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString file = dir.filePath(QStringLiteral("project.qlp"));
    if (c.existsBefore)
        WriteFile(file, "project A");
    const TQMFileStamp before = TQMFileStamp::Of(file);
    EXPECT_EQ(before.Exists, c.existsBefore);
    c.change(file, dir.path());
    EXPECT_EQ(CompareFileStamps(before, TQMFileStamp::Of(file)), c.expected);
}

// gtest uses each case's name as the test name, so every name must be a valid identifier.
INSTANTIATE_TEST_SUITE_P(Cases, FileStamps, ::testing::ValuesIn(kCases),
                         [](const auto& Info) { return std::string(Info.param.name); });

} // namespace
