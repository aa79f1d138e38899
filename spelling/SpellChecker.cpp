/*
 * Finds misspelled words in a translation and turns them into check findings. Misspellings
 * tokenizes the text (and the native text under the NativeWords rule), passes over terms and term
 * phrases, and sends each remaining word to CheckWord. CheckWord accepts listed words, dictionary
 * words, dotted abbreviations and compound heads, then splits the word at hyphens, dots and
 * apostrophes and marks only the unknown parts. Const methods fill the FKnown cache and rewrite
 * FNativeWords, so that state is shared between calls; SetDictionary empties the cache.
 * TQMSpellingProvider applies the checker to one item.
 */
#include "spelling/SpellChecker.h"

#include "model/LangProjectDB.h"

#include <algorithm>

#include "spelling/ProjectDictionary.h"
#include "spelling/SpellDictionary.h"

namespace {

// The cache of the dictionary's answers is dropped when it grows past this, so that a long
// session does not keep every word it ever saw.
constexpr qsizetype kMaxCachedWords = 1 << 18;

bool IsPartSeparator(QChar C) {
    return C == u'-' || C == u'.';
}

bool IsApostrophe(QChar C) {
    return C == u'\'' || C == u'\u2019';
}

// The word of the characters Text[From, To) as the tokenizer forms it.
QString WordOf(QStringView Text, qsizetype From, qsizetype To) {
    // An "&" followed by any other character is dropped as an accelerator, so "Fi&le" gives
    // "File"; in "&&x" the first "&" is kept and the second dropped, giving "&x". Curly
    // apostrophes become straight ones so that both spellings compare equal.
    QString word;
    word.reserve(To - From);
    for (qsizetype i = From; i < To; ++i) {
        if (Text[i] == u'&' && i + 1 < To && Text[i + 1] != u'&')
            continue;
        word += IsApostrophe(Text[i]) ? QChar(u'\'') : Text[i];
    }
    return word;
}

} // namespace

TQMSpellChecker::TQMSpellChecker() = default;
TQMSpellChecker::~TQMSpellChecker() = default;

void TQMSpellChecker::SetDictionary(std::shared_ptr<const TQMSpellDictionary> Dictionary) {
    FDictionary = std::move(Dictionary);
    // The cached answers belong to the old dictionary, so they are dropped.
    FKnown.clear();
}

void TQMSpellChecker::SetTerms(const QStringList& Terms) {
    FTermWords.clear();
    FPhrases.clear();
    std::vector<TQMSpellToken> tokens;
    for (const QString& term : Terms) {
        // Terms are split with the accelerator rule alone and lower-cased. A one-word term goes to
        // FTermWords; a longer one is filed under its first word with the rest as a list, so
        // "Layer Mask" adds ["mask"] under "layer".
        SpellTokens(term, TQMSpellRule::Accelerators, tokens);
        QStringList words;
        for (const TQMSpellToken& token : tokens) {
            if (!token.Word.isEmpty())
                words << token.Word.toLower();
        }
        if (words.size() == 1)
            FTermWords.insert(words.front());
        else if (words.size() > 1)
            FPhrases[words.front()].append(words.mid(1));
    }
}

void TQMSpellChecker::IgnoreWord(QStringView Word) {
    if (!Word.isEmpty())
        FIgnored.insert(WordOf(Word, 0, Word.size()));
}

bool TQMSpellChecker::IsKnown(const QString& Word) const {
    if (const auto it = FKnown.constFind(Word); it != FKnown.cend())
        return *it;
    if (FKnown.size() >= kMaxCachedWords)
        FKnown.clear();
    // FDictionary must be set; IsKnown is reached only through Misspellings, which returns early
    // when no dictionary is set.
    const bool known = FDictionary->IsKnown(Word);
    FKnown.insert(Word, known);
    return known;
}

bool TQMSpellChecker::IsListed(const QString& Word) const {
    if (FRules.testFlag(TQMSpellRule::ProjectWords) &&
        ((FProjectWords != nullptr && FProjectWords->Contains(Word)) || FIgnored.contains(Word)))
        return true;
    return FRules.testFlag(TQMSpellRule::NativeWords) &&
           std::find(FNativeWords.begin(), FNativeWords.end(), Word) != FNativeWords.end();
}

