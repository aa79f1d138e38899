/*
 * Tests the checks that run over a single string. A parameterized fixture runs one check at a time
 * over one hand-made string. Its cases are grouped by check: each gives the native text,
 * translation, completion mark, flags and comment, and the exact findings expected as "id:
 * message" lines. Each finding's string number and severity are checked as well. Plain tests then
 * move signs across a text, run every check at once to fix their order, check the catalog's ids
 * and severities, parse check selections, and test AcceleratorOf and ComparableText.
 */
#include "operations/StringChecks.h"

#include "model/LangProjectDB.h"

#include <gtest/gtest.h>
#include <optional>

#include "tests/support/Printers.h"

namespace {

// "id: message", one per finding, the way qmlang prints them after "String-N: ".
QStringList Lines(const std::vector<TQMCheckFinding>& Found) {
    // Keeps the findings in the order found, so a case's list also fixes the order in which one
    // check reports.
    QStringList lines;
    for (const TQMCheckFinding& f : Found)
        lines << QStringLiteral("%1: %2").arg(f.Id, f.Message);
    return lines;
}

// One string run through one check. The defaults make a case complete, unflagged and uncommented,
// so most cases give only the native text, translation and expected lines, in member order.
struct TQMStringCase {
    const char* name;
    QLatin1StringView check; // the one check that runs
    QString native;
    QString translation;
    QStringList expected; // "id: message"
    // false makes the content checks pass the string over, as the Completeness cases expect.
    // Too-long and do-not-translate still report an incomplete string.
    bool complete = true;
    TQMLangFlags flags = {};
    QString comment = {};
    // The findings' severity when it is not the catalog's (a placeholder change a program survives).
    std::optional<TQMCheckSeverity> severity = {};
};

// googletest prints a failing parameter through this function, so only the case's name appears.
void PrintTo(const TQMStringCase& Case, std::ostream* Stream) {
    *Stream << Case.name;
}

class StringCheckCases : public ::testing::TestWithParam<TQMStringCase> {};

// Each check alone over one string: the hits say what differs, the near misses find nothing.
TEST_P(StringCheckCases, FindsWhatDiffers) {
    const TQMStringCase& c = GetParam();
    // The members are filled in declaration order: the case's native text, translation, completion
    // mark, flags and comment follow the two leading numbers.
    TQMLangItem item{1, 0, c.native, c.translation, c.complete, c.flags, c.comment};
    TQMCheckSelection selection;
    // With only one check on, every finding must come from that check.
    selection.Set(c.check, true);
    std::vector<TQMCheckFinding> found;
    // 41 is passed as the string's number and must come back in every finding.
    CheckString(item, 41, selection, found);
    EXPECT_EQ(Lines(found), c.expected);
    for (const TQMCheckFinding& f : found) {
        EXPECT_EQ(f.String, 41u);
        // FindCheckKind looks the finding's id up in the catalog. A case's own severity replaces
        // that expectation.
        EXPECT_EQ(f.Severity, c.severity.value_or(FindCheckKind(f.Id)->Severity));
    }
}

// Gives each test its name suffix. The names must be unique within a suite and made only of
// letters, digits and underscores.
std::string CaseName(const ::testing::TestParamInfo<TQMStringCase>& Info) {
    return Info.param.name;
}

// 511 characters is the longest text the check lets pass; 512 is one over, as the messages'
// "(512)" shows.
const QString k511(511, u'x');
const QString k512(512, u'x');

// Every text is measured, the comment included, and each one over the limit is a finding of its
// own with its length in brackets. LongestThatFits fills all three texts with 511 characters and
// finds nothing. The incomplete case reports the native text, translation and a 600-character
// comment, in that order.
INSTANTIATE_TEST_SUITE_P(
    TooLong, StringCheckCases,
    ::testing::Values(TQMStringCase{"LongestThatFits", kCheckTooLong, k511, k511, {}, true, {}, k511},
                      TQMStringCase{"Translation",
                                    kCheckTooLong,
                                    QStringLiteral("Help"),
                                    k512,
                                    {QStringLiteral("too-long: the translation is longer than 511 characters (512)")}},
                      // The file cannot hold it whatever its state.
                      TQMStringCase{"EveryTextOfAnIncompleteString",
                                    kCheckTooLong,
                                    k512,
                                    k512,
                                    {QStringLiteral("too-long: the native text is longer than 511 characters (512)"),
                                     QStringLiteral("too-long: the translation is longer than 511 characters (512)"),
                                     QStringLiteral("too-long: the comment is longer than 511 characters (600)")},
                                    false,
                                    {},
                                    QString(600, u'c')}),
    CaseName);

// Markers are counted per distinct spelling and only the counts are compared, so they may be
// reordered freely. This covers printf conversions with flags, width, precision, length or an n$
// position, numbered markers such as %1, %10 and %L1, and brace markers such as {0}, {0:N2} and
// {count}. A changed spelling shows as one marker lost and one gained, the native text's listed
// first. "%%" and "{{...}}" are literal, and a "%" or brace that reads as prose is no marker.
// Swapped plain printf markers get advice to number them. Three cases expect Warning rather than
// the catalog's Error.
INSTANTIATE_TEST_SUITE_P(
    Placeholders, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"ExtraConversion",
                      kCheckPlaceholders,
                      QStringLiteral("%d files"),
                      QStringLiteral("%d von %d Dateien"),
                      {QStringLiteral("placeholders: '%d': 1 in the native text, 2 in the translation")}},
        TQMStringCase{"ConversionOfAnotherType",
                      kCheckPlaceholders,
                      QStringLiteral("Autosave every %d minutes"),
                      QStringLiteral("Alle %s Minuten automatisch speichern"),
                      {QStringLiteral("placeholders: '%d': 1 in the native text, 0 in the translation; '%s': 0 in "
                                      "the native text, 1 in the translation")}},
        TQMStringCase{"WidthAndPrecision",
                      kCheckPlaceholders,
                      QStringLiteral("%5.2f MB free"),
                      QStringLiteral("%.2f MB frei"),
                      {QStringLiteral("placeholders: '%5.2f': 1 in the native text, 0 in the translation; '%.2f': 0 "
                                      "in the native text, 1 in the translation")},
                      true,
                      {},
                      {},
                      TQMCheckSeverity::Warning},
        TQMStringCase{"PositionalReordered",
                      kCheckPlaceholders,
                      QStringLiteral("%1$s of %2$d"),
                      QStringLiteral("%2$d von %1$s"),
                      {}},
        TQMStringCase{"LengthModifiers",
                      kCheckPlaceholders,
                      QStringLiteral("%lu bytes, %lld in all"),
                      QStringLiteral("%lu Byte, insgesamt %lld"),
                      {}},
        TQMStringCase{"LiteralPercentKept",
                      kCheckPlaceholders,
                      QStringLiteral("%d%% done"),
                      QStringLiteral("%d %% erledigt"),
                      {}},
        TQMStringCase{"HalfOfALiteralPercentLost",
                      kCheckPlaceholders,
                      QStringLiteral("Zoom: %d%%"),
                      QStringLiteral("Zoom: %d%"),
                      {QStringLiteral("placeholders: '%': 0 in the native text, 1 in the translation")}},
        TQMStringCase{"PercentInProse",
                      kCheckPlaceholders,
                      QStringLiteral("100% of the image"),
                      QStringLiteral("100 % des Bildes"),
                      {}},
        TQMStringCase{"PercentInProseLost",
                      kCheckPlaceholders,
                      QStringLiteral("100% &done\r%d"),
                      QStringLiteral("%d\r100 Prozent &fertig"),
                      {QStringLiteral("placeholders: '%': 1 in the native text, 0 in the translation")}},
        TQMStringCase{"NumberedReordered",
                      kCheckPlaceholders,
                      QStringLiteral("Page %1 of %2"),
                      QStringLiteral("Seite %2 von %1"),
                      {}},
        TQMStringCase{"NumberedDoubled",
                      kCheckPlaceholders,
                      QStringLiteral("%1 of %2 layers"),
                      QStringLiteral("%1 von %1 Ebenen"),
                      {QStringLiteral("placeholders: '%1': 1 in the native text, 2 in the translation; '%2': 1 in "
                                      "the native text, 0 in the translation")}},
        TQMStringCase{"NumberedTwoDigitsAndLocalized",
                      kCheckPlaceholders,
                      QStringLiteral("%10 and %L1"),
                      QStringLiteral("%L1 und %10"),
                      {}},
        TQMStringCase{"Braces",
                      kCheckPlaceholders,
                      QStringLiteral("{0} of {1}, {0:N2} MB"),
                      QStringLiteral("{1} von {0}, {0:N2} MB"),
                      {}},
        TQMStringCase{"BraceWithALetterO",
                      kCheckPlaceholders,
                      QStringLiteral("Saved {0}."),
                      QStringLiteral("{O} gespeichert."),
                      {QStringLiteral("placeholders: '{0}': 1 in the native text, 0 in the translation; '{O}': 0 in "
                                      "the native text, 1 in the translation")}},
        TQMStringCase{"NamedBraceTranslated",
                      kCheckPlaceholders,
                      QStringLiteral("{count} files"),
                      QStringLiteral("{Anzahl} Dateien"),
                      {QStringLiteral("placeholders: '{count}': 1 in the native text, 0 in the translation; "
                                      "'{Anzahl}': 0 in the native text, 1 in the translation")}},
        TQMStringCase{"LiteralBraces",
                      kCheckPlaceholders,
                      QStringLiteral("Use {{name}} for the name"),
                      QStringLiteral("{{name}} steht für den Namen"),
                      {}},
        TQMStringCase{"IncompleteIsNotChecked",
                      kCheckPlaceholders,
                      QStringLiteral("%d files"),
                      QStringLiteral("Dateien"),
                      {},
                      false},
        // A "%" in prose is a sign, not a marker: before a space, at the end, after a number.
        TQMStringCase{"PercentSignsInProse",
                      kCheckPlaceholders,
                      QStringLiteral("Scale from 50% to 200%"),
                      QStringLiteral("Skalieren von 50 % bis 200 % in %"),
                      {}},
        TQMStringCase{"PercentLeftOutOfProse",
                      kCheckPlaceholders,
                      QStringLiteral("Zoom to 100%"),
                      QStringLiteral("Auf Originalgröße zoomen"),
                      {}},
        TQMStringCase{"ConversionLetterStartsAWord",
                      kCheckPlaceholders,
                      QStringLiteral("90% opacity"),
                      QStringLiteral("90%ige Deckkraft"),
                      {}},
        TQMStringCase{"NumberedMarkerBeforeAUnit",
                      kCheckPlaceholders,
                      QStringLiteral("%1px wide"),
                      QStringLiteral("%1 px breit"),
                      {}},
        TQMStringCase{"ProseInBraces",
                      kCheckPlaceholders,
                      QStringLiteral("One of {A, B, C}"),
                      QStringLiteral("Eines von {A, B}"),
                      {}},
        TQMStringCase{"NamedMarkerRepeated",
                      kCheckPlaceholders,
                      QStringLiteral("Version {new_version} is available."),
                      QStringLiteral("Version {new_version} ist da. {new_version} installieren?"),
                      {QStringLiteral("placeholders: '{new_version}': 1 in the native text, 2 in the translation")},
                      true,
                      {},
                      {},
                      TQMCheckSeverity::Warning},
        // printf takes plain markers' values in their order: swapped, the number is read as text.
        TQMStringCase{"PlainMarkersSwapped",
                      kCheckPlaceholders,
                      QStringLiteral("Saved %d files to %s"),
                      QStringLiteral("Nach %s wurden %d Dateien gespeichert"),
                      {QStringLiteral("placeholders: order of %d and %s changed; use %1$d/%2$s to reorder")}},
        TQMStringCase{"PlainMarkersReorderedByNumber",
                      kCheckPlaceholders,
                      QStringLiteral("Saved %d files to %s"),
                      QStringLiteral("Nach %2$s wurden %1$d Dateien gespeichert"),
                      {}},
        TQMStringCase{"LastPlainMarkerLost",
                      kCheckPlaceholders,
                      QStringLiteral("Loading %d of %d"),
                      QStringLiteral("Lade %d"),
                      {QStringLiteral("placeholders: '%d': 2 in the native text, 1 in the translation")}},
        TQMStringCase{"FirstPlainMarkerLost",
                      kCheckPlaceholders,
                      QStringLiteral("%d files in %s"),
                      QStringLiteral("Dateien in %s"),
                      {QStringLiteral("placeholders: '%d': 1 in the native text, 0 in the translation")}},
        TQMStringCase{"NumberedArgumentLostBeforeAKeptOne",
                      kCheckPlaceholders,
                      QStringLiteral("Downloading from %1$'d of %2$'d %3$s"),
                      QStringLiteral("Téléchargement à partir %1$'d sur %2'd %3$s"),
                      {QStringLiteral("placeholders: '%2$'d': 1 in the native text, 0 in the translation; '%2': 0 "
                                      "in the native text, 1 in the translation")}},
        TQMStringCase{"GroupingFlagAdded",
                      kCheckPlaceholders,
                      QStringLiteral("Started %d times"),
                      QStringLiteral("%'d mal gestartet"),
                      {QStringLiteral("placeholders: '%d': 1 in the native text, 0 in the translation; '%'d': 0 in "
                                      "the native text, 1 in the translation")},
                      true,
                      {},
                      {},
                      TQMCheckSeverity::Warning},
        TQMStringCase{"FlaggedConversionBeforeALetterIsProse",
                      kCheckPlaceholders,
                      QStringLiteral("Invalid %-encoding in URI"),
                      QStringLiteral("Unzulässige %-Kodierung in Adresse"),
                      {}},
        TQMStringCase{"ConversionsGluedToWords",
                      kCheckPlaceholders,
                      QStringLiteral("Custom %sx%s, %sU"),
                      QStringLiteral("Benutzerdefiniert %s×%s, %s U"),
                      {}},
        TQMStringCase{"DateFormatRewritten",
                      kCheckPlaceholders,
                      QStringLiteral("%a %b %e %H:%M:%S %Y"),
                      QStringLiteral("%a %e. %b %Y %T %Z"),
                      {}}),
    CaseName);

