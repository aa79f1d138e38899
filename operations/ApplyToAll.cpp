/*
 * Works out and applies Apply to All Identical. ApplyToAllIdentical walks every group's items in
 * order, so its running counter equals the global index, and returns the new state of each string
 * it would change. ApplyStringEdits writes such a list back, finding each string again by its
 * global index.
 */
#include "operations/ApplyToAll.h"

#include "model/LangProjectDB.h"

std::vector<TQMStringEdit> ApplyToAllIdentical(const TQMLangProjectDB& ProjectDB, qint32 Source) {
    std::vector<TQMStringEdit> edits;
    qint32 group = 0;
    qint32 value = 0;
    if (Source < 0 || !ProjectDB.FindValue(Source, group, value))
        return edits;
    const TQMLangItem& source = *ProjectDB.GetValue(quint32(group), quint32(value));
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            const qint32 current = index++;
            // Native texts are compared exactly, so a text that differs only in case or
            // accelerator is not identical.
            if (current == Source || item->Flags.testFlag(lfDontTranslate) || item->OValue != source.OValue)
                continue;
            const TQMStringState before = TQMStringState::Of(*item);
            const TQMStringState after = before.WithTranslation(source.TValue).WithCompletion(source.IsTranslated);
            if (after != before)
                edits.push_back({current, after});
        }
    }
    return edits;
}

void ApplyStringEdits(TQMLangProjectDB& ProjectDB, const std::vector<TQMStringEdit>& Edits) {
    for (const TQMStringEdit& edit : Edits) {
        qint32 group = 0;
        qint32 value = 0;
        // An index no longer in the project is skipped without a word.
        if (ProjectDB.FindValue(edit.Index, group, value))
            edit.State.ApplyTo(*ProjectDB.GetValue(quint32(group), quint32(value)));
    }
}
