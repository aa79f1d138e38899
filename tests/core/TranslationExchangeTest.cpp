/*
 * Tests the translation exchange, which exports a language project to an XLIFF or PO file, reads
 * an edited file back as a list of changes and a report, and applies those changes with
 * ApplyImport. The parameterised Exchange fixture runs each round-trip test once per format. It
 * exports into its own temporary directory, edits the file's text by string replacement the way a
 * translator's tool would, reads it back, and checks the report counts and changes. Reading never
 * touches the project; only ApplyImport does. Further suites check that bad files are refused with
 * a file and line, the exact text each state and flag becomes, language-tag round trips, and that
 * msgfmt and xmllint accept what is written.
 */
#include "files/TranslationExchange.h"

#include "files/LoadLangProjectDB.h"
#include "model/LangIDTable.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

// The two formats: the values Exchange is instantiated with, and the list the mapping test reads
// each exported file back through.
constexpr TQMExchangeFormat kFormats[] = {TQMExchangeFormat::Xliff, TQMExchangeFormat::Po};

// Anything but Po reads as XLIFF. The name also becomes the suffix of each instantiated test name,
// so it must stay a valid gtest name.
const char* FormatName(TQMExchangeFormat Format) {
    return Format == TQMExchangeFormat::Po ? "PO" : "XLIFF";
}

// Each test gets a fresh fixture and so its own temporary directory, which is removed with the
// fixture; tests never see each other's files.
class Exchange : public ::testing::TestWithParam<TQMExchangeFormat> {
protected:
    QString Path(const char* Name) const { return Dir.filePath(QString::fromUtf8(Name)); }
    // The extension follows the format under test, so every helper below works on the same one
    // file per test.
    QString ExchangeFile() const { return Path(GetParam() == TQMExchangeFormat::Po ? "project.po" : "project.xlf"); }
    // Exports DB and returns the exchange file's text.
    QString Export(const TQMLangProjectDB& DB) const {
        // EXPECT, not ASSERT: a failed export is reported but the test goes on, and later checks
        // then fail on whatever the file holds.
        const TQMWriteResult written = ExportTranslations(ExchangeFile(), DB, GetParam());
        EXPECT_TRUE(written.Ok) << written.Message().toStdString();
        return QString::fromUtf8(ReadFile(ExchangeFile()));
    }
    // Overwrites the exported file with the edited text as UTF-8, so the next Import reads the
    // edit.
    void Rewrite(const QString& Text) const { WriteFile(ExchangeFile(), Text.toUtf8()); }
    // Only reads: the returned result describes the changes, and db stays as it is until
    // ApplyImport.
    TQMImportResult Import(const TQMLangProjectDB& DB) const {
        return ReadTranslations(ExchangeFile(), DB, GetParam());
    }
    bool IsPo() const { return GetParam() == TQMExchangeFormat::Po; }

    QTemporaryDir Dir;
};

// Turns the import error into a std::string so it can be streamed after an assertion.
std::string ErrorOf(const TQMImportResult& Result) {
    return Result.Error.toStdString();
}

using TQMFill = void (*)(TQMLangProjectDB&);

// For each of the three support projects, an untouched export must read back as one unchanged unit
// per string, with no changes, no language and no refused, unknown or untouched units. Applying
// that result must leave the saved project byte for byte as before.
TEST_P(Exchange, ExportThenImportWithoutChangesGivesTheSameProjectFile) {
    for (const TQMFill fill :
         {TQMFill(FillEveryFieldProject), TQMFill(FillEveryOwnerProject), TQMFill(FillWindowProject)}) {
        // A fresh db for each fill, so the projects never mix.
        TQMLangProjectDB db;
        fill(db);
        // Taken before the export, so that an export or apply which altered the project would show
        // up in the final comparison.
        const QByteArray before = ProjectBytes(db);
        Export(db);
        const TQMImportResult result = Import(db);
        ASSERT_TRUE(result.Ok) << ErrorOf(result);
        EXPECT_TRUE(result.Changes.empty());
        EXPECT_FALSE(result.LangCode.has_value());
        EXPECT_EQ(result.Report.Units, db.ValueCount());
        EXPECT_EQ(result.Report.Unchanged, db.ValueCount());
        EXPECT_EQ(result.Report.Refused + result.Report.Unknown + result.Report.Untouched, 0);
        ApplyImport(db, result);
        EXPECT_EQ(ProjectBytes(db), before);
    }
}

