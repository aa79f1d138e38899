#pragma once

#include <QFlags>
#include <QString>
#include <QStringView>

#include <vector>

// How an interface string is cut into the words a dictionary is asked about, and which pieces are
// not words of the language at all. A translation is full of things a dictionary never knows:
// "%1$s", "#PARA", "<b>", "&amp;", file names, "PDF", "MP3"; each is a false finding a translator
// learns to ignore, and then the real typo is ignored with them.

// The rules that take a piece out of the check, each one switchable so that what it removes can
// be measured.
enum class TQMSpellRule : quint16 {
    // "Ö&ffnen" is the word "Öffnen": an accelerator inside a word is dropped from it. Off, the
    // "&" cuts the word in two.
    Accelerators = 0x001,
    // "%s", "%1$d", "%1", "{0}", "{name}": the markers of the placeholders check.
    PlaceMarkers = 0x002,
    // "#PARA" in any letter case, as the editor shows a paragraph break.
    ParagraphMarkers = 0x004,
    // Tags ("<b>", "</a>", "<a href=...>") and entities ("&amp;", "&#8230;").
    Markup = 0x008,
    // Addresses, paths and names of the machine: "http://...", "www.example.org", "user@host",
    // "/usr/share", "C:\Temp", "file.txt", "snake_case".
    Technical = 0x010,
    // Words with a digit: "MP3", "3D", "x64", "2nd".
    Digits = 0x020,
    // All-capital abbreviations of two letters or more, also with a plural "s": "PDF", "URLs".
    Abbreviations = 0x040,
    // A capital after a small letter inside a word: product and program names ("iPhone",
    // "LibreOffice", "GtkWindow").
    MixedCase = 0x080,
    // The terms given to the checker: glossary terms and the native texts of do-not-translate
    // strings ("Quillmark").
    Terms = 0x100,
    // Words of the project dictionary (NAME.qlp.dic.txt) and words ignored for the session.
    ProjectWords = 0x200,
    // Words that stand in the native text as well: names and terms carried over unchanged
    // ("Thunar", "Bluetooth").
    NativeWords = 0x400,
};
Q_DECLARE_FLAGS(TQMSpellRules, TQMSpellRule)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQMSpellRules)

inline constexpr TQMSpellRules kAllSpellRules = TQMSpellRules(0x7FF);

// One piece of a text. Start and Length are positions in the text given (the "&" of an
// accelerator included), so an editor can underline exactly the characters typed.
struct TQMSpellToken {
    qsizetype Start = 0;
    qsizetype Length = 0;
    // The word to look up: the characters without accelerator "&"s and with "’" as "'". Empty
    // for a piece that is no word (a marker, a tag).
    QString Word;
    // The rule that takes it out of the check; empty (0) for a word to check.
    TQMSpellRule Skip = TQMSpellRule(0);
    // A word with inner "." that is checked whole first and, when the dictionary does not know
    // it, treated as technical ("z.B." is a word, "readme.txt" a file name).
    bool DottedName = false;
};

// Cuts Text into pieces, in order. Only the rules in Rules apply; Terms, ProjectWords and
// NativeWords need the checker's lists and are applied there. Text may be a stored text (paragraph breaks as "\r") or
// the editor's one-line form with "#PARA".
void SpellTokens(QStringView Text, TQMSpellRules Rules, std::vector<TQMSpellToken>& Tokens);

// The rule among Digits, Abbreviations and MixedCase that takes Word out by its shape alone; 0
// when none does (or the rule is not in Rules).
TQMSpellRule SpellShapeSkip(QStringView Word, TQMSpellRules Rules);

// The name of a rule as the measurement and the README show it: "accelerators", "digits", ...
QString SpellRuleName(TQMSpellRule Rule);
