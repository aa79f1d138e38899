/*
 * Runs qmlang's check command in this process against a five-string project saved in a temporary
 * folder, and compares exit code, standard output and standard error exactly. SetUp builds the
 * project in FDB and saves it as p.qlp. Check only ever reads that file, so a test that changes
 * FDB or adds strings must call SaveProject again before checking. Every run without --no-ignore
 * reads an ignore file saved beside the project as p.qlp.checks.json. The text output has one line
 * per finding, in the order of the strings, then a summary line counting strings, findings,
 * errors, warnings and findings per check.
 */
#include "cli/QMLangCommands.h"
#include "files/CheckIgnores.h"
#include "model/AnsiCodePage.h"
#include "operations/StringChecks.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

namespace {

// A project with one slip of each kind a reviewer meets most: an error and two warnings.
class CheckCommand : public ::testing::Test {
protected:
    // Strings are labelled String-1 to String-5 in the order they are added, across both groups,
    // and every expected line uses that numbering. String-2 and String-5 carry no slip, so any
    // finding on them would show up in the output.
    void SetUp() override {
        ASSERT_TRUE(FDir.isValid());
        Add("Menus", "&Window", "Fenster");                  // String-1: accelerator
        Add("Menus", "&Help", "&Hilfe");                     // String-2
        Add("Messages", "%d files", "%s Dateien");           // String-3: placeholders
        Add("Messages", "Brush hardness", "Brush hardness"); // String-4: identical
        Add("Messages", "Saved.", "Gespeichert.");           // String-5
        SaveProject(Path("p.qlp"), FDB);
    }
    // The checksum argument is TextCRC of the native text itself. FDB numbers each new string
    // after every string added before it, which is how later strings become String-6 and on.
    void Add(const char* Group, const char* Native, const char* Translation) {
        const QString native = QString::fromUtf8(Native);
        FDB.AddValue(QString::fromUtf8(Group), native, QString::fromUtf8(Translation), {}, TextCRC(native), 0, true,
                     {});
    }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
    // Options follow the project path, so a test can pass either the two-argument form
    // ("--checks", "a,b") or the joined form ("--checks=a,b"). A default Check() is a plain check,
    // which leaves spelling and fit off.
    TQMRun Check(QStringList Options = {}) {
        return RunInProcess(QStringList{QStringLiteral("check"), Path("p.qlp")} + Options);
    }