// Only "\r" counts as a paragraph break, so a translation using "\n" has lost one. Equal counts
// pass wherever the breaks stand. Fewer breaks in the translation is the catalog's Error; more
// breaks, as in MovedToAnotherPlace (1 against 2) or a list of names split over lines, is expected
// as a Warning.
INSTANTIATE_TEST_SUITE_P(
    Paragraphs, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"Kept", kCheckParagraphs, QStringLiteral("a\rb"), QStringLiteral("c\rd"), {}},
        TQMStringCase{"Lost",
                      kCheckParagraphs,
                      QStringLiteral("The file is damaged.\rTry another."),
                      QStringLiteral("Die Datei ist beschädigt. Versuchen Sie eine andere."),
                      {QStringLiteral("paragraphs: paragraph breaks: 1 in the native text, 0 in the translation")}},
        // Broken elsewhere, or where the native text is not: laid out otherwise, a warning.
        TQMStringCase{"MovedToAnotherPlace",
                      kCheckParagraphs,
                      QStringLiteral("Dialog is locked.\rClick to make changes"),
                      QStringLiteral("Dialog ist gesperrt.\rKlicken Sie für\rÄnderungen"),
                      {QStringLiteral("paragraphs: paragraph breaks: 1 in the native text, 2 in the translation")},
                      true,
                      {},
                      {},
                      TQMCheckSeverity::Warning},
        TQMStringCase{"AddedToAList",
                      kCheckParagraphs,
                      QStringLiteral("translator-credits"),
                      QStringLiteral("Anna\rBernd"),
                      {QStringLiteral("paragraphs: paragraph breaks: 0 in the native text, 1 in the translation")},
                      true,
                      {},
                      {},
                      TQMCheckSeverity::Warning},
        TQMStringCase{"LineFeedIsNoParagraphBreak",
                      kCheckParagraphs,
                      QStringLiteral("a\rb"),
                      QStringLiteral("a\nb"),
                      {QStringLiteral("paragraphs: paragraph breaks: 1 in the native text, 0 in the translation")}}),
    CaseName);

