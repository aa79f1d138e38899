/*
 * Finds glossary terms in native texts and checks translations against them. FindGlossaryTerms
 * collects each entry's whole-word ranges. Check reports a term when none of its glossary
 * translations is in the translation. MayStayAsIs tells whether the terms cover every letter and
 * digit of a text.
 */
#include "operations/GlossaryCheck.h"

#include "model/LangProjectDB.h"

#include <algorithm>

std::vector<TQMGlossaryMatch> FindGlossaryTerms(QStringView NativeText, const std::vector<TQMGlossaryEntry>& Entries) {
    std::vector<TQMGlossaryMatch> matches;
    for (std::size_t e = 0; e < Entries.size(); ++e) {
        for (const TQMTextRange& range : FindPhrase(NativeText, Entries[e].Term))
            matches.push_back({qsizetype(e), range});
    }
    // Stable, so terms that start at the same place stay in glossary order.
    std::stable_sort(matches.begin(), matches.end(), [](const TQMGlossaryMatch& A, const TQMGlossaryMatch& B) {
        return A.Range.Start < B.Range.Start;
    });
    return matches;
}

void TQMGlossaryCheck::Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const {
    if (Item.Flags.testFlag(lfDontTranslate) || FEntries.empty())
        return;
    std::vector<QString> reported; // each term once per string
    for (const TQMGlossaryMatch& match : FindGlossaryTerms(Item.OValue, FEntries)) {
        const TQMGlossaryEntry& entry = FEntries[std::size_t(match.Entry)];
        // Terms are compared in MatchText form, so entries differing only in case or accelerator
        // count as one term: reported once, and satisfied by any of their translations.
        const QString term = MatchText(entry.Term);
        if (entry.Translation.trimmed().isEmpty() ||
            std::find(reported.begin(), reported.end(), term) != reported.end())
            continue;
        // Any translation the glossary gives for the same term will do.
        bool translated = false;
        QStringList expected;
        for (const TQMGlossaryEntry& other : FEntries) {
            if (MatchText(other.Term) != term || other.Translation.trimmed().isEmpty())
                continue;
            expected << QStringLiteral("'%1'").arg(other.Translation);
            // The false argument allows a match inside a word, so a compound holding the
            // translation satisfies the term.
            if (!FindPhrase(Item.TValue, other.Translation, false).empty())
                translated = true;
        }
        if (translated)
            continue;
        reported.push_back(term);
        Found.push_back(
            {kCheckGlossary, TQMCheckSeverity::Warning, GlobalIndex,
             QStringLiteral("the glossary term '%1' is not translated as %2")
                 .arg(Item.OValue.mid(match.Range.Start, match.Range.Length), expected.join(QStringLiteral(" or ")))});
    }
}

bool TQMGlossaryCheck::MayStayAsIs(QStringView NativeText) const {
    if (FEntries.empty())
        return false;
    const std::vector<TQMGlossaryMatch> matches = FindGlossaryTerms(NativeText, FEntries);
    if (matches.empty())
        return false;
    // One flag per character of the native text, and each match marks its range. For "Brush Size"
    // with the terms "Brush" and "Size", only the space stays unmarked, so the text may stay;
    // "Brush 2" with only "Brush" fails on the 2.
    std::vector<bool> covered(std::size_t(NativeText.size()), false);
    for (const TQMGlossaryMatch& match : matches)
        std::fill_n(covered.begin() + match.Range.Start, match.Range.Length, true);
    for (qsizetype i = 0; i < NativeText.size(); ++i) {
        if (!covered[std::size_t(i)] && NativeText[i].isLetterOrNumber())
            return false;
    }
    return true;
}
