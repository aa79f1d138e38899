// Every output of the core goes through a device that can fail after any number of bytes, the way
// a full disk or a pulled USB stick does. Whatever byte the failure hits, the caller must hear of
// it with a reason, the target must stay exactly as it was (or absent), and no temporary file
// may be left beside it.
#include "files/ExportLangProjectDB.h"
#include "files/SaveLangProjectDB.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>

#include <functional>
#include <gtest/gtest.h>

#include "tests/support/FailAfterDevice.h"
#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

struct Output {
    const char* name;
    // Writes the project to FileName through the decorator (none: a plain write).
    std::function<TQMWriteResult(const QString&, const TQMLangProjectDB&, TQMDeviceDecorator)> write;
};

const Output kOutputs[] = {
    {"project",
     [](const QString& f, const TQMLangProjectDB& db, TQMDeviceDecorator d) {
         TQMLangProjectWriter w;
         w.SetDeviceDecorator(std::move(d));
         return w.SaveProjectDB(f, db);
     }},
    {"lngCompressed",
     [](const QString& f, const TQMLangProjectDB& db, TQMDeviceDecorator d) {
         TQMLangProjectExporter e;
         e.SetDeviceDecorator(std::move(d));
         return e.ProjectDBtoLng(f, db, false);
     }},
    {"lngRaw",
     [](const QString& f, const TQMLangProjectDB& db, TQMDeviceDecorator d) {
         TQMLangProjectExporter e;
         e.UseCompression = false;
         e.SetDeviceDecorator(std::move(d));
         return e.ProjectDBtoLng(f, db, true);
     }},
    {"csv",
     [](const QString& f, const TQMLangProjectDB& db, TQMDeviceDecorator d) {
         TQMLangProjectExporter e;
         e.SetDeviceDecorator(std::move(d));
         return e.ProjectDBtoCSV(f, db);
     }},
};

class WriteFaults : public ::testing::TestWithParam<Output> {};

TEST_P(WriteFaults, FailureAtAnyByteLeavesTheTargetAsItWas) {
    const Output& output = GetParam();
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    for (int i = 0; i < 40; ++i)
        db.AddValue(QStringLiteral("More"), QStringLiteral("Generated string %1").arg(i));

    QTemporaryDir dir;
    const QString reference = dir.filePath(QStringLiteral("reference"));
    ASSERT_TRUE(output.write(reference, db, {}));
    const qint64 size = QFileInfo(reference).size();
    ASSERT_GT(size, 100);
    QFile::remove(reference);

    // The first byte, inside the header, at the end of the header block, inside an item, the last byte.
    const qint64 limits[] = {0, 1, 5, 100, std::min<qint64>(3089, size - 1), size / 2, size * 3 / 4, size - 1};
    for (const bool existing : {true, false}) {
        for (const qint64 limit : limits) {
            SCOPED_TRACE(
                QStringLiteral("%1 bytes, target %2").arg(limit).arg(existing ? u"existing" : u"absent").toStdString());
            const QString target = dir.filePath(QStringLiteral("target"));
            if (existing)
                WriteFile(target, "the previous file");
            const TQMWriteResult result = output.write(target, db, FailAfter(limit));
            EXPECT_FALSE(result);
            EXPECT_EQ(result.Reason, QStringLiteral("No space left on device"));
            EXPECT_TRUE(result.Message().contains(target));
            if (existing)
                EXPECT_EQ(ReadFile(target), QByteArray("the previous file"));
            else
                EXPECT_FALSE(QFileInfo::exists(target));
            const QStringList left = QDir(dir.path()).entryList(QDir::Files | QDir::Hidden | QDir::System);
            EXPECT_EQ(left, existing ? QStringList{QStringLiteral("target")} : QStringList{});
            QFile::remove(target);
        }
    }
    // With room for every byte the same device lets the write through.
    ASSERT_TRUE(output.write(reference, db, FailAfter(size)));
    EXPECT_EQ(QFileInfo(reference).size(), size);
}

INSTANTIATE_TEST_SUITE_P(AllOutputs, WriteFaults, ::testing::ValuesIn(kOutputs),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
