#include "files/BoundedInput.h"

#include "files/OpenForReading.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

TQMLoadResult OpenBoundedFile(QFile& File, qint64 MaxBytes) {
    TQMLoadResult result;
    result.FileName = File.fileName();
    const QFileInfo info(result.FileName);
    if (info.exists() && !info.isDir() && !info.isFile()) {
        result.status = TQMLoadResult::Status::CannotOpen;
        result.Reason = QStringLiteral("it is not a regular file");
        return result;
    }
    result = OpenForReading(File);
    if (!result)
        return result;
    // Asked again of the open file, which is the one read even if the name changed meanwhile.
    if (File.size() > MaxBytes) {
        File.close();
        result.status = TQMLoadResult::Status::CannotOpen;
        result.Reason = QStringLiteral("it is larger than %1 bytes").arg(QLocale::c().toString(MaxBytes));
    }
    return result;
}
