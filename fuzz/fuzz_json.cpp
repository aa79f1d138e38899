// Any bytes as the JSON form of a project: from-json must never crash; whatever it accepts must
// print back to JSON that reads to the same project, and save and load back unchanged.
#include "files/ProjectJson.h"

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    const QByteArray json = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    TQMLangProjectDB db;
    QString error;
    if (!ProjectDBFromJson(json, db, error)) {
        QM_FUZZ_CHECK(!error.isEmpty());
        return 0;
    }
    TQMLangProjectDB again;
    QM_FUZZ_CHECK(ProjectDBFromJson(ProjectDBToJson(db), again, error));
    QM_FUZZ_CHECK(SameProject(db, again));
    if (Saveable(db))
        CheckSaveLoadRoundTrip(db);
    return 0;
}
