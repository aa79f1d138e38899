/*
 * Tests qmlang's project commands and its command-line rules, mostly by calling RunQmlang in this
 * process on project.qlp. FillEveryOwnerProject fills that project, and SetUp saves it in a
 * temporary folder. Round trips compare whole files byte for byte against the saved file. Salvage
 * derives a cut copy to test --salvage on every reading command, and UsageErrors holds the
 * one-line refusals. Tests that need raw byte arguments or a failing output device call RunQmlang
 * directly. Tests that change the locale, the environment or the current folder set them back
 * themselves.
 */
#include "cli/QMLangCommands.h"
#include "files/LoadLangProjectDB.h"
#include "files/ProjectJson.h"
#include "model/AnsiCodePage.h"

#include <QBuffer>
#include <QDir>
#include <QLocale>
#include <QTemporaryDir>

#include <cstdio>
#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

namespace {

class Commands : public ::testing::Test {
protected:
    // The saved project has 8 strings: 3 translated and 1 new, as the stats test prints.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FillEveryOwnerProject(FProject);
        SaveProject(Path("project.qlp"), FProject);
    }

    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }

    QTemporaryDir FDir;
    TQMLangProjectDB FProject;
};

TEST_F(Commands, StatsPrintsTheFourNumbers) {
    const TQMRun run = RunInProcess({QStringLiteral("stats"), Path("project.qlp")});
    EXPECT_EQ(run.Exit, kExitOk);
    // 37.50 is 3 of 8 strings translated, printed with two decimals.
    EXPECT_EQ(run.OutText(), QStringLiteral("Total String Count: 8\n"
                                            "Translated Strings: 3\n"
                                            "Percentage Done: 37.50\n"
                                            "New Strings Count: 1\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(Commands, StatsUsesAPointWhateverTheLocale) {
    // Saved first so the default locale can be put back; German would write the decimal as a
    // comma.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    TQMLangProjectDB db;
    for (int i = 0; i < 3; ++i)
        db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("b"), {}, quint32(i), 0, i < 2, {});
    SaveProject(Path("thirds.qlp"), db);
    const TQMRun run = RunInProcess({QStringLiteral("stats"), Path("thirds.qlp")});
    // Restored before the expectation, so a failing check does not leave the German locale to
    // later tests.
    QLocale::setDefault(saved);
    EXPECT_TRUE(run.OutText().contains(QStringLiteral("Percentage Done: 66.67\n"))) << run.Out.constData();
}

TEST_F(Commands, StatsOfAProjectWithoutStrings) {
    TQMLangProjectDB empty;
    SaveProject(Path("empty.qlp"), empty);
    const TQMRun run = RunInProcess({QStringLiteral("stats"), Path("empty.qlp")});
    EXPECT_EQ(run.Exit, kExitOk);
    // No strings give 0.00 rather than a division by zero.
    EXPECT_EQ(run.OutText(), QStringLiteral("Total String Count: 0\n"
                                            "Translated Strings: 0\n"
                                            "Percentage Done: 0.00\n"
                                            "New Strings Count: 0\n"));
}

TEST_F(Commands, ToJsonGivesTheSameBytesOnStandardOutputAndInAFile) {
    const TQMRun toOut = RunInProcess({QStringLiteral("to-json"), Path("project.qlp")});
    // With an output path, nothing goes to standard output, and the file holds the same bytes that
    // ProjectDBToJson makes.
    const TQMRun toFile = RunInProcess({QStringLiteral("to-json"), Path("project.qlp"), Path("project.json")});
    EXPECT_EQ(toOut.Exit, kExitOk);
    EXPECT_EQ(toFile.Exit, kExitOk);
    EXPECT_TRUE(toFile.Out.isEmpty());
    EXPECT_EQ(toOut.Out, ProjectDBToJson(FProject));
    EXPECT_EQ(ReadFile(Path("project.json")), toOut.Out);
}

TEST_F(Commands, FromJsonOfToJsonWritesTheSameFile) {
    ASSERT_EQ(RunInProcess({QStringLiteral("to-json"), Path("project.qlp"), Path("p.json")}).Exit, kExitOk);
    const TQMRun run = RunInProcess({QStringLiteral("from-json"), Path("p.json"), Path("back.qlp")});
    EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
    // Turning the JSON back into a project gives the original file byte for byte.
    EXPECT_EQ(ReadFile(Path("back.qlp")), ReadFile(Path("project.qlp")));
}

TEST_F(Commands, ResaveWritesTheSameFile) {
    const TQMRun run = RunInProcess({QStringLiteral("resave"), Path("project.qlp"), Path("again.qlp")});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(ReadFile(Path("again.qlp")), ReadFile(Path("project.qlp")));
}

TEST_F(Commands, ResaveOntoItsOwnInput) {
    const QByteArray before = ReadFile(Path("project.qlp"));
    // resave may write onto the file it reads, and doing so leaves the file as it was.
    EXPECT_EQ(RunInProcess({QStringLiteral("resave"), Path("project.qlp"), Path("project.qlp")}).Exit, kExitOk);
    EXPECT_EQ(ReadFile(Path("project.qlp")), before);
}

TEST_F(Commands, MergeCarriesTranslationsIntoTheMaster) {
    // The master adds one string and drops "Save"; its own properties give version and type only.
    TQMLangProjectDB master;
    master.LangAuthor = QStringLiteral("Master author");
    master.LangVersion = {5, 0, 0, 0};
    master.LangType = ltMaster;
    master.AddValue(QStringLiteral("Menus"), QStringLiteral("&File"));
    master.AddValue(QStringLiteral("Menus"), QStringLiteral("&Help"), {}, QStringLiteral("new in 5.0"));
    master.AddValue(QStringLiteral("Messages"), QStringLiteral("Brush"), QStringLiteral("Palette.Brush"), {}, {});
    SaveProject(Path("master.qlp"), master);

    // The merge keeps the project's author but takes version and type from the master. "Save",
    // absent from the master, is dropped, so 3 strings remain.
    const TQMRun run =
        RunInProcess({QStringLiteral("merge"), Path("project.qlp"), Path("master.qlp"), Path("merged.qlp")});
    ASSERT_EQ(run.Exit, kExitOk) << run.Err.constData();
    TQMLangProjectDB merged;
    TQMLangProjectReader reader;
    ASSERT_TRUE(reader.LoadProjectDB(Path("merged.qlp"), merged));
    EXPECT_EQ(merged.LangAuthor, FProject.LangAuthor);
    EXPECT_EQ(merged.LangVersion, master.LangVersion);
    EXPECT_EQ(merged.LangType, ltMaster);
    ASSERT_EQ(merged.ValueCount(), 3);
    // The project's translation of "&File" is carried over and stays translated.
    EXPECT_EQ(merged.GetValue(0, 0)->TValue, QStringLiteral("&Datei"));
    EXPECT_TRUE(merged.GetValue(0, 0)->IsTranslated);
    // The string that only the master has is marked with exactly lfNewValue.
    EXPECT_EQ(merged.GetValue(0, 1)->Flags, TQMLangFlags(lfNewValue));
    EXPECT_EQ(merged.GetValue(1, 0)->TValue, QStringLiteral("Pinsel"));
    // A carried-over string is not marked new.
    EXPECT_FALSE(merged.GetValue(1, 0)->Flags.testFlag(lfNewValue));
}

TEST_F(Commands, MergeRefusesAMasterWithoutStrings) {
    TQMLangProjectDB master;
    master.LangVersion = {5, 0, 0, 0};
    SaveProject(Path("master.qlp"), master);
    const TQMRun run =
        RunInProcess({QStringLiteral("merge"), Path("project.qlp"), Path("master.qlp"), Path("merged.qlp")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_EQ(run.ErrText(),
              QStringLiteral("qmlang: \"%1\" holds no strings; nothing was merged\n").arg(Path("master.qlp")));
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_FALSE(QFile::exists(Path("merged.qlp")));
}

TEST_F(Commands, ExportLngOptionsReachTheFile) {
    qputenv("SOURCE_DATE_EPOCH", "1709640000"); // 5 March 2024
    const struct {
        QStringList options;
        char format;
        char official;
    } cases[] = {{{}, 11, 0},
                 {{QStringLiteral("--raw")}, 3, 0},
                 {{QStringLiteral("--official")}, 11, 1},
                 {{QStringLiteral("--official"), QStringLiteral("--raw")}, 3, 1}};
    // Each case checks the magic "QLF" and byte 3: 11, or 3 with --raw. It also checks byte 3093,
    // which is 1 only with --official, and four bytes at 3085 that stay fixed for a fixed
    // SOURCE_DATE_EPOCH.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.options.join(u' ').toStdString());
        const TQMRun run =
            RunInProcess(QStringList{QStringLiteral("export-lng"), Path("project.qlp"), Path("out.lng")} + c.options);
        ASSERT_EQ(run.Exit, kExitOk) << run.Err.constData();
        const QByteArray lng = ReadFile(Path("out.lng"));
        ASSERT_GT(lng.size(), 3098);
        EXPECT_EQ(lng.left(3), QByteArray("QLF"));
        EXPECT_EQ(lng[3], c.format);
        EXPECT_EQ(lng[3093], c.official);
        EXPECT_EQ(lng.mid(3085, 4), QByteArray("\x05\x03\xE8\x07", 4));
        if (c.format == 3) {
            // A raw file has an exact size, 3098 + 1032 × 8 = 11354 bytes for this project.
            EXPECT_EQ(lng.size(), 3098 + 1032 * 8);
        }
    }
    // Unset so that it does not reach later tests.
    qunsetenv("SOURCE_DATE_EPOCH");
}

TEST_F(Commands, ExportLngRefusesAMalformedSourceDateEpoch) {
    WriteFile(Path("out.lng"), "keep me");
    // A fraction, trailing letters and an empty value are all refused; only a whole number of
    // seconds is accepted.
    for (const char* value : {"1709596800.0", "1709596800abc", ""}) {
        SCOPED_TRACE(value);
        qputenv("SOURCE_DATE_EPOCH", value);
        const TQMRun run = RunInProcess({QStringLiteral("export-lng"), Path("project.qlp"), Path("out.lng")});
        EXPECT_EQ(run.Exit, kExitError);
        EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: SOURCE_DATE_EPOCH is \"%1\", not a whole number of seconds "
                                                "since 1970-01-01 00:00 UTC\n")
                                     .arg(QLatin1StringView(value)));
        // Each refusal leaves the old out.lng untouched.
        EXPECT_EQ(ReadFile(Path("out.lng")), QByteArray("keep me"));
    }
    // The commands that write no date do not care.
    EXPECT_EQ(RunInProcess({QStringLiteral("export-csv"), Path("project.qlp"), Path("out.csv")}).Exit, kExitOk);
    qunsetenv("SOURCE_DATE_EPOCH");
}