// A project with the same two hashes twice in a group and in two groups: every string is still
// its own unit.
TEST_P(Exchange, RepeatedHashesAreUnitsOfTheirOwn) {
    // Strings 0 and 1 share group, source and both numbers, and string 2 repeats them in group B.
    // Only the translations tell the three units apart.
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("A"), QStringLiteral("Same"), QStringLiteral("eins"), {}, 5, 6, false, {});
    db.AddValue(QStringLiteral("A"), QStringLiteral("Same"), QStringLiteral("zwei"), {}, 5, 6, false, {});
    db.AddValue(QStringLiteral("B"), QStringLiteral("Same"), QStringLiteral("drei"), {}, 5, 6, false, {});
    QString text = Export(db);
    // Only the second string's translation contains "zwei", so exactly one unit is edited.
    text.replace(QStringLiteral("zwei"), QStringLiteral("ZWEI"));
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    ASSERT_EQ(result.Changes.size(), 1u);
    // Index 1 is the second string added, which shows the edit was not matched to the first unit
    // with the same hash.
    EXPECT_EQ(result.Changes[0].Index, 1);
    EXPECT_EQ(result.Changes[0].State.TValue, QStringLiteral("ZWEI"));
}

TEST_P(Exchange, ChangedTargetsAndStatesComeBackAndNothingElse) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    QString text = Export(db);
    // String 0 gets another translation; string 1 (incomplete, new) is completed.
    if (IsPo())
        text.replace(QStringLiteral("\"&Datei\""), QStringLiteral("\"&Akte\""));
    else
        text.replace(QStringLiteral("&amp;Datei<"), QStringLiteral("&amp;Akte<"));
    // PO marks an incomplete string with a "#, fuzzy" line before its message. Searching backwards
    // from the message's msgctxt finds its own mark, and 9 is the length of "#, fuzzy\n".
    if (IsPo()) {
        const qsizetype at = text.indexOf(QStringLiteral("msgctxt \"Menu|22222222-FFFFFFFF\""));
        ASSERT_GT(at, 0);
        const qsizetype fuzzy = text.lastIndexOf(QStringLiteral("#, fuzzy\n"), at);
        ASSERT_GT(fuzzy, 0);
        text.remove(fuzzy, 9);
    } else {
        // Searching from the unit's id finds its own state. The 24 characters replaced are exactly
        // "needs-review-translation", which becomes "final".
        const qsizetype at = text.indexOf(QStringLiteral("id=\"22222222-FFFFFFFF\""));
        const qsizetype state = text.indexOf(QStringLiteral("needs-review-translation"), at);
        ASSERT_GT(state, 0);
        text.replace(state, 24, QStringLiteral("final"));
    }
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    // One new translation plus one string completed gives 2.
    EXPECT_EQ(result.Report.Changed, 2);

    // Built by the same fill and then edited by hand to what the import should produce, so the
    // comparison covers every other field too.
    TQMLangProjectDB expected;
    FillEveryFieldProject(expected);
    expected.GetValue(0, 0)->TValue = QStringLiteral("&Akte");
    expected.GetValue(0, 1)->IsTranslated = true;
    expected.GetValue(0, 1)->Flags = {}; // completed, so no longer new
    ApplyImport(db, result);
    EXPECT_TRUE(SameContent(db, expected));
}

