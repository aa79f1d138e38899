/*
 * Reads files whose names come from outside without ever blocking on a pipe or loading an
 * unbounded amount. On Unix, OpenBoundedFile checks the name with stat, opens it non-blocking,
 * checks again through the descriptor with fstat, then clears O_NONBLOCK and gives the descriptor
 * to the QFile. ReadBoundedFile opens through it and counts the bytes as they arrive, so a file
 * that grows past the bound is refused as well. Elsewhere, QFileInfo checks the name before
 * OpenForReading opens it, with no second look.
 */
#include "files/BoundedFile.h"

#include "files/OpenForReading.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <cerrno>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

TQMLoadResult Refused(const QString& FileName, TQMLoadResult::Status Status, const QString& Reason) {
    TQMLoadResult result;
    result.status = Status;
    result.FileName = FileName;
    result.Reason = Reason;
    return result;
}

// The unit is the largest that fits, truncated by the shift: a bound of 67108864 gives " (64
// MiB)", 65536 gives " (64 KiB)", and anything under 1024 gets no unit.
QString TooLarge(qint64 Size, const TQMFileBound& Bound) {
    const qint64 max = Bound.MaxBytes;
    const QString unit = max >= (1 << 20)   ? QStringLiteral(" (%1 MiB)").arg(max >> 20)
                         : max >= (1 << 10) ? QStringLiteral(" (%1 KiB)").arg(max >> 10)
                                            : QString();
    return QStringLiteral("it has %1 bytes, more than the %2 bytes%3 that %4 can have")
        .arg(Size)
        .arg(max)
        .arg(unit, Bound.What.toString());
}

#ifdef Q_OS_UNIX

QString NotAFile(mode_t Mode) {
    if (S_ISFIFO(Mode))
        return QStringLiteral("it is a pipe (FIFO), not a file");
    if (S_ISCHR(Mode))
        return QStringLiteral("it is a character device, not a file");
    if (S_ISBLK(Mode))
        return QStringLiteral("it is a block device, not a file");
    if (S_ISSOCK(Mode))
        return QStringLiteral("it is a socket, not a file");
    return QStringLiteral("it is not a file");
}

// What is wrong with a file of this kind and size; empty when it may be read.
TQMLoadResult Examine(const QString& FileName, const struct stat& Status, const TQMFileBound& Bound) {
    // A folder is reported as NotFound and every other non-regular kind as CannotOpen; size is
    // compared only for a regular file. The returned result has only FileName set, which callers
    // take as leave to read.
    if (S_ISDIR(Status.st_mode))
        return Refused(FileName, TQMLoadResult::Status::NotFound, QStringLiteral("it is a folder, not a file"));
    if (!S_ISREG(Status.st_mode))
        return Refused(FileName, TQMLoadResult::Status::CannotOpen, NotAFile(Status.st_mode));
    if (qint64(Status.st_size) > Bound.MaxBytes)
        return Refused(FileName, TQMLoadResult::Status::CannotOpen, TooLarge(qint64(Status.st_size), Bound));
    TQMLoadResult fine;
    fine.FileName = FileName;
    return fine;
}

#endif

} // namespace

TQMLoadResult OpenBoundedFile(QFile& File, const TQMFileBound& Bound, QIODevice::OpenMode Mode) {
    const QString fileName = File.fileName();
#ifdef Q_OS_UNIX
    const QByteArray path = QFile::encodeName(fileName);
    // Looked at before opening, so that neither a pipe nor a device is ever opened; and again
    // through the descriptor, in case something else was put under the name in between. The
    // open does not block on a pipe that has no writer.
    struct stat st {};
    // errno is saved at once, before later calls can change it; a missing name or a path through a
    // non-folder is NotFound, any other failure CannotOpen.
    if (::stat(path.constData(), &st) != 0) {
        const int error = errno;
        return Refused(fileName,
                       error == ENOENT || error == ENOTDIR ? TQMLoadResult::Status::NotFound
                                                           : TQMLoadResult::Status::CannotOpen,
                       qt_error_string(error));
    }
    if (TQMLoadResult examined = Examine(fileName, st, Bound); !examined)
        return examined;
    // O_NONBLOCK makes the open return at once even if a FIFO was put under the name since stat,
    // and the fstat check that follows then refuses it.
    const int handle = ::open(path.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0) {
        const int error = errno;
        return Refused(fileName, TQMLoadResult::Status::CannotOpen, qt_error_string(error));
    }
    if (::fstat(handle, &st) != 0) {
        const int error = errno;
        ::close(handle);
        return Refused(fileName, TQMLoadResult::Status::CannotOpen, qt_error_string(error));
    }
    if (TQMLoadResult examined = Examine(fileName, st, Bound); !examined) {
        ::close(handle);
        return examined;
    }
    // Blocking reads are restored before QFile takes the descriptor; if F_GETFL fails, the flags
    // are left as they are.
    if (const int flags = ::fcntl(handle, F_GETFL); flags >= 0)
        ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK);
    // With AutoCloseHandle the QFile owns the descriptor once open succeeds; on failure it is
    // still ours and is closed here.
    if (!File.open(handle, Mode, QFileDevice::AutoCloseHandle)) {
        const QString reason = File.errorString();
        ::close(handle);
        return Refused(fileName, TQMLoadResult::Status::CannotOpen, reason);
    }
    TQMLoadResult opened;
    opened.FileName = fileName;
    return opened;
#else
    const QFileInfo info(fileName);
    if (info.exists() && !info.isDir() && !info.isFile())
        return Refused(fileName, TQMLoadResult::Status::CannotOpen, QStringLiteral("it is not a file"));
    if (info.isFile() && info.size() > Bound.MaxBytes)
        return Refused(fileName, TQMLoadResult::Status::CannotOpen, TooLarge(info.size(), Bound));
    return OpenForReading(File, Mode);
#endif
}

TQMLoadResult ReadBoundedFile(const QString& FileName, const TQMFileBound& Bound, QByteArray& Data) {
    Data.clear();
    QFile file(FileName);
    TQMLoadResult result = OpenBoundedFile(file, Bound);
    if (!result)
        return result;
    // One byte more than the bound tells a file that grew past it since it was looked at.
    const qint64 expected = std::min(file.size(), Bound.MaxBytes);
    Data.reserve(qsizetype(expected));
    char block[1 << 16];
    qint64 total = 0;
    while (true) {
        const qint64 got = file.read(block, qint64(sizeof block));
        if (got < 0)
            return Refused(FileName, TQMLoadResult::Status::CannotOpen, file.errorString());
        if (got == 0)
            break;
        total += got;
        // With a 65536-byte bound and a file grown to 70000 bytes, the first block brings the
        // total to exactly 65536 and is kept; the next 4464 bytes make it 70000, so Data is
        // emptied and the file refused.
        if (total > Bound.MaxBytes) {
            Data.clear();
            return Refused(FileName, TQMLoadResult::Status::CannotOpen, TooLarge(total, Bound));
        }
        Data.append(block, qsizetype(got));
    }
    return result;
}