// "&" marks a key only when it stands before a character that is neither a space nor another "&",
// and not at the end. So "&&" and "Save & Close" hold no marker, and "R&" ends in none. The marker
// may move to another letter ("Ö&ffnen"), because only its count is compared, lost or gained.
// "&&Speichern" reads as a literal ampersand followed by text, so the native text's marker is
// lost.
INSTANTIATE_TEST_SUITE_P(
    Accelerator, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"Lost",
                      kCheckAccelerator,
                      QStringLiteral("&Window"),
                      QStringLiteral("Fenster"),
                      {QStringLiteral("accelerator: '&': 1 in the native text, 0 in the translation")}},
        TQMStringCase{"Moved", kCheckAccelerator, QStringLiteral("&Open..."), QStringLiteral("Ö&ffnen..."), {}},
        TQMStringCase{"LiteralAmpersands",
                      kCheckAccelerator,
                      QStringLiteral("Fonts && Colours"),
                      QStringLiteral("Schriften && Farben"),
                      {}},
        TQMStringCase{"AcceleratorBecameLiteral",
                      kCheckAccelerator,
                      QStringLiteral("&Save"),
                      QStringLiteral("&&Speichern"),
                      {QStringLiteral("accelerator: '&': 1 in the native text, 0 in the translation")}},
        TQMStringCase{"Gained",
                      kCheckAccelerator,
                      QStringLiteral("Brush size"),
                      QStringLiteral("&Pinselgröße"),
                      {QStringLiteral("accelerator: '&': 0 in the native text, 1 in the translation")}},
        // "&" before a space marks no key: the word "and" written as a sign.
        TQMStringCase{"AmpersandBeforeASpace",
                      kCheckAccelerator,
                      QStringLiteral("Save & Close"),
                      QStringLiteral("Speichern und schließen"),
                      {}},
        TQMStringCase{"TrailingAmpersand", kCheckAccelerator, QStringLiteral("R&"), QStringLiteral("R"), {}}),
    CaseName);

