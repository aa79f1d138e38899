/*
 * Tests the spelling engine against the small .dic and .aff pair in the engine test data. The
 * table-driven cases check which pieces of a text the checker passes over, rule by rule. Further
 * tests cover terms and native-text words that are skipped, opening and finding dictionaries by
 * locale across ordered folders, and the project's own word list on disk. The last test runs the
 * spelling check through the project checker, as the Warnings pane and qmlang do. Shown turns each
 * result into "word@start+length" so that an expected row reads at a glance.
 */
#include "model/AnsiCodePage.h"
#include "model/LangProjectDB.h"
#include "operations/ProjectChecker.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "spelling/ProjectDictionary.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"
#include "tests/support/Files.h"

namespace {

// The .dic half of the test dictionary; Open finds the .aff beside it by the shared stem, as
// OpensByAnyOfItsNames shows for all three spellings.
QString TinyDictionary() {
    return QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.dic");
}

// EXPECT_NE does not stop the test, so on failure the recorded error is printed and the null is
// still returned; a checker given it then finds nothing at all, as
// WithoutADictionaryNothingIsFound shows.
std::shared_ptr<TQMSpellDictionary> OpenTiny() {
    QString error;
    std::shared_ptr<TQMSpellDictionary> dictionary = TQMSpellDictionary::Open(TinyDictionary(), error);
    EXPECT_NE(dictionary, nullptr) << error.toStdString();
    return dictionary;
}

// A stand-in dictionary, a .dic and an .aff, in Dir: enough to be found, not to be opened.
void InstallDictionary(const QTemporaryDir& Dir, const char* Name) {
    // Each file holds a single "x": finding and listing look at names and file types only, so
    // content that Open would refuse does no harm here.
    for (const char* ext : {".dic", ".aff"})
        WriteFile(Dir.filePath(QString::fromUtf8(Name) + QString::fromUtf8(ext)), "x");
}

// "word@start+length" for each misspelling, so a table row shows what and where at once.
QStringList Shown(const std::vector<TQMMisspelling>& Words) {
    // Start and Length are in UTF-16 units of the text as written, so an accelerator inside a word
    // counts: "Save the f&iel" gives "fiel@9+5", not 9+4.
    QStringList shown;
    for (const TQMMisspelling& w : Words)
        shown << QStringLiteral("%1@%2+%3").arg(w.Word).arg(w.Start).arg(w.Length);
    return shown;
}

// Rules defaults to every rule, so only the RuleOff rows give a mask; Name becomes the test's name
// through the generator at the end of the instantiation.
struct TQMSpellCase {
    const char* Name;
    const char16_t* Text;
    QStringList Expected;
    TQMSpellRules Rules = kAllSpellRules;
};

// By name: the bytes of the row are no help in a test's name.
void PrintTo(const TQMSpellCase& Case, std::ostream* Out) {
    *Out << Case.Name;
}

// Parameterised by TQMSpellCase; each row of the instantiation below is one test.
class SpellingTokens : public ::testing::TestWithParam<TQMSpellCase> {};

// Each kind of piece the check passes over, next to the same text with the rule off (where the
// rule is what saves it) and the misspellings it must still find, with their places.
TEST_P(SpellingTokens, FindsOnlyTheMisspeltWords) {
    // A fresh checker for each row, so no rule, term or ignored word carries over from another
    // case.
    TQMSpellChecker checker;
    checker.SetDictionary(OpenTiny());
    checker.SetRules(GetParam().Rules);
    EXPECT_EQ(Shown(checker.Misspellings(QStringView(GetParam().Text))), GetParam().Expected);
}

// A short name for building masks such as kAll & ~TQMSpellRules(TQMSpellRule::Digits), which turns
// one rule off.
constexpr TQMSpellRules kAll = kAllSpellRules;

// Names must be distinct identifiers, since the generator returns Name unchanged. Worked rows:
// with the accelerator rule off, "Ö&ffnen" splits at the "&" into Ö@0+1 and ffnen@2+5.
// ParagraphRuleOff also clears Abbreviations, because "PARA" in capitals would otherwise pass as
// an abbreviation (see AllCapitalWordsPassAsAbbreviations). "and" is not in the tiny dictionary,
// which is why it shows up in two rows.
INSTANTIATE_TEST_SUITE_P(
    Cases, SpellingTokens,
    ::testing::Values(
        TQMSpellCase{"KnownWords", u"Open the files, save all images.", {}},
        TQMSpellCase{"Typos", u"Opne the fiel", {QStringLiteral("Opne@0+4"), QStringLiteral("fiel@9+4")}},
        TQMSpellCase{"CapitalisedFormOfALowerCaseEntry", u"Öffnen Datei", {}},
        TQMSpellCase{"AcceleratorInsideAWord", u"Ö&ffnen the &Datei", {}},
        TQMSpellCase{"AcceleratorRuleOff",
                     u"Ö&ffnen",
                     {QStringLiteral("Ö@0+1"), QStringLiteral("ffnen@2+5")},
                     kAll & ~TQMSpellRules(TQMSpellRule::Accelerators)},
        TQMSpellCase{"MisspeltWordWithAnAccelerator", u"Save the f&iel", {QStringLiteral("fiel@9+5")}},
        TQMSpellCase{"LiteralAmpersandSeparates", u"Save && print", {}},
        TQMSpellCase{"PlaceMarkers", u"Open %s files, %1$d images, %1 as {0} {name}", {}},
        TQMSpellCase{"PlaceMarkersRuleOff",
                     u"%d files",
                     {QStringLiteral("d@1+1")},
                     kAll & ~TQMSpellRules(TQMSpellRule::PlaceMarkers)},
        TQMSpellCase{"ParagraphMarkers", u"Save #PARA the image #para print\rall", {}},
        TQMSpellCase{"ParagraphRuleOff",
                     u"Save #PARA the",
                     {QStringLiteral("PARA@6+4")},
                     kAll & ~TQMSpellRules(TQMSpellRule::ParagraphMarkers | TQMSpellRule::Abbreviations)},
        TQMSpellCase{"MarkupTagsAndEntities", u"<b>Save</b> &amp; <a href=\"x\">print</a>&#8230;", {}},
        TQMSpellCase{"Technical",
                     u"Open http://example.org/xyzzy, www.qwrt.org, me@qwrt.org, /usr/qwrt, C:\\Qwrt, "
                     u"readme.txt, my_qwrt",
                     {}},
        TQMSpellCase{"DottedAbbreviationsTheDictionaryKnows", u"z.B. and usw. all", {QStringLiteral("and@5+3")}},
        TQMSpellCase{"WordsWithDigits", u"Save 3D MP3 x64 2nd", {}},
        TQMSpellCase{
            "DigitsRuleOff", u"x64 files", {QStringLiteral("x64@0+3")}, kAll & ~TQMSpellRules(TQMSpellRule::Digits)},
        TQMSpellCase{"AllCapitalAbbreviations", u"Print the PDF as URLs", {}},
        // The price of the abbreviation rule: a word in capitals is not checked.
        TQMSpellCase{"AllCapitalWordsPassAsAbbreviations", u"SAVE THE FIEL", {}},
        TQMSpellCase{"InnerCapitals", u"Open LibreOffice iPhone", {}},
        TQMSpellCase{"CompoundPartByPart", u"brush-qwrt-image PNG-Datei E-Mail", {QStringLiteral("qwrt@6+4")}},
        // The head of a compound written apart, with a linking "s" or as a stem.
        TQMSpellCase{"CompoundHeads",
                     u"Images- and Brushs-Window, Brushs- as Sav- as Prin-",
                     {QStringLiteral("and@8+3"), QStringLiteral("Sav@38+3"), QStringLiteral("Prin@46+4")}},
        TQMSpellCase{"Elision", u"l'image l’image", {}},
        TQMSpellCase{
            "TypographicApostropheInAWord", u"the qu’qwrt", {QStringLiteral("qu'@4+3"), QStringLiteral("qwrt@7+4")}},
        TQMSpellCase{"EmptyText", u"", {}}),
    [](const ::testing::TestParamInfo<TQMSpellCase>& Info) { return std::string(Info.param.Name); });

// Terms match whatever their case ("QUILLMARK", "layer mask"), and the accelerator in "&Qwrt Zyx"
// is dropped before matching, so "qwrt zyx" passes.
TEST(Spelling, TermsOfOneWordAndOfSeveralAreNotChecked) {
    TQMSpellChecker checker;
    checker.SetDictionary(OpenTiny());
    checker.SetTerms({QStringLiteral("Quillmark"), QStringLiteral("Layer Mask"), QStringLiteral("&Qwrt Zyx")});
    EXPECT_EQ(Shown(checker.Misspellings(u"Open Quillmark, the QUILLMARK layer mask as qwrt zyx")), QStringList());
    // "Mask" alone is no term; nor is the second word of a term without its first.
    EXPECT_EQ(Shown(checker.Misspellings(u"the Mask zyx")),
              (QStringList{QStringLiteral("Mask@4+4"), QStringLiteral("zyx@9+3")}));
    // With the Terms rule cleared, the same word falls back to the dictionary, which does not know
    // it.
    checker.SetRules(kAllSpellRules & ~TQMSpellRules(TQMSpellRule::Terms));
    EXPECT_EQ(Shown(checker.Misspellings(u"Quillmark")), QStringList{QStringLiteral("Quillmark@0+9")});
}

// The second argument is the native text: a word found there passes in the translation, but
// "Thunar" is reported at 5+6 once the native text lacks it.
TEST(Spelling, WordsOfTheNativeTextAreNotChecked) {
    TQMSpellChecker checker;
    checker.SetDictionary(OpenTiny());
    EXPECT_EQ(Shown(checker.Misspellings(u"Open Thunar", u"Open Thunar")), QStringList());
    EXPECT_EQ(Shown(checker.Misspellings(u"Open Thunar", u"Open the files")),
              QStringList{QStringLiteral("Thunar@5+6")});
}

// Only the flagged short value becomes a term; "Open" has no flag, and the flagged sentence is
// left out although it carries the same flag as the name.
TEST(Spelling, DoNotTranslateNamesBecomeTerms) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("G"), QStringLiteral("Quillmark Pro"), lfDontTranslate, {});
    db.AddValue(QStringLiteral("G"), QStringLiteral("Open"), TQMLangFlags(), {});
    db.AddValue(QStringLiteral("G"), QStringLiteral("A long text of many words that is no name at all"),
                lfDontTranslate, {});
    EXPECT_EQ(DoNotTranslateTerms(db), QStringList{QStringLiteral("Quillmark Pro")});
}