TEST_F(Commands, ExportCsvWritesOneLinePerString) {
    const TQMRun run = RunInProcess({QStringLiteral("export-csv"), Path("project.qlp"), Path("out.csv")});
    ASSERT_EQ(run.Exit, kExitOk);
    const QByteArray csv = ReadFile(Path("out.csv"));
    // The file starts with a UTF-16 little-endian byte order mark, and the rest is read as UTF-16
    // code units.
    ASSERT_TRUE(csv.startsWith("\xFF\xFE"));
    const QString text =
        QString::fromUtf16(reinterpret_cast<const char16_t*>(csv.constData() + 2), (csv.size() - 2) / 2);
    // There is one CRLF-ended line per string, so 8 strings give 8 line ends. Fields are joined by
    // ";", and a paragraph break is written as " #PARA ".
    EXPECT_EQ(text.count(QStringLiteral("\r\n")), 8);
    EXPECT_TRUE(
        text.contains(QStringLiteral(";Saved %s. #PARA Done.;%s gespeichert. #PARA Fertig.;%s is a file name\r\n")));
}

TEST_F(Commands, CheckExitsWithOneOnFindings) {
    TQMRun run = RunInProcess({QStringLiteral("check"), Path("project.qlp")});
    // The fixture project has no finding, so check exits with kExitOk.
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(run.OutText(), QStringLiteral("8 strings checked, 0 findings\n"));

    // GetValue(1, 0) is String-4. Its new translation has neither "%s" nor a paragraph break, so
    // two errors follow.
    FProject.GetValue(1, 0)->TValue = QStringLiteral("gespeichert"); // lost "%s" and the paragraph break
    SaveProject(Path("project.qlp"), FProject);
    run = RunInProcess({QStringLiteral("check"), Path("project.qlp")});
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_EQ(run.OutText(),
              QStringLiteral("String-4: placeholders: '%s': 1 in the native text, 0 in the translation\n"
                             "String-4: paragraphs: paragraph breaks: 1 in the native text, 0 in the translation\n"
                             "8 strings checked, 2 findings (2 errors, 0 warnings): 1 placeholders, 1 paragraphs\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(Commands, CheckFindsATextThatTheFileCannotTakeBack) {
    // A field without a terminating zero loads as 512 code units; saving such a text would fail.
    QByteArray bytes = ReadFile(Path("project.qlp"));
    // The 1024 bytes are written as 'x', 0 pairs: 512 code units with no zero among them, one more
    // than the 511 characters a translation may have.
    const int firstTValue = 3089 + 1028 + 8 + 1024;
    for (int i = 0; i < 1024; i += 2) {
        bytes[firstTValue + i] = 'x';
        bytes[firstTValue + i + 1] = 0;
    }
    WriteFile(Path("long.qlp"), bytes);
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("long.qlp")});
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_TRUE(run.OutText().startsWith(
        QStringLiteral("String-1: too-long: the translation is longer than 511 characters (512)\n")))
        << run.Out.constData();
    // resave refuses the same text and writes no out.qlp, which is what the too-long finding warns
    // of.
    const TQMRun resave = RunInProcess({QStringLiteral("resave"), Path("long.qlp"), Path("out.qlp")});
    EXPECT_EQ(resave.Exit, kExitError);
    EXPECT_TRUE(resave.ErrText().contains(QStringLiteral("String-1: the translation is longer than 511 characters")))
        << resave.Err.constData();
    EXPECT_FALSE(QFile::exists(Path("out.qlp")));
}

