// Exchange files as other tools write them, and as fault testing made them: one small file per
// case, each read against the same three strings, asserting the project afterwards and the report.
#include "files/ExchangeUnits.h"
#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <string>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

using std::string;

const string kXliff12 = "urn:oasis:names:tc:xliff:document:1.2";

string Repeat(const string& Text, int Times) {
    string out;
    out.reserve(Text.size() * std::size_t(Times));
    for (int i = 0; i < Times; ++i)
        out += Text;
    return out;
}

// A <file> as translation tools write it; the body starts on the file's third line.
string XliffFile(const string& Body, const string& Language = "de-DE") {
    // Every unit sits inside a group named Tools, which is why reports and errors name units as
    // "Tools|<id>", the group Fill adds the fixture's strings under. Language fills
    // target-language, the tag the reader maps to a project language, as the bareLanguageTag row
    // shows.
    return "<file original=\"tools.qlp\" source-language=\"en\" datatype=\"plaintext\" target-language=\"" + Language +
           "\">\n<body>\n<group resname=\"Tools\">\n" + Body + "</group>\n</body>\n</file>\n";
}

// A whole document: its units start on line 6.
string Xliff(const string& Files, const string& Namespace = kXliff12, const string& Prolog = "") {
    // Takes the version attribute from the namespace's last three characters, so ":1.2" gives
    // version="1.2" and the 1.1 namespace gives "1.1". Prolog goes between the XML declaration and
    // the root, so each of its lines pushes the units one line further down.
    const string version = Namespace.substr(Namespace.size() - 3);
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + Prolog + "<xliff xmlns=\"" + Namespace + "\" version=\"" +
           version + "\">\n" + Files + "</xliff>\n";
}

// Target is a whole element or empty markup such as "<target/>", not bare text, so rows can give
// it a state, inline codes or no text at all. Attributes must begin with a space, as in the
// approved rows.
string Unit(const string& Id, const string& Source, const string& Target, const string& Attributes = "") {
    return "<trans-unit id=\"" + Id + "\"" + Attributes + "><source>" + Source + "</source>" + Target +
           "</trans-unit>\n";
}

// Ids the reader resolves to the three strings Fill adds (Brush, the count message and Pen), as
// the After columns show; ids of any other form are reported as units not in the project.
const string kBrush = "00000001-00000000";
const string kBrushes = "00000002-00000000";
const string kPen = "00000003-00000000";

// A PO file as gettext writes it: the messages start on line 7.
string Po(const string& Messages, const string& Language = "de_DE", const string& Charset = "UTF-8") {
    return "msgid \"\"\nmsgstr \"\"\n\"Content-Type: text/plain; charset=" + Charset +
           "\\n\"\n\"Language: " + Language + "\\n\"\n\"MIME-Version: 1.0\\n\"\n\n" + Messages;
}

string Message(const string& Id, const string& Source, const string& Target) {
    return "msgctxt \"Tools|" + Id + "\"\nmsgid \"" + Source + "\"\nmsgstr \"" + Target + "\"\n\n";
}

// One row of the parameterised test: Format picks tools.po or tools.xlf, and Name becomes the
// instantiated test's suffix. FailLine zero means the read must succeed; otherwise it must fail
// with an error at that line. After is checked in both branches, and every refusing row expects
// kBefore.
struct FileCase {
    const char* Name;
    TQMExchangeFormat Format;
    string Text;
    // "Pinsel+|%d Pinsel importiert.+|Stift-": each string's translation, + complete, - not.
    const char* After;
    qint32 Language;          // the project's afterwards (1031 before)
    std::vector<string> Says; // in the report, or in the error when refused
    int FailLine = 0;         // refused as a whole at this line
};

// The fixture's states in After's notation: Brush and the count message complete, Pen incomplete;
// a row expecting it asserts that the file changed no string.
const char kBefore[] = "Pinsel+|%d Pinsel importiert.+|Stift-";

