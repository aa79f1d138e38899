// qmlang against files that are not what they should be (pipes, devices, other projects' files)
// and the import option for tools that never state completion.
#include "cli/QMLangCommands.h"
#include "files/CheckIgnores.h"
#include "files/RecoveryStore.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/cli/CliTestUtil.h"

namespace {

// Each test gets a fresh temporary folder holding a saved project, a named pipe and a symbolic
// link to /dev/zero, so commands can be pointed by path at things that are not regular files.
class OutsideFiles : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        FillEveryFieldProject(FProject);
        SaveProject(Path("project.qlp"), FProject);
        // Nothing ever opens this pipe for writing, so a plain open for reading would wait
        // forever; the tests therefore show that the commands refuse it without opening it that
        // way.
        ASSERT_EQ(::mkfifo(QFile::encodeName(Path("fifo")).constData(), 0600), 0);
        // A symbolic link needs no privileges, unlike a device node; the expected messages name a
        // character device, so the commands must judge what the link leads to.
        ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), Path("zero")));
    }
    // Absolute path of Name inside the temporary folder; the file need not exist yet.
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }

    // QTemporaryDir removes the folder and everything in it when the fixture is destroyed, so no
    // test sees another's files.
    QTemporaryDir FDir;
    TQMLangProjectDB FProject;
};

// Neither hangs on the pipe nor reads /dev/zero until memory runs out; nothing is written.
TEST_F(OutsideFiles, ReadersRefusePipesAndDevicesAndWriteNothing) {
    // Each non-file input is paired with the reason its "Cannot open" message must end with.
    const struct {
        const char* Input;
        const char* Reason;
    } inputs[] = {{"fifo", "it is a pipe (FIFO), not a file"}, {"zero", "it is a character device, not a file"}};
    for (const auto& input : inputs) {
        // from-json takes just an input and an output, while the two import commands also take the
        // project to import into, which is why that argument is added only for them.
        for (const char* command : {"from-json", "import-po", "import-xliff"}) {
            // Names the command and input in any failure, since the two loops run six
            // combinations.
            SCOPED_TRACE(std::string(command) + " " + input.Input);
            QStringList arguments{QString::fromUtf8(command)};
            if (QByteArray(command) != "from-json")
                arguments << Path("project.qlp");
            arguments << Path(input.Input) << Path("out.qlp");
            const TQMRun run = RunInProcess(arguments);
            EXPECT_EQ(run.Exit, kExitError);
            EXPECT_TRUE(run.ErrText().contains(
                QStringLiteral("Cannot open \"%1\": %2").arg(Path(input.Input), QString::fromUtf8(input.Reason))))
                << run.ErrText().toStdString();
            // FileBytes yields "<missing>" here, meaning out.qlp was never created, not even as an
            // empty file.
            EXPECT_EQ(FileBytes(Path("out.qlp")), QByteArray("<missing>"));
        }
    }
}

// The project's ignore file is a pipe; check must warn and carry on without it, so any exit but
// the error code passes, whatever the findings.
TEST_F(OutsideFiles, CheckGoesOnWithoutAnIgnoreFileThatIsAPipe) {
    ASSERT_EQ(::mkfifo(QFile::encodeName(CheckIgnoresPath(Path("project.qlp"))).constData(), 0600), 0);
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("project.qlp")});
    EXPECT_NE(run.Exit, kExitError);
    EXPECT_TRUE(run.ErrText().contains(QStringLiteral("it is a pipe (FIFO), not a file; checking without it")))
        << run.ErrText().toStdString();
}

TEST_F(OutsideFiles, RecoveryReportsADescriptionThatLeadsToADevice) {
    const QString data = Path("data");
    // Makes one real recovery copy so the folder has the layout the command reads; its description
    // is then swapped for a link to /dev/zero.
    ASSERT_TRUE(WriteRecoveryCopy(data, Path("project.qlp"), FProject));
    const QStringList names = QDir(RecoveryFolder(data)).entryList({QStringLiteral("*.json")}, QDir::Files);
    ASSERT_EQ(names.size(), 1);
    const QString description = QDir(RecoveryFolder(data)).filePath(names[0]);
    // QFile::link does not replace an existing file, so the description is removed first.
    QFile::remove(description);
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/zero"), description));
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    // Runs the command in this process, with in-memory buffers standing in for standard output and
    // error.
    TQMCliContext context{out, err, false, {}};
    // A damaged copy is listed on standard output and does not make the command fail.
    EXPECT_EQ(CommandRecovery(context, data), kExitOk);
    EXPECT_TRUE(QString::fromUtf8(out.data())
                    .contains(QStringLiteral("damaged: its description \"%1\" cannot be read: it is a character "
                                             "device, not a file")
                                  .arg(description)))
        << out.data().toStdString();
}