TEST_F(Commands, ExportsRefuseToOverwriteTheirProject) {
    // resave and merge may replace their input on purpose; an export or JSON dump never should.
    const QByteArray before = ReadFile(Path("project.qlp"));
    // A symbolic link names the same file under another path, and it is refused like the path
    // itself.
    ASSERT_TRUE(QFile::link(Path("project.qlp"), Path("link.qlp")));
    for (const char* command : {"to-json", "export-lng", "export-csv"}) {
        for (const char* out : {"project.qlp", "link.qlp"}) {
            SCOPED_TRACE(std::string(command) + " " + out);
            const TQMRun run = RunInProcess({QString::fromLatin1(command), Path("project.qlp"), Path(out)});
            EXPECT_EQ(run.Exit, kExitError);
            EXPECT_EQ(run.ErrText(),
                      QStringLiteral("qmlang: \"%1\" is the project being read; choose another output file\n")
                          .arg(Path(out)));
        }
    }
    // None of the six refusals touched the project.
    EXPECT_EQ(ReadFile(Path("project.qlp")), before);
}

// A device that refuses every write, like standard output redirected to a full disk.
class TQMFullDevice : public QIODevice {
public:
    // Opened write-only at once, so RunQmlang gets an open device whose every write returns -1
    // with this error string.
    TQMFullDevice() { open(QIODevice::WriteOnly); }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char*, qint64) override {
        setErrorString(QStringLiteral("No space left on device"));
        return -1;
    }
};

