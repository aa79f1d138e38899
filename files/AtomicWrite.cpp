#include "files/AtomicWrite.h"

#include "files/BlockOutput.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

#ifdef Q_OS_UNIX
#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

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

TQMFileIdentity FileIdentityOf(const QString& FileName) {
#ifdef Q_OS_UNIX
    struct stat st {};
    if (FileName.isEmpty() || ::stat(QFile::encodeName(FileName).constData(), &st) != 0)
        return {};
    return {quint64(st.st_dev), quint64(st.st_ino), true};
#else
    Q_UNUSED(FileName);
    return {};
#endif
}

namespace {

// Whether FileName now leads to the file Keep names.
bool LeadsToKept(const QString& FileName, const TQMKeepFile& Keep) {
    return Keep.Identity.Valid && FileIdentityOf(FileName) == Keep.Identity;
}

#ifdef Q_OS_LINUX
// Passes writes through to a file and has the kernel start writing each few MiB to the disk as
// soon as they are written, without waiting for them: the sync before the rename then finds most
// of the file already on its way, and the disk works while the writer is still producing, as it
// does for a plain copy that reads and writes in turn.
class TQMWritebackDevice : public QIODevice {
public:
    explicit TQMWritebackDevice(QFileDevice& Target) : FTarget(Target) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override {
        const qint64 written = FTarget.write(Data, Size);
        if (written < 0) {
            setErrorString(FTarget.errorString());
            return written;
        }
        FWritten += written;
        if (FWritten - FStarted >= kStride && FTarget.flush()) {
            ::sync_file_range(FTarget.handle(), FStarted, FWritten - FStarted, SYNC_FILE_RANGE_WRITE);
            FStarted = FWritten;
        }
        return written;
    }

private:
    static constexpr qint64 kStride = 8 << 20;
    QFileDevice& FTarget;
    qint64 FWritten = 0;
    qint64 FStarted = 0;
};
#endif

bool RunWriter(QIODevice& Target, const TQMDeviceWriter& Writer, const TQMDeviceDecorator& Decorator, QString& Error) {
    bool ok;
    if (Decorator) {
        std::unique_ptr<QIODevice> device = Decorator(Target);
        ok = Writer(*device, Error);
        if (ok && device->isOpen())
            device->close();
    } else {
        ok = Writer(Target, Error);
    }
    if (!ok && Error.isEmpty())
        Error = QStringLiteral("write failed");
    return ok;
}

#ifdef Q_OS_UNIX

// What an output name stands for. Only a regular file (or nothing yet) is replaced through a
// temporary file: renaming over anything else would put a file where a device or pipe was, which
// as root can even be the system's /dev/null.
struct TQMTarget {
    enum class Kind { Replace, Stream, Refuse };
    Kind kind = Kind::Replace;
    int Handle = -1;         // Stream: the descriptor to write into
    bool OwnsHandle = false; // Stream: opened here, so closed here
    QString Reason;          // Refuse
};

TQMTarget Refuse(const QString& Reason) {
    return {TQMTarget::Kind::Refuse, -1, false, Reason};
}

QString NotAFile(mode_t Mode) {
    if (S_ISSOCK(Mode))
        return QStringLiteral("it is a socket, not a file");
    if (S_ISBLK(Mode))
        return QStringLiteral("it is a block device, not a file");
    return QStringLiteral("it is not a file");
}

// The number of one of this process's open descriptors when FileName names it (/dev/stdout,
// /dev/fd/3, /proc/self/fd/1 and links to them), else -1. Such names are links the kernel makes
// up; what they lead to may be a pipe that has no path at all, or a file the shell opened for
// appending, so the descriptor itself is what is to be written.
int OwnDescriptor(const QString& FileName) {
    const QString descriptors = QStringLiteral("/proc/%1/fd").arg(getpid());
    QString path = QFileInfo(FileName).absoluteFilePath();
    for (int depth = 0; depth < 40; ++depth) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (!name.isEmpty() && std::all_of(name.begin(), name.end(), [](QChar c) { return c.isDigit(); }) &&
            QFileInfo(info.path()).canonicalFilePath() == descriptors) {
            bool ok = false;
            const int handle = name.toInt(&ok);
            return ok ? handle : -1;
        }
        if (!info.isSymLink())
            return -1;
        path = info.symLinkTarget();
    }
    return -1;
}

