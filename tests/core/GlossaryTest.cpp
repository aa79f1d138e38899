// The glossary file beside a project, its terms in a native text, and the glossary check.
#include "files/BoundedFile.h"
#include "files/GlossaryFile.h"
#include "model/LangProjectDB.h"
#include "operations/GlossaryCheck.h"
#include "operations/ProjectChecker.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

// Each test gets a new temporary folder. Path is the glossary that belongs to a project named
// story.qlp in that folder.
class Glossary : public ::testing::Test {
protected:
    QString Path() const { return FDir.filePath(QStringLiteral("story.qlp.glossary.csv")); }
    QTemporaryDir FDir;
};

TEST_F(Glossary, SitsBesideTheProject) {
    // The glossary path is the project path with ".glossary.csv" added.
    EXPECT_EQ(GlossaryPath(QStringLiteral("/a/story.qlp")), QStringLiteral("/a/story.qlp.glossary.csv"));
}

TEST_F(Glossary, WritesSortedRfc4180AndReadsItBack) {
    // The entries are unsorted, and each one tests a quoting rule: a comma in a term, quotes in a
    // note, a newline in a note, and an empty note.
    const std::vector<TQMGlossaryEntry> entries{
        {QStringLiteral("layer"), QStringLiteral("Ebene"), QStringLiteral("not \"Schicht\", see style guide")},
        {QStringLiteral("Brush"), QStringLiteral("Pinsel"), QString()},
        {QStringLiteral("Blend, mode"), QStringLiteral("Mischmodus"), QStringLiteral("two\nlines")},
    };
    ASSERT_TRUE(SaveGlossary(Path(), entries).Ok);
    // The file starts with a header line, and each row ends in CRLF. A field is quoted when it
    // holds a comma, a quote or a newline, and inner quotes are doubled. The newline inside a
    // quoted field stays a bare LF. An empty note still leaves a trailing comma.
    EXPECT_EQ(ReadFile(Path()), QByteArray("term,translation,note\r\n"
                                           "\"Blend, mode\",Mischmodus,\"two\nlines\"\r\n"
                                           "Brush,Pinsel,\r\n"
                                           "layer,Ebene,\"not \"\"Schicht\"\", see style guide\"\r\n"));
    std::vector<TQMGlossaryEntry> read;
    const TQMGlossaryLoad load = LoadGlossary(Path(), read);
    ASSERT_TRUE(load.Ok) << load.Error.toStdString();
    EXPECT_TRUE(load.Found);
    // Reading returns the rows in file order, which is the order SortedGlossary gives.
    EXPECT_EQ(read, SortedGlossary(entries));
}

TEST_F(Glossary, ReadsWhatASpreadsheetWrites) {
    // A byte order mark, LF line ends, no header, a line without a note, an empty line.
    WriteFile(Path(), "\xEF\xBB\xBFOpacity,Deckkraft,\nSmudge,Wischfinger\n\n\"Layer\",\"Ebene\",\"\"\n");
    std::vector<TQMGlossaryEntry> read;
    ASSERT_TRUE(LoadGlossary(Path(), read).Ok);
    // The first line is read as data because it is not the header. The entries keep file order,
    // with no sorting on load. A line with two fields gets an empty note, and fully quoted fields
    // come back without their quotes.
    EXPECT_EQ(read, (std::vector<TQMGlossaryEntry>{{QStringLiteral("Opacity"), QStringLiteral("Deckkraft"), QString()},
                                                   {QStringLiteral("Smudge"), QStringLiteral("Wischfinger"), QString()},
                                                   {QStringLiteral("Layer"), QStringLiteral("Ebene"), QString()}}));
}

// A missing file still counts as a successful load (Ok), and Found tells the caller it was not
// there.
TEST_F(Glossary, NoFileIsAnEmptyGlossary) {
    std::vector<TQMGlossaryEntry> read{{QStringLiteral("kept"), QString(), QString()}};
    const TQMGlossaryLoad load = LoadGlossary(Path(), read);
    EXPECT_TRUE(load.Ok);
    EXPECT_FALSE(load.Found);
}