// The second argument of Suggestions caps the count; IgnoreWord drops the accelerator, so ignoring
// "Qw&rt" lets "Qwrt" pass.
TEST(Spelling, IgnoredWordsAndSuggestions) {
    TQMSpellChecker checker;
    checker.SetDictionary(OpenTiny());
    const QStringList suggestions = checker.Suggestions(u"opne");
    EXPECT_TRUE(suggestions.contains(QStringLiteral("open"))) << suggestions.join(u',').toStdString();
    EXPECT_LE(checker.Suggestions(u"s", 2).size(), 2);
    checker.IgnoreWord(u"Qw&rt");
    EXPECT_EQ(Shown(checker.Misspellings(u"the Qwrt")), QStringList());
}

// With no dictionary set, nothing is reported rather than every word.
TEST(Spelling, WithoutADictionaryNothingIsFound) {
    TQMSpellChecker checker;
    EXPECT_FALSE(checker.HasDictionary());
    EXPECT_TRUE(checker.Misspellings(u"Qwrt zyx").empty());
    EXPECT_TRUE(checker.Suggestions(u"qwrt").isEmpty());
}

// The error quotes the path it could not use. A stem without an extension ("half") is looked up as
// half.dic and half.aff, so the .aff is named as missing.
TEST(SpellDictionary, AMissingOrBrokenDictionaryIsRefusedWithTheReason) {
    QTemporaryDir dir;
    QString error;
    EXPECT_EQ(TQMSpellDictionary::Open(dir.filePath(QStringLiteral("none.dic")), error), nullptr);
    EXPECT_EQ(error, QStringLiteral("\"%1\" is missing").arg(dir.filePath(QStringLiteral("none.dic"))));
    // A .dic without its .aff.
    QFile::copy(TinyDictionary(), dir.filePath(QStringLiteral("half.dic")));
    EXPECT_EQ(TQMSpellDictionary::Open(dir.filePath(QStringLiteral("half")), error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("half.aff\" is missing"))) << error.toStdString();
    // A folder where the .aff should be.
    QDir(dir.path()).mkdir(QStringLiteral("half.aff"));
    EXPECT_EQ(TQMSpellDictionary::Open(dir.filePath(QStringLiteral("half.dic")), error), nullptr);
    EXPECT_TRUE(error.contains(QStringLiteral("is not a file"))) << error.toStdString();
}

