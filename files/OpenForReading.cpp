#include "files/OpenForReading.h"

#include <QFile>
#include <QFileInfo>

#include <cerrno>

TQMLoadResult OpenForReading(QFile& File, QIODevice::OpenMode Mode) {
    TQMLoadResult result;
    result.FileName = File.fileName();
    // Asked before opening, so that a folder gets words of its own instead of whatever the system
    // answers when one is opened as a file.
    const QFileInfo info(result.FileName);
    if (!info.exists() || info.isDir()) {
        result.status = TQMLoadResult::Status::NotFound;
        result.Reason = info.isDir() ? QStringLiteral("it is a folder, not a file") : qt_error_string(ENOENT);
        return result;
    }
    if (!File.open(Mode)) {
        result.status = TQMLoadResult::Status::CannotOpen;
        result.Reason = File.errorString();
    }
    return result;
}