// Strings use UTF-8 escapes because the test writes Text byte for byte through
// QByteArray::fromStdString; the zeroByte row builds its string with an explicit length so the
// embedded zero survives.
std::vector<FileCase> Cases() {
    const TQMExchangeFormat X = TQMExchangeFormat::Xliff;
    const TQMExchangeFormat P = TQMExchangeFormat::Po;
    const string penDone = "<target state=\"translated\">F\xC3\xBCller</target>";
    // Pen's unit with a state marked translated; the rows reusing it expect Pen to end complete
    // with the new text.
    const string penUnit = Unit(kPen, "Pen", penDone);
    // Two files each holding a unit with id greeting, which is not one of ours; the second also
    // holds Pen. Since ids need only be unique within one file, the expected report counts both
    // greetings as not in the project and Pen is still applied.
    const string twoFiles = Xliff(XliffFile(Unit("greeting", "Hello", "<target>Hallo</target>")) +
                                  XliffFile(Unit("greeting", "Hello", "<target>Hallo</target>") + penUnit));
    const string sameUnitTwice = Xliff(XliffFile(penUnit) + XliffFile(penUnit));
    // A three-line prolog declaring an external entity x; an &x; left unexpanded in a target must
    // refuse the unit rather than drop text.
    const string entityDeclared = "<!DOCTYPE xliff [\n<!ENTITY x SYSTEM \"x.txt\">\n]>\n";
    return {
        // Nesting costs no stack: 100,000 groups, and 60,000 <g> in a target.
        {"nestedGroups",
         X,
         Xliff(XliffFile(Repeat("<group>", 100000) + "\n" + penUnit + Repeat("</group>", 100000) + "\n")),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Strings changed: 1"}},
        {"nestedInline",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen",
                              "<target state=\"translated\">" + Repeat("<g id=\"1\">", 60000) + "F\xC3\xBCller" +
                                  Repeat("</g>", 60000) + "</target>"))),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Strings changed: 1"}},
        // An empty target offers no translation.
        {"emptyTarget",
         X,
         Xliff(XliffFile(Unit(kBrush, "Brush", "<target/>"))),
         kBefore,
         1031,
         {"Strings changed: 0", "Units with an empty target, translation kept: 1"}},
        {"emptyTargetWithAState",
         X,
         Xliff(XliffFile(Unit(kBrush, "Brush", "<target state=\"needs-translation\"></target>"))),
         "Pinsel-|%d Pinsel importiert.+|Stift-",
         1031,
         {"Units with an empty target, translation kept: 1"}},
        // A file of another project leaves the language alone; one unit of ours lets it change.
        {"noUnitOfOurs",
         X,
         Xliff(XliffFile(Unit("greeting", "Hello", "<target>Bonjour</target>"), "fr-FR")),
         kBefore,
         1031,
         {"belongs to this project; nothing was changed", "Units not in the project: 1"}},
        {"bareLanguageTag",
         X,
         Xliff(XliffFile(Unit(kBrush, "Brush", "<target state=\"translated\">Pinsel</target>"), "fr")),
         kBefore,
         1036,
         {"Project language changed to fr-FR (language identifier 1036)"}},
        // Completion as tools that write approved instead of a state say it.
        {"approvedWithoutState",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen", "<target>Stift</target>", " approved=\"yes\""))),
         "Pinsel+|%d Pinsel importiert.+|Stift+",
         1031,
         {"Strings changed: 1"}},
        {"aStateOverridesApproved",
         X,
         Xliff(XliffFile(
             Unit(kBrush, "Brush", "<target state=\"needs-review-translation\">Pinsel</target>", " approved=\"yes\""))),
         "Pinsel-|%d Pinsel importiert.+|Stift-",
         1031,
         {"Strings changed: 1"}},
        // Ids are unique within a <file>; only one of our strings named twice is a fault.
        {"idsRepeatedInFiles",
         X,
         twoFiles,
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Units not in the project: 2"}},
        {"ourUnitInTwoFiles", X, sameUnitTwice, kBefore, 1031, {"appears twice (first at line 6)"}, 13},
        {"longTargetOfAnotherProject",
         X,
         Xliff(XliffFile(Unit("0BADF00D-00000000", "x", "<target>" + string(600, 'x') + "</target>"))),
         kBefore,
         1031,
         {"Units not in the project: 1"}},
        // Inline codes our texts cannot carry refuse their unit; <g> and <mrk> keep their text.
        {"inlineX",
         X,
         Xliff(XliffFile(Unit(kBrushes, "%d brushes imported.",
                              "<target state=\"translated\"><x id=\"1\"/> Pinsel importiert.</target>"))),
         kBefore,
         1031,
         {"tools.xlf:6: unit \"Tools|00000002-00000000\" refused: inline code <x id=\"1\"> cannot be stored",
          "Units refused (target cannot be stored): 1"}},
        {"inlinePh",
         X,
         Xliff(XliffFile(Unit(kBrushes, "%d brushes imported.",
                              "<target state=\"translated\"><ph id=\"7\">%d</ph> Pinsel importiert.</target>"))),
         kBefore,
         1031,
         {"inline code <ph id=\"7\"> cannot be stored"}},
        {"inlineBxEx",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen", "<target state=\"translated\"><bx id=\"2\"/>F\xC3\xBCller<ex/></target>"))),
         kBefore,
         1031,
         {"inline code <bx id=\"2\"> cannot be stored"}},
        {"gAndMrkKeepTheirText",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen",
                              "<target state=\"translated\"><g id=\"1\">F\xC3\xBC</g><mrk mtype=\"x-a\">ller</mrk>"
                              "</target>"))),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Strings changed: 1"}},
        // Entities that were never expanded refuse their unit instead of vanishing.
        {"externalEntity",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen", "<target state=\"translated\">A&x;B</target>")), kXliff12, entityDeclared),
         kBefore,
         1031,
         {"the entity &x; is not expanded", "Units refused (target cannot be stored): 1"}},
        {"undeclaredEntityUnderAnExternalDtd",
         X,
         Xliff(XliffFile(Unit(kPen, "Pen", "<target state=\"translated\">A&y;B</target>")), kXliff12,
               "<!DOCTYPE xliff SYSTEM \"xliff.dtd\">\n"),
         kBefore,
         1031,
         {"the entity &y; is not expanded"}},
        {"xliff11",
         X,
         Xliff(XliffFile(penUnit), "urn:oasis:names:tc:xliff:document:1.1"),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Strings changed: 1"}},
        // Two exports pasted together are not well-formed.
        {"contentAfterTheRoot", X, Xliff(XliffFile(penUnit)) + Xliff(XliffFile(penUnit)), kBefore, 1031, {}, 11},
        // Names from the file are shown on one line.
        {"controlCharactersInAName",
         X,
         Xliff(XliffFile(Unit("a&#10;b&#9;c", "x", "<target>y</target>"))),
         kBefore,
         1031,
         {"unit \"Tools|a\\nb\\tc\" is not in the project"}},

        // The same context with other msgids is another tool's message, not a duplicate.
        {"repeatedContextOfAnotherTool",
         P,
         Po("msgctxt \"Dialog|Title\"\nmsgid \"Open\"\nmsgstr \"\xC3\x96"
            "ffnen\"\n\n"
            "msgctxt \"Dialog|Title\"\nmsgid \"Save\"\nmsgstr \"Sichern\"\n\n" +
            Message(kPen, "Pen", "F\xC3\xBCller")),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller+",
         1031,
         {"Units not in the project: 2"}},
        {"pluralMessage",
         P,
         Po("msgid \"%d file\"\nmsgid_plural \"%d files\"\nmsgstr[0] \"%d Datei\"\nmsgstr[1] \"%d Dateien\"\n\n"),
         kBefore,
         1031,
         {"tools.po:7: \"%d file\" is a plural message; plural messages are not supported"}},
        {"multiLineMsgid",
         P,
         Po("msgid \"\"\n\"First line\\n\"\n\"Second line\\n\"\n\"Third\"\nmsgstr \"x\"\n\n"),
         kBefore,
         1031,
         {"tools.po:7: \"First line\\nSecond line\\nThird\" names no string"}},
        {"poNoUnitOfOurs",
         P,
         Po("msgctxt \"Dialog|Title\"\nmsgid \"Open\"\nmsgstr \"Ouvrir\"\n\n", "fr"),
         kBefore,
         1031,
         {"belongs to this project"}},
        {"poBareLanguage",
         P,
         Po(Message(kBrush, "Brush", "Pinsel"), "pt"),
         kBefore,
         1046,
         {"Project language changed to pt-BR (language identifier 1046)"}},
        // What libgettextpo would cut or replace is refused, with the line.
        {"zeroByte", P, Po(Message(kPen, "Pen", string("Sti\0ft", 6))), kBefore, 1031, {"zero"}, 9},
        {"zeroEscape", P, Po(Message(kPen, "Pen", "Sti\\0ft")), kBefore, 1031, {"zero"}, 9},
        {"zeroHexEscape", P, Po(Message(kPen, "Pen", "Sti\\x00 ft")), kBefore, 1031, {"zero"}, 9},
        {"utf8OfEveryLength",
         P,
         Po(Message(kPen, "Pen", "F\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x96\x8A")),
         "Pinsel+|%d Pinsel importiert.+|F\xC3\xBCller \xE6\x97\xA5 \xF0\x9F\x96\x8A+",
         1031,
         {"Strings changed: 1"}},
        {"latin1WithoutAHeader",
         P,
         Message(kPen, "Pen", "F\xFCller"),
         kBefore,
         1031,
         {"not valid UTF-8", "msgconv --to-code=UTF-8"},
         3},
        {"byteEscapeUnderUtf8", P, Po(Message(kPen, "Pen", "F\\xFCller")), kBefore, 1031, {"not valid UTF-8"}, 8},
        {"octalEscapeUnderUtf8", P, Po(Message(kPen, "Pen", "F\\777ller")), kBefore, 1031, {"not valid UTF-8"}, 8},
        {"anotherCharset",
         P,
         Po(Message(kPen, "Pen", "Fuller"), "de", "ISO-8859-1"),
         kBefore,
         1031,
         {"\"ISO-8859-1\"", "msgconv --to-code=UTF-8"},
         1},
    };
}