// A paragraph break is \r in the project, and it leaves neither as a raw \r nor as the character
// reference &#13;.
TEST_P(Exchange, ParagraphBreaksTravelAsLineBreaksAndComeBackAsParagraphBreaks) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("G"), QStringLiteral("One\rTwo"), QStringLiteral("Eins\rZwei"), {}, 1, 2, false, {});
    QString text = Export(db);
    EXPECT_FALSE(text.contains(u'\r'));
    EXPECT_FALSE(text.contains(QStringLiteral("&#13;")));
    if (IsPo()) {
        // In PO each line break ends a quoted line, so "One\rTwo" is written as an empty msgid
        // followed by the continuation lines "One\n" and "Two".
        EXPECT_TRUE(text.contains(QStringLiteral("msgid \"\"\n\"One\\n\"\n\"Two\"")));
        text.replace(QStringLiteral("\"Eins\\n\"\n\"Zwei\""), QStringLiteral("\"A\\n\"\n\"B\\n\"\n\"C\""));
    } else {
        EXPECT_TRUE(text.contains(QStringLiteral("<source>One\nTwo</source>")));
        // Mixed line ends in the file: both \n and \r\n come back as \r, so "A\nB\r\nC" gives
        // "A\rB\rC".
        text.replace(QStringLiteral("Eins\nZwei"), QStringLiteral("A\nB\r\nC"));
    }
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    ASSERT_EQ(result.Changes.size(), 1u);
    EXPECT_EQ(result.Changes[0].State.TValue, QStringLiteral("A\rB\rC"));
}

TEST_P(Exchange, AUnitWhoseSourceChangedIsRefusedAndReported) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    QString text = Export(db);
    // "Brush" is string 6 (index 5); the project changes it since the export.
    text.replace(QStringLiteral("Brush"), QStringLiteral("Brushes"));
    // Only one of these two replacements matches in each format. Each gives Pen a new translation,
    // to show that the refused unit does not stop the rest of the file.
    text.replace(QStringLiteral("\"Pen\"\nmsgstr \"Pen\""), QStringLiteral("\"Pen\"\nmsgstr \"Stift\""));
    text.replace(QStringLiteral("<target state=\"needs-translation\">Pen<"),
                 QStringLiteral("<target state=\"needs-translation\">Stift<"));
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    EXPECT_EQ(result.Report.Refused, 1);
    EXPECT_EQ(result.Report.Changed, 1); // "Pen" still comes in
    ASSERT_EQ(result.Report.Lines.size(), 1);
    const QString line = result.Report.Lines[0];
    // A report line starts with the exchange file's path and a colon, and names the unit by its
    // group.
    EXPECT_TRUE(line.startsWith(ExchangeFile() + u':')) << line.toStdString();
    EXPECT_TRUE(line.contains(QStringLiteral("Tools|")) && line.contains(QStringLiteral("String-6")))
        << line.toStdString();
    ASSERT_EQ(result.Changes.size(), 1u);
    // The one change is Pen's, at index 6; the refused unit at index 5 yields no change.
    EXPECT_EQ(result.Changes[0].Index, 6);
}

TEST_P(Exchange, AUnitThatIsNotInTheProjectIsReportedAndStringsWithoutUnitsStay) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    QString text = Export(db);
    // The unit of "Pen" names another string; no unit names "Pen" any more.
    const quint32 pen = db.GetValue(2, 1)->OValueCRC;
    const QString penId = QStringLiteral("%1-00000000").arg(pen, 8, 16, QLatin1Char('0')).toUpper();
    ASSERT_TRUE(text.contains(penId));
    // Points the unit at an id no string has. The unit then counts as Unknown, and Pen, left with
    // no unit, counts as Untouched.
    text.replace(penId, QStringLiteral("0BADF00D-00000000"));
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    EXPECT_EQ(result.Report.Unknown, 1);
    EXPECT_EQ(result.Report.Untouched, 1);
    // Only the unknown unit gets a report line; the untouched string is counted but not listed.
    ASSERT_EQ(result.Report.Lines.size(), 1);
    EXPECT_TRUE(result.Report.Lines[0].contains(QStringLiteral("Tools|0BADF00D-00000000")));
    EXPECT_TRUE(result.Changes.empty());
}

