/*
 * Tests that ReadBoundedFile and OpenBoundedFile accept only regular files, or links to them,
 * within a byte bound, and that they refuse anything else with a status and a reason. They also
 * test that the readers of ignore files, translation imports and projects pass the same refusal on
 * as "Cannot open". Each test builds its files in its own temporary folder, then reads them
 * through the path helper.
 */
#include "files/BoundedFile.h"

#include "files/CheckIgnores.h"
#include "files/LoadLangProjectDB.h"
#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/support/Files.h"
#include "tests/support/Printers.h"

namespace {

// The bound's description is part of the oversize reason: an 11-byte file gives "it has 11 bytes,
// more than the 10 bytes that a test file can have".
constexpr TQMFileBound kTenBytes{10, u"a test file"};

class BoundedFile : public ::testing::Test {
protected:
    // Stops the test at once if the temporary folder could not be made, since every path below
    // lies in it.
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
    QTemporaryDir FDir;
};

TEST_F(BoundedFile, ReadsARegularFileWithinTheBound) {
    WriteFile(Path("ten"), "0123456789");
    // The link checks that a symbolic link to a regular file is followed and read like the file
    // itself.
    QFile::link(Path("ten"), Path("link"));
    for (const char* name : {"ten", "link"}) {
        // The buffer starts non-empty, so the test sees it replaced by the file's bytes and not
        // appended to.
        QByteArray data = "old";
        const TQMLoadResult result = ReadBoundedFile(Path(name), kTenBytes, data);
        EXPECT_TRUE(result) << name << ": " << result.Message().toStdString();
        EXPECT_EQ(data, QByteArray("0123456789")) << name;
    }
}

// Every name that does not lead to a regular file within the bound is refused before it is read,
// with the file and the reason, and a pipe without a writer never blocks the caller.
TEST_F(BoundedFile, RefusesWhatIsNotARegularFileWithinTheBound) {
    WriteFile(Path("eleven"), "0123456789A");
    // ASSERT because the fifo and fifo-link rows depend on the pipe existing; no writer is ever
    // opened on it.
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    QFile::link(QStringLiteral("/dev/zero"), Path("zero"));
    QFile::link(Path("fifo"), Path("fifo-link"));
    // A folder is reported as NotFound, whereas a pipe, a device and a file that is too large are
    // reported as CannotOpen.
    QDir(FDir.path()).mkdir(QStringLiteral("folder"));
    const struct {
        const char* Name;
        TQMLoadResult::Status Status;
        const char* Reason;
    } rows[] = {
        {"missing", TQMLoadResult::Status::NotFound, "No such file or directory"},
        {"folder", TQMLoadResult::Status::NotFound, "it is a folder, not a file"},
        {"fifo", TQMLoadResult::Status::CannotOpen, "it is a pipe (FIFO), not a file"},
        {"fifo-link", TQMLoadResult::Status::CannotOpen, "it is a pipe (FIFO), not a file"},
        {"zero", TQMLoadResult::Status::CannotOpen, "it is a character device, not a file"},
        {"eleven", TQMLoadResult::Status::CannotOpen,
         "it has 11 bytes, more than the 10 bytes that a test file can have"},
    };
    for (const auto& row : rows) {
        QByteArray data = "old";
        const TQMLoadResult result = ReadBoundedFile(Path(row.Name), kTenBytes, data);
        EXPECT_EQ(result.status, row.Status) << row.Name;
        EXPECT_EQ(result.Reason, QString::fromUtf8(row.Reason)) << row.Name;
        EXPECT_TRUE(result.Message().contains(Path(row.Name))) << result.Message().toStdString();
        // Even on refusal, the old buffer contents are cleared, so a caller never keeps stale
        // data.
        EXPECT_TRUE(data.isEmpty()) << row.Name;
        QFile file(Path(row.Name));
        EXPECT_FALSE(OpenBoundedFile(file, kTenBytes)) << row.Name;
        // The QFile must stay closed after a refusal, so the caller has no half-opened handle to
        // close.
        EXPECT_FALSE(file.isOpen()) << row.Name;
    }
}

TEST_F(BoundedFile, OpensForReadingFromTheStart) {
    WriteFile(Path("ten"), "0123456789");
    QFile file(Path("ten"));
    // On success the result carries the file name, and the file is left open at its first byte, so
    // readAll returns all ten.
    const TQMLoadResult opened = OpenBoundedFile(file, kTenBytes);
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened.FileName, Path("ten"));
    EXPECT_EQ(file.readAll(), QByteArray("0123456789"));
}

// The readers of files beside a project and of files to import neither hang on a pipe nor read
// /dev/zero until memory runs out: each says which file and why, and changes nothing.
TEST_F(BoundedFile, ReadersOfOutsideFilesRefusePipesAndDevices) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
    QFile::link(QStringLiteral("/dev/zero"), Path("zero"));
    TQMLangProjectDB db;
    // The project gets one value, so that each import has a project with content to read into.
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("b"), {}, 1, 0, true, {});
    const struct {
        const char* Name;
        const char* Reason;
    } targets[] = {{"fifo", "it is a pipe (FIFO), not a file"}, {"zero", "it is a character device, not a file"}};
    for (const auto& target : targets) {
        SCOPED_TRACE(target.Name);
        const QString file = Path(target.Name);
        // All four readers must produce this exact form: the path in quotes, then the same reason
        // that ReadBoundedFile gives.
        const QString expected = QStringLiteral("Cannot open \"%1\": %2").arg(file, QString::fromUtf8(target.Reason));
        TQMCheckIgnores ignores;
        QString error;
        EXPECT_FALSE(ignores.Load(file, error));
        EXPECT_EQ(error, expected);
        for (const TQMExchangeFormat format : {TQMExchangeFormat::Xliff, TQMExchangeFormat::Po}) {
            const TQMImportResult result = ReadTranslations(file, db, format);
            EXPECT_FALSE(result.Ok);
            EXPECT_EQ(result.Error, expected);
        }
        // A project named on the command line or in Recent Projects likewise.
        TQMLangProjectDB project;
        // The project reader reports CannotOpen, with the same message that the ignore and import
        // readers give.
        const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(file, project);
        EXPECT_EQ(loaded.status, TQMLoadResult::Status::CannotOpen);
        EXPECT_EQ(loaded.Message(), expected);
    }
}

} // namespace