// Gives each row a fresh project and a fresh temporary directory.
class ExchangeFiles : public ::testing::TestWithParam<FileCase> {
protected:
    // All three strings go into group Tools and only the last is incomplete, matching kBefore.
    // LangCode 1031 is the value the Language column expects whenever a file leaves the language
    // alone.
    static void Fill(TQMLangProjectDB& DB) {
        DB.LangCode = 1031;
        DB.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"), QStringLiteral("Pinsel"), {}, 1, 0, true, {});
        DB.AddValue(QStringLiteral("Tools"), QStringLiteral("%d brushes imported."),
                    QStringLiteral("%d Pinsel importiert."), {}, 2, 0, true, {});
        DB.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), QStringLiteral("Stift"), {}, 3, 0, false, {});
    }

    // Renders each value as its translation followed by + when complete and - otherwise, joined by
    // |, the notation of After. It indexes group 0 with the flat count, which covers every value
    // here because Fill adds all three strings to Tools.
    static QString States(const TQMLangProjectDB& DB) {
        QStringList states;
        for (qint32 i = 0; i < DB.ValueCount(); ++i) {
            const TQMLangItem& item = *DB.GetValue(0, quint32(i));
            states << item.TValue + (item.IsTranslated ? u'+' : u'-');
        }
        return states.join(u'|');
    }

    QTemporaryDir FDir;
};