TEST_P(Exchange, TheNewFlagComesBackAsTheFileSaysIt) {
    TQMLangProjectDB db;
    // String a starts with the new flag and string b with pro-version. The edit below drops new
    // from a and adds it to b.
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("a"), {}, 1, 0, false, lfNewValue);
    db.AddValue(QStringLiteral("G"), QStringLiteral("b"), QStringLiteral("b"), {}, 2, 0, false, lfProVersion);
    QString text = Export(db);
    if (IsPo()) {
        text.replace(QStringLiteral("# quillmark: new\n"), QString());
        text.replace(QStringLiteral("# quillmark: pro-version\n"), QStringLiteral("# quillmark: pro-version, new\n"));
    } else {
        text.replace(QStringLiteral("<note from=\"quillmark\">new</note>"), QString());
        text.replace(QStringLiteral("<note from=\"quillmark\">pro-version</note>"),
                     QStringLiteral("<note from=\"quillmark\">pro-version</note><note from=\"quillmark\">new</note>"));
    }
    Rewrite(text);
    const TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    ASSERT_EQ(result.Changes.size(), 2u);
    // The file decides the flags: a comes back with none, and b with both pro-version and new.
    EXPECT_EQ(result.Changes[0].State.Flags, TQMLangFlags());
    EXPECT_EQ(result.Changes[1].State.Flags, lfProVersion | lfNewValue);
}

TEST_P(Exchange, TheLanguageTravelsAsItsTagAndComesBack) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    // Language 1036 is written as the tag fr-FR.
    db.LangCode = 1036;
    QString text = Export(db);
    EXPECT_TRUE(
        text.contains(IsPo() ? QStringLiteral("Language: fr-FR") : QStringLiteral("target-language=\"fr-FR\"")));
    // The underscore spelling of another tag is also read, and it gives that language's
    // identifier, 1046.
    text.replace(QStringLiteral("fr-FR"), QStringLiteral("pt_BR"));
    Rewrite(text);
    TQMImportResult result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    EXPECT_EQ(result.LangCode, std::optional<qint32>(1046));

    // A tag the language table lacks: the import still succeeds, returns no language and says why
    // in one report line that quotes the tag.
    text.replace(QStringLiteral("pt_BR"), QStringLiteral("tlh"));
    Rewrite(text);
    result = Import(db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    EXPECT_FALSE(result.LangCode.has_value());
    ASSERT_EQ(result.Report.Lines.size(), 1);
    EXPECT_TRUE(result.Report.Lines[0].contains(QStringLiteral("\"tlh\"")));
}

// Bad files: each refused as a whole, with the file and the line in the message.
struct TQMBadCase {
    const char* Name;
    TQMExchangeFormat Format;
    const char* Text;
    int Line;
    const char* Says;
};

const char kPoHeader[] = "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=UTF-8\\n\"\n\n";