// The stem, the .dic and the .aff all open the same pair, and Name is the stem in each case.
TEST(SpellDictionary, OpensByAnyOfItsNames) {
    for (const QString& name : {QStringLiteral("tiny"), QStringLiteral("tiny.dic"), QStringLiteral("tiny.aff")}) {
        QString error;
        const auto dictionary = TQMSpellDictionary::Open(QStringLiteral(QM_ENGINE_TEST_DATA "/") + name, error);
        ASSERT_NE(dictionary, nullptr) << error.toStdString();
        EXPECT_EQ(dictionary->Name(), QStringLiteral("tiny"));
        EXPECT_TRUE(dictionary->IsKnown(u"Images"));
        EXPECT_FALSE(dictionary->IsKnown(u"imagess"));
    }
}

// Language numbers map to locale names; an unknown number gives an empty string.
TEST(SpellDictionary, FoundByTheProjectLanguage) {
    EXPECT_EQ(SpellLocaleOf(1031), QStringLiteral("de_DE"));
    EXPECT_EQ(SpellLocaleOf(1036), QStringLiteral("fr_FR"));
    EXPECT_EQ(SpellLocaleOf(12345), QString());

    // The folders are searched in list order: first before second.
    QTemporaryDir first;
    QTemporaryDir second;
    InstallDictionary(first, "de_CH");
    InstallDictionary(second, "de_DE");
    InstallDictionary(second, "fr");
    // A .dic alone does not count, so it_IT finds nothing.
    WriteFile(second.filePath(QStringLiteral("it_IT.dic")), "x"); // no .aff: not a dictionary
    const QStringList folders{first.path(), second.path()};
    const struct {
        const char* Locale;
        QString Expected;
    } rows[] = {
        {"de_DE", second.filePath(QStringLiteral("de_DE.dic"))},
        {"de_CH", first.filePath(QStringLiteral("de_CH.dic"))},
        // No de_AT: the language's main country before any other.
        {"de_AT", second.filePath(QStringLiteral("de_DE.dic"))},
        {"fr_CA", second.filePath(QStringLiteral("fr.dic"))},
        {"it_IT", QString()},
        {"", QString()},
    };
    // de_DE and de_CH are exact matches. de_AT is missing and falls back to de_DE, the language's
    // main country; fr_CA finds fr.dic by language alone; an empty locale finds nothing.
    for (const auto& row : rows)
        EXPECT_EQ(FindSpellDictionary(QString::fromUtf8(row.Locale), folders), row.Expected) << row.Locale;

    // What the properties dialog and qmlang say.
    EXPECT_EQ(ChooseSpellDictionary(2055, {}, folders).Description,
              QStringLiteral("de_CH (%1)").arg(first.filePath(QStringLiteral("de_CH.dic"))));
    // The locale is known but has no file: FileName stays empty and the description names the
    // language.
    const TQMSpellDictionaryChoice italian = ChooseSpellDictionary(1040, {}, folders);
    EXPECT_EQ(italian.Locale, QStringLiteral("it_IT"));
    EXPECT_TRUE(italian.FileName.isEmpty());
    EXPECT_EQ(italian.Description, QStringLiteral("no dictionary installed for it_IT (Italian)"));
    EXPECT_EQ(ChooseSpellDictionary(99999, {}, folders).Description,
              QStringLiteral("no dictionary for the language (LangID 99999)"));
    // A named file wins over the language and is taken as given; the test never creates /x/my.dic.
    const TQMSpellDictionaryChoice named = ChooseSpellDictionary(1031, QStringLiteral("/x/my.dic"), folders);
    EXPECT_EQ(named.FileName, QStringLiteral("/x/my.dic"));
    EXPECT_EQ(named.Description, QStringLiteral("/x/my.dic (named)"));
}