// A file of another project changes nothing, not even the language, and says so.
TEST_F(OutsideFiles, AFileOfAnotherProjectChangesNothing) {
    // A PO file whose header sets a language and whose one entry's context matches nothing in the
    // project.
    WriteFile(Path("other.po"), "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=UTF-8\\n\"\n"
                                "\"Language: pt_BR\\n\"\n\nmsgctxt \"Other|12345678-00000000\"\nmsgid \"Hello\"\n"
                                "msgstr \"Ol\xC3\xA1\"\n");
    const TQMRun run =
        RunInProcess({QStringLiteral("import-po"), Path("project.qlp"), Path("other.po"), Path("out.qlp")});
    EXPECT_EQ(run.Exit, kExitOk) << run.ErrText().toStdString();
    EXPECT_TRUE(run.OutText().contains(
        QStringLiteral("Nothing in \"%1\" belongs to this project; nothing was changed\n").arg(Path("other.po"))))
        << run.OutText().toStdString();
    // Byte-identical to the input, so neither the entry nor the header's language reached the
    // output.
    EXPECT_EQ(FileBytes(Path("out.qlp")), FileBytes(Path("project.qlp")));
}

// For tools that never write a state: --complete-changed marks what the file changed complete.
TEST_F(OutsideFiles, CompleteChangedMarksChangedStringsComplete) {
    TQMLangProjectDB db;
    // One translated string that is not marked complete; the false here is the flag the loop below
    // varies.
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), QStringLiteral("Stift"), {}, 3, 0, false, {});
    SaveProject(Path("pen.qlp"), db);
    WriteFile(Path("omegat.xlf"),
              "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\">\n"
              "<file original=\"pen.qlp\" source-language=\"en\" datatype=\"plaintext\"><body>\n"
              "<group resname=\"Tools\"><trans-unit id=\"00000003-00000000\"><source>Pen</source>"
              "<target>F\xC3\xBCller</target></trans-unit></group></body></file></xliff>\n");
    // Without the option the translation is updated but the string stays incomplete; with it the
    // changed string is also marked complete.
    for (const bool option : {false, true}) {
        QStringList arguments{QStringLiteral("import-xliff"), Path("pen.qlp"), Path("omegat.xlf"), Path("out.qlp")};
        if (option)
            arguments << QStringLiteral("--complete-changed");
        const TQMRun run = RunInProcess(arguments);
        ASSERT_EQ(run.Exit, kExitOk) << run.ErrText().toStdString();
        TQMLangProjectDB expected;
        expected.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), QStringLiteral("F\u00FCller"), {}, 3, 0,
                          option, {});
        // Compares the whole output with the bytes of a database built by hand, so any other field
        // the import changed fails the test too.
        EXPECT_EQ(FileBytes(Path("out.qlp")), ProjectBytes(expected)) << option;
    }
    // The option belongs to imports only; an export must reject it as unknown rather than ignore
    // it.
    const TQMRun elsewhere = RunInProcess(
        {QStringLiteral("export-po"), Path("pen.qlp"), Path("pen.po"), QStringLiteral("--complete-changed")});
    EXPECT_EQ(elsewhere.Exit, kExitError);
    EXPECT_TRUE(elsewhere.ErrText().contains(QStringLiteral("unknown option \"--complete-changed\"")));
}

// What a file holds is quoted on one line, with nothing a terminal would act on.
TEST_F(OutsideFiles, MessagesQuoteControlCharactersEscaped) {
    // The JSON key holds an escaped line feed and an escaped ESC that starts a terminal control
    // sequence.
    WriteFile(Path("bad.json"), "{\"Lang\\nAuthor\\u001b[31m\": \"x\"}");
    const TQMRun run = RunInProcess({QStringLiteral("from-json"), Path("bad.json"), Path("out.qlp")});
    EXPECT_EQ(run.Exit, kExitError);
    // A single line feed in the raw output means the line feed inside the key was escaped, not
    // printed.
    EXPECT_EQ(run.Err.count('\n'), 1) << run.Err.toStdString();
    // The ESC byte itself never reaches the terminal; the message shows it as \x1B instead.
    EXPECT_FALSE(run.Err.contains('\x1B'));
    EXPECT_TRUE(run.ErrText().contains(QStringLiteral("unknown key \"Lang\\nAuthor\\x1B[31m\"")))
        << run.ErrText().toStdString();

    // The same key in an ignore file: the check's warning stays one line.
    WriteFile(CheckIgnoresPath(Path("project.qlp")), "{\"Lang\\nAuthor\\u001b[31m\": []}");
    // check only warns about the unknown key in its ignore file, so again any exit but the error
    // code passes.
    const TQMRun check = RunInProcess({QStringLiteral("check"), Path("project.qlp")});
    EXPECT_NE(check.Exit, kExitError);
    EXPECT_EQ(check.Err.count('\n'), 1) << check.Err.toStdString();
    EXPECT_FALSE(check.Err.contains('\x1B'));
    EXPECT_TRUE(check.ErrText().contains(QStringLiteral("unknown key \"Lang\\nAuthor\\x1B[31m\"")))
        << check.ErrText().toStdString();
}

} // namespace
