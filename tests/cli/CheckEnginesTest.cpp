/*
 * Runs the spelling and fit checks of qmlang's check command, the two that need something outside
 * the project: a dictionary file, and a font to measure text in. The fixture saves a two-string
 * project with LangCode 1031. String-1 has two words the tiny test dictionary lacks, and String-2
 * a translation far wider than its native text. Spelling runs in this process, while fit runs
 * through the built binary, since this process has no GUI application to measure text. Neither
 * check runs unless --checks names it. A check that lacks its dictionary or its font is switched
 * off with one line on standard error.
 */
#include "cli/CheckEngines.h"

#include "cli/QMLangCommands.h"
#include "model/AnsiCodePage.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

namespace {

// A German project with one typo and one translation twice as wide as its native text.
class CheckEnginesCommand : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        // The project's language, which picks a dictionary when --dictionary names none. A value
        // with no dictionary gives the "no dictionary for the language" line tested below.
        FDB.LangCode = 1031;
        Add("Menus", "Open the file", "Opne the fiel"); // String-1: two unknown words in the tiny dictionary
        Add("Menus", "Save", "Save all images");        // String-2: much wider in DejaVu Sans
        SaveProject(Path("p.qlp"), FDB);
    }
    void Add(const char* Group, const char* Native, const char* Translation) {
        const QString native = QString::fromUtf8(Native);
        FDB.AddValue(QString::fromUtf8(Group), native, QString::fromUtf8(Translation), {}, TextCRC(native), 0, true,
                     {});
    }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
    // The output names this dictionary by its base name, "tiny".
    static QString Tiny() { return QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.dic"); }

    QTemporaryDir FDir;
    TQMLangProjectDB FDB;
};

TEST_F(CheckEnginesCommand, SpellingWithTheDictionaryNamed) {
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"),
                                     QStringLiteral("spelling"), QStringLiteral("--dictionary"), Tiny()});
    EXPECT_EQ(run.Exit, kExitFindings);
    // There is one finding per string, listing each unknown word, quoted, in the order it appears.
    EXPECT_EQ(run.OutText(), QStringLiteral("String-1: spelling: 'Opne', 'fiel' are not in the dictionary tiny\n"
                                            "2 strings checked, 1 findings (0 errors, 1 warnings): 1 spelling\n"));
    EXPECT_TRUE(run.Err.isEmpty()) << run.ErrText().toStdString();
}

TEST_F(CheckEnginesCommand, TheProjectDictionaryBesideTheProjectCounts) {
    // A project dictionary named after the project plus ".dic.txt", one word per line, makes both
    // words known. This run also uses the "=" form of both options.
    WriteFile(Path("p.qlp.dic.txt"), "Opne\nfiel\n");
    const TQMRun run =
        RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks=spelling,paragraphs"),
                      QStringLiteral("--dictionary=") + Tiny()});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(run.OutText(), QStringLiteral("2 strings checked, 0 findings\n"));
}

// No dictionary: one line on standard error, and the exit code is that of the other checks.
TEST_F(CheckEnginesCommand, AMissingDictionaryTurnsTheCheckOff) {
    const TQMRun run =
        RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"),
                      QStringLiteral("spelling,paragraphs"), QStringLiteral("--dictionary"), Path("none.dic")});
    // The missing dictionary is no finding: the exit code comes from paragraphs alone, here
    // kExitOk.
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(run.OutText(), QStringLiteral("2 strings checked, 0 findings\n"));
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: spelling: \"%1\" is missing; the check is off (--dictionary "
                                            "PATH names one)\n")
                                 .arg(Path("none.dic")));

    // Without --dictionary, the language code picks the dictionary. This one picks none, so the
    // message names the LangID instead of a path.
    FDB.LangCode = 99999; // no language of the table
    SaveProject(Path("q.qlp"), FDB);
    const TQMRun unnamed =
        RunInProcess({QStringLiteral("check"), Path("q.qlp"), QStringLiteral("--checks"), QStringLiteral("spelling")});
    EXPECT_EQ(unnamed.Exit, kExitOk);
    EXPECT_EQ(unnamed.ErrText(), QStringLiteral("qmlang: spelling: no dictionary for the language (LangID 99999); "
                                                "the check is off (--dictionary PATH names one)\n"));
}