TQMTarget ExamineTarget(const QString& FileName) {
    const int own = OwnDescriptor(FileName);
    if (own >= 0) {
        struct stat st {};
        if (::fstat(own, &st) != 0)
            return Refuse(qt_error_string(errno));
        return {TQMTarget::Kind::Stream, own, false, {}};
    }
    const QByteArray path = QFile::encodeName(FileName);
    struct stat st {};
    if (::stat(path.constData(), &st) != 0)
        return errno == ENOENT ? TQMTarget{} : Refuse(qt_error_string(errno));
    if (S_ISREG(st.st_mode))
        return {};
    if (!S_ISFIFO(st.st_mode) && !S_ISCHR(st.st_mode))
        return Refuse(NotAFile(st.st_mode));
    // A pipe or a character device is a stream: there is nothing in it to keep safe. No O_TRUNC and
    // a second look at what was opened, so that a file put there meanwhile is neither cut nor
    // written in place.
    const int handle = ::open(path.constData(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return Refuse(qt_error_string(errno));
    if (::fstat(handle, &st) == 0 && (S_ISFIFO(st.st_mode) || S_ISCHR(st.st_mode)))
        return {TQMTarget::Kind::Stream, handle, true, {}};
    ::close(handle);
    return S_ISREG(st.st_mode) ? TQMTarget{} : Refuse(NotAFile(st.st_mode));
}

TQMWriteResult WriteStream(const QString& FileName, const TQMTarget& Target, const TQMDeviceWriter& Writer,
                           const TQMDeviceDecorator& Decorator) {
    QFile stream;
    // Unbuffered: each write reaches the descriptor at once, so its error is the one reported.
    if (!stream.open(Target.Handle, QIODevice::WriteOnly | QIODevice::Unbuffered,
                     Target.OwnsHandle ? QFileDevice::AutoCloseHandle : QFileDevice::DontCloseHandle)) {
        if (Target.OwnsHandle)
            ::close(Target.Handle);
        return TQMWriteResult::Failure(FileName, stream.errorString());
    }
    QString error;
    const bool ok = RunWriter(stream, Writer, Decorator, error);
    stream.close();
    return ok ? TQMWriteResult::Success(FileName) : TQMWriteResult::Failure(FileName, error);
}

#endif

} // namespace

TQMWriteResult WriteFileAtomically(const QString& FileName, const TQMDeviceWriter& Writer,
                                   const TQMDeviceDecorator& Decorator, const TQMKeepFile& Keep) {
    if (FileName.isEmpty())
        return TQMWriteResult::Failure(FileName, QStringLiteral("no file name given"));
    const QFileInfo info(FileName);
    if (info.isDir())
        return TQMWriteResult::Failure(FileName, QStringLiteral("it is a folder"));
    if (!info.absoluteDir().exists())
        return TQMWriteResult::Failure(FileName, QStringLiteral("the folder does not exist"));

#ifdef Q_OS_UNIX
    if (LeadsToKept(FileName, Keep))
        return TQMWriteResult::Failure(FileName, Keep.Why);
    const TQMTarget target = ExamineTarget(FileName);
    if (target.kind == TQMTarget::Kind::Refuse)
        return TQMWriteResult::Failure(FileName, target.Reason);
    if (target.kind == TQMTarget::Kind::Stream) {
        struct stat st {};
        if (Keep.Identity.Valid && ::fstat(target.Handle, &st) == 0 &&
            TQMFileIdentity{quint64(st.st_dev), quint64(st.st_ino), true} == Keep.Identity) {
            if (target.OwnsHandle)
                ::close(target.Handle);
            return TQMWriteResult::Failure(FileName, Keep.Why);
        }
        return WriteStream(FileName, target, Writer, Decorator);
    }
#endif

    // A symbolic link is followed: QSaveFile replaces the file it leads to and leaves the link.
    QSaveFile file(FileName);
    // Never fall back to writing the target in place: that is what loses a project on a full disk.
    file.setDirectWriteFallback(false);
    if (!file.open(QIODevice::WriteOnly))
        return TQMWriteResult::Failure(FileName, file.errorString());

    QString error;
#ifdef Q_OS_LINUX
    TQMWritebackDevice writeback(file);
    QIODevice& output = writeback;
#else
    QIODevice& output = file;
#endif
    if (!RunWriter(output, Writer, Decorator, error)) {
        file.cancelWriting();
        return TQMWriteResult::Failure(FileName, error);
    }
    // Looked at again at the last moment: the name may have been switched while the output was
    // being made, which for a large project takes a while.
    if (LeadsToKept(FileName, Keep)) {
        file.cancelWriting();
        return TQMWriteResult::Failure(FileName, Keep.Why);
    }
    if (!file.commit())
        return TQMWriteResult::Failure(FileName, file.errorString());
    return TQMWriteResult::Success(FileName);
}

bool TQMBlockOutput::Flush(QString& Error) {
    const bool written = WriteAll(FTarget, FBuffer.data().constData(), FBuffer.size(), Error);
    FBuffer.buffer().clear();
    FBuffer.seek(0);
    return written;
}