// What the preferences offer: each name once (the earlier folder's), with its .aff beside, by name.
TEST(SpellDictionary, TheInstalledDictionariesAreListed) {
    // "fr" lies in both folders and the first folder's copy is listed. it_IT without an .aff, the
    // folder named nl_NL.dic and the missing third folder are all skipped; the rest come back
    // sorted by name.
    QTemporaryDir first;
    QTemporaryDir second;
    InstallDictionary(first, "fr");
    InstallDictionary(second, "de_DE");
    InstallDictionary(second, "fr");
    InstallDictionary(second, "Alt");
    WriteFile(second.filePath(QStringLiteral("it_IT.dic")), "x");        // no .aff
    ASSERT_TRUE(QDir(second.path()).mkdir(QStringLiteral("nl_NL.dic"))); // a folder
    WriteFile(second.filePath(QStringLiteral("nl_NL.aff")), "x");
    EXPECT_EQ(ListSpellDictionaries({first.path(), second.path(), first.filePath(QStringLiteral("missing"))}),
              (QStringList{second.filePath(QStringLiteral("Alt.dic")), second.filePath(QStringLiteral("de_DE.dic")),
                           first.filePath(QStringLiteral("fr.dic"))}));
    EXPECT_TRUE(ListSpellDictionaries({}).isEmpty());
}

