/*
 * Fills untranslated strings of a project from a list of sources and counts how many strings each
 * source filled. Each string is tried against every source with its own group first, then against
 * every source with no group. ProjectSource makes such a source from another project using two
 * hash tables of first translations: one keyed by native text and upper-cased group name, one by
 * native text alone. Both tables are held by shared pointers captured in the lookup, so it still
 * works after the project is gone.
 */
#include "operations/Pretranslate.h"

#include "model/LangProjectDB.h"

#include <QHash>

#include <memory>

TQMPretranslateReport Pretranslate(TQMLangProjectDB& ProjectDB, const std::vector<TQMPretranslateSource>& Sources,
                                   bool Complete) {
    TQMPretranslateReport report;
    // One counter per source, indexed by the source's position in Sources.
    report.FilledFrom.assign(Sources.size(), 0);
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        for (const pQMLangItem item : group.Items) {
            // A new string's translation starts as its native text.
            const bool untranslated = item->TValue.isEmpty() || (!item->IsTranslated && item->TValue == item->OValue);
            if (!untranslated || item->Flags.testFlag(lfDontTranslate))
                continue;
            std::optional<QString> found;
            std::size_t from = 0;
            for (const std::optional<QString>& inGroup :
                 {std::optional<QString>(group.GroupName), std::optional<QString>()}) {
                // The increment runs once more after a match, so from ends one past the matching
                // source. A match in source 0 leaves from at 1, which is why the count below uses
                // from - 1.
                for (from = 0; from < Sources.size() && !found; ++from)
                    found = Sources[from].Lookup(item->OValue, inGroup);
                if (found)
                    break;
            }
            // An empty match counts as no match, so the string is neither changed nor counted.
            if (!found || found->isEmpty())
                continue;
            item->TValue = *found;
            if (Complete)
                item->IsTranslated = true;
            ++report.Filled;
            ++report.FilledFrom[from - 1];
        }
    }
    return report;
}

TQMPretranslateSource ProjectSource(const QString& Name, const TQMLangProjectDB& ProjectDB) {
    // The first translation of each native text, in each group and in the project.
    auto byGroup = std::make_shared<QHash<std::pair<QString, QString>, QString>>();
    auto byNative = std::make_shared<QHash<QString, QString>>();
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        for (const pQMLangItem item : group.Items) {
            if (!item->IsTranslated || item->TValue.isEmpty() || item->Flags.testFlag(lfDontTranslate))
                continue;
            // The group name is upper-cased here, and the lookup upper-cases the requested group
            // the same way, so group matching ignores letter case.
            const std::pair<QString, QString> key{item->OValue, group.GroupName.toUpper()};
            // Only the first translation met, in group and item order, is kept; later ones with
            // the same key are skipped.
            if (!byGroup->contains(key))
                byGroup->insert(key, item->TValue);
            if (!byNative->contains(item->OValue))
                byNative->insert(item->OValue, item->TValue);
        }
    }
    return {Name,
            [byGroup, byNative](const QString& Native, const std::optional<QString>& Group) -> std::optional<QString> {
                if (Group) {
                    if (const auto it = byGroup->constFind({Native, Group->toUpper()}); it != byGroup->cend())
                        return *it;
                    return std::nullopt;
                }
                if (const auto it = byNative->constFind(Native); it != byNative->cend())
                    return *it;
                return std::nullopt;
            }};
}
