/*
 * Searches a project's strings for a phrase. ProjectConcordance builds a hit from each string's
 * texts and keeps it when MarkConcordanceHit finds the phrase in at least one of them.
 */
#include "operations/Concordance.h"

#include "model/LangProjectDB.h"

bool MarkConcordanceHit(TQMConcordanceHit& Hit, const QString& Phrase) {
    Hit.NativeRanges = FindPhrase(Hit.Native, Phrase);
    Hit.TranslationRanges = FindPhrase(Hit.Translation, Phrase);
    return !Hit.NativeRanges.empty() || !Hit.TranslationRanges.empty();
}

std::vector<TQMConcordanceHit> ProjectConcordance(const TQMLangProjectDB& ProjectDB, const QString& Phrase, int Max) {
    std::vector<TQMConcordanceHit> hits;
    // A phrase whose MatchText form is empty matches nothing, so no string is looked at.
    if (MatchText(Phrase).isEmpty())
        return hits;
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        for (const pQMLangItem item : group.Items) {
            // Checked before each string is read, so a Max of 0 or less yields no hits.
            if (hits.size() >= std::size_t(qMax(Max, 0)))
                return hits;
            TQMConcordanceHit hit;
            hit.String = index++;
            hit.Native = item->OValue;
            hit.Translation = item->TValue;
            hit.Group = group.GroupName;
            if (MarkConcordanceHit(hit, Phrase))
                hits.push_back(std::move(hit));
        }
    }
    return hits;
}