TEST_P(ExchangeFiles, AreReadAsTheirToolsMeantThem) {
    const FileCase& row = GetParam();
    // The name matters: error and report lines carry the file name, so Says entries such as
    // "tools.xlf:6:" match the end of the full path.
    const QString file =
        FDir.filePath(row.Format == TQMExchangeFormat::Po ? QStringLiteral("tools.po") : QStringLiteral("tools.xlf"));
    WriteFile(file, QByteArray::fromStdString(row.Text));
    TQMLangProjectDB db;
    Fill(db);
    const TQMImportResult result = ReadTranslations(file, db, row.Format);
    // A successful read is checked through its report and a refused one through its error, so Says
    // covers both.
    const QString said = result.Ok ? result.Report.Text().join(u'\n') : result.Error;
    // A refusal must begin with the full path, the failing line and ": ", and fit on one line.
    if (row.FailLine > 0) {
        EXPECT_FALSE(result.Ok) << said.toStdString();
        EXPECT_TRUE(result.Error.startsWith(QStringLiteral("%1:%2: ").arg(file).arg(row.FailLine)))
            << said.toStdString();
        EXPECT_FALSE(result.Error.contains(u'\n')) << said.toStdString();
    } else {
        ASSERT_TRUE(result.Ok) << said.toStdString();
        // ChangesProject must agree with the result's content: true exactly when there are string
        // changes or a new language.
        EXPECT_EQ(result.ChangesProject(), !result.Changes.empty() || result.LangCode.has_value());
        // No report line may hold a character below 0x20; names read from the file are shown
        // escaped, as the controlCharactersInAName row expects a backslash and letter for its
        // newline and tab.
        for (const QString& line : result.Report.Text()) {
            EXPECT_FALSE(std::any_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x20; }))
                << "one line each: " << line.toStdString();
        }
    }
    for (const string& says : row.Says)
        EXPECT_TRUE(said.contains(QString::fromStdString(says))) << said.toStdString() << "\nlacks: " << says;
    // Applying even a refused result must leave the project untouched, which the refusing rows
    // check through kBefore and 1031.
    ApplyImport(db, result);
    EXPECT_EQ(States(db), QString::fromUtf8(row.After));
    EXPECT_EQ(db.LangCode, row.Language);
}