TEST_F(Commands, ToJsonReportsAFailedStandardOutput) {
    TQMFullDevice out;
    QBuffer err;
    err.open(QIODevice::WriteOnly);
    // The failed write turns an otherwise successful run into kExitError, and the message quotes
    // the device's error string.
    EXPECT_EQ(RunQmlang({QStringLiteral("to-json"), Path("project.qlp")}, out, err), kExitError);
    EXPECT_EQ(QString::fromUtf8(err.data()),
              QStringLiteral("qmlang: Cannot write to standard output: No space left on device\n"));
}

// ---- Damaged files ------------------------------------------------------------------------

class Salvage : public Commands {
protected:
    void SetUp() override {
        // The base SetUp runs first, so project.qlp exists before it is cut.
        Commands::SetUp();
        // Cut in the middle of the second item of the first group: one string survives.
        WriteFile(Path("cut.qlp"), ReadFile(Path("project.qlp")).left(3089 + 1028 + 3084 + 1500));
    }
};

TEST_F(Salvage, WithoutTheOptionACutFileIsAnError) {
    const TQMRun run = RunInProcess({QStringLiteral("stats"), Path("cut.qlp")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_TRUE(run.Out.isEmpty());
    // Without --salvage, the message counts the complete strings and points to the option.
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: \"%1\" is damaged: it ends inside a record after 1 complete "
                                            "string; --salvage goes on with them\n")
                                 .arg(Path("cut.qlp")));
}

