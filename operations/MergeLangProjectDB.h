#pragma once

#include "files/IoResult.h"
#include "model/LangProjectDB.h"

// Carries a translator's work into a new master project: the result has exactly the master's
// groups and strings; strings the old project had get its translation and completion mark,
// the others are flagged lfNewValue.
class TQMLangProjectMerger {
public:
    // Why Master cannot be merged into, or an empty string when it can; MasterName names it in the
    // message. The result has exactly the master's strings, so a master without any would drop
    // every translation of the old project: the editor and qmlang both refuse it.
    static QString MasterRefusal(const TQMLangProjectDB& Master, const QString& MasterName);

    // ResultDB may be the same database as NewDB or OldDB: both are copied before it is cleared.
    void MergeProjectDB(TQMLangProjectDB& ResultDB, const TQMLangProjectDB& NewDB, const TQMLangProjectDB& OldDB);

    // Merges the project file FileName (the old project) into ProjectDB (the master). ProjectDB
    // is changed only when the file was read completely; otherwise the result says why not.
    TQMLoadResult MergeProjectDBWith(TQMLangProjectDB& ProjectDB, const QString& FileName);

private:
    void BuildMergedDB(TQMLangProjectDB& ResultDB, const TQMLangProjectDB& Master, const TQMLangProjectDB& Old);

    TQMLangProjectDB FDB1; // private copy of the new master, when it is also the result
    TQMLangProjectDB FDB2; // private copy of the old project, when it is also the result (or read from a file)
};
