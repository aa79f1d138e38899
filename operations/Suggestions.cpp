/*
 * Builds suggestions from the open project's finished translations and merges them with matches
 * from elsewhere. The constructor walks every group's items once, numbering each, and files the
 * translated ones under the id the fuzzy index gives their native text. Suggest looks a native
 * text up in that index, expands each hit into its filed sources, and drops the excluded string
 * and repeats. MergeSuggestions joins the project's list and the memory's, orders them by score
 * and cuts the result to the limit.
 */
#include "operations/Suggestions.h"

#include "model/LangProjectDB.h"

#include <algorithm>

TQMProjectMatcher::TQMProjectMatcher(const TQMLangProjectDB& ProjectDB) {
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        for (const pQMLangItem item : group.Items) {
            // The number is taken before the skip checks, so it stays the item's position across
            // all groups even though untranslated and do-not-translate items are not indexed.
            const qint32 string = index++;
            if (!item->IsTranslated || item->TValue.isEmpty() || item->Flags.testFlag(lfDontTranslate))
                continue;
            const quint32 id = FIndex.Add(item->OValue);
            // Each id holds a list, so several strings filed under one id are all kept.
            if (id >= FSources.size())
                FSources.resize(id + 1);
            FSources[id].push_back({string, item->OValue, item->TValue, group.GroupName});
        }
    }
}

std::vector<TQMSuggestion> TQMProjectMatcher::Suggest(const QString& NativeText, qint32 Exclude, int MinScore,
                                                      int Max) const {
    std::vector<TQMSuggestion> result;
    // A few more than asked for: the focused string and repeated translations drop out.
    for (const TQMFuzzyIndex::TQMHit& hit : FIndex.Lookup(NativeText, MinScore, Max + 4)) {
        for (const TQMSource& source : FSources[hit.Id]) {
            if (source.String == Exclude)
                continue;
            // Two strings with the same native text and translation give one suggestion; the first
            // one met is kept.
            const bool repeated = std::any_of(result.begin(), result.end(), [&source](const TQMSuggestion& S) {
                return S.Native == source.Native && S.Translation == source.Translation;
            });
            if (repeated)
                continue;
            TQMSuggestion suggestion;
            suggestion.Origin = TQMMatchOrigin::Project;
            suggestion.Score = hit.Score;
            suggestion.Native = source.Native;
            suggestion.Translation = source.Translation;
            suggestion.Group = source.Group;
            suggestion.String = source.String;
            if (hit.Score < 100)
                suggestion.Differences = DifferingWords(NativeText, source.Native);
            result.push_back(std::move(suggestion));
        }
    }
    // A negative Max is taken as zero.
    if (result.size() > std::size_t(std::max(Max, 0)))
        result.resize(std::size_t(std::max(Max, 0)));
    return result;
}

std::vector<TQMSuggestion> MergeSuggestions(std::vector<TQMSuggestion> ProjectMatches,
                                            std::vector<TQMSuggestion> MemoryMatches, int Max) {
    std::vector<TQMSuggestion> all = std::move(ProjectMatches);
    all.insert(all.end(), std::make_move_iterator(MemoryMatches.begin()), std::make_move_iterator(MemoryMatches.end()));
    // stable_sort keeps the given order among equal scores, and the project's entries come first
    // in all, so they win ties; a later duplicate is the one dropped below.
    std::stable_sort(all.begin(), all.end(),
                     [](const TQMSuggestion& A, const TQMSuggestion& B) { return A.Score > B.Score; });
    std::vector<TQMSuggestion> result;
    for (TQMSuggestion& suggestion : all) {
        if (result.size() >= std::size_t(std::max(Max, 0)))
            break;
        const bool repeated = std::any_of(result.begin(), result.end(), [&suggestion](const TQMSuggestion& S) {
            return S.Native == suggestion.Native && S.Translation == suggestion.Translation;
        });
        if (!repeated)
            result.push_back(std::move(suggestion));
    }
    return result;
}