    // Removed with its files when the fixture is destroyed, so each test starts from a fresh p.qlp
    // and no ignore file.
    QTemporaryDir FDir;
    // The in-memory project. GetValue(group, item) takes zero-based indexes, so GetValue(1, 1) is
    // "Brush hardness", the string labelled String-4.
    TQMLangProjectDB FDB;
};

// The three finding lines of the unchanged fixture when every check runs and nothing is ignored.
// Tests whose output differs only in the summary, or in what follows these lines, compare against
// it.
const QString kAllLines =
    QStringLiteral("String-1: accelerator: '&': 1 in the native text, 0 in the translation\n"
                   "String-3: placeholders: '%d': 1 in the native text, 0 in the translation; '%s': 0 in the native "
                   "text, 1 in the translation\n"
                   "String-4: identical: the translation is the native text\n");

// Three findings make the exit code kExitFindings. The summary splits them by severity:
// placeholders is the one error, and accelerator and identical are the two warnings, as the JSON
// test shows per finding.
TEST_F(CheckCommand, ListsEveryFindingThenTheSummary) {
    const TQMRun run = Check();
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_EQ(run.OutText(), kAllLines + QStringLiteral("5 strings checked, 3 findings (1 errors, 2 warnings): 1 "
                                                        "placeholders, 1 accelerator, 1 identical\n"));
    EXPECT_TRUE(run.Err.isEmpty());
}

TEST_F(CheckCommand, ChecksOptionRunsOnlyThoseChecks) {
    for (const QStringList& options : {QStringList{QStringLiteral("--checks"), QStringLiteral("identical,paragraphs")},
                                       QStringList{QStringLiteral("--checks=identical,paragraphs")}}) {
        // Only identical is left: paragraphs finds nothing in this project, and checks not named
        // do not run.
        const TQMRun run = Check(options);
        EXPECT_EQ(run.Exit, kExitFindings);
        EXPECT_EQ(run.OutText(), QStringLiteral("String-4: identical: the translation is the native text\n"
                                                "5 strings checked, 1 findings (0 errors, 1 warnings): 1 identical\n"));
    }
    // With no finding at all, the exit code is kExitOk and the summary has no counts in brackets.
    const TQMRun clean = Check({QStringLiteral("--checks"), QStringLiteral("paragraphs")});
    EXPECT_EQ(clean.Exit, kExitOk);
    EXPECT_EQ(clean.OutText(), QStringLiteral("5 strings checked, 0 findings\n"));
}

// What the check of earlier versions looked at, it still reports, saying now what differs.
TEST_F(CheckCommand, TheFourChecksOfEarlierVersions) {
    // Of these four checks, only accelerator finds something here. Identical is absent because it
    // is not named, not because the string changed.
    const TQMRun run =
        Check({QStringLiteral("--checks"), QStringLiteral("too-long,paragraphs,placeholders,accelerator")});
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_TRUE(run.OutText().startsWith(QStringLiteral("String-1: accelerator: '&'")));
    EXPECT_FALSE(run.OutText().contains(QStringLiteral("identical")));
}

// name becomes the test's suffix, and options are appended after the project path. error is the
// whole expected standard-error line without its newline.
struct TQMUsageCase {
    const char* name;
    QStringList options;
    const char* error;
};

// Built on the fixture so that p.qlp exists. Each refusal therefore comes from the options, not
// from a missing project.
class CheckUsage : public CheckCommand, public ::testing::WithParamInterface<TQMUsageCase> {};

TEST_P(CheckUsage, IsRefusedWithExitTwo) {
    const TQMRun run = Check(GetParam().options);
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_TRUE(run.Out.isEmpty());
    EXPECT_EQ(run.ErrText(), QString::fromUtf8(GetParam().error) + u'\n');
}

// An unknown id lists every check id, and "--checks=" gives an empty list. "--checks" as the last
// argument lacks its value, so the usage is printed. --format accepts only text or json.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckUsage,
    ::testing::Values(
        TQMUsageCase{"UnknownCheck",
                     {QStringLiteral("--checks"), QStringLiteral("paragraphs,grammar")},
                     "qmlang: check: unknown check \"grammar\"; the checks are too-long, placeholders, paragraphs, "
                     "accelerator, accelerator-clash, whitespace, double-space, end-punctuation, identical, "
                     "do-not-translate, inconsistent, numbers, markup, glossary, spelling, fit"},
        TQMUsageCase{"EmptyList", {QStringLiteral("--checks=")}, "qmlang: check: no check given"},
        TQMUsageCase{"ChecksWithoutValue",
                     {QStringLiteral("--checks")},
                     "qmlang: check: --checks needs a value; usage: qmlang check PROJECT.qlp [--checks ID,...] "
                     "[--no-ignore] [--format text|json] [--salvage]"},
        TQMUsageCase{"UnknownFormat",
                     {QStringLiteral("--format"), QStringLiteral("xml")},
                     "qmlang: check: --format takes text or json, not \"xml\""}),
    [](const ::testing::TestParamInfo<TQMUsageCase>& Info) { return std::string(Info.param.name); });