TEST_F(Salvage, WithTheOptionEveryReadingCommandGoesOn) {
    TQMLangProjectDB master;
    master.AddValue(QStringLiteral("Menus"), QStringLiteral("&File"));
    SaveProject(Path("master.qlp"), master);
    const QString cut = Path("cut.qlp");
    const QString out = Path("out");
    // The cut file appears both as project and as master of merge, along with each command that
    // reads a project.
    const QStringList commands[] = {
        {QStringLiteral("stats"), cut},
        {QStringLiteral("to-json"), cut},
        {QStringLiteral("resave"), cut, out},
        {QStringLiteral("merge"), cut, Path("master.qlp"), out},
        {QStringLiteral("merge"), Path("master.qlp"), cut, out},
        {QStringLiteral("export-lng"), cut, out},
        {QStringLiteral("export-csv"), cut, out},
        {QStringLiteral("check"), cut},
    };
    const QString warning = QStringLiteral("qmlang: warning: \"%1\" is damaged: it ends inside a record after 1 "
                                           "complete string; going on with them\n")
                                .arg(cut);
    for (const QStringList& command : commands) {
        SCOPED_TRACE(command.join(u' ').toStdString());
        // Each command must fail without --salvage and succeed with it, printing only the warning.
        const TQMRun without = RunInProcess(command);
        EXPECT_EQ(without.Exit, kExitError);
        const TQMRun with = RunInProcess(command + QStringList{QStringLiteral("--salvage")});
        EXPECT_EQ(with.Exit, kExitOk);
        EXPECT_EQ(with.ErrText(), warning);
    }
    // What was read is what goes on: the first string and the properties.
    const TQMRun stats = RunInProcess({QStringLiteral("stats"), QStringLiteral("--salvage"), cut});
    // Only the one complete string is counted, and it is translated.
    EXPECT_TRUE(stats.OutText().startsWith(QStringLiteral("Total String Count: 1\nTranslated Strings: 1\n")));
    ASSERT_EQ(RunInProcess({QStringLiteral("resave"), cut, out, QStringLiteral("--salvage")}).Exit, kExitOk);
    TQMLangProjectDB saved;
    TQMLangProjectReader reader;
    ASSERT_TRUE(reader.LoadProjectDB(out, saved));
    // The project's properties survive the cut, and only one string remains.
    EXPECT_EQ(saved.LangAuthor, FProject.LangAuthor);
    EXPECT_EQ(saved.ValueCount(), 1);
}

