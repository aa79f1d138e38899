#include "operations/MergeLangProjectDB.h"

#include "files/LoadLangProjectDB.h"

#include <vector>

QString TQMLangProjectMerger::MasterRefusal(const TQMLangProjectDB& Master, const QString& MasterName) {
    if (Master.ValueCount() == 0)
        return QStringLiteral("\"%1\" holds no strings").arg(MasterName);
    return {};
}

void TQMLangProjectMerger::MergeProjectDB(TQMLangProjectDB& ResultDB, const TQMLangProjectDB& NewDB,
                                          const TQMLangProjectDB& OldDB) {
    // A source is copied only when it is the result itself, which is cleared before it is read;
    // otherwise it is only read, which spares a copy of a whole project per source.
    const TQMLangProjectDB* master = &NewDB;
    const TQMLangProjectDB* old = &OldDB;
    if (&ResultDB == &NewDB) {
        FDB1.Assign(NewDB);
        master = &FDB1;
    }
    if (&ResultDB == &OldDB) {
        FDB2.Assign(OldDB);
        old = &FDB2;
    }
    BuildMergedDB(ResultDB, *master, *old);
}

TQMLoadResult TQMLangProjectMerger::MergeProjectDBWith(TQMLangProjectDB& ProjectDB, const QString& FileName) {
    TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(FileName, FDB2);
    if (!result)
        return result;
    FDB1.Assign(ProjectDB);
    BuildMergedDB(ProjectDB, FDB1, FDB2);
    return result;
}

void TQMLangProjectMerger::BuildMergedDB(TQMLangProjectDB& ResultDB, const TQMLangProjectDB& Master,
                                         const TQMLangProjectDB& Old) {
    ResultDB.ClearDB();
    ResultDB.LangAuthor = Old.LangAuthor;
    ResultDB.LangName = Old.LangName;
    ResultDB.LangComment = Old.LangComment;
    ResultDB.LangCode = Old.LangCode;
    ResultDB.LangVersion = Master.LangVersion;
    ResultDB.LangType = Master.LangType;
    // The lookups of a group are made first, all together: they do not depend on each other, so
    // their cache misses overlap instead of following one another.
    constexpr std::size_t kAhead = 8;
    constexpr std::size_t kLookAhead = 8;
    std::vector<pQMLangItem> found;
    for (int g = 0; g < Master.GroupCount(); ++g) {
        const pQMLangGroup group = Master.GetValue(quint32(g));
        const std::vector<pQMLangItem>& items = group->Items;
        found.resize(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kLookAhead < items.size())
                Old.PrefetchValue(items[i + kLookAhead]->OValueCRC, items[i + kLookAhead]->OwnerCRC);
            // FindValue answers from the database's hash index: the first old item in global
            // order, as a walk would find it, without the walk.
            found[i] = Old.FindValue(items[i]->OValueCRC, items[i]->OwnerCRC);
            __builtin_prefetch(found[i] != nullptr ? found[i] : items[i]);
        }
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kAhead < items.size())
                PrefetchTexts(found[i + kAhead] != nullptr ? found[i + kAhead] : items[i + kAhead]);
            const pQMLangItem r = items[i];
            // A string the old project lacks is new; the master itself is never changed.
            const pQMLangItem s = found[i] != nullptr ? found[i] : r;
            const TQMLangFlags flags = found[i] != nullptr ? r->Flags : (r->Flags | lfNewValue);
            ResultDB.AddValue(group->GroupName, s->OValue, s->TValue, r->Comment, s->OValueCRC, s->OwnerCRC,
                              s->IsTranslated, flags);
        }
    }
}
