#pragma once

#include "operations/StringChecks.h"

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <vector>

#include "spelling/SpellTokens.h"

class TQMLangProjectDB;
class TQMProjectDictionary;
class TQMSpellDictionary;

// A word the dictionary does not know, where it stands in the text checked: Start and Length
// count the text's own characters (an accelerator "&" inside the word included), so the editor
// underlines exactly them.
struct TQMMisspelling {
    qsizetype Start = 0;
    qsizetype Length = 0;
    QString Word; // as looked up: without accelerators, "’" as "'"

    friend bool operator==(const TQMMisspelling&, const TQMMisspelling&) = default;
};

// The spell check of one project: the language's dictionary plus what the project adds to it
// (its dictionary file, its glossary terms, its do-not-translate names, the words ignored while
// the editor runs). One checker serves the check engine (through TQMSpellingProvider) and the
// editor's underline and context menu, so both find the same words. Not thread-safe: it keeps a
// cache of the dictionary's answers.
class TQMSpellChecker {
public:
    TQMSpellChecker();
    ~TQMSpellChecker();

    // The dictionary of the project's language; nullptr (or none set) checks nothing. Shared, as
    // the editor keeps one dictionary while projects of that language come and go.
    void SetDictionary(std::shared_ptr<const TQMSpellDictionary> Dictionary);
    const TQMSpellDictionary* Dictionary() const { return FDictionary.get(); }
    bool HasDictionary() const { return FDictionary != nullptr; }

    // The project dictionary, read each time a word is checked (so a word added to it counts at
    // once); it must outlive the checker or be replaced first. nullptr: none.
    void SetProjectDictionary(const TQMProjectDictionary* Words) { FProjectWords = Words; }
    // Terms that are never checked, of one word or several ("Quillmark", "Layer Mask"): the
    // glossary's terms and the do-not-translate names. Matched without regard to case.
    void SetTerms(const QStringList& Terms);
    // Words ignored until the checker goes away (the editor's "Ignore"): exact spelling.
    void IgnoreWord(QStringView Word);

    // The skip rules that apply; all by default. Fewer only to measure what each one removes.
    void SetRules(TQMSpellRules Rules) { FRules = Rules; }
    TQMSpellRules Rules() const { return FRules; }

    // The misspelt words of Text, in order; Text is stored (paragraph breaks as "\r") or as the
    // editor shows it ("#PARA"). Native, when given, is the string's native text: its words are
    // not checked in the translation. Empty without a dictionary.
    std::vector<TQMMisspelling> Misspellings(QStringView Text, QStringView Native = {}) const;
    void Misspellings(QStringView Text, QStringView Native, std::vector<TQMMisspelling>& Found) const;

    // Up to Max corrections for Word, best first; empty without a dictionary.
    QStringList Suggestions(QStringView Word, int Max = 8) const;

private:
    bool IsKnown(const QString& Word) const;
    bool IsKnownCompoundHead(const QString& Part) const;
    // Checks one word (or part of one) at Start..Start+Length of Text; appends it to Found when
    // misspelt.
    void CheckWord(QStringView Text, qsizetype Start, qsizetype Length, const QString& Word, bool Dotted,
                   std::vector<TQMMisspelling>& Found) const;
    // Whether the project's lists (its dictionary, the session's ignores, the native text's words)
    // take Word out.
    bool IsListed(const QString& Word) const;

    std::shared_ptr<const TQMSpellDictionary> FDictionary;
    const TQMProjectDictionary* FProjectWords = nullptr;
    TQMSpellRules FRules = kAllSpellRules;
    QSet<QString> FTermWords;                    // one-word terms, case-folded
    QHash<QString, QList<QStringList>> FPhrases; // first word, case-folded -> the rest of each term
    QSet<QString> FIgnored;
    // The dictionary's answers so far: a project repeats its words thousands of times.
    mutable QHash<QString, bool> FKnown;
    // The native text's words while one text is checked: a few, so a list.
    mutable std::vector<QString> FNativeWords;
};

// The check `spelling` for the project checker: the misspelt words of every checked translation,
// one finding a string ("'Fenstr' is not in the dictionary de_DE"). Do-not-translate strings and
// translations that are their native text unchanged are not checked. The checker must outlive it.
class TQMSpellingProvider : public TQMCheckProvider {
public:
    explicit TQMSpellingProvider(const TQMSpellChecker& Checker) : FChecker(Checker) {}
    QLatin1StringView CheckId() const override { return kCheckSpelling; }
    void Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const override;
    // The misspellings the check finds in Item's translation (positions in TValue).
    std::vector<TQMMisspelling> MisspellingsOf(const TQMLangItem& Item) const;

private:
    const TQMSpellChecker& FChecker;
};

// The one-line message of a finding about Words in the dictionary named Dictionary.
QString SpellingMessage(const std::vector<TQMMisspelling>& Words, const QString& Dictionary);

// The native texts of a project's do-not-translate strings that read as names (one line of at
// most four words), for TQMSpellChecker::SetTerms.
QStringList DoNotTranslateTerms(const TQMLangProjectDB& ProjectDB);
