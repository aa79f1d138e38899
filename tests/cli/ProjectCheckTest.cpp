/*
 * Tests CheckProjectDB, which checks a project's author, group names and strings. It reports each
 * text longer than 511 characters, and each of paragraph breaks, "%" and "&" whose count differs
 * between the native text and the translation. The parameterised suite puts one string under test
 * after two clean ones and compares its finding lines in order. The two plain tests cover author
 * and group findings, the per-kind counts and the summary line, down to an empty project.
 */
#include "cli/ProjectCheck.h"

#include "model/LangProjectDB.h"

#include <gtest/gtest.h>

#include "tests/cli/CliTestUtil.h"

namespace {

using Kind = TQMCheckFinding::Kind;

// One string to check; name labels the case in test names and in failure output.
struct TQMCheckCase {
    const char* name;
    QString native;
    QString translation;
    QString comment;
    QStringList expected; // the finding lines for the string, which is String-3
};

// gtest calls this overload to print a parameter, so failures show the case name instead of the
// object's raw bytes.
void PrintTo(const TQMCheckCase& Case, std::ostream* Stream) {
    *Stream << Case.name;
}

class ProjectCheckCases : public ::testing::TestWithParam<TQMCheckCase> {};

// The string under test is the third, after two clean ones in another group, so the numbering
// across groups shows too.
TEST_P(ProjectCheckCases, ReportsEachFindingOnItsOwnLine) {
    const TQMCheckCase& c = GetParam();
    TQMLangProjectDB db;
    // Both earlier strings keep every "&", "%" and "\r" of their native text, so they add no
    // findings.
    db.AddValue(QStringLiteral("A"), QStringLiteral("&Open %s\r"), QStringLiteral("Ö&ffnen %s\r"), {}, 1, 0, true, {});
    db.AddValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("y"), {}, 2, 0, true, {});
    // Group B after group A shows that String numbering runs on across groups rather than
    // restarting.
    db.AddValue(QStringLiteral("B"), c.native, c.translation, c.comment, 3, 0, false, {});
    const TQMCheckReport report = CheckProjectDB(db);
    EXPECT_EQ(report.Strings, 3);
    QStringList lines;
    for (const auto& finding : report.Findings)
        lines << finding.Text;
    EXPECT_EQ(lines, c.expected);
}

// 511 characters is the longest text that passes; 512 is the shortest that is reported.
const QString k511(511, u'x');
const QString k512(512, u'x');

// Only counts are compared, not positions: in Clean both sides hold two "%", one "&" and one "\r",
// in a different order. EveryKindAtOnce and LongNativeText also fix the order of lines: lengths
// first (native text, translation, comment), then paragraph breaks, "%" and "&".
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectCheckCases,
    ::testing::Values(
        TQMCheckCase{"Clean", QStringLiteral("100% &done\r%d"), QStringLiteral("%d\r100% &fertig"), {}, {}},
        TQMCheckCase{"Untranslated", QStringLiteral("&a%\r"), QStringLiteral("&a%\r"), {}, {}},
        TQMCheckCase{"LongestThatFits", k511, k511, k511, {}},
        TQMCheckCase{"LostParagraphBreak",
                     QStringLiteral("a\rb\rc"),
                     QStringLiteral("a\rb c"),
                     {},
                     {QStringLiteral("String-3: paragraph breaks: 2 in the native text, 1 in the translation")}},
        TQMCheckCase{"LineFeedIsNoParagraphBreak",
                     QStringLiteral("a\rb"),
                     QStringLiteral("a\nb"),
                     {},
                     {QStringLiteral("String-3: paragraph breaks: 1 in the native text, 0 in the translation")}},
        TQMCheckCase{"ExtraPlaceholder",
                     QStringLiteral("%d files"),
                     QStringLiteral("%d von %d Dateien"),
                     {},
                     {QStringLiteral("String-3: \"%\": 1 in the native text, 2 in the translation")}},
        TQMCheckCase{"LostAccelerator",
                     QStringLiteral("&Window"),
                     QStringLiteral("Fenster"),
                     {},
                     {QStringLiteral("String-3: \"&\": 1 in the native text, 0 in the translation")}},
        TQMCheckCase{"EveryKindAtOnce",
                     QStringLiteral("&a %s\r"),
                     k512,
                     k512,
                     {QStringLiteral("String-3: the translation is longer than 511 characters (512)"),
                      QStringLiteral("String-3: the comment is longer than 511 characters (512)"),
                      QStringLiteral("String-3: paragraph breaks: 1 in the native text, 0 in the translation"),
                      QStringLiteral("String-3: \"%\": 1 in the native text, 0 in the translation"),
                      QStringLiteral("String-3: \"&\": 1 in the native text, 0 in the translation")}},
        TQMCheckCase{"LongNativeText",
                     k512,
                     k512,
                     {},
                     {QStringLiteral("String-3: the native text is longer than 511 characters (512)"),
                      QStringLiteral("String-3: the translation is longer than 511 characters (512)")}}),
    [](const ::testing::TestParamInfo<TQMCheckCase>& Info) { return std::string(Info.param.name); });

// The author's finding comes first, under Properties, then the 600-character group name as Group
// 1, before any string. "%a %b" against "a" gives a single "%" finding, so counts are per string
// and kind, not per character: 2 too long, 1 "%", 1 "&".
TEST(ProjectCheck, SummaryCountsEachKind) {
    TQMLangProjectDB db;
    db.LangAuthor = QString(512, u'a');
    db.AddValue(QString(600, u'g'), QStringLiteral("&a"), QStringLiteral("a"), {}, 1, 0, false, {});
    db.AddValue(QStringLiteral("h"), QStringLiteral("%a %b"), QStringLiteral("a"), {}, 2, 0, false, {});
    db.AddValue(QStringLiteral("h"), QStringLiteral("ok"), QStringLiteral("ok"), {}, 3, 0, false, {});
    const TQMCheckReport report = CheckProjectDB(db);
    ASSERT_EQ(report.Findings.size(), 4u);
    EXPECT_EQ(report.Findings[0].Text, QStringLiteral("Properties: the author is longer than 511 characters (512)"));
    EXPECT_EQ(report.Findings[1].Text, QStringLiteral("Group 1: the group name is longer than 511 characters (600)"));
    EXPECT_EQ(report.Count(Kind::TooLong), 2);
    EXPECT_EQ(report.Count(Kind::Percent), 1);
    EXPECT_EQ(report.Count(Kind::Ampersand), 1);
    EXPECT_EQ(report.Summary(),
              QStringLiteral("3 strings checked, 4 findings: 2 too long, 0 paragraph breaks, 1 \"%\", 1 \"&\""));
}

// Even with no strings the summary names every kind, each with zero.
TEST(ProjectCheck, EmptyProjectHasNothingToReport) {
    TQMLangProjectDB db;
    const TQMCheckReport report = CheckProjectDB(db);
    EXPECT_TRUE(report.Findings.empty());
    EXPECT_EQ(report.Summary(),
              QStringLiteral("0 strings checked, 0 findings: 0 too long, 0 paragraph breaks, 0 \"%\", 0 \"&\""));
}

} // namespace