// Compares only the length of the whitespace runs at both ends. A tab counts as a space, "\r" does
// not, and inner spaces are left alone. The message gives the start before the end, saying "1
// space" and otherwise "spaces": "of %d " against "  von %d" is 0 against 2 at the start and 1
// against 0 at the end.
INSTANTIATE_TEST_SUITE_P(
    Whitespace, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"TrailingLost",
                      kCheckWhitespace,
                      QStringLiteral("Tolerance: "),
                      QStringLiteral("Toleranz:"),
                      {QStringLiteral("whitespace: the native text ends with 1 space, the translation with 0 spaces")}},
        TQMStringCase{"LeadingGainedAndTrailingLost",
                      kCheckWhitespace,
                      QStringLiteral("of %d "),
                      QStringLiteral("  von %d"),
                      {QStringLiteral("whitespace: the native text starts with 0 spaces, the translation with 2 "
                                      "spaces; the native text ends with 1 space, the translation with 0 spaces")}},
        TQMStringCase{"TabCounts",
                      kCheckWhitespace,
                      QStringLiteral("\tIndented"),
                      QStringLiteral("Eingerückt"),
                      {QStringLiteral("whitespace: the native text starts with 1 space, the translation with 0 "
                                      "spaces")}},
        TQMStringCase{"SameSpaces", kCheckWhitespace, QStringLiteral(" of "), QStringLiteral(" von "), {}},
        TQMStringCase{
            "ParagraphBreakIsNoSpace", kCheckWhitespace, QStringLiteral("Done.\r"), QStringLiteral("Fertig."), {}},
        TQMStringCase{"InnerSpacesAreNotCompared",
                      kCheckWhitespace,
                      QStringLiteral("Zoom in"),
                      QStringLiteral("Vergrößern"),
                      {}}),
    CaseName);

// Reports two spaces in a row in the translation only when the native text has none, and quotes
// the text before them. A long lead is cut to its end with "..." in front, as "...ist voll."
// shows. A space beside a no-break space does not count as two spaces.
INSTANTIATE_TEST_SUITE_P(
    DoubleSpace, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"Inside",
                      kCheckDoubleSpace,
                      QStringLiteral("Not enough memory."),
                      QStringLiteral("Nicht genügend  Arbeitsspeicher."),
                      {QStringLiteral("double-space: two spaces in a row after 'Nicht genügend'; the native text "
                                      "has none")}},
        TQMStringCase{"AfterALongText",
                      kCheckDoubleSpace,
                      QStringLiteral("The scratch disk is full. Free some space."),
                      QStringLiteral("Das Arbeitsvolume ist voll.  Geben Sie Speicher frei."),
                      {QStringLiteral("double-space: two spaces in a row after '...ist voll.'; the "
                                      "native text has none")}},
        TQMStringCase{
            "NativeHasOne", kCheckDoubleSpace, QStringLiteral("Done.  Next."), QStringLiteral("Fertig.  Weiter."), {}},
        TQMStringCase{"SingleSpaces", kCheckDoubleSpace, QStringLiteral("Zoom in"), QStringLiteral("Ver größern"), {}},
        TQMStringCase{
            "SpaceAndNoBreakSpace", kCheckDoubleSpace, QStringLiteral("Size:"), QStringLiteral("Taille\u00A0 :"), {}}),
    CaseName);

// Trailing spaces are passed over before the ends are compared. "..." and the single ellipsis
// character count as one sign, and a full-width colon counts as a colon. A full stop on its own is
// not compared, but an ellipsis or "?" turned into one is. When only the translation ends in a
// sign, the message names the translation first. The other text's end is quoted as one letter, or
// as three characters when it ends in a full stop ("rn.", "en.", "ng.").
INSTANTIATE_TEST_SUITE_P(
    EndPunctuation, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"EllipsisLost",
                      kCheckEndPunctuation,
                      QStringLiteral("Layer Properties..."),
                      QStringLiteral("Ebeneneigenschaften"),
                      {QStringLiteral("end-punctuation: the native text ends with '...', the translation with 'n'")}},
        TQMStringCase{"ThreeDotsAsOneCharacter",
                      kCheckEndPunctuation,
                      QStringLiteral("Open..."),
                      QStringLiteral("Öffnen\u2026"),
                      {}},
        TQMStringCase{"OneCharacterAsThreeDots",
                      kCheckEndPunctuation,
                      QStringLiteral("Open\u2026"),
                      QStringLiteral("Öffnen..."),
                      {}},
        TQMStringCase{"EllipsisBecameFullStop",
                      kCheckEndPunctuation,
                      QStringLiteral("Saving..."),
                      QStringLiteral("Speichern."),
                      {QStringLiteral("end-punctuation: the native text ends with '...', the translation with "
                                      "'rn.'")}},
        TQMStringCase{"ColonLost",
                      kCheckEndPunctuation,
                      QStringLiteral("Tolerance:"),
                      QStringLiteral("Toleranz"),
                      {QStringLiteral("end-punctuation: the native text ends with ':', the translation with 'z'")}},
        TQMStringCase{
            "FullWidthColon", kCheckEndPunctuation, QStringLiteral("Name:"), QStringLiteral("\u540D\u524D\uFF1A"), {}},
        TQMStringCase{"QuestionBecameFullStop",
                      kCheckEndPunctuation,
                      QStringLiteral("Replace the file?"),
                      QStringLiteral("Datei ersetzen."),
                      {QStringLiteral("end-punctuation: the native text ends with '?', the translation with 'en.'")}},
        TQMStringCase{"ExclamationKept", kCheckEndPunctuation, QStringLiteral("Done!"), QStringLiteral("Fertig!"), {}},
        // A full stop is a matter of the language's style, not of the program.
        TQMStringCase{"FullStopIsNotCompared",
                      kCheckEndPunctuation,
                      QStringLiteral("The selection is empty."),
                      QStringLiteral("Die Auswahl ist leer"),
                      {}},
        TQMStringCase{
            "TrailingSpacesPassedOver", kCheckEndPunctuation, QStringLiteral("Width: "), QStringLiteral("Breite:"), {}},
        // The other way round: a colon the label does not expect.
        TQMStringCase{"NativeEndsWithALetter",
                      kCheckEndPunctuation,
                      QStringLiteral("Opacity"),
                      QStringLiteral("Deckkraft:"),
                      {QStringLiteral("end-punctuation: the translation ends with ':', the native text with 'y'")}},
        TQMStringCase{"ColonAdded",
                      kCheckEndPunctuation,
                      QStringLiteral("resource folder"),
                      QStringLiteral("Ressourcen-Ordner:"),
                      {QStringLiteral("end-punctuation: the translation ends with ':', the native text with 'r'")}},
        TQMStringCase{"EllipsisAddedAfterAFullStop",
                      kCheckEndPunctuation,
                      QStringLiteral("Loading."),
                      QStringLiteral("Laden…"),
                      {QStringLiteral("end-punctuation: the translation ends with '...', the native text with 'ng.'")}},
        TQMStringCase{
            "NeitherHasOne", kCheckEndPunctuation, QStringLiteral("Opacity"), QStringLiteral("Deckkraft."), {}}),
    CaseName);