TEST(ExchangeBadInput, IsRefusedWithTheFileAndTheLine) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("a"), {}, 1, 0, false, {});
    // 600 characters, over the 511 the reader allows for a target.
    const QString tooLong = QString(600, u'x');
    const std::string xliffStart = "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" "
                                   "version=\"1.2\"><file original=\"p\" source-language=\"en\" datatype=\"plaintext\">"
                                   "<body><group resname=\"G\">\n";
    const std::string longXliff = xliffStart + "<trans-unit id=\"00000001-00000000\"><source>a</source>\n<target>" +
                                  tooLong.toStdString() + "</target></trans-unit></group></body></file></xliff>\n";
    const std::string twiceXliff = xliffStart + "<trans-unit id=\"00000001-00000000\"><source>a</source></trans-unit>\n"
                                                "<trans-unit id=\"00000001-00000000\"><source>a</source></trans-unit>\n"
                                                "</group></body></file></xliff>\n";
    const std::string longPo = std::string(kPoHeader) + "msgctxt \"G|00000001-00000000\"\nmsgid \"a\"\nmsgstr \"" +
                               tooLong.toStdString() + "\"\n";
    const std::string twicePo = std::string(kPoHeader) +
                                "msgctxt \"G|00000001-00000000\"\nmsgid \"a\"\nmsgstr \"b\"\n\n"
                                "msgctxt \"G|00000001-00000000\"\nmsgid \"a \"\nmsgstr \"c\"\n";
    const TQMBadCase cases[] = {
        {"not XML", TQMExchangeFormat::Xliff,
         "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\">\n<file>\n<oops<\n", 4, ""},
        {"plain text", TQMExchangeFormat::Xliff, "Hello\n", 1, ""},
        {"wrong namespace", TQMExchangeFormat::Xliff,
         "<?xml version=\"1.0\"?>\n<xliff xmlns=\"urn:oasis:names:tc:xliff:document:2.0\" version=\"2.0\"/>\n", 2,
         "namespace"},
        {"no namespace", TQMExchangeFormat::Xliff, "<xliff version=\"1.2\"/>", 1, "namespace"},
        {"XLIFF target too long", TQMExchangeFormat::Xliff, longXliff.c_str(), 3, "longer than 511"},
        {"XLIFF unit twice", TQMExchangeFormat::Xliff, twiceXliff.c_str(), 4, "twice (first at line 3)"},
        {"PO syntax error", TQMExchangeFormat::Po, "msgid \"a\"\nmsgstr b\n\nmsgid \"c\"\nmsgstr \"d\"\n", 2, ""},
        {"PO bad escape", TQMExchangeFormat::Po, "msgid \"a\"\nmsgstr \"b\"\n\"c\\q\"\n", 3, "control sequence"},
        {"PO unknown keyword", TQMExchangeFormat::Po, "msgid \"a\"\nmsgstr \"b\"\nmsgfoo \"c\"\n", 3, ""},
        {"PO target too long", TQMExchangeFormat::Po, longPo.c_str(), 5, "longer than 511"},
        {"PO unit twice", TQMExchangeFormat::Po, twicePo.c_str(), 9, "twice (first at line 5)"},
        {"PO duplicate message", TQMExchangeFormat::Po,
         "msgctxt \"G|00000001-00000000\"\nmsgid \"a\"\nmsgstr \"b\"\n\n"
         "msgctxt \"G|00000001-00000000\"\nmsgid \"a\"\nmsgstr \"c\"\n",
         6, "duplicate"},
        {"PO in another character set", TQMExchangeFormat::Po,
         "msgid \"\"\nmsgstr \"Content-Type: text/plain; charset=ISO-8859-1\\n\"\n", 1, "ISO-8859-1"},
    };
    // One directory for every case; each case overwrites the file of its format.
    QTemporaryDir dir;
    for (const TQMBadCase& bad : cases) {
        SCOPED_TRACE(bad.Name);
        const QString file =
            dir.filePath(bad.Format == TQMExchangeFormat::Po ? QStringLiteral("bad.po") : QStringLiteral("bad.xlf"));
        WriteFile(file, QByteArray(bad.Text));
        const TQMImportResult result = ReadTranslations(file, db, bad.Format);
        EXPECT_FALSE(result.Ok);
        // The message must begin with "path:line: ".
        EXPECT_TRUE(result.Error.startsWith(QStringLiteral("%1:%2: ").arg(file).arg(bad.Line)))
            << result.Error.toStdString();
        EXPECT_TRUE(result.Error.contains(QString::fromUtf8(bad.Says))) << result.Error.toStdString();
        // A refused file yields no changes at all, not even those before the fault.
        EXPECT_TRUE(result.Changes.empty());
    }
}

// What each state and flag of a string becomes in each format.
struct TQMMappingCase {
    // Field name for the trace.
    const char* Name;
    // Whether the string is complete.
    bool Complete;
    // The translation, also written as the PO msgstr.
    const char* Translation;
    TQMLangFlags Flags;
    // A \r here is a paragraph break; in PO it splits the comment into several "#." lines.
    const char* Comment;
    const char* XliffUnit; // the unit's attributes after its id
    const char* XliffTail; // from <target> to the unit's end
    const char* PoHead;    // the lines before msgctxt
};