// What the machine has installed must not change what a plain check says.
TEST_F(CheckEnginesCommand, APlainCheckRunsNeitherSpellingNorFit) {
    // --dictionary alone does not switch spelling on.
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--dictionary"), Tiny()});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(run.OutText(), QStringLiteral("2 strings checked, 0 findings\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(CheckEnginesCommand, AnIgnoreFileCanSwitchSpellingOff) {
    // Switched off in the ignore file, spelling neither finds nor writes anything, even though the
    // dictionary is given.
    WriteFile(Path("p.qlp.checks.json"), "{\"SwitchedOff\": [\"spelling\"]}");
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"),
                                     QStringLiteral("spelling"), QStringLiteral("--dictionary"), Tiny()});
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(CheckEnginesCommand, FitMeasuresInTheFontGiven) {
    // The font is read from this system path, so the test needs it installed there.
    const QString font = QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf");
    const TQMRun run =
        RunBinary({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks=fit"),
                   QStringLiteral("--font-file"), font, QStringLiteral("--font-size"), QStringLiteral("12")});
    EXPECT_EQ(run.Exit, kExitFindings) << run.ErrText().toStdString();
    // 322 % is above the default 130 % allowed, so String-2 gets a warning.
    EXPECT_EQ(run.OutText(),
              QStringLiteral("String-2: fit: 322 % of the native text's width, 130 % allowed (95 px against 30 px)\n"
                             "2 strings checked, 1 findings (0 errors, 1 warnings): 1 fit\n"));

    // The group's limit from the settings beside the project.
    WriteFile(Path("p.qlp.checks.json"), "{\"Fit\": {\"Groups\": [{\"Group\": \"Menus\", \"Ratio\": 3.5}]}}");
    // A Fit ratio of 3.5 for Menus allows 350 %, which is above 322 %, so there is no finding. The
    // Fit settings are read even under --no-ignore.
    const TQMRun allowed = RunBinary({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"),
                                      QStringLiteral("fit"), QStringLiteral("--font-file"), font,
                                      QStringLiteral("--font-size=12"), QStringLiteral("--no-ignore")});
    EXPECT_EQ(allowed.Exit, kExitOk) << allowed.OutText().toStdString();
}

TEST_F(CheckEnginesCommand, FitWithoutFontsIsOff) {
    // In this process there is no GUI application, as in a qmlang that was not asked for fit.
    const TQMRun run =
        RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"), QStringLiteral("fit")});
    // Fit is switched off rather than failing: the exit code is kExitOk, with one line on standard
    // error.
    EXPECT_EQ(run.Exit, kExitOk);
    EXPECT_EQ(run.ErrText(),
              QStringLiteral("qmlang: fit: text cannot be measured in this process; the check is off\n"));
}

TEST_F(CheckEnginesCommand, EngineOptionsAreChecked) {
    // --font-size is range-checked even when no check uses it, and 2 is below the minimum of 4.
    const TQMRun run =
        RunInProcess({QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--font-size"), QStringLiteral("2")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_EQ(run.ErrText(),
              QStringLiteral("qmlang: check: --font-size takes a size in pixels from 4 to 200, not \"2\"\n"));
    // --dictionary belongs to check, so stats refuses it.
    const TQMRun other = RunInProcess({QStringLiteral("stats"), Path("p.qlp"), QStringLiteral("--dictionary"), Tiny()});
    EXPECT_EQ(other.Exit, kExitError);
}

TEST(QmlangMeasuresText, OnlyACheckThatNamesFit) {
    const struct {
        QList<QByteArray> Arguments;
        bool Measures;
    } rows[] = {
        {{"check", "p.qlp", "--checks", "spelling,fit"}, true},
        {{"check", "p.qlp", "--checks= fit"}, true},
        {{"check", "p.qlp"}, false},
        {{"check", "p.qlp", "--checks", "fitness"}, false},
        {{"check", "--", "--checks=fit"}, false},
        {{"stats", "--checks=fit"}, false},
        {{}, false},
    };
    // "--checks= fit" still names fit despite the space, while "fitness" is another id. After "--"
    // the text is an operand. stats and an empty argument list never measure.
    for (const auto& row : rows)
        EXPECT_EQ(QmlangMeasuresText(row.Arguments), row.Measures) << row.Arguments.join(' ').toStdString();
}

} // namespace