TEST_F(Salvage, DoesNotMakeANonProjectReadable) {
    // Salvage goes on only with a project cut short; a file that is not a project is refused as
    // before.
    WriteFile(Path("text.qlp"), "QLP\x02 not version one");
    const TQMRun run = RunInProcess({QStringLiteral("stats"), QStringLiteral("--salvage"), Path("text.qlp")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: \"%1\" is not a language project file\n").arg(Path("text.qlp")));
}

// ---- Usage --------------------------------------------------------------------------------

TEST(CommandLine, HelpAndVersion) {
    // --help, -h, and a command followed by --help all print the help.
    for (const QStringList& args : {QStringList{QStringLiteral("--help")}, QStringList{QStringLiteral("-h")},
                                    QStringList{QStringLiteral("stats"), QStringLiteral("--help")}}) {
        const TQMRun run = RunInProcess(args);
        EXPECT_EQ(run.Exit, kExitOk);
        for (const char* command : {"stats", "to-json", "from-json", "resave", "merge", "export-lng", "export-csv",
                                    "check", "backups", "recovery", "--salvage", "--raw", "--official", "--version"})
            EXPECT_TRUE(run.OutText().contains(QString::fromLatin1(command))) << command;
    }
    const TQMRun version = RunInProcess({QStringLiteral("--version")});
    EXPECT_EQ(version.Exit, kExitOk);
    // The version line is exact: name, space, version, newline.
    EXPECT_EQ(version.OutText(), QStringLiteral("qmlang 4.0\n"));
}

// This type is separate from the TQMUsageCase of CheckCommandTest; each lives in its own file's
// anonymous namespace.
struct TQMUsageCase {
    QStringList args;
    const char* error;
};

class UsageErrors : public ::testing::TestWithParam<TQMUsageCase> {};

TEST_P(UsageErrors, PrintOneLineAndExitWithTwo) {
    const TQMRun run = RunInProcess(GetParam().args);
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_EQ(run.ErrText(), QString::fromUtf8(GetParam().error) + u'\n');
}