// Each row fixes the exact text one string's state, flags and comment produce in both formats.
// Each exported file must then read back unchanged, so the mapping loses nothing.
TEST(ExchangeMapping, EachStateAndFlagInEachFormat) {
    const TQMMappingCase cases[] = {
        {"complete",
         true,
         "Datei",
         {},
         "",
         "xml:space=\"preserve\" approved=\"yes\"",
         "<target state=\"translated\">Datei</target>\n    </trans-unit>",
         ""},
        {"untouched",
         false,
         "File",
         {},
         "",
         "xml:space=\"preserve\"",
         "<target state=\"needs-translation\">File</target>\n    </trans-unit>",
         "#, fuzzy\n"},
        // gettext writes no fuzzy mark on an untranslated message.
        {"empty",
         false,
         "",
         {},
         "",
         "xml:space=\"preserve\"",
         "<target state=\"needs-translation\"></target>\n    </trans-unit>",
         ""},
        {"empty and complete",
         true,
         "",
         {},
         "",
         "xml:space=\"preserve\" approved=\"yes\"",
         "<target state=\"translated\"></target>\n    </trans-unit>",
         ""},
        {"translated, not complete",
         false,
         "Akte",
         {},
         "",
         "xml:space=\"preserve\"",
         "<target state=\"needs-review-translation\">Akte</target>\n    </trans-unit>",
         "#, fuzzy\n"},
        {"comment",
         true,
         "Datei",
         {},
         "menu\rentry",
         "xml:space=\"preserve\" approved=\"yes\"",
         "<target state=\"translated\">Datei</target>\n     <note from=\"developer\">menu\nentry</note>\n    "
         "</trans-unit>",
         "#. menu\n#. entry\n"},
        {"do not translate", true, "File", lfDontTranslate, "",
         "xml:space=\"preserve\" translate=\"no\" approved=\"yes\"",
         "<target state=\"translated\">File</target>\n    </trans-unit>", "# quillmark: do-not-translate\n"},
        {"pro version", true, "Datei", lfProVersion, "", "xml:space=\"preserve\" approved=\"yes\"",
         "<target state=\"translated\">Datei</target>\n     <note from=\"quillmark\">pro-version</note>\n    "
         "</trans-unit>",
         "# quillmark: pro-version\n"},
        {"new", false, "File", lfNewValue, "", "xml:space=\"preserve\"",
         "<target state=\"needs-translation\">File</target>\n     <note from=\"quillmark\">new</note>\n    "
         "</trans-unit>",
         "# quillmark: new\n#, fuzzy\n"},
        {"all flags", false, "File", lfDontTranslate | lfProVersion | lfNewValue, "c",
         "xml:space=\"preserve\" translate=\"no\"",
         "<target state=\"needs-translation\">File</target>\n     <note from=\"developer\">c</note>\n     <note "
         "from=\"quillmark\">pro-version</note>\n     <note from=\"quillmark\">new</note>\n    </trans-unit>",
         "# quillmark: do-not-translate, pro-version, new\n#. c\n#, fuzzy\n"},
    };
    QTemporaryDir dir;
    for (const TQMMappingCase& row : cases) {
        SCOPED_TRACE(row.Name);
        TQMLangProjectDB db;
        // The 0xABCDEF01 hash is what makes the id ABCDEF01-00000000 in the expected text.
        db.AddValue(QStringLiteral("Menu"), QStringLiteral("File"), QString::fromUtf8(row.Translation),
                    QString::fromUtf8(row.Comment), 0xABCDEF01, 0, row.Complete, row.Flags);
        ASSERT_TRUE(ExportXliff(dir.filePath(QStringLiteral("m.xlf")), db).Ok);
        ASSERT_TRUE(ExportPo(dir.filePath(QStringLiteral("m.po")), db).Ok);
        const QString xliff = QString::fromUtf8(ReadFile(dir.filePath(QStringLiteral("m.xlf"))));
        const QString po = QString::fromUtf8(ReadFile(dir.filePath(QStringLiteral("m.po"))));
        // The indentation is part of the expectation: five spaces before a unit's children and
        // four before its closing tag.
        const QString unit =
            QStringLiteral("<trans-unit id=\"ABCDEF01-00000000\" %1>\n     <source>File</source>\n     %2")
                .arg(QString::fromUtf8(row.XliffUnit), QString::fromUtf8(row.XliffTail));
        EXPECT_TRUE(xliff.contains(unit)) << xliff.toStdString();
        const QString message =
            QStringLiteral("\n\n%1msgctxt \"Menu|ABCDEF01-00000000\"\nmsgid \"File\"\nmsgstr \"%2\"\n")
                .arg(QString::fromUtf8(row.PoHead), QString::fromUtf8(row.Translation));
        // The message must end the PO file, so nothing may be written after the last message.
        EXPECT_TRUE(po.endsWith(message)) << po.toStdString();

        // And back: the same string, whatever the format.
        for (const TQMExchangeFormat format : kFormats) {
            SCOPED_TRACE(FormatName(format));
            const TQMImportResult result = ReadTranslations(
                dir.filePath(format == TQMExchangeFormat::Po ? QStringLiteral("m.po") : QStringLiteral("m.xlf")), db,
                format);
            ASSERT_TRUE(result.Ok) << ErrorOf(result);
            EXPECT_TRUE(result.Changes.empty());
            EXPECT_EQ(result.Report.Unchanged, 1);
        }
    }
}

