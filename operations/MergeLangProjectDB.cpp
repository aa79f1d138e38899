#include "operations/MergeLangProjectDB.h"

#include "files/LoadLangProjectDB.h"

void TQMLangProjectMerger::MergeProjectDB(TQMLangProjectDB& ResultDB, const TQMLangProjectDB& NewDB,
                                          const TQMLangProjectDB& OldDB) {
    FDB1.Assign(NewDB);
    FDB2.Assign(OldDB);
    BuildMergedDB(ResultDB);
}

TQMLoadResult TQMLangProjectMerger::MergeProjectDBWith(TQMLangProjectDB& ProjectDB, const QString& FileName) {
    TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(FileName, FDB2);
    if (!result)
        return result;
    FDB1.Assign(ProjectDB);
    BuildMergedDB(ProjectDB);
    return result;
}

void TQMLangProjectMerger::BuildMergedDB(TQMLangProjectDB& ResultDB) {
    ResultDB.ClearDB();
    ResultDB.LangAuthor = FDB2.LangAuthor;
    ResultDB.LangName = FDB2.LangName;
    ResultDB.LangComment = FDB2.LangComment;
    ResultDB.LangCode = FDB2.LangCode;
    ResultDB.LangVersion = FDB1.LangVersion;
    ResultDB.LangType = FDB1.LangType;
    for (int g = 0; g < FDB1.GroupCount(); ++g) {
        const pQMLangGroup group = FDB1.GetValue(quint32(g));
        for (const pQMLangItem r : group->Items) {
            // FindValue answers from the database's hash index: the first old item in global
            // order, as a walk would find it, without the walk.
            pQMLangItem s = FDB2.FindValue(r->OValueCRC, r->OwnerCRC);
            if (s == nullptr) {
                r->Flags |= lfNewValue;
                s = r;
            }
            ResultDB.AddValue(group->GroupName, s->OValue, s->TValue, r->Comment, s->OValueCRC, s->OwnerCRC,
                              s->IsTranslated, r->Flags);
        }
    }
}