// Missing and surplus operands print the usage, and an option a command does not take names the
// option and then the usage. "-r" is not a short form of --raw, and an empty file name is refused
// on its own.
INSTANTIATE_TEST_SUITE_P(
    Cases, UsageErrors,
    ::testing::Values(
        TQMUsageCase{{}, "qmlang: no command given; qmlang --help lists the commands"},
        TQMUsageCase{{QStringLiteral("statistics"), QStringLiteral("a.qlp")},
                     "qmlang: unknown command \"statistics\"; qmlang --help lists the commands"},
        TQMUsageCase{{QStringLiteral("stats")}, "qmlang: usage: qmlang stats PROJECT.qlp [--salvage]"},
        TQMUsageCase{{QStringLiteral("to-json"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")},
                     "qmlang: usage: qmlang to-json PROJECT.qlp [OUT.json] [--salvage]"},
        TQMUsageCase{{QStringLiteral("merge"), QStringLiteral("a"), QStringLiteral("b")},
                     "qmlang: usage: qmlang merge PROJECT.qlp MASTER.qlp OUT.qlp [--salvage]"},
        TQMUsageCase{
            {QStringLiteral("from-json"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--salvage")},
            "qmlang: from-json: unknown option \"--salvage\"; usage: qmlang from-json IN.json OUT.qlp"},
        TQMUsageCase{{QStringLiteral("export-csv"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("--raw")},
                     "qmlang: export-csv: unknown option \"--raw\"; usage: qmlang export-csv PROJECT.qlp OUT.csv "
                     "[--salvage]"},
        TQMUsageCase{{QStringLiteral("export-lng"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("-r")},
                     "qmlang: export-lng: unknown option \"-r\"; usage: qmlang export-lng PROJECT.qlp OUT.lng [--raw] "
                     "[--official] [--salvage]"},
        TQMUsageCase{{QStringLiteral("backups")}, "qmlang: usage: qmlang backups PROJECT.qlp"},
        TQMUsageCase{{QStringLiteral("recovery"), QStringLiteral("a.qlp")}, "qmlang: usage: qmlang recovery"},
        TQMUsageCase{{QStringLiteral("recovery"), QStringLiteral("--salvage")},
                     "qmlang: recovery: unknown option \"--salvage\"; usage: qmlang recovery"},
        TQMUsageCase{{QStringLiteral("resave"), QStringLiteral("a"), QString()},
                     "qmlang: resave: an empty file name was given"}));

// File names reach qmlang as bytes. One that is not UTF-8 must not be read as another file, nor
// written under another name (Qt would put U+FFFD for the bad bytes).
TEST_F(Commands, FileNamesThatAreNotUtf8AreRefused) {
    // Uses the raw bytes of the folder, so names can be built that are not UTF-8 at all.
    const QByteArray folder = QFile::encodeName(FDir.path()) + '/';
    const QByteArray project = QFile::encodeName(Path("project.qlp"));
    // The file exists under its own bytes, so "No such file" would be wrong too.
    ASSERT_EQ(std::rename(project.constData(), (folder + "caf\xE9.qlp").constData()), 0);
    // The folder's listing before the cases. Each refusal must leave it unchanged, so no file may
    // appear under a changed name.
    const QStringList before = FilesIn(FDir.path());
    const struct {
        QList<QByteArray> args;
        const char* shown;
    } cases[] = {{{"stats", folder + "caf\xE9.qlp"}, "caf\\xE9.qlp"},
                 {{"resave", folder + "caf\xE9.qlp", folder + "out.qlp"}, "caf\\xE9.qlp"},
                 {{"export-csv", folder + "missing.qlp", folder + "\xC3\x9C\xFF\x01.csv"}, "Ü\\xFF\\x01.csv"},
                 {{"resave", folder + "caf\xC3\xA9.qlp", folder + "out\xE9\xA9.qlp"}, "out\\xE9\\xA9.qlp"}};
    // Each case puts a name that is not UTF-8 in the read or the written position. The third case
    // fails on its output name even though its input does not exist, so the names are checked
    // before the input is read.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.shown);
        QBuffer out;
        QBuffer err;
        out.open(QIODevice::WriteOnly);
        err.open(QIODevice::WriteOnly);
        EXPECT_EQ(RunQmlang(c.args, out, err), kExitError);
        EXPECT_TRUE(out.data().isEmpty());
        // The message escapes each bad byte as \xHH and shows valid UTF-8 as its characters.
        EXPECT_EQ(QString::fromUtf8(err.data()),
                  QStringLiteral("qmlang: \"%1%2\" is not valid UTF-8; qmlang takes file names in UTF-8 only\n")
                      .arg(FDir.path() + u'/', QString::fromUtf8(c.shown)));
        EXPECT_EQ(FilesIn(FDir.path()), before);
    }
    // A name in UTF-8 goes through as before.
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // Renamed back before the last run, so the project is under its UTF-8 name again.
    ASSERT_EQ(std::rename((folder + "caf\xE9.qlp").constData(), project.constData()), 0);
    EXPECT_EQ(RunQmlang(QList<QByteArray>{"resave", project, folder + "Caf\xC3\xA9.qlp"}, out, err), kExitOk)
        << err.data().constData();
    // The output name made from UTF-8 bytes is the expected Café.qlp.
    EXPECT_TRUE(QFile::exists(Path("Café.qlp")));
}

TEST_F(Commands, DoubleDashEndsTheOptions) {
    // A copy of the project named "--salvage" in the temporary folder.
    ASSERT_TRUE(QFile::copy(Path("project.qlp"), Path("--salvage")));
    const QString saved = QDir::currentPath();
    // Relative names now resolve in the temporary folder, and the old current folder is put back
    // before the expectations.
    QDir::setCurrent(FDir.path());
    const TQMRun run = RunInProcess({QStringLiteral("stats"), QStringLiteral("--"), QStringLiteral("--salvage")});
    QDir::setCurrent(saved);
    EXPECT_EQ(run.Exit, kExitOk) << run.Err.constData();
    // After "--", the argument is a file name and is read as the project, not as the option.
    EXPECT_TRUE(run.OutText().startsWith(QStringLiteral("Total String Count: 8\n")));
}

} // namespace