// Instances are named after their rows, e.g.
// Cases/ExchangeFiles.AreReadAsTheirToolsMeantThem/nestedGroups.
INSTANTIATE_TEST_SUITE_P(Cases, ExchangeFiles, ::testing::ValuesIn(Cases()),
                         [](const auto& Info) { return string(Info.param.Name); });

// Bare tags stand for the language's default form; tags of the table in either spelling as before.
TEST(ExchangeLanguageTags, BareTagsAndBothSpellings) {
    // Rows with Id 0 must be rejected: unknown languages or regions, the empty tag and tags of the
    // wrong length. The rest show upper case and both separators accepted, and bare tags mapping
    // to one region, e.g. pt to 1046 rather than pt-PT's 2070.
    const struct {
        const char* Tag;
        qint32 Id; // 0: none
    } rows[] = {{"de", 1031},    {"fr", 1036}, {"en", 1033}, {"pt", 1046},    {"zh", 2052},    {"es", 3082},
                {"sr", 2074},    {"it", 1040}, {"DE", 1031}, {"pt_BR", 1046}, {"pt-PT", 2070}, {"en_gb", 2057},
                {"de_AT", 3079}, {"xx", 0},    {"de-XX", 0}, {"", 0},         {"d", 0},        {"deu1", 0}};
    for (const auto& row : rows) {
        qint32 id = 0;
        // Success comes back as the bool and the id through the out parameter, so the id is
        // compared only where a match is expected.
        EXPECT_EQ(ExchangeLanguageToLangID(QString::fromUtf8(row.Tag), id), row.Id != 0) << row.Tag;
        if (row.Id != 0) {
            EXPECT_EQ(id, row.Id) << row.Tag;
        }
    }
}

// A file named "-" is that file: gettext's "standard input" does not leak through.
TEST(ExchangeFileNames, AFileNamedDashIsThatFile) {
    QTemporaryDir dir;
    const QString before = QDir::currentPath();
    // Makes the temporary directory current so the relative name "-" denotes the file written
    // there.
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    WriteFile(QStringLiteral("-"), QByteArray::fromStdString(Po(Message(kPen, "Pen", "Stift"))));
    TQMLangProjectDB db;
    // The only value's translation equals its text, so reading Stift must yield exactly one
    // change.
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), QStringLiteral("Pen"), {}, 3, 0, false, {});
    const TQMImportResult result = ReadPo(QStringLiteral("-"), db);
    // Restores the working directory before any assertion can return, so a failure cannot leave
    // later tests in the temporary directory.
    QDir::setCurrent(before);
    ASSERT_TRUE(result.Ok) << result.Error.toStdString();
    ASSERT_EQ(result.Changes.size(), 1u);
    EXPECT_EQ(result.Changes[0].State.TValue, QStringLiteral("Stift"));
}

