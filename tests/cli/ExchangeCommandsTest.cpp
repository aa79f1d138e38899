/*
 * Round-trip tests for the export and import commands, run once for XLIFF and once for PO through
 * a fixture parameterized by command names and exchange file. Each test saves a fully filled
 * project as project.qlp. It then exports it to the exchange file named by the parameter and
 * imports that back into a new project file. It checks exit codes, the report on standard output
 * and the written bytes. The error cases alter the exchange file or point an output at an input,
 * and they require that nothing is written. A last test repeats the round trip through the built
 * program for both formats.
 */
#include "cli/QMLangCommands.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

namespace {

// Each entry names the export and import commands and the exchange file. The file name also
// chooses the test name suffix.
struct TQMFormatCommands {
    const char* Export;
    const char* Import;
    const char* File;
};

class ExchangeCommands : public ::testing::TestWithParam<TQMFormatCommands> {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FillEveryFieldProject(FProject);
        SaveProject(Path("project.qlp"), FProject);
    }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
    QString Exchange() const { return Path(GetParam().File); }
    TQMRun Export() const {
        return RunInProcess({QString::fromUtf8(GetParam().Export), Path("project.qlp"), Exchange()});
    }
    // Import reads project.qlp and the exchange file, then writes the project to Out.
    TQMRun Import(const QString& Out) const {
        return RunInProcess({QString::fromUtf8(GetParam().Import), Path("project.qlp"), Exchange(), Out});
    }

    QTemporaryDir FDir;
    TQMLangProjectDB FProject;
};

// Export must print nothing on standard output. An import with no edits must report 4 units read
// and 0 strings changed, and it must write bytes equal to project.qlp.
TEST_P(ExchangeCommands, ExportThenImportWritesTheSameProjectAndReports) {
    const TQMRun exported = Export();
    ASSERT_EQ(exported.Exit, kExitOk) << exported.ErrText().toStdString();
    EXPECT_TRUE(exported.Out.isEmpty());
    const TQMRun imported = Import(Path("back.qlp"));
    ASSERT_EQ(imported.Exit, kExitOk) << imported.ErrText().toStdString();
    EXPECT_EQ(FileBytes(Path("back.qlp")), FileBytes(Path("project.qlp")));
    EXPECT_TRUE(imported.OutText().contains(QStringLiteral("Units read: 4\n")));
    EXPECT_TRUE(imported.OutText().contains(QStringLiteral("Strings changed: 0\n")));
    EXPECT_TRUE(imported.Err.isEmpty());
}

// Editing "%d files" into "%d folders" changes the source text of one exported unit. That unit is
// refused and named with the exchange file path and a colon. Because it is not applied, the output
// still equals the project byte for byte.
TEST_P(ExchangeCommands, ARefusedUnitIsReportedOnStandardOutput) {
    ASSERT_EQ(Export().Exit, kExitOk);
    QByteArray text = ReadFile(Exchange());
    text.replace("%d files", "%d folders");
    WriteFile(Exchange(), text);
    const TQMRun imported = Import(Path("back.qlp"));
    ASSERT_EQ(imported.Exit, kExitOk) << imported.ErrText().toStdString();
    EXPECT_TRUE(imported.OutText().contains(QStringLiteral("Units refused (source changed): 1\n")));
    EXPECT_TRUE(imported.OutText().contains(Exchange() + u':')) << imported.OutText().toStdString();
    EXPECT_EQ(FileBytes(Path("back.qlp")), FileBytes(Path("project.qlp")));
}

TEST_P(ExchangeCommands, BadInputExitsWithTwoAndWritesNothing) {
    WriteFile(Exchange(), QByteArray("msgid \"a\"\n<oops\n"));
    const TQMRun imported = Import(Path("back.qlp"));
    EXPECT_EQ(imported.Exit, kExitError);
    EXPECT_TRUE(imported.ErrText().startsWith(QStringLiteral("qmlang: ") + Exchange() + u':'))
        << imported.ErrText().toStdString();
    EXPECT_TRUE(imported.ErrText().contains(QStringLiteral("nothing was written")));
    EXPECT_EQ(FileBytes(Path("back.qlp")), QByteArray("<missing>"));
    EXPECT_TRUE(imported.Out.isEmpty());
}

// There are two refusals. Import with the exchange file as output, and export onto the project
// itself, both leave their file byte-identical.
TEST_P(ExchangeCommands, RefusesToWriteOverTheFileItReads) {
    ASSERT_EQ(Export().Exit, kExitOk);
    const QByteArray exchange = FileBytes(Exchange());
    const TQMRun imported = Import(Exchange());
    EXPECT_EQ(imported.Exit, kExitError);
    EXPECT_EQ(FileBytes(Exchange()), exchange);
    const TQMRun overProject =
        RunInProcess({QString::fromUtf8(GetParam().Export), Path("project.qlp"), Path("project.qlp")});
    EXPECT_EQ(overProject.Exit, kExitError);
    EXPECT_EQ(FileBytes(Path("project.qlp")), ProjectBytes(FProject));
}

// Character 8 of the file name is the first letter of its extension: "project.po"[8] is 'p',
// giving "PO", and "project.xlf"[8] is 'x', giving "XLIFF".
INSTANTIATE_TEST_SUITE_P(Formats, ExchangeCommands,
                         ::testing::Values(TQMFormatCommands{"export-xliff", "import-xliff", "project.xlf"},
                                           TQMFormatCommands{"export-po", "import-po", "project.po"}),
                         [](const auto& Info) { return std::string(Info.param.File[8] == 'p' ? "PO" : "XLIFF"); });

// The real program, as a translator's script runs it.
TEST(ExchangeBinary, RoundTripThroughTheProgram) {
    QTemporaryDir dir;
    TQMLangProjectDB db;
    FillEveryOwnerProject(db);
    SaveProject(dir.filePath(QStringLiteral("p.qlp")), db);
    for (const char* format : {"xliff", "po"}) {
        // SCOPED_TRACE labels any failure with the format being tried.
        SCOPED_TRACE(format);
        const QString file = dir.filePath(QStringLiteral("p.") + QString::fromUtf8(format));
        // back.qlp is reused, so the second format's import writes over the first format's result.
        const QString back = dir.filePath(QStringLiteral("back.qlp"));
        const TQMRun exported = RunBinary(
            {QStringLiteral("export-") + QString::fromUtf8(format), dir.filePath(QStringLiteral("p.qlp")), file});
        ASSERT_EQ(exported.Exit, 0) << exported.ErrText().toStdString();
        const TQMRun imported = RunBinary(
            {QStringLiteral("import-") + QString::fromUtf8(format), dir.filePath(QStringLiteral("p.qlp")), file, back});
        ASSERT_EQ(imported.Exit, 0) << imported.ErrText().toStdString();
        EXPECT_EQ(FileBytes(back), FileBytes(dir.filePath(QStringLiteral("p.qlp"))));
    }
}

} // namespace