// States other tools write: done ones complete the string, the rest leave it to do, and a target
// without a state leaves the mark alone.
TEST(ExchangeMapping, XliffStatesOfOtherTools) {
    // Each row is a target state from another tool, whether the string was complete before, and
    // whether it must be complete after.
    const struct {
        const char* State;
        bool WasComplete;
        bool Complete;
    } cases[] = {
        {"state=\"final\"", false, true},
        {"state=\"signed-off\"", false, true},
        {"state=\"translated\"", false, true},
        {"state=\"new\"", true, false},
        {"state=\"needs-l10n\"", true, false},
        {"state=\"needs-translation\"", true, false},
        {"", true, true},
        {"", false, false},
    };
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("s.xlf"));
    for (const auto& row : cases) {
        SCOPED_TRACE(row.State);
        TQMLangProjectDB db;
        // Group empty, because the unit below sits in no group.
        db.AddValue(QString(), QStringLiteral("a"), QStringLiteral("b"), {}, 1, 0, row.WasComplete, {});
        // The translation is wrapped in an inline g element, and the check below expects its text
        // "b" alone.
        WriteFile(file, QByteArray("<xliff xmlns=\"urn:oasis:names:tc:xliff:document:1.2\" version=\"1.2\"><file><body>"
                                   "<trans-unit id=\"00000001-00000000\"><source>a</source><target ") +
                            row.State + "><g id=\"1\">b</g></target></trans-unit></body></file></xliff>");
        const TQMImportResult result = ReadXliff(file, db);
        ASSERT_TRUE(result.Ok) << ErrorOf(result);
        ApplyImport(db, result);
        EXPECT_EQ(db.GetValue(0, 0)->IsTranslated, row.Complete);
        EXPECT_EQ(db.GetValue(0, 0)->TValue, QStringLiteral("b"));
    }
}

// PO tools mark an untranslated message by an empty msgstr: the translation stays, the string is
// not complete.
TEST(ExchangeMapping, AnEmptyPoMessageLeavesTheTranslationAndIsNotComplete) {
    // The string starts complete, with translation "b".
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("b"), {}, 1, 0, true, {});
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("e.po"));
    WriteFile(file, QByteArray(kPoHeader) + "msgctxt \"G|00000001-00000000\"\nmsgid \"a\"\nmsgstr \"\"\n");
    const TQMImportResult result = ReadPo(file, db);
    ASSERT_TRUE(result.Ok) << ErrorOf(result);
    ApplyImport(db, result);
    EXPECT_EQ(db.GetValue(0, 0)->TValue, QStringLiteral("b"));
    EXPECT_FALSE(db.GetValue(0, 0)->IsTranslated);
}