INSTANTIATE_TEST_SUITE_P(
    Identical, StringCheckCases,
    ::testing::Values(
        // A single word is as often the same word in the language as a slip ("Lasso", "Text",
        // "Pause"): real translations showed 1 in 30 right, so it is left alone.
        TQMStringCase{"Word", kCheckIdentical, QStringLiteral("Lasso"), QStringLiteral("Lasso"), {}},
        TQMStringCase{"FourLetters", kCheckIdentical, QStringLiteral("Text"), QStringLiteral("Text"), {}},
        TQMStringCase{"Phrase",
                      kCheckIdentical,
                      QStringLiteral("Brush hardness"),
                      QStringLiteral("Brush hardness"),
                      {QStringLiteral("identical: the translation is the native text")}},
        TQMStringCase{
            "ShortNameInCapitals", kCheckIdentical, QStringLiteral("Sans Serif"), QStringLiteral("Sans Serif"), {}},
        TQMStringCase{"ThreeCharactersOrFewer", kCheckIdentical, QStringLiteral("RGB"), QStringLiteral("RGB"), {}},
        TQMStringCase{"NoLetter", kCheckIdentical, QStringLiteral("100 %"), QStringLiteral("100 %"), {}},
        TQMStringCase{"DoNotTranslate",
                      kCheckIdentical,
                      QStringLiteral("Quillmark"),
                      QStringLiteral("Quillmark"),
                      {},
                      true,
                      lfDontTranslate},
        TQMStringCase{"NotYetTranslated", kCheckIdentical, QStringLiteral("Lasso"), QStringLiteral("Lasso"), {}, false},
        TQMStringCase{"DiffersInCase", kCheckIdentical, QStringLiteral("Normal"), QStringLiteral("normal"), {}},
        TQMStringCase{"Sentence",
                      kCheckIdentical,
                      QStringLiteral("Save the image as JPEG..."),
                      QStringLiteral("Save the image as JPEG..."),
                      {QStringLiteral("identical: the translation is the native text")}},
        // Codes, names in capitals, numbers with units and short words stay in many languages.
        TQMStringCase{"CapitalCode", kCheckIdentical, QStringLiteral("CMYK"), QStringLiteral("CMYK"), {}},
        TQMStringCase{"CodeWithHyphens", kCheckIdentical, QStringLiteral("TTB-LTR"), QStringLiteral("TTB-LTR"), {}},
        TQMStringCase{"CodeWithAccelerator", kCheckIdentical, QStringLiteral("&RGB"), QStringLiteral("&RGB"), {}},
        TQMStringCase{
            "CodesWithDigits", kCheckIdentical, QStringLiteral("MP3 / H264"), QStringLiteral("MP3 / H264"), {}},
        TQMStringCase{"NumberWithAUnit", kCheckIdentical, QStringLiteral("100 px"), QStringLiteral("100 px"), {}},
        TQMStringCase{"ShortWord", kCheckIdentical, QStringLiteral("Tab:"), QStringLiteral("Tab:"), {}},
        // Names that real catalogs keep: a short one in lower case or with a capital or a digit
        // inside a word, a notice, a message for programmers naming an identifier.
        TQMStringCase{
            "ShortNameInLowerCase", kCheckIdentical, QStringLiteral("jis exec"), QStringLiteral("jis exec"), {}},
        TQMStringCase{"ProductName", kCheckIdentical, QStringLiteral("iPod touch"), QStringLiteral("iPod touch"), {}},
        TQMStringCase{"PaperSize",
                      kCheckIdentical,
                      QStringLiteral("Index 4\u00D76 ext"),
                      QStringLiteral("Index 4\u00D76 ext"),
                      {}},
        TQMStringCase{"Copyright",
                      kCheckIdentical,
                      QStringLiteral("Copyright \u00A9 2001\u20132014 Free Software Foundation, Inc."),
                      QStringLiteral("Copyright \u00A9 2001\u20132014 Free Software Foundation, Inc."),
                      {}},
        TQMStringCase{"Identifier",
                      kCheckIdentical,
                      QStringLiteral("[%s] on_prefs_changed failed to retrieve iter."),
                      QStringLiteral("[%s] on_prefs_changed failed to retrieve iter."),
                      {}},
        // Near misses: a name inside a longer sentence, a phrase in sentence case, a lone "_".
        TQMStringCase{"NameInASentence",
                      kCheckIdentical,
                      QStringLiteral("Sync the iPod touch now"),
                      QStringLiteral("Sync the iPod touch now"),
                      {QStringLiteral("identical: the translation is the native text")}},
        TQMStringCase{"NumberInAPhrase",
                      kCheckIdentical,
                      QStringLiteral("Show 10 recent files"),
                      QStringLiteral("Show 10 recent files"),
                      {QStringLiteral("identical: the translation is the native text")}},
        TQMStringCase{"UnderscoreAlone",
                      kCheckIdentical,
                      QStringLiteral("Replace _ with spaces"),
                      QStringLiteral("Replace _ with spaces"),
                      {QStringLiteral("identical: the translation is the native text")}}),
    CaseName);