// A tool that never states completion (OmegaT): the option completes what the file changed.
TEST(ExchangeOptions, CompleteChangedCompletesWhatTheFileChangedAndNothingElse) {
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("omegat.xlf"));
    WriteFile(file, QByteArray::fromStdString(Xliff(XliffFile(Unit(kBrush, "Brush", "<target>Pinsel</target>") +
                                                              Unit(kPen, "Pen", "<target>F\xC3\xBCller</target>")))));
    TQMLangProjectDB db;
    // Brush's target in the file equals its current translation, so it yields no change; only
    // Pen's differs, making it the single change, at index 1.
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"), QStringLiteral("Pinsel"), {}, 1, 0, false, {});
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), QStringLiteral("Stift"), {}, 3, 0, false, {});
    // Reads the same file into the same project twice: the option must decide only whether Pen's
    // change is complete, and unchanged Brush must stay out of the changes either way.
    for (const bool complete : {false, true}) {
        const TQMImportResult result = ReadXliff(file, db, TQMImportOptions{complete});
        ASSERT_TRUE(result.Ok) << result.Error.toStdString();
        ASSERT_EQ(result.Changes.size(), 1u);
        EXPECT_EQ(result.Changes[0].Index, 1);
        EXPECT_EQ(result.Changes[0].State.IsTranslated, complete);
    }
}

// translate-toolkit reads completion from approved: what the export marks complete, pocount
// counts as translated (units with translate="no" it leaves out of its counts).
TEST(ExchangeFileTools, PocountCountsTheCompleteStringsAsTranslated) {
    const QString pocount = QStandardPaths::findExecutable(QStringLiteral("pocount"));
    // Fails instead of skipping when the tool is not installed.
    ASSERT_FALSE(pocount.isEmpty()) << "pocount is missing (scripts/deps.sh installs translate-toolkit)";
    QTemporaryDir dir;
    TQMLangProjectDB db;
    FillEveryOwnerProject(db);
    // Counts complete strings by mapping each flat index to its group and value with FindValue; at
    // least one is required so the comparison with the tool's count means something.
    qint32 complete = 0;
    for (qint32 i = 0; i < db.ValueCount(); ++i) {
        qint32 group = 0;
        qint32 value = 0;
        ASSERT_TRUE(db.FindValue(i, group, value));
        complete += db.GetValue(quint32(group), quint32(value))->IsTranslated ? 1 : 0;
    }
    ASSERT_GT(complete, 0);
    const QString file = dir.filePath(QStringLiteral("p.xlf"));
    ASSERT_TRUE(ExportXliff(file, db));
    QProcess tool;
    tool.start(pocount, {file});
    // Waits up to sixty seconds for the tool to exit.
    ASSERT_TRUE(tool.waitForFinished(60000));
    // Strips the ANSI colour sequences the tool may write, which would otherwise sit between a
    // label and its number.
    static const QRegularExpression colour(QStringLiteral("\x1B\\[[0-9;]*m"));
    const QString out = QString::fromUtf8(tool.readAllStandardOutput()).remove(colour);
    const QRegularExpressionMatch translated = QRegularExpression(QStringLiteral("Translated:\\s+(\\d+)")).match(out);
    const QRegularExpressionMatch fuzzy = QRegularExpression(QStringLiteral("Fuzzy:\\s+(\\d+)")).match(out);
    ASSERT_TRUE(translated.hasMatch() && fuzzy.hasMatch()) << out.toStdString();
    // What the export marks complete must be exactly what the tool counts as translated, and some
    // incomplete strings must show up as fuzzy.
    EXPECT_EQ(translated.captured(1).toInt(), complete) << out.toStdString();
    EXPECT_GT(fuzzy.captured(1).toInt(), 0) << out.toStdString();
}

} // namespace