// Every language of the table has a tag of its own that leads back to its identifier, spelt as
// tools spell it.
TEST(ExchangeLanguage, EveryLanguageHasATagThatLeadsBack) {
    // Every table entry, spelt three ways: as written, in lower case, and with an underscore for
    // the hyphen. Each spelling must lead back to the same identifier.
    for (int i = 0; i < kLanguageCount; ++i) {
        const qint32 id = LanguageIDs[std::size_t(i)];
        const QString tag = LangIDToLanguageTag(id);
        EXPECT_FALSE(tag.isEmpty()) << i;
        for (const QString& spelling : {tag, tag.toLower(), QString(tag).replace(u'-', u'_')}) {
            qint32 back = 0;
            EXPECT_TRUE(LanguageTagToLangID(spelling, back)) << spelling.toStdString();
            EXPECT_EQ(back, id) << spelling.toStdString();
        }
    }
    // Identifier 0 has no tag.
    EXPECT_EQ(LangIDToLanguageTag(0), QString());
    qint32 id = 0;
    EXPECT_FALSE(LanguageTagToLangID(QStringLiteral("de-XX"), id));
}

// The real tools accept what we write.
struct TQMToolRun {
    int ExitCode = -1;
    QByteArray Out;
    QByteArray Err;
};
TQMToolRun RunTool(const char* Name, const QStringList& Arguments) {
    const QString path = QStandardPaths::findExecutable(QString::fromUtf8(Name));
    // A missing tool only fails this expectation. The start below then gets an empty path, and the
    // run's checks fail too.
    EXPECT_FALSE(path.isEmpty()) << Name << " is missing (scripts/deps.sh installs it)";
    QProcess tool;
    tool.start(path, Arguments);
    // Waits at most 30 seconds for the tool to finish.
    EXPECT_TRUE(tool.waitForFinished(30000)) << Name;
    return {tool.exitCode(), tool.readAllStandardOutput(), tool.readAllStandardError()};
}

TEST(ExchangeTools, MsgfmtChecksTheExportedPo) {
    QTemporaryDir dir;
    for (const TQMFill fill :
         {TQMFill(FillEveryFieldProject), TQMFill(FillEveryOwnerProject), TQMFill(FillWindowProject)}) {
        TQMLangProjectDB db;
        fill(db);
        const QString po = dir.filePath(QStringLiteral("check.po"));
        ASSERT_TRUE(ExportPo(po, db).Ok);
        const TQMToolRun msgfmt =
            RunTool("msgfmt", {QStringLiteral("--check"), QStringLiteral("-o"), QStringLiteral("/dev/null"), po});
        EXPECT_EQ(msgfmt.ExitCode, 0);
        // Not even a warning, except that a project whose language is none of the table (the
        // window project's 0) has no Language to name.
        const QString warnings = QString::fromUtf8(msgfmt.Err);
        // msgfmt writes warnings to standard error, one per line, so a single newline means the
        // one warning about the missing Language.
        if (LangIDToLanguageTag(db.LangCode).isEmpty())
            EXPECT_EQ(warnings.count(u'\n'), 1) << warnings.toStdString();
        else
            EXPECT_EQ(warnings, QString());
    }
}

TEST(ExchangeTools, XmllintFindsTheXliffWellFormedWithTheXliffNamespace) {
    QTemporaryDir dir;
    for (const TQMFill fill :
         {TQMFill(FillEveryFieldProject), TQMFill(FillEveryOwnerProject), TQMFill(FillWindowProject)}) {
        TQMLangProjectDB db;
        fill(db);
        const QString xlf = dir.filePath(QStringLiteral("check.xlf"));
        ASSERT_TRUE(ExportXliff(xlf, db).Ok);
        // --noout only parses, so the exit code says whether the file is well-formed.
        const TQMToolRun wellFormed = RunTool("xmllint", {QStringLiteral("--noout"), xlf});
        EXPECT_EQ(wellFormed.ExitCode, 0) << wellFormed.Err.toStdString();
        // The root element's namespace, as the parser sees it.
        const TQMToolRun root =
            RunTool("xmllint", {QStringLiteral("--xpath"), QStringLiteral("namespace-uri(/*)"), xlf});
        // trimmed drops the newline xmllint prints after the result.
        EXPECT_EQ(root.Out.trimmed(), QByteArray("urn:oasis:names:tc:xliff:document:1.2"));
    }
}

// Names the instances by format, as XLIFF and PO.
INSTANTIATE_TEST_SUITE_P(Formats, Exchange, ::testing::ValuesIn(kFormats),
                         [](const auto& Info) { return std::string(FormatName(Info.param)); });

} // namespace