TEST_F(Glossary, ADamagedFileIsRefusedWithLineAndReasonAndChangesNothing) {
    const struct {
        QByteArray Bytes;
        const char* Where;
    } rows[] = {
        {"term,translation,note\nBrush,Pinsel\n\"Layer,Ebene,\n", ":3: a quoted field that is never closed"},
        {"Brush,Pinsel\nLay\"er,Ebene\n", ":2: a quote inside a field"},
        {"Brush,Pinsel\n\"Layer\"x,Ebene\n", ":2: text after the closing quote"},
        {"Brush,Pinsel,note,extra\n", ":1: 4 fields"},
        {"Brush\n", ":1: 1 fields"},
        {"Brush,Pinsel\n,Leer\n", ":2: the term is empty"},
        {"Brush,Pinsel\n\"a\nb\",c\nLayer,\xFF\n", ":4: the file is not UTF-8"},
        {"Brush," + QByteArray(kMaxGlossaryField + 1, 'x') + "\n", ":1: a field longer than"},
    };
    for (const auto& row : rows) {
        WriteFile(Path(), row.Bytes);
        std::vector<TQMGlossaryEntry> read{{QStringLiteral("kept"), QString(), QString()}};
        const TQMGlossaryLoad load = LoadGlossary(Path(), read);
        EXPECT_FALSE(load.Ok) << row.Where;
        EXPECT_TRUE(load.Error.startsWith(Path() + QString::fromUtf8(row.Where))) << load.Error.toStdString();
        EXPECT_EQ(read.size(), 1u);
    }
    // Not a regular file, and too large.
    std::vector<TQMGlossaryEntry> read;
    // A folder is not a regular file, so loading it fails.
    EXPECT_FALSE(LoadGlossary(FDir.path(), read).Ok);
    // The file is one byte over kGlossaryFileBound.MaxBytes. The error names that bound instead of
    // a line.
    WriteFile(Path(), QByteArray(kGlossaryFileBound.MaxBytes + 1, 'a'));
    const TQMGlossaryLoad big = LoadGlossary(Path(), read);
    EXPECT_FALSE(big.Ok);
    EXPECT_TRUE(big.Error.contains(QStringLiteral("that a glossary file can have"))) << big.Error.toStdString();
}

TEST(GlossaryTerms, AreFoundAsWholeWordsWithAcceleratorsIgnored) {
    const std::vector<TQMGlossaryEntry> entries{{QStringLiteral("layer"), QStringLiteral("Ebene"), QString()},
                                                {QStringLiteral("blend mode"), QStringLiteral("Mischmodus"), QString()},
                                                {QStringLiteral("Pen"), QStringLiteral("Stift"), QString()}};
    const std::vector<TQMGlossaryMatch> matches =
        FindGlossaryTerms(u"&Layer blend  mode for Pencil layers, layer", entries);
    // Each match is {entry index, {start, length}} in UTF-16 units. "&Layer" matches at 0 with
    // length 6: the accelerator is skipped and case is ignored. "blend  mode" with two spaces
    // matches at 7 with length 5+2+4 = 11, so a run of spaces matches one space. "Pencil" and
    // "layers" are not whole words of a term. The final "layer" is at 38, length 5.
    EXPECT_EQ(matches, (std::vector<TQMGlossaryMatch>{{0, {0, 6}}, {1, {7, 11}}, {0, {38, 5}}}));
}