// Each test gets a fresh folder; the file name has the form ProjectDictionaryPath gives for a
// project p.qlp.
class ProjectDictionaryFile : public ::testing::Test {
protected:
    QString Path() const { return FDir.filePath(QStringLiteral("p.qlp.dic.txt")); }
    QTemporaryDir FDir;
};

// Add refuses a duplicate, two words and the empty string. Save writes in the order of adding, one
// word per line each ending in a newline, and FilesIn shows that nothing else is left in the
// folder.
TEST_F(ProjectDictionaryFile, AddedWordsAreWrittenAndReadBack) {
    EXPECT_EQ(ProjectDictionaryPath(QStringLiteral("/x/p.qlp")), QStringLiteral("/x/p.qlp.dic.txt"));
    TQMProjectDictionary words;
    EXPECT_TRUE(words.Add(u"Quillmark"));
    EXPECT_TRUE(words.Add(u"pinsel"));
    EXPECT_TRUE(words.Add(u"Ebenenmaske"));
    EXPECT_FALSE(words.Add(u"Quillmark"));
    EXPECT_FALSE(words.Add(u"two words"));
    EXPECT_FALSE(words.Add(u""));
    ASSERT_TRUE(words.Save(Path()));
    EXPECT_EQ(ReadFile(Path()), QByteArray("Quillmark\npinsel\nEbenenmaske\n"));
    EXPECT_EQ(FilesIn(FDir.path()), QStringList{QStringLiteral("p.qlp.dic.txt")});

    TQMProjectDictionary read;
    QString error;
    ASSERT_TRUE(read.Load(Path(), error)) << error.toStdString();
    EXPECT_EQ(read.Words(), words.Words());
    // A small-letter word stands for its capitalised forms; any other for itself only.
    EXPECT_TRUE(read.Contains(u"Pinsel"));
    EXPECT_TRUE(read.Contains(u"PINSEL"));
    // "Quillmark" is stored capitalised, so it stands only for itself and its small-letter form is
    // not matched.
    EXPECT_FALSE(read.Contains(u"quillmark"));
    // Removing the small-letter entry also removes the capitalised forms it stood for.
    EXPECT_TRUE(read.Remove(u"pinsel"));
    EXPECT_FALSE(read.Contains(u"Pinsel"));
}

// The checker keeps a pointer to the word list, so a later Add counts without setting it again;
// words is declared first and so outlives the checker.
TEST_F(ProjectDictionaryFile, CountsAtOnceInTheChecker) {
    TQMProjectDictionary words;
    TQMSpellChecker checker;
    checker.SetDictionary(OpenTiny());
    checker.SetProjectDictionary(&words);
    EXPECT_EQ(Shown(checker.Misspellings(u"Open Quillmark")), QStringList{QStringLiteral("Quillmark@5+9")});
    words.Add(u"Quillmark");
    EXPECT_EQ(Shown(checker.Misspellings(u"Open Quillmark")), QStringList());
}

TEST_F(ProjectDictionaryFile, ReadsCommentsBlankLinesAndAByteOrderMark) {
    // A byte order mark, a "#" comment line, CRLF endings, a blank line and surrounding spaces are
    // all skipped or trimmed.
    WriteFile(Path(), "\xEF\xBB\xBF# words of the project\r\nQuillmark\r\n\r\n  Ebenenmaske  \n");
    TQMProjectDictionary words;
    QString error;
    ASSERT_TRUE(words.Load(Path(), error)) << error.toStdString();
    EXPECT_EQ(words.Words(), (QStringList{QStringLiteral("Quillmark"), QStringLiteral("Ebenenmaske")}));
}

