#include "files/AtomicWrite.h"

#include <QDir>
#include <QFileInfo>
#include <QSaveFile>

bool WriteAll(QIODevice& Device, const char* Data, qint64 Size, QString& Error) {
    while (Size > 0) {
        const qint64 written = Device.write(Data, Size);
        if (written <= 0) {
            Error = Device.errorString();
            if (Error.isEmpty() || Error == QStringLiteral("Unknown error"))
                Error = QStringLiteral("write failed");
            return false;
        }
        Data += written;
        Size -= written;
    }
    return true;
}

TQMWriteResult WriteFileAtomically(const QString& FileName, const TQMDeviceWriter& Writer,
                                   const TQMDeviceDecorator& Decorator) {
    if (FileName.isEmpty())
        return TQMWriteResult::Failure(FileName, QStringLiteral("no file name given"));
    const QFileInfo info(FileName);
    if (info.isDir())
        return TQMWriteResult::Failure(FileName, QStringLiteral("it is a folder"));
    if (!info.absoluteDir().exists())
        return TQMWriteResult::Failure(FileName, QStringLiteral("the folder does not exist"));

    QSaveFile file(FileName);
    // Never fall back to writing the target in place: that is what loses a project on a full disk.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return TQMWriteResult::Failure(FileName, file.errorString());

    QString error;
    bool ok;
    if (Decorator) {
        std::unique_ptr<QIODevice> device = Decorator(file);
        ok = Writer(*device, error);
        if (ok && device->isOpen())
            device->close();
    } else {
        ok = Writer(file, error);
    }
    if (!ok) {
        file.cancelWriting();
        return TQMWriteResult::Failure(FileName, error.isEmpty() ? QStringLiteral("write failed") : error);
    }
    if (!file.commit())
        return TQMWriteResult::Failure(FileName, file.errorString());
    return TQMWriteResult::Success(FileName);
}