bool TQMSpellChecker::IsKnownCompoundHead(const QString& Part) const {
    // A head joined to the rest by a linking "s" ("Rechtschreibungs-") or a verb's stem
    // ("Einblend-"): the dictionary knows the word, not the head.
    if (Part.size() < 4)
        return false;
    return (Part.endsWith(u's') && IsKnown(Part.chopped(1))) || IsKnown(Part + QStringLiteral("en")) ||
           IsKnown(Part + u'n');
}

void TQMSpellChecker::CheckWord(QStringView Text, qsizetype Start, qsizetype Length, const QString& Word, bool Dotted,
                                std::vector<TQMMisspelling>& Found) const {
    if (IsListed(Word) || IsKnown(Word))
        return;
    // "usw.", "etc.": the dictionary may know an abbreviation with its dot only.
    const qsizetype end = Start + Length;
    if (end < Text.size() && Text[end] == u'.' && IsKnown(Word + u'.'))
        return;
    // "Rechtschreibungs- und Grammatikprüfung": the head of a compound whose rest comes later.
    if (end < Text.size() && Text[end] == u'-' && IsKnownCompoundHead(Word))
        return;
    // A dotted name the dictionary does not know is a file or host name ("readme.txt").
    if (Dotted && FRules.testFlag(TQMSpellRule::Technical))
        return;
    // A compound ("PNG-Datei", "E-Mail-Konto") or an elision ("l'image") is checked part by part,
    // and only the unknown parts are marked.
    qsizetype partStart = Start;
    bool split = false;
    // The loop runs up to end inclusive so that the last part is closed there. When no separator
    // was met, the word is not split and is marked whole below. For "PNG-Datei", the "-" closes
    // "PNG" and end closes "Datei".
    for (qsizetype i = Start; i <= end; ++i) {
        const bool apostrophe = i < end && IsApostrophe(Text[i]);
        if (i < end && !IsPartSeparator(Text[i]) && !apostrophe)
            continue;
        if (i == end && !split)
            break;
        split = true;
        // An elided article or pronoun keeps its apostrophe ("l'", "d'", "qu'").
        const qsizetype partEnd = apostrophe ? i + 1 : i;
        const QString part = WordOf(Text, partStart, partEnd);
        const qsizetype letters = apostrophe ? part.size() - 1 : part.size();
        // One-letter parts are never marked, so the "l" of "l'image" passes. An elided part is
        // also accepted when the dictionary knows it without its apostrophe, and any part before a
        // separator may be a compound head.
        if (letters > 1 && SpellShapeSkip(part, FRules) == TQMSpellRule(0) && !IsListed(part) && !IsKnown(part) &&
            !(apostrophe && IsKnown(part.chopped(1))) && !(i < end && IsKnownCompoundHead(part)))
            Found.push_back({partStart, partEnd - partStart, part});
        // After an apostrophe, partStart moves past it as well, since the apostrophe stayed in the
        // part before.
        partStart = i + 1;
    }
    if (!split)
        Found.push_back({Start, Length, Word});
}

