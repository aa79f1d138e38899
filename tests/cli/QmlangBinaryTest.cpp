// These run the built qmlang program, as a build server or a translator's script would.
#include "files/LoadLangProjectDB.h"
#include "files/ProjectJson.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

// Each test gets a folder with project.qlp saved from a project filled by FillEveryOwnerProject,
// its JSON form in project.json, and master.qlp with two strings in group Menus to merge against.
class QmlangBinary : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FillEveryOwnerProject(FProject);
        SaveProject(Path("project.qlp"), FProject);
        TQMLangProjectDB master;
        master.LangVersion = {5, 0, 0, 0};
        master.AddValue(QStringLiteral("Menus"), QStringLiteral("&File"));
        master.AddValue(QStringLiteral("Menus"), QStringLiteral("&Help"));
        SaveProject(Path("master.qlp"), master);
        WriteFile(Path("project.json"), ProjectDBToJson(FProject));
    }

    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }

    // Replaces every "@name" argument by the path of that file in the test folder.
    QStringList Arguments(const QStringList& Template) const {
        QStringList out;
        for (const QString& arg : Template)
            out << (arg.startsWith(u'@') ? FDir.filePath(arg.mid(1)) : arg);
        return out;
    }

    QTemporaryDir FDir;
    TQMLangProjectDB FProject;
};