TEST(GlossaryCheck, WarnsWhenATermsTranslationIsMissing) {
    TQMLangProjectDB db;
    // The helper marks every string as translated, so the check looks at the given translation.
    const auto add = [&db](const char* Native, const char* Translation, TQMLangFlags Flags = {}) {
        pQMLangItem item = db.AddValue(QStringLiteral("G"), QString::fromUtf8(Native), Flags, QString());
        item->TValue = QString::fromUtf8(Translation);
        item->IsTranslated = true;
    };
    add("Merge &layer", "Ebene zusammenführen");   // 0 fine
    add("Merge layer", "Schicht zusammenführen");  // 1 warning
    add("Layer opacity", "Deckkraft der E&benen"); // 2 fine: accelerator and compound
    add("Layer", "Schicht", lfDontTranslate);      // 3 not looked at
    add("Pen and layer", "Feder und Schicht");     // 4 one warning per term: pen (two translations), layer
    add("Layered", "Geschichtet");                 // 5 not the term
    // "pen" and "Pen" are one term with two accepted translations. The entry with an empty
    // translation never causes a warning.
    const TQMGlossaryCheck check({{QStringLiteral("Layer"), QStringLiteral("Ebene"), QString()},
                                  {QStringLiteral("pen"), QStringLiteral("Stift"), QString()},
                                  {QStringLiteral("Pen"), QStringLiteral("Zeichenstift"), QString()},
                                  {QStringLiteral("untranslated"), QString(), QString()}});
    TQMProjectChecker checker(db, TQMCheckSelection::All());
    checker.SetProviders({&check});
    checker.CheckAll();
    std::vector<TQMCheckFinding> glossary;
    for (const TQMCheckFinding& finding : checker.AllFindings()) {
        if (finding.Id == kCheckGlossary)
            glossary.push_back(finding);
    }
    // Three findings: one for string 1, and two for string 4. The messages quote the term as the
    // native text spells it: 'layer' for string 1, 'Pen' for string 4.
    ASSERT_EQ(glossary.size(), 3u);
    EXPECT_EQ(glossary[0].String, 1u);
    EXPECT_EQ(glossary[0].Severity, TQMCheckSeverity::Warning);
    EXPECT_EQ(glossary[0].Message, QStringLiteral("the glossary term 'layer' is not translated as 'Ebene'"));
    EXPECT_EQ(glossary[1].String, 4u);
    EXPECT_EQ(glossary[1].Message,
              QStringLiteral("the glossary term 'Pen' is not translated as 'Stift' or 'Zeichenstift'"));
    // For string 4, the Pen finding comes before the layer one, which is the order of the terms in
    // the text.
    EXPECT_EQ(glossary[2].String, 4u);
}

// A text made only of glossary terms (a name, a product) may stay as it is: the identical check
// leaves it alone, whether the glossary check itself is on or off. A phrase with one word more
// is still a phrase left untranslated.
TEST(GlossaryCheck, ATextOfGlossaryTermsMayStayAsItIs) {
    TQMLangProjectDB db;
    // Each string's translation is its own native text, so each of them is a candidate for the
    // identical check.
    for (const char* text : {"Quillmark language editor", "Quillmark &language editor, Pro.",
                             "Quillmark language editor manual", "Brush hardness"}) {
        pQMLangItem item = db.AddValue(QStringLiteral("G"), QString::fromUtf8(text), {}, QString());
        item->TValue = item->OValue;
        item->IsTranslated = true;
    }
    // Both terms have empty translations. They only mark words that may stay untranslated.
    const TQMGlossaryCheck check({{QStringLiteral("quillmark language editor"), QString(), QString()},
                                  {QStringLiteral("Pro"), QString(), QString()}});
    // Only a text made entirely of terms qualifies: part of a term does not, and a check with no
    // terms accepts nothing.
    EXPECT_TRUE(check.MayStayAsIs(u"Quillmark language editor"));
    EXPECT_FALSE(check.MayStayAsIs(u"Quillmark language"));
    EXPECT_FALSE(TQMGlossaryCheck().MayStayAsIs(u"Quillmark language editor"));
    TQMCheckSelection selection = TQMCheckSelection::All();
    for (const bool glossaryOn : {true, false}) {
        SCOPED_TRACE(glossaryOn);
        selection.Set(kCheckGlossary, glossaryOn);
        TQMProjectChecker checker(db, selection);
        checker.SetProviders({&check});
        checker.CheckAll();
        QList<quint32> identical;
        for (const TQMCheckFinding& finding : checker.AllFindings()) {
            if (finding.Id == kCheckIdentical)
                identical << finding.String;
        }
        // String 0 is all terms. String 1 is all terms apart from an accelerator and punctuation.
        // String 2 adds "manual", and string 3 has no term, so only those two are flagged.
        EXPECT_EQ(identical, (QList<quint32>{2u, 3u}));
    }
    // Without the glossary the name is a phrase like any other.
    TQMProjectChecker plain(db, TQMCheckSelection::All());
    plain.CheckAll();
    // With no providers, string 0 gets one finding, since the text is now just a phrase left
    // untranslated.
    EXPECT_EQ(plain.FindingsOf(0).size(), 1u);
}

} // namespace