void TQMSpellChecker::Misspellings(QStringView Text, QStringView Native, std::vector<TQMMisspelling>& Found) const {
    if (FDictionary == nullptr)
        return;
    // The token buffer keeps its capacity between calls on the same thread.
    thread_local std::vector<TQMSpellToken> tokens;
    FNativeWords.clear();
    if (FRules.testFlag(TQMSpellRule::NativeWords) && !Native.isEmpty()) {
        SpellTokens(Native, FRules, tokens);
        for (TQMSpellToken& token : tokens) {
            if (!token.Word.isEmpty())
                FNativeWords.push_back(std::move(token.Word));
        }
    }
    SpellTokens(Text, FRules, tokens);
    const bool terms = FRules.testFlag(TQMSpellRule::Terms) && (!FTermWords.isEmpty() || !FPhrases.isEmpty());
    for (std::size_t k = 0; k < tokens.size(); ++k) {
        const TQMSpellToken& token = tokens[k];
        if (token.Skip != TQMSpellRule(0) || token.Word.isEmpty())
            continue;
        if (terms) {
            const QString folded = token.Word.toLower();
            if (FTermWords.contains(folded))
                continue;
            // A term of several words: the words that follow, compared the same way.
            std::size_t phraseEnd = 0;
            // Of all phrases starting with this word, the longest one that fully matches wins.
            // With "Layer Mask" in the terms and the tokens "Layer", "Mask", "is", phraseEnd is k
            // + 2 and k becomes k + 1, so the loop's increment resumes at "is"; the phrase's later
            // tokens are not checked.
            for (const QStringList& rest : FPhrases.value(folded)) {
                std::size_t j = k + 1;
                qsizetype matched = 0;
                while (matched < rest.size() && j < tokens.size() &&
                       tokens[j].Word.compare(rest[matched], Qt::CaseInsensitive) == 0) {
                    ++matched;
                    ++j;
                }
                if (matched == rest.size())
                    phraseEnd = std::max(phraseEnd, j);
            }
            if (phraseEnd > 0) {
                k = phraseEnd - 1;
                continue;
            }
        }
        CheckWord(Text, token.Start, token.Length, token.Word, token.DottedName, Found);
    }
}

std::vector<TQMMisspelling> TQMSpellChecker::Misspellings(QStringView Text, QStringView Native) const {
    std::vector<TQMMisspelling> found;
    Misspellings(Text, Native, found);
    return found;
}

QStringList TQMSpellChecker::Suggestions(QStringView Word, int Max) const {
    if (FDictionary == nullptr)
        return {};
    return FDictionary->Suggestions(WordOf(Word, 0, Word.size()), Max);
}

std::vector<TQMMisspelling> TQMSpellingProvider::MisspellingsOf(const TQMLangItem& Item) const {
    // Do-not-translate items and items whose translation equals the native text are not checked.
    if (Item.Flags.testFlag(lfDontTranslate) || Item.TValue == Item.OValue)
        return {};
    return FChecker.Misspellings(Item.TValue, Item.OValue);
}

void TQMSpellingProvider::Check(const TQMLangItem& Item, quint32 GlobalIndex,
                                std::vector<TQMCheckFinding>& Found) const {
    if (!FChecker.HasDictionary())
        return;
    const std::vector<TQMMisspelling> words = MisspellingsOf(Item);
    // All misspellings of one item make a single warning.
    if (!words.empty())
        Found.push_back({kCheckSpelling, TQMCheckSeverity::Warning, GlobalIndex,
                         SpellingMessage(words, FChecker.Dictionary()->Name())});
}

QString SpellingMessage(const std::vector<TQMMisspelling>& Words, const QString& Dictionary) {
    QStringList quoted;
    for (const TQMMisspelling& word : Words) {
        const QString shown = u'\'' + word.Word + u'\'';
        // Each word is named once: 'foo', 'foo', 'bar' gives "'foo', 'bar' are not in the
        // dictionary" followed by its name.
        if (!quoted.contains(shown))
            quoted << shown;
    }
    return QStringLiteral("%1 %2 not in the dictionary %3")
        .arg(quoted.join(QStringLiteral(", ")), quoted.size() == 1 ? QStringLiteral("is") : QStringLiteral("are"),
             Dictionary);
}

QStringList DoNotTranslateTerms(const TQMLangProjectDB& ProjectDB) {
    QStringList terms;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            // Only short, single-line do-not-translate texts qualify, and of those only ones with
            // at most four words once white space is simplified; "Save As Copy" has two spaces and
            // becomes a term.
            if (!item->Flags.testFlag(lfDontTranslate) || item->OValue.size() > 60 || item->OValue.contains(u'\r'))
                continue;
            if (item->OValue.simplified().count(u' ') < 4)
                terms << item->OValue;
        }
    }
    return terms;
}