// Eight strings with three translated gives 3 / 8 = 37.50 percent, printed with two decimals.
TEST_F(QmlangBinary, StatsPrintsTheFourNumbers) {
    // A file name outside ASCII must reach the program intact.
    ASSERT_TRUE(QFile::copy(Path("project.qlp"), Path("Übersetzung ä.qlp")));
    const TQMRun run = RunBinary({QStringLiteral("stats"), Path("Übersetzung ä.qlp")});
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    EXPECT_EQ(run.OutText(), QStringLiteral("Total String Count: 8\n"
                                            "Translated Strings: 3\n"
                                            "Percentage Done: 37.50\n"
                                            "New Strings Count: 1\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(QmlangBinary, FileNameThatIsNotUtf8IsRefused) {
    // Through a shell, as a user would type it; QProcess itself passes only UTF-8.
    const QStringList before = FilesIn(FDir.path());
    QProcess process;
    // Runs through sh so the name reaches qmlang as raw bytes: printf turns the octal escape \351
    // into the single byte 0xE9, which alone is not valid UTF-8, and exec passes $0, $1 and $2
    // (qmlang, input, folder) on.
    process.start(QStringLiteral("/bin/sh"),
                  {QStringLiteral("-c"),
                   QStringLiteral("exec \"$0\" resave \"$1\" \"$(printf '%s/out\\351.qlp' \"$2\")\""),
                   QStringLiteral(QMLANG_PATH), Path("project.qlp"), FDir.path()});
    ASSERT_TRUE(process.waitForFinished(120000));
    // Exit code 2 is the failure code throughout, and the message shows the bad byte escaped as
    // \xE9.
    EXPECT_EQ(process.exitCode(), 2);
    EXPECT_EQ(QString::fromUtf8(process.readAllStandardError()),
              QStringLiteral("qmlang: \"%1/out\\xE9.qlp\" is not valid UTF-8; qmlang takes file names in UTF-8 only\n")
                  .arg(FDir.path()));
    // The refusal leaves no file behind.
    EXPECT_EQ(FilesIn(FDir.path()), before);
}

#ifdef Q_OS_UNIX
TEST_F(QmlangBinary, OutputsThatAreNotFilesAreWrittenIntoOrRefused) {
    // A normal export to p.csv gives the bytes the later run must reproduce.
    ASSERT_EQ(RunBinary({QStringLiteral("export-csv"), Path("project.qlp"), Path("p.csv")}).Exit, 0);
    // Standard output by name: a pipe to this test, which has no path to rename anything over.
    TQMRun run = RunBinary({QStringLiteral("export-csv"), Path("project.qlp"), QStringLiteral("/dev/stdout")});
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    // Writing through /dev/stdout gives the same bytes as writing the regular file.
    EXPECT_EQ(run.Out, ReadFile(Path("p.csv")));

    // Creating a device node usually needs privileges, so this part runs only where mknod
    // succeeds.
    if (::mknod(QFile::encodeName(Path("nulldev")).constData(), S_IFCHR | 0666, makedev(1, 3)) == 0) {
        run = RunBinary({QStringLiteral("export-lng"), Path("project.qlp"), Path("nulldev")});
        EXPECT_EQ(run.Exit, 0) << run.Err.constData();
        // The node still exists and is still not a regular file, so the export wrote into it
        // instead of replacing it.
        EXPECT_TRUE(QFileInfo(Path("nulldev")).exists() && !QFileInfo(Path("nulldev")).isFile());
    }

    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray socketPath = QFile::encodeName(Path("socket"));
    // The path must leave room for a terminating zero; the zero-initialised address supplies it
    // after the copy.
    ASSERT_LT(std::size_t(socketPath.size()), sizeof address.sun_path);
    std::copy(socketPath.begin(), socketPath.end(), address.sun_path);
    // Binding creates a socket file at that path.
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
    run = RunBinary({QStringLiteral("to-json"), Path("project.qlp"), Path("socket")});
    ::close(server);
    // Unlike a device or standard output, a socket is refused with an error and exit code 2.
    EXPECT_EQ(run.Exit, 2);
    EXPECT_EQ(run.ErrText(),
              QStringLiteral("qmlang: Cannot write \"%1\": it is a socket, not a file\n").arg(Path("socket")));
}
#endif

TEST_F(QmlangBinary, JsonRoundTripIsByteIdentical) {
    // Texts the JSON must escape, characters outside the BMP and lone surrogates included.
    FProject.AddValue(QStringLiteral("Edge"), QString(QChar(0xDC00)) + QStringLiteral("\u0001\u001f\\\""),
                      QStringLiteral("😀") + QChar(0xD800), {}, 0xFFFFFFFFu, 0x80000000u, true, lfNewValue);
    SaveProject(Path("project.qlp"), FProject);

    const TQMRun toJson = RunBinary({QStringLiteral("to-json"), Path("project.qlp")});
    ASSERT_EQ(toJson.Exit, 0) << toJson.Err.constData();
    // With no output file, to-json prints to standard output exactly what ProjectDBToJson yields
    // in this process.
    EXPECT_EQ(toJson.Out, ProjectDBToJson(FProject));
    WriteFile(Path("stdout.json"), toJson.Out);
    const TQMRun fromJson = RunBinary({QStringLiteral("from-json"), Path("stdout.json"), Path("back.qlp")});
    ASSERT_EQ(fromJson.Exit, 0) << fromJson.Err.constData();
    // from-json prints nothing on success; its result goes only to back.qlp.
    EXPECT_TRUE(fromJson.Out.isEmpty());
    // JSON back to a project gives the original file byte for byte.
    EXPECT_EQ(ReadFile(Path("back.qlp")), ReadFile(Path("project.qlp")));

    // Writing to a named file gives the same bytes as standard output.
    ASSERT_EQ(RunBinary({QStringLiteral("to-json"), Path("back.qlp"), Path("file.json")}).Exit, 0);
    EXPECT_EQ(ReadFile(Path("file.json")), toJson.Out);
}

TEST_F(QmlangBinary, WritingCommandsProduceTheirFiles) {
    // Given only to the export-lng runs; the other commands run with the plain environment.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("SOURCE_DATE_EPOCH"), QStringLiteral("1709640000")); // 5 March 2024

    TQMRun run = RunBinary(
        Arguments({QStringLiteral("resave"), QStringLiteral("@project.qlp"), QStringLiteral("@resaved.qlp")}));
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    // resave changes nothing: output bytes equal input bytes.
    EXPECT_EQ(ReadFile(Path("resaved.qlp")), ReadFile(Path("project.qlp")));

    run = RunBinary(Arguments({QStringLiteral("merge"), QStringLiteral("@project.qlp"), QStringLiteral("@master.qlp"),
                               QStringLiteral("@merged.qlp")}));
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    // merge keeps the master's two strings, takes the project's translation for the first, marks
    // the second as new and carries over the project's author.
    TQMLangProjectDB merged;
    TQMLangProjectReader reader;
    ASSERT_TRUE(reader.LoadProjectDB(Path("merged.qlp"), merged));
    ASSERT_EQ(merged.ValueCount(), 2);
    EXPECT_EQ(merged.GetValue(0, 0)->TValue, QStringLiteral("&Datei"));
    EXPECT_TRUE(merged.GetValue(0, 1)->Flags.testFlag(lfNewValue));
    EXPECT_EQ(merged.LangAuthor, FProject.LangAuthor);

    run = RunBinary(Arguments({QStringLiteral("export-lng"), QStringLiteral("@project.qlp"), QStringLiteral("@p.lng")}),
                    environment);
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    QByteArray lng = ReadFile(Path("p.lng"));
    // Bytes at fixed positions of the default export are checked against known values, and its
    // header differs from the --raw form below.
    ASSERT_GT(lng.size(), 3098);
    EXPECT_EQ(lng.left(4), QByteArray("QLF\x0B"));
    EXPECT_EQ(lng.mid(3085, 4), QByteArray("\x05\x03\xE8\x07", 4));
    EXPECT_EQ(lng[3093], 0);

    // Options may come before and after the file names: --raw precedes the input and --official
    // follows the output.
    run = RunBinary(Arguments({QStringLiteral("export-lng"), QStringLiteral("--raw"), QStringLiteral("@project.qlp"),
                               QStringLiteral("@raw.lng"), QStringLiteral("--official")}),
                    environment);
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    lng = ReadFile(Path("raw.lng"));
    // Unlike the default form, the raw form's size is checked exactly.
    EXPECT_EQ(lng.size(), 3098 + 1032 * 8);
    EXPECT_EQ(lng.left(4), QByteArray("QLF\x03"));
    EXPECT_EQ(lng[3093], 1);

    run =
        RunBinary(Arguments({QStringLiteral("export-csv"), QStringLiteral("@project.qlp"), QStringLiteral("@p.csv")}));
    EXPECT_EQ(run.Exit, 0) << run.Err.constData();
    // The CSV starts with FF FE, the byte-order mark of UTF-16 little-endian.
    EXPECT_TRUE(ReadFile(Path("p.csv")).startsWith("\xFF\xFE"));

    run = RunBinary(Arguments({QStringLiteral("check"), QStringLiteral("@project.qlp")}));
    EXPECT_EQ(run.Exit, 0);
    // With no findings check exits 0 and prints only the count line.
    EXPECT_EQ(run.OutText(), QStringLiteral("8 strings checked, 0 findings\n"));
}

// Exit code 1 means findings were made, distinct from 2, which means the command failed.
TEST_F(QmlangBinary, CheckExitsWithOneOnFindings) {
    // The second string of the first group, reported as String-2; its translation drops the "&" of
    // the native text.
    FProject.GetValue(0, 1)->TValue = QStringLiteral("Öffnen..."); // lost its accelerator
    SaveProject(Path("project.qlp"), FProject);
    const TQMRun run = RunBinary({QStringLiteral("check"), Path("project.qlp")});
    EXPECT_EQ(run.Exit, 1);
    EXPECT_EQ(run.OutText(), QStringLiteral("String-2: accelerator: '&': 1 in the native text, 0 in the translation\n"
                                            "8 strings checked, 1 findings (0 errors, 1 warnings): 1 accelerator\n"));
}

TEST_F(QmlangBinary, HelpAndVersion) {
    const TQMRun help = RunBinary({QStringLiteral("--help")});
    EXPECT_EQ(help.Exit, 0);
    for (const char* command :
         {"stats", "to-json", "from-json", "resave", "merge", "export-lng", "export-csv", "check"})
        EXPECT_TRUE(help.OutText().contains(QStringLiteral("qmlang %1 ").arg(QString::fromLatin1(command)))) << command;
    const TQMRun version = RunBinary({QStringLiteral("--version")});
    EXPECT_EQ(version.Exit, 0);
    EXPECT_EQ(version.OutText(), QStringLiteral("qmlang 4.0\n"));
}

// One command that must fail; the test runs it and checks what it leaves behind.
struct TQMFailureCase {
    const char* name;
    QStringList args;    // "@name" stands for a file in the test folder
    const char* output;  // the output file the command was asked to write, or null
    const char* message; // what standard error says after "qmlang: "; "@name" again stands for a path
};

void PrintTo(const TQMFailureCase& Case, std::ostream* Stream) {
    *Stream << Case.name;
}

// Same folder as QmlangBinary, plus the broken inputs the failure cases refer to.
class QmlangFailures : public QmlangBinary, public ::testing::WithParamInterface<TQMFailureCase> {
protected:
    void SetUp() override {
        QmlangBinary::SetUp();
        // The first 5000 bytes of a valid project: a file cut off inside its records.
        WriteFile(Path("cut.qlp"), ReadFile(Path("project.qlp")).left(5000));
        WriteFile(Path("notes.txt"), "QLP is not what this is");
        WriteFile(Path("bad.json"), "{\n  \"LangAuthor\": 1\n");
        QByteArray tooLong = ProjectDBToJson(FProject);
        // Valid JSON whose "&Datei" translation becomes 600 characters: reading succeeds and
        // writing must refuse it, as in FromJsonTooLong.
        tooLong.replace("\"&Datei\"", "\"" + QByteArray(600, 'x') + "\"");
        WriteFile(Path("long.json"), tooLong);
    }
};

// Whatever fails: exit code 2, one line on standard error naming the file, nothing on standard
// output, no new file in the folder, and an output file that existed before untouched.
TEST_P(QmlangFailures, LeaveNothingBehind) {
    const TQMFailureCase& c = GetParam();
    // An output file that exists beforehand, with contents the failing command must not touch.
    if (c.output != nullptr)
        WriteFile(Path(c.output), "keep me");
    // Taken after "keep me" is written, so that file is part of the expected listing.
    const QStringList before = FilesIn(FDir.path());

    const TQMRun run = RunBinary(Arguments(c.args));
    EXPECT_EQ(run.Exit, 2);
    EXPECT_TRUE(run.Out.isEmpty()) << run.Out.constData();
    QString expected = QString::fromUtf8(c.message);
    // Replaces each "@name" by its path. A name runs over letters, digits, "." and "/", so
    // "@nowhere/out.json" stays one path and the closing quote ends it; a bare "@" becomes the
    // folder.
    for (qsizetype at = expected.indexOf(u'@'); at >= 0; at = expected.indexOf(u'@')) {
        qsizetype end = at + 1;
        while (end < expected.size() &&
               (expected[end].isLetterOrNumber() || expected[end] == u'.' || expected[end] == u'/'))
            ++end;
        expected.replace(at, end - at, FDir.filePath(expected.mid(at + 1, end - at - 1)));
    }
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: ") + expected + u'\n');
    // No new files at all, so a temporary file left from a failed write fails the test too.
    EXPECT_EQ(FilesIn(FDir.path()), before);
    if (c.output != nullptr) {
        EXPECT_EQ(ReadFile(Path(c.output)), QByteArray("keep me"));
    }
}

// Shared messages for commands that fail the same way on the same input, whatever they would have
// written.
const char* const kMissing = "Cannot open \"@missing.qlp\": No such file or directory";
const char* const kNotAProject = "\"@notes.txt\" is not a language project file";
const char* const kCut = "\"@cut.qlp\" is damaged: it ends inside a record after 0 complete strings; --salvage goes "
                         "on with them";

// output is null where nothing would be written or where no file can be placed beforehand: a
// missing folder, or the folder itself. UsageError gives resave one file name too few.
INSTANTIATE_TEST_SUITE_P(
    Cases, QmlangFailures,
    ::testing::Values(
        TQMFailureCase{"StatsMissing", {QStringLiteral("stats"), QStringLiteral("@missing.qlp")}, nullptr, kMissing},
        TQMFailureCase{
            "StatsNotAProject", {QStringLiteral("stats"), QStringLiteral("@notes.txt")}, nullptr, kNotAProject},
        TQMFailureCase{"StatsCut", {QStringLiteral("stats"), QStringLiteral("@cut.qlp")}, nullptr, kCut},
        TQMFailureCase{"StatsFolder",
                       {QStringLiteral("stats"), QStringLiteral("@")},
                       nullptr,
                       "Cannot open \"@\": it is a folder, not a file"},
        TQMFailureCase{"ToJsonMissing",
                       {QStringLiteral("to-json"), QStringLiteral("@missing.qlp"), QStringLiteral("@out.json")},
                       "out.json",
                       kMissing},
        TQMFailureCase{"ToJsonNoFolder",
                       {QStringLiteral("to-json"), QStringLiteral("@project.qlp"), QStringLiteral("@nowhere/out.json")},
                       nullptr,
                       "Cannot write \"@nowhere/out.json\": the folder does not exist"},
        TQMFailureCase{"FromJsonMissing",
                       {QStringLiteral("from-json"), QStringLiteral("@missing.json"), QStringLiteral("@out.qlp")},
                       "out.qlp",
                       "Cannot open \"@missing.json\": No such file or directory"},
        TQMFailureCase{"FromJsonWrongType",
                       {QStringLiteral("from-json"), QStringLiteral("@bad.json"), QStringLiteral("@out.qlp")},
                       "out.qlp",
                       "\"@bad.json\": line 3, column 1: unterminated object"},
        TQMFailureCase{"FromJsonTooLong",
                       {QStringLiteral("from-json"), QStringLiteral("@long.json"), QStringLiteral("@out.qlp")},
                       "out.qlp",
                       "Cannot write \"@out.qlp\": String-1: the translation is longer than 511 characters (600)"},
        TQMFailureCase{"ResaveCut",
                       {QStringLiteral("resave"), QStringLiteral("@cut.qlp"), QStringLiteral("@out.qlp")},
                       "out.qlp",
                       kCut},
        TQMFailureCase{"ResaveNoFolder",
                       {QStringLiteral("resave"), QStringLiteral("@project.qlp"), QStringLiteral("@nowhere/out.qlp")},
                       nullptr,
                       "Cannot write \"@nowhere/out.qlp\": the folder does not exist"},
        TQMFailureCase{"ResaveOntoFolder",
                       {QStringLiteral("resave"), QStringLiteral("@project.qlp"), QStringLiteral("@")},
                       nullptr,
                       "Cannot write \"@\": it is a folder"},
        TQMFailureCase{"MergeMissingProject",
                       {QStringLiteral("merge"), QStringLiteral("@missing.qlp"), QStringLiteral("@master.qlp"),
                        QStringLiteral("@out.qlp")},
                       "out.qlp",
                       kMissing},
        TQMFailureCase{"MergeMasterNotAProject",
                       {QStringLiteral("merge"), QStringLiteral("@project.qlp"), QStringLiteral("@notes.txt"),
                        QStringLiteral("@out.qlp")},
                       "out.qlp",
                       kNotAProject},
        TQMFailureCase{"ExportLngCut",
                       {QStringLiteral("export-lng"), QStringLiteral("@cut.qlp"), QStringLiteral("@out.lng"),
                        QStringLiteral("--raw")},
                       "out.lng",
                       kCut},
        TQMFailureCase{
            "ExportLngNoFolder",
            {QStringLiteral("export-lng"), QStringLiteral("@project.qlp"), QStringLiteral("@nowhere/out.lng")},
            nullptr,
            "Cannot write \"@nowhere/out.lng\": the folder does not exist"},
        TQMFailureCase{"ExportCsvNotAProject",
                       {QStringLiteral("export-csv"), QStringLiteral("@notes.txt"), QStringLiteral("@out.csv")},
                       "out.csv",
                       kNotAProject},
        TQMFailureCase{
            "ExportCsvNoFolder",
            {QStringLiteral("export-csv"), QStringLiteral("@project.qlp"), QStringLiteral("@nowhere/out.csv")},
            nullptr,
            "Cannot write \"@nowhere/out.csv\": the folder does not exist"},
        TQMFailureCase{"CheckMissing", {QStringLiteral("check"), QStringLiteral("@missing.qlp")}, nullptr, kMissing},
        TQMFailureCase{"UsageError",
                       {QStringLiteral("resave"), QStringLiteral("@project.qlp")},
                       nullptr,
                       "usage: qmlang resave IN.qlp OUT.qlp [--salvage]"}),
    [](const ::testing::TestParamInfo<TQMFailureCase>& Info) { return std::string(Info.param.name); });

TEST_F(QmlangBinary, SalvageGoesOnWithWhatCouldBeRead) {
    // Cut in the middle of the second item of the first group.
    WriteFile(Path("cut.qlp"), ReadFile(Path("project.qlp")).left(3089 + 1028 + 3084 + 1500));
    // Without --salvage the same truncated file is refused and no output appears.
    const TQMRun refused = RunBinary({QStringLiteral("resave"), Path("cut.qlp"), Path("out.qlp")});
    EXPECT_EQ(refused.Exit, 2);
    EXPECT_FALSE(QFile::exists(Path("out.qlp")));

    // With --salvage the strings read before the cut are written, the damage is reported as a
    // warning, and the exit code is 0.
    const TQMRun run =
        RunBinary({QStringLiteral("resave"), QStringLiteral("--salvage"), Path("cut.qlp"), Path("out.qlp")});
    EXPECT_EQ(run.Exit, 0);
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: warning: \"%1\" is damaged: it ends inside a record after 1 "
                                            "complete string; going on with them\n")
                                 .arg(Path("cut.qlp")));
    // The output holds just the one complete string.
    const TQMRun stats = RunBinary({QStringLiteral("stats"), Path("out.qlp")});
    EXPECT_TRUE(stats.OutText().startsWith(QStringLiteral("Total String Count: 1\n"))) << stats.Out.constData();
}

TEST_F(QmlangBinary, FullStandardOutputIsAnError) {
    // /dev/full makes each write fail as if the disk were full.
    if (!QFile::exists(QStringLiteral("/dev/full")))
        GTEST_SKIP() << "no /dev/full on this system";
    // Three runs that each print to standard output; each must notice the failed write and exit 2
    // rather than 0.
    for (const QStringList& args :
         {QStringList{QStringLiteral("to-json"), Path("project.qlp")},
          QStringList{QStringLiteral("stats"), Path("project.qlp")}, QStringList{QStringLiteral("--version")}}) {
        SCOPED_TRACE(args.front().toStdString());
        QProcess process;
        // Only standard output goes to the device; standard error is still read below.
        process.setStandardOutputFile(QStringLiteral("/dev/full"));
        process.start(QStringLiteral(QMLANG_PATH), args);
        ASSERT_TRUE(process.waitForFinished(120000));
        EXPECT_EQ(process.exitCode(), 2);
        EXPECT_TRUE(QString::fromUtf8(process.readAllStandardError())
                        .startsWith(QStringLiteral("qmlang: Cannot write to standard output: ")));
    }
}

} // namespace