// Each number in the native text must be found in the translation, in any order. Decimal and
// grouping separators are read either way, so "1,000" matches "1.000" and "10000" matches "10
// 000". But "10 20" is two numbers, and "1020" loses both. Single digits need not reappear as
// digits, and dates and lists may change their separators. With four numbers or more, only losing
// every one is reported; three numbers still count one by one. Digits inside placeholders and in
// entities such as "&#8230;" are not numbers.
INSTANTIATE_TEST_SUITE_P(
    Numbers, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"GluedToAWord",
                      kCheckNumbers,
                      QStringLiteral("Squares10"),
                      QStringLiteral("Quadrate0"),
                      {QStringLiteral("numbers: the native text's 10 is not in the translation")}},
        TQMStringCase{"TwoLost",
                      kCheckNumbers,
                      QStringLiteral("Between 1.5 and 2,000 dpi"),
                      QStringLiteral("Zwischen 1 und 2 dpi"),
                      {QStringLiteral("numbers: the native text's 1.5 and 2,000 are not in the translation")}},
        // Locale separators and grouping: one number.
        TQMStringCase{"OtherSeparators",
                      kCheckNumbers,
                      QStringLiteral("1,000 files of 2.5 MB"),
                      QStringLiteral("1.000 Dateien zu 2,5 MB"),
                      {}},
        TQMStringCase{"OtherGrouping", kCheckNumbers, QStringLiteral("10000 px"), QStringLiteral("10 000 px"), {}},
        TQMStringCase{"SpaceBetweenTwoNumbers",
                      kCheckNumbers,
                      QStringLiteral("Pages 10 20"),
                      QStringLiteral("Seiten 1020"),
                      {QStringLiteral("numbers: the native text's 10 and 20 are not in the translation")}},
        TQMStringCase{"OrderFree", kCheckNumbers, QStringLiteral("3 of 4"), QStringLiteral("4 : 3"), {}},
        TQMStringCase{"SingleDigitsAsWords",
                      kCheckNumbers,
                      QStringLiteral("at most 1 bit of 8"),
                      QStringLiteral("au plus un bit sur huit"),
                      {}},
        TQMStringCase{"DateWithOtherSeparators",
                      kCheckNumbers,
                      QStringLiteral("01/11/2009 17:52"),
                      QStringLiteral("01.11.2009, 17:52"),
                      {}},
        TQMStringCase{"ListWithOtherSpacing",
                      kCheckNumbers,
                      QStringLiteral("e.g. 1-3,7,11"),
                      QStringLiteral("z.B. 1-3, 7, 11"),
                      {}},
        // Four numbers or more are a list of examples, which a translator shortens or swaps for
        // the usual ones of the language; when none is kept, one is lost all the same.
        TQMStringCase{"ExamplesShortened",
                      kCheckNumbers,
                      QStringLiteral("e.g. 15:30, 2:35 pm, 14:15:20, 11:46:30 am"),
                      QStringLiteral("par ex. 15:30, 14:15:20, etc."),
                      {}},
        TQMStringCase{
            "ExamplesSwapped", kCheckNumbers, QStringLiteral("e.g. 1-3,7,11"), QStringLiteral("z.B. 5-11,19,85"), {}},
        TQMStringCase{"ExamplesAllLost",
                      kCheckNumbers,
                      QStringLiteral("e.g. 1-3,7,11"),
                      QStringLiteral("z.B. 5-9"),
                      {QStringLiteral("numbers: the native text's 3,7,11 is not in the translation")}},
        TQMStringCase{"ThreeNumbersAreNoList",
                      kCheckNumbers,
                      QStringLiteral("From 10 to 20 in 30 steps"),
                      QStringLiteral("Von 10 bis 20 in 3 Schritten"),
                      {QStringLiteral("numbers: the native text's 30 is not in the translation")}},
        TQMStringCase{"DigitsOfMarkersAndEntities",
                      kCheckNumbers,
                      QStringLiteral("%1 of %2$5.2f {0} &#8230;"),
                      QStringLiteral("{0} %1 von %2$5.2f"),
                      {}}),
    CaseName);

// Tags and entities are counted per spelling, in any order. Tag names compare without case, and
// "<br/>" equals "<br>". Attribute quotes may change but attribute values may not, so a link whose
// address changed counts as lost even though its "</a>" stays. "<b or c>" is a comparison, not a
// tag, and a bare "&" is no entity. Markup that the translation adds is not reported.
INSTANTIATE_TEST_SUITE_P(
    Markup, StringCheckCases,
    ::testing::Values(
        TQMStringCase{"TagsDropped",
                      kCheckMarkup,
                      QStringLiteral("The <i>Pan Canvas</i> action"),
                      QStringLiteral("Die Aktion Ansicht verschieben"),
                      {QStringLiteral("markup: '<i>': 1 in the native text, 0 in the translation; '</i>': 1 in the "
                                      "native text, 0 in the translation")}},
        TQMStringCase{"OrderFree",
                      kCheckMarkup,
                      QStringLiteral("<b>Name</b> &amp; <i>size</i><br/>"),
                      QStringLiteral("<I>Größe</I> &amp; <b>Name</b><br>"),
                      {}},
        TQMStringCase{"EntityAndLinkLost",
                      kCheckMarkup,
                      QStringLiteral("See <a href=\"https://example.org\">the site</a> &amp; more"),
                      QStringLiteral("Siehe <a href=\"https://example.com\">die Seite</a> und mehr"),
                      {QStringLiteral("markup: '<a href=\"https://example.org\">': 1 in the native text, 0 in the "
                                      "translation; '&amp;': 1 in the native text, 0 in the translation")}},
        TQMStringCase{"SpanAttributesTranslated",
                      kCheckMarkup,
                      QStringLiteral("<span weight=\"bold\">Note</span>"),
                      QStringLiteral("<span weight='bold'>Hinweis</span>"),
                      {}},
        TQMStringCase{
            "ComparisonsAreNoTags", kCheckMarkup, QStringLiteral("a <b or c> d & e"), QStringLiteral("a c d"), {}},
        TQMStringCase{"TagsAdded", kCheckMarkup, QStringLiteral("Name"), QStringLiteral("<b>Name</b>"), {}}),
    CaseName);

