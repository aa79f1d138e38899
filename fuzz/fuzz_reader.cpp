// Any bytes as a project file: the reader must never crash, must say truthfully what it read,
// must not allocate for counts the file cannot back, and whatever it loads must save and load
// back to the same content.
#include "files/LoadLangProjectDB.h"
#include "files/ProjectFileLayout.h"

#include <QBuffer>

#include "FuzzCheck.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size) {
    QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(Data), qsizetype(Size));
    QBuffer device(&bytes);
    device.open(QIODevice::ReadOnly);
    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("before");
    const TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(device, db);

    using Status = TQMLoadResult::Status;
    QM_FUZZ_CHECK(result.status == Status::Loaded || result.status == Status::NotAProject ||
                  result.status == Status::Damaged);
    QM_FUZZ_CHECK(result.ItemsRead == db.ValueCount());
    // Every item came out of a whole record of the file.
    QM_FUZZ_CHECK(qint64(db.ValueCount()) * QlpLayout::kItemRecordSize <= qint64(Size));
    QM_FUZZ_CHECK(db.GroupCount() <= db.ValueCount());
    if (result.status == Status::NotAProject) {
        QM_FUZZ_CHECK(db.ValueCount() == 0);
        QM_FUZZ_CHECK(db.LangAuthor == QStringLiteral("before"));
        QM_FUZZ_CHECK(Size < 4 || bytes.left(4) != QByteArray("QLP\x01", 4) || Size < 8);
    } else {
        QM_FUZZ_CHECK(Size >= 8 && bytes.left(4) == QByteArray("QLP\x01", 4));
    }
    if (result.status == Status::Loaded)
        QM_FUZZ_CHECK(Size >= std::size_t(QlpLayout::kHeaderSize + QlpLayout::kPropertiesSize));
    if (Saveable(db))
        CheckSaveLoadRoundTrip(db);
    return 0;
}