TEST_F(ProjectDictionaryFile, AMissingFileIsEmptyAndABadOneIsRefused) {
    TQMProjectDictionary words;
    // A missing file loads as empty and clears what was held before.
    words.Add(u"stale");
    QString error;
    EXPECT_TRUE(words.Load(Path(), error));
    EXPECT_TRUE(words.IsEmpty());

    const struct {
        QByteArray Bytes;
        const char* Reason;
    } rows[] = {
        {"good\n\xFF\xFE\n", "line 2: not UTF-8 text"},
        {"good\ntwo words\n", "line 2: more than one word"},
        {"good\n" + QByteArray(201, 'a') + "\n", "line 2: longer than 200 characters"},
    };
    for (const auto& row : rows) {
        WriteFile(Path(), row.Bytes);
        // "stale" is added before each bad load, so IsEmpty proves that a refused file clears the
        // list too.
        words.Add(u"stale");
        EXPECT_FALSE(words.Load(Path(), error));
        EXPECT_TRUE(error.endsWith(QString::fromUtf8(row.Reason))) << error.toStdString();
        EXPECT_TRUE(words.IsEmpty());
    }
    QFile::remove(Path());
    // A pipe is refused without waiting for a writer.
    ASSERT_EQ(mkfifo(QFile::encodeName(Path()).constData(), 0600), 0);
    EXPECT_FALSE(words.Load(Path(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("pipe"))) << error.toStdString();
    QFile::remove(Path());
    // A folder at the file's path is refused with its own reason.
    QDir(FDir.path()).mkdir(QStringLiteral("p.qlp.dic.txt"));
    EXPECT_FALSE(words.Load(Path(), error));
    EXPECT_TRUE(error.contains(QStringLiteral("folder"))) << error.toStdString();
}

// The check as the Warnings pane and qmlang see it.
TEST(SpellingCheck, OneFindingAStringOfTheCheckedTranslations) {
    TQMLangProjectDB db;
    // Each value gets the CRC of its native text, a Complete flag and its flags; the comments on
    // each row give why strings 1 to 3 yield no finding.
    const auto add = [&db](const char* Native, const char* Translation, bool Complete, TQMLangFlags Flags) {
        const QString native = QString::fromUtf8(Native);
        db.AddValue(QStringLiteral("G"), native, QString::fromUtf8(Translation), {}, TextCRC(native), 0, Complete,
                    Flags);
    };
    add("Open the file", "Opne the fiel", true, {});      // 0: two words
    add("Save", "Sav", false, {});                        // 1: not complete
    add("Qwrt", "Qwrt", true, {});                        // 2: the native text unchanged
    add("Zyx", "Zyxx", true, lfDontTranslate);            // 3: do-not-translate
    add("Print the image", "Print the imagge", true, {}); // 4
    TQMSpellChecker spelling;
    spelling.SetDictionary(OpenTiny());
    TQMSpellingProvider provider(spelling);
    // The checker starts with no checks selected and only spelling is turned on, so every finding
    // comes from the spelling provider.
    TQMProjectChecker checker(db, TQMCheckSelection::None());
    TQMCheckSelection selection = TQMCheckSelection::None();
    selection.Set(kCheckSpelling, true);
    checker.SetSelection(selection);
    checker.SetProviders({&provider});
    checker.CheckAll();
    // One finding per string lists all its misspelt words, quoted, with the dictionary's Name;
    // string 4 gets only "imagge".
    const std::vector<TQMCheckFinding> expected{
        {kCheckSpelling, TQMCheckSeverity::Warning, 0, QStringLiteral("'Opne', 'fiel' are not in the dictionary tiny")},
        {kCheckSpelling, TQMCheckSeverity::Warning, 4, QStringLiteral("'imagge' is not in the dictionary tiny")},
    };
    EXPECT_EQ(checker.AllFindings(), expected);
    // MisspellingsOf gives the places inside the translation for one string: "imagge" starts at 10
    // with length 6.
    EXPECT_EQ(Shown(provider.MisspellingsOf(*db.GetValue(0, 4))), QStringList{QStringLiteral("imagge@10+6")});
}

} // namespace