// Only strings flagged lfDontTranslate are looked at, whether marked complete or not. A
// translation that differs is reported, an incomplete string with an empty translation is not, and
// without the flag a real translation is fine.
INSTANTIATE_TEST_SUITE_P(
    DoNotTranslate, StringCheckCases,
    ::testing::Values(
        TQMStringCase{
            "Translated",
            kCheckDoNotTranslate,
            QStringLiteral("Airbrush"),
            QStringLiteral("Spritzpistole"),
            {QStringLiteral(
                "do-not-translate: marked do-not-translate, but the translation differs from the native text")},
            true,
            lfDontTranslate},
        // Checked whatever the completion mark says.
        TQMStringCase{
            "TranslatedButIncomplete",
            kCheckDoNotTranslate,
            QStringLiteral("CMYK"),
            QStringLiteral("CMGS"),
            {QStringLiteral(
                "do-not-translate: marked do-not-translate, but the translation differs from the native text")},
            false,
            lfDontTranslate | lfProVersion},
        TQMStringCase{"Kept",
                      kCheckDoNotTranslate,
                      QStringLiteral("Airbrush"),
                      QStringLiteral("Airbrush"),
                      {},
                      true,
                      lfDontTranslate},
        TQMStringCase{"Empty", kCheckDoNotTranslate, QStringLiteral("Airbrush"), QString(), {}, false, lfDontTranslate},
        TQMStringCase{"TranslatableString",
                      kCheckDoNotTranslate,
                      QStringLiteral("Airbrush"),
                      QStringLiteral("Spritzpistole"),
                      {}}),
    CaseName);

// Only complete, non-empty translations are checked for content: a translator's half-done work
// is not yet a slip.
INSTANTIATE_TEST_SUITE_P(
    Completeness, StringCheckCases,
    ::testing::Values(TQMStringCase{"IncompleteLostAccelerator",
                                    kCheckAccelerator,
                                    QStringLiteral("&Window"),
                                    QStringLiteral("Fenster"),
                                    {},
                                    false},
                      TQMStringCase{"CompleteButEmpty", kCheckParagraphs, QStringLiteral("a\rb"), QString(), {}},
                      TQMStringCase{"NewFlagDoesNotMatter",
                                    kCheckAccelerator,
                                    QStringLiteral("&Window"),
                                    QStringLiteral("Fenster"),
                                    {QStringLiteral("accelerator: '&': 1 in the native text, 0 in the translation")},
                                    true,
                                    lfNewValue}),
    CaseName);

// A check that looks at a string only when one pass over its texts saw the signs it needs
// still sees them at every place: at the start, across the borders of the pieces the pass
// reads at once, and in the last few characters.
TEST(StringChecks, SeeTheirSignsAtEveryPlaceInAText) {
    // Each case puts one sign into only one of the texts, so exactly one finding is expected. The
    // double-space case gives the translation its pair, and the markup case swaps "&amp;" for
    // "and".
    const struct {
        QLatin1StringView check;
        const char16_t* inNative;      // put into the native text only
        const char16_t* inTranslation; // put into the translation only
    } cases[] = {{kCheckPlaceholders, u" %d ", u" "}, {kCheckParagraphs, u"\r", u""}, {kCheckAccelerator, u"&F", u"F"},
                 {kCheckDoubleSpace, u" ", u"  "},    {kCheckNumbers, u" 42 ", u" "}, {kCheckMarkup, u"<b>", u""},
                 {kCheckMarkup, u"&amp;", u"and"}};
    for (const auto& c : cases) {
        for (int at = 0; at <= 30; ++at) {
            const QString before(at, u'x');
            // The tail is 1 + at % 11 characters long (3 when at is 13), so offsets and tails
            // combine into many text lengths, and the tail is never empty.
            const QString after(1 + at % 11, u'y');
            // Both texts share the same padding, so the inserted sign is their only difference.
            TQMLangItem item{1,
                             0,
                             before + QString::fromUtf16(c.inNative) + after,
                             before + QString::fromUtf16(c.inTranslation) + after,
                             true,
                             {},
                             {}};
            TQMCheckSelection selection;
            selection.Set(c.check, true);
            std::vector<TQMCheckFinding> found;
            CheckString(item, 0, selection, found);
            EXPECT_EQ(found.size(), 1u) << c.check.data() << " at " << at << ": " << item.OValue.toStdString();
        }
    }
}

// With every check on, the findings come in catalog order, and checks with nothing to report add
// no line.
TEST(StringChecks, AllChecksListTheirFindingsInCatalogOrder) {
    // The translation drops the native text's "&", "\r" and "%s" and adds "%d", a double space
    // after "Löschen" and a trailing space. Its end, once the space is passed over, is "d" against
    // "?". The 512-character comment is too long, which makes seven findings in all.
    TQMLangItem item{1, 0, QStringLiteral("&Delete\r%s?"), QStringLiteral("Löschen  %d "), true, {}, k512};
    std::vector<TQMCheckFinding> found;
    CheckString(item, 0, TQMCheckSelection::All(), found);
    EXPECT_EQ(Lines(found),
              (QStringList{
                  QStringLiteral("too-long: the comment is longer than 511 characters (512)"),
                  QStringLiteral("placeholders: '%s': 1 in the native text, 0 in the translation; '%d': 0 in the "
                                 "native text, 1 in the translation"),
                  QStringLiteral("paragraphs: paragraph breaks: 1 in the native text, 0 in the translation"),
                  QStringLiteral("accelerator: '&': 1 in the native text, 0 in the translation"),
                  QStringLiteral("whitespace: the native text ends with 0 spaces, the translation with 1 space"),
                  QStringLiteral("double-space: two spaces in a row after 'Löschen'; the native text has none"),
                  QStringLiteral("end-punctuation: the native text ends with '?', the translation with 'd'"),
              }));
}

