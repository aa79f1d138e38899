#include "operations/MergeLangProjectDB.h"

#include "files/LoadLangProjectDB.h"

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
    for (int g = 0; g < Master.GroupCount(); ++g) {
        const pQMLangGroup group = Master.GetValue(quint32(g));
        for (const pQMLangItem r : group->Items) {
            // FindValue answers from the database's hash index: the first old item in global
            // order, as a walk would find it, without the walk.
            const pQMLangItem found = Old.FindValue(r->OValueCRC, r->OwnerCRC);
            // A string the old project lacks is new; the master itself is never changed.
            const pQMLangItem s = found != nullptr ? found : r;
            const TQMLangFlags flags = found != nullptr ? r->Flags : (r->Flags | lfNewValue);
            ResultDB.AddValue(group->GroupName, s->OValue, s->TValue, r->Comment, s->OValueCRC, s->OwnerCRC,
                              s->IsTranslated, flags);
        }
    }
}