// --no-ignore is an option of check only: stats refuses it as unknown, with kExitError.
TEST_F(CheckCommand, CheckOptionsBelongToCheckOnly) {
    const TQMRun run = RunInProcess({QStringLiteral("stats"), Path("p.qlp"), QStringLiteral("--no-ignore")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_TRUE(run.ErrText().startsWith(QStringLiteral("qmlang: stats: unknown option \"--no-ignore\"")));
}

// The JSON output is an array with one object per finding, in the same order as the text lines.
// "string" holds the N of String-N as a number.
TEST_F(CheckCommand, JsonListsEveryFindingWithItsStringGroupAndSeverity) {
    const TQMRun run = Check({QStringLiteral("--format"), QStringLiteral("json")});
    EXPECT_EQ(run.Exit, kExitFindings);
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(run.Out, &error);
    ASSERT_EQ(error.error, QJsonParseError::NoError) << run.Out.constData();
    ASSERT_TRUE(document.isArray());
    const QJsonArray findings = document.array();
    ASSERT_EQ(findings.size(), 3);
    const auto expect = [&findings](int I, const QJsonValue& String, const QJsonValue& Group, const char* Id,
                                    const char* Severity) {
        const QJsonObject f = findings[I].toObject();
        // Each object has six keys: string, group, id and severity are checked here, message
        // below, and name in the shared-label test.
        EXPECT_EQ(f.keys().size(), 6) << I;
        EXPECT_EQ(f.value(QStringLiteral("string")), String) << I;
        EXPECT_EQ(f.value(QStringLiteral("group")), Group) << I;
        EXPECT_EQ(f.value(QStringLiteral("id")).toString(), QString::fromLatin1(Id)) << I;
        EXPECT_EQ(f.value(QStringLiteral("severity")).toString(), QString::fromLatin1(Severity)) << I;
    };
    expect(0, 1, QStringLiteral("Menus"), "accelerator", "warning");
    expect(1, 3, QStringLiteral("Messages"), "placeholders", "error");
    expect(2, 4, QStringLiteral("Messages"), "identical", "warning");
    // message matches the text output's line after "String-3: placeholders: ", so both formats
    // describe a finding the same way.
    EXPECT_EQ(findings[1].toObject().value(QStringLiteral("message")).toString(),
              QStringLiteral("'%d': 1 in the native text, 0 in the translation; '%s': 0 in the native text, 1 in the "
                             "translation"));

    const TQMRun clean =
        Check({QStringLiteral("--format=json"), QStringLiteral("--checks"), QStringLiteral("paragraphs")});
    EXPECT_EQ(clean.Exit, kExitOk);
    // A clean run still prints an array, an empty one, followed by a newline.
    EXPECT_EQ(clean.OutText(), QStringLiteral("[]\n"));
}

TEST_F(CheckCommand, IgnoreFileIsHonouredAndNoIgnoreShowsEverything) {
    TQMCheckIgnores ignores;
    // Ignores only the identical finding of String-4, with a reason. SetSwitchedOff then turns the
    // accelerator check off for every string.
    ignores.AddIgnore(*FDB.GetValue(1, 1), kCheckIdentical, QStringLiteral("the tool's name"));
    ignores.SetSwitchedOff(kCheckAccelerator, true);
    ASSERT_TRUE(ignores.Save(Path("p.qlp.checks.json")));
    const TQMRun run = Check();
    EXPECT_EQ(run.Exit, kExitFindings);
    // Only the placeholders error is left. The summary names the ignore file it read and reports
    // one ignored finding.
    EXPECT_EQ(
        run.OutText(),
        QStringLiteral("String-3: placeholders: '%d': 1 in the native text, 0 in the translation; '%s': 0 in the "
                       "native text, 1 in the translation\n"
                       "5 strings checked, 1 findings (1 errors, 0 warnings): 1 placeholders; 1 ignored as \"%1\" "
                       "says\n")
            .arg(Path("p.qlp.checks.json")));
    // --no-ignore gives exactly the output of a run without any ignore file.
    const TQMRun all = Check({QStringLiteral("--no-ignore")});
    EXPECT_EQ(all.OutText(), kAllLines + QStringLiteral("5 strings checked, 3 findings (1 errors, 2 warnings): 1 "
                                                        "placeholders, 1 accelerator, 1 identical\n"));
    // Nothing ignored and nothing left: success.
    ignores.SetSwitchedOff(kCheckPlaceholders, true);
    ASSERT_TRUE(ignores.Save(Path("p.qlp.checks.json")));
    // The exit code is kExitOk once every finding is either ignored or switched off.
    EXPECT_EQ(Check().Exit, kExitOk);
}

// A damaged ignore file is reported and the check goes on as if there were none; the file stays.
TEST_F(CheckCommand, DamagedIgnoreFileIsAWarningAndStaysAsItIs) {
    WriteFile(Path("p.qlp.checks.json"), "{\"Ignored\": [");
    const TQMRun run = Check();
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_EQ(run.ErrText(), QStringLiteral("qmlang: warning: \"%1\" is not a valid ignore file: line 1: unterminated "
                                            "array; checking without it\n")
                                 .arg(Path("p.qlp.checks.json")));
    // Without the file, every finding comes back, as in kAllLines.
    EXPECT_TRUE(run.OutText().startsWith(kAllLines));
    EXPECT_EQ(ReadFile(Path("p.qlp.checks.json")), QByteArray("{\"Ignored\": ["));
    // --no-ignore does not read it at all.
    EXPECT_TRUE(Check({QStringLiteral("--no-ignore")}).Err.isEmpty());
}

// Two menu items on one key: the group "Menus" mixes menus, so only the ignore file naming it one
// menu makes the clash a finding.
TEST_F(CheckCommand, AcceleratorClashWithinTheGroupsTheIgnoreFileNamesOneMenu) {
    FDB.GetValue(0, 0)->TValue = QStringLiteral("&Hilfe-Fenster"); // "&Window" takes the "H" of "&Help"
    SaveProject(Path("p.qlp"), FDB);
    const QStringList clash{QStringLiteral("--checks"), QStringLiteral("accelerator-clash")};
    // Without a one-menu mark for "Menus", the shared "H" is no finding, and the exit code is
    // kExitOk.
    const TQMRun mixed = Check(clash);
    EXPECT_EQ(mixed.Exit, kExitOk);
    EXPECT_EQ(mixed.OutText(), QStringLiteral("5 strings checked, 0 findings\n"));

    TQMCheckIgnores ignores;
    // Marks "Menus" as one menu. Each of the two strings then reports the other, naming both
    // accelerators and the native ones.
    ignores.SetOneMenu(QStringLiteral("Menus"), true);
    ASSERT_TRUE(ignores.Save(Path("p.qlp.checks.json")));
    const TQMRun menu = Check(clash);
    EXPECT_EQ(menu.Exit, kExitFindings);
    EXPECT_EQ(
        menu.OutText(),
        QStringLiteral("String-1: accelerator-clash: accelerator 'H' (native 'W') is also used by String-2 ('H' in "
                       "the native text)\n"
                       "String-2: accelerator-clash: accelerator 'H' (native 'H') is also used by String-1 ('W' in "
                       "the native text)\n"
                       "5 strings checked, 2 findings (0 errors, 2 warnings): 2 accelerator-clash\n"));
}

// A second "Saved." shows the first one's label in the tree, "String-5": every name in the
// output is that label, with the group and which of the two it is.
TEST_F(CheckCommand, StringsSharingANativeTextAreNamedByTheirTreeLabel) {
    Add("Dialogs", "Saved.", "Gesichert."); // the 6th string, labelled String-5
    SaveProject(Path("p.qlp"), FDB);
    const QStringList inconsistent{QStringLiteral("--checks"), QStringLiteral("inconsistent")};
    // Each of the two strings labelled String-5 is named by its label, its group and its position
    // among the strings sharing that label. Each finding quotes the other's translation.
    EXPECT_EQ(Check(inconsistent).OutText(),
              QStringLiteral("String-5 in Messages (1st of 2): inconsistent: the same native text is translated "
                             "'Gesichert.' in String-5 in Dialogs (2nd of 2)\n"
                             "String-5 in Dialogs (2nd of 2): inconsistent: the same native text is translated "
                             "'Gespeichert.' in String-5 in Messages (1st of 2)\n"
                             "6 strings checked, 2 findings (0 errors, 2 warnings): 2 inconsistent\n"));
    const QJsonArray json =
        QJsonDocument::fromJson(
            Check(inconsistent + QStringList{QStringLiteral("--format"), QStringLiteral("json")}).Out)
            .array();
    ASSERT_EQ(json.size(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(json[i].toObject().value(QStringLiteral("string")), 5) << i;
    EXPECT_EQ(json[1].toObject().value(QStringLiteral("name")), QStringLiteral("String-5 in Dialogs (2nd of 2)"));
    // A string no other shares a label with keeps the plain label.
    EXPECT_TRUE(Check().OutText().startsWith(kAllLines));
}

// Thousands of findings are written in several pieces: each line comes once, whole and in
// order, across the borders of the pieces.
TEST_F(CheckCommand, ManyFindingsAreEachWrittenOnceAndWhole) {
    constexpr int kMany = 3000;
    QString expected = QStringLiteral("String-1: accelerator: '&': 1 in the native text, 0 in the translation\n");
    // Each added string drops the "&" of its native text, so each gets one accelerator warning.
    // Labels start at String-6 because the five fixture strings come first.
    for (int k = 0; k < kMany; ++k) {
        const QByteArray number = QByteArray::number(k);
        Add("Many", ("&Item number " + number).constData(), ("Eintrag Nummer " + number).constData());
        expected +=
            QStringLiteral("String-%1: accelerator: '&': 1 in the native text, 0 in the translation\n").arg(6 + k);
    }
    SaveProject(Path("p.qlp"), FDB);
    // The summary expects 3005 strings checked and 3001 findings, all warnings; the extra finding
    // is String-1's.
    expected += QStringLiteral("%1 strings checked, %2 findings (0 errors, %2 warnings): %2 accelerator\n")
                    .arg(5 + kMany)
                    .arg(1 + kMany);
    // Guards the length this test relies on: more than 3 × 65536 characters of expected output.
    ASSERT_GT(expected.size(), 3 * 65536);
    // Only accelerator runs, so the output holds nothing but these lines and the summary.
    const TQMRun run = Check({QStringLiteral("--checks"), QStringLiteral("accelerator")});
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_EQ(run.OutText(), expected);
}

// A project file that does not exist gives kExitError with nothing on standard output.
TEST_F(CheckCommand, UnreadableProjectIsAnError) {
    const TQMRun run = RunInProcess({QStringLiteral("check"), Path("none.qlp")});
    EXPECT_EQ(run.Exit, kExitError);
    EXPECT_TRUE(run.Out.isEmpty());
}

TEST_F(CheckCommand, HelpListsTheChecks) {
    const TQMRun run = RunInProcess({QStringLiteral("--help")});
    // Each check id from AllCheckKinds must appear in the help with two spaces before it and one
    // after, as in an indented list.
    for (const TQMCheckKind& kind : AllCheckKinds())
        EXPECT_TRUE(run.OutText().contains(QStringLiteral("  %1 ").arg(kind.Id))) << kind.Id.data();
    EXPECT_TRUE(run.OutText().contains(
        QStringLiteral("qmlang check PROJECT.qlp [--checks ID,...] [--no-ignore] [--format text|json]")));
}

} // namespace