// The catalog lists 16 checks in a fixed order, and only too-long, placeholders and paragraphs are
// errors. Each needs an explanation, CheckKindIndex must give its position, and an id outside the
// catalog such as "too-short" finds no kind.
TEST(StringChecks, CatalogHasEveryIdOnceWithTheSeverityUsersAreTold) {
    const struct {
        QLatin1StringView id;
        TQMCheckSeverity severity;
    } expected[] = {{kCheckTooLong, TQMCheckSeverity::Error},
                    {kCheckPlaceholders, TQMCheckSeverity::Error},
                    {kCheckParagraphs, TQMCheckSeverity::Error},
                    {kCheckAccelerator, TQMCheckSeverity::Warning},
                    {kCheckAcceleratorClash, TQMCheckSeverity::Warning},
                    {kCheckWhitespace, TQMCheckSeverity::Warning},
                    {kCheckDoubleSpace, TQMCheckSeverity::Warning},
                    {kCheckEndPunctuation, TQMCheckSeverity::Warning},
                    {kCheckIdentical, TQMCheckSeverity::Warning},
                    {kCheckDoNotTranslate, TQMCheckSeverity::Warning},
                    {kCheckInconsistent, TQMCheckSeverity::Warning},
                    {kCheckNumbers, TQMCheckSeverity::Warning},
                    {kCheckMarkup, TQMCheckSeverity::Warning},
                    {kCheckGlossary, TQMCheckSeverity::Warning},
                    {kCheckSpelling, TQMCheckSeverity::Warning},
                    {kCheckFit, TQMCheckSeverity::Warning}};
    const std::span<const TQMCheckKind> kinds = AllCheckKinds();
    // The sizes must match before the loop reads expected by index.
    ASSERT_EQ(kinds.size(), std::size(expected));
    for (std::size_t i = 0; i < kinds.size(); ++i) {
        EXPECT_EQ(kinds[i].Id, expected[i].id);
        EXPECT_EQ(kinds[i].Severity, expected[i].severity) << kinds[i].Id.data();
        EXPECT_FALSE(kinds[i].Explanation.isEmpty());
        EXPECT_EQ(CheckKindIndex(QString(expected[i].id)), int(i));
    }
    EXPECT_EQ(FindCheckKind(u"too-short"), nullptr);
}

TEST(CheckSelection, ParsesAListOfIds) {
    TQMCheckSelection selection;
    QString error;
    // Ids are split at commas, with the spaces around them dropped. The loop then checks that
    // exactly the three named checks are on and every other is off.
    ASSERT_TRUE(TQMCheckSelection::Parse(u"too-long, paragraphs,accelerator-clash", selection, error));
    for (const TQMCheckKind& kind : AllCheckKinds())
        EXPECT_EQ(selection.IsOn(kind.Id),
                  kind.Id == kCheckTooLong || kind.Id == kCheckParagraphs || kind.Id == kCheckAcceleratorClash)
            << kind.Id.data();
}

TEST(CheckSelection, RefusesAnUnknownIdAndAnEmptyList) {
    TQMCheckSelection selection = TQMCheckSelection::All();
    QString error;
    // A misspelt id fails the whole parse. The error names it and goes on to list the valid ids in
    // catalog order, and the selection, set to All beforehand, stays as it was.
    EXPECT_FALSE(TQMCheckSelection::Parse(u"paragraphs,acelerator", selection, error));
    EXPECT_TRUE(error.startsWith(QStringLiteral("unknown check \"acelerator\"; the checks are too-long, placeholders")))
        << error.toStdString();
    EXPECT_EQ(selection, TQMCheckSelection::All()); // left as it was
    // A list of only spaces and commas names no check.
    EXPECT_FALSE(TQMCheckSelection::Parse(u" , ", selection, error));
    EXPECT_EQ(error, QStringLiteral("no check given"));
}

// The first "&" that marks a key decides, and its character is case-folded ("Ä" gives "ä"). "&&",
// "& " and the entity "&amp;" are passed over, so "Fonts && &Colours" gives "c". Without a marking
// "&", or with one only at the end, the result is a null QChar.
TEST(AcceleratorOf, IsTheCaseFoldedCharacterAfterTheFirstMarkingAmpersand) {
    const struct {
        const char16_t* text;
        QChar expected;
    } cases[] = {{u"&File", QChar(u'f')},
                 {u"Ö&ffnen", QChar(u'f')},
                 {u"Fonts && &Colours", QChar(u'c')},
                 {u"Save & &Close", QChar(u'c')},
                 {u"&&", QChar()},
                 {u"No key", QChar()},
                 {u"Ü&ber", QChar(u'b')},
                 {u"&\u00C4ndern", QChar(u'\u00E4')},
                 {u"end&", QChar()},
                 {u"Fonts &amp; &Colours", QChar(u'c')}};
    for (const auto& c : cases)
        EXPECT_EQ(AcceleratorOf(c.text), c.expected) << QString::fromUtf16(c.text).toStdString();
}

// ComparableText drops marking ampersands and turns "&&" into "&" and the single ellipsis
// character into three dots. "& ", "&amp;" and a trailing "&" stay as they are.
TEST(ComparableText, LeavesOutAcceleratorsAndSpellsTheEllipsisOneWay) {
    const struct {
        const char16_t* text;
        const char16_t* expected;
    } cases[] = {{u"Ö&ffnen\u2026", u"Öffnen..."},
                 {u"&Öffnen...", u"Öffnen..."},
                 {u"Fonts && &Colours", u"Fonts & Colours"},
                 {u"Save & Close", u"Save & Close"},
                 {u"Fonts &amp; Colours", u"Fonts &amp; Colours"},
                 {u"end&", u"end&"},
                 {u"Plain", u"Plain"}};
    for (const auto& c : cases) {
        const QString text = QString::fromUtf16(c.text);
        const QString expected = QString::fromUtf16(c.expected);
        EXPECT_EQ(ComparableText(text), expected) << text.toStdString();
        // The comparison without copies agrees, and so does its hash.
        EXPECT_TRUE(SameComparableText(text, expected)) << text.toStdString();
        // The hash is taken of the comparable form, so a text and its comparable form hash alike.
        EXPECT_EQ(ComparableTextHash(text), ComparableTextHash(expected)) << text.toStdString();
    }
    // A trailing full stop, an "&" that marks a key in one text but ends the other, and a literal
    // "&" against none all keep the texts apart. The test also expects "Open" and "Open..." to
    // hash differently.
    EXPECT_FALSE(SameComparableText(u"Open", u"Open."));
    EXPECT_FALSE(SameComparableText(u"&Open", u"Open&"));
    EXPECT_FALSE(SameComparableText(u"Fonts && Colours", u"Fonts Colours"));
    EXPECT_NE(ComparableTextHash(u"Open"), ComparableTextHash(u"Open..."));
}

} // namespace
