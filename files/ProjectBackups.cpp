#include "files/ProjectBackups.h"

#include "files/AtomicWrite.h"
#include "files/DataFolder.h"
#include "files/LoadLangProjectDB.h"
#include "files/OpenForReading.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtEndian>

#include <algorithm>
#include <zlib.h>

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
constexpr qsizetype kTimeLength = 19; // yyyyMMdd-HHmmss-zzz

const QString kCompressedSuffix = QStringLiteral(".qlp.gz");
// gzip keeps the size modulo 2^32; a project file is far below that (200,000 strings are 617 MB),
// and what a compressed backup unpacks to is held to it, so a damaged one cannot fill the disk.
constexpr qint64 kMaxUnpackedSize = (qint64(1) << 32) - 1;

QString BackupName(const QString& BaseName, const QDateTime& Time, TQMBackupForm Form) {
    return BaseName + u'-' + Time.toString(kTimeFormat) +
           (Form == TQMBackupForm::Compressed ? kCompressedSuffix : QStringLiteral(".qlp"));
}

// The time in a backup's name; invalid when the name is not one of ours.
QDateTime TimeInName(const QString& Name, const QString& BaseName) {
    const QString prefix = BaseName + u'-';
    const QString suffix = Name.endsWith(kCompressedSuffix) ? kCompressedSuffix : QStringLiteral(".qlp");
    if (Name.size() != prefix.size() + kTimeLength + suffix.size() || !Name.startsWith(prefix) ||
        !Name.endsWith(suffix))
        return {};
    const QString stamp = Name.mid(prefix.size(), kTimeLength);
    // Date and time apart: read as one local time, a stamp inside a daylight saving gap would move.
    const QDate date = QDate::fromString(stamp.left(8), QStringLiteral("yyyyMMdd"));
    const QTime time = QTime::fromString(stamp.mid(9), QStringLiteral("HHmmss-zzz"));
    if (!date.isValid() || !time.isValid())
        return {};
    return QDateTime(date, time, Qt::UTC);
}

// What a compressed backup unpacks to, from the gzip trailer; -1 when it cannot be read.
qint64 UnpackedSize(const QFileInfo& File) {
    QFile file(File.filePath());
    char trailer[4];
    if (File.size() < 18 || !file.open(QIODevice::ReadOnly) || !file.seek(File.size() - 4) ||
        file.read(trailer, 4) != 4)
        return -1;
    return qFromLittleEndian<quint32>(trailer);
}

std::vector<TQMBackup> BackupsIn(const QString& Folder, const QString& BaseName) {
    std::vector<TQMBackup> backups;
    const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        const QDateTime time = TimeInName(file.fileName(), BaseName);
        if (!time.isValid())
            continue;
        const bool compressed = file.fileName().endsWith(kCompressedSuffix);
        backups.push_back(
            {file.absoluteFilePath(), time, compressed ? UnpackedSize(file) : file.size(), compressed, file.size()});
    }
    std::sort(backups.begin(), backups.end(), [](const TQMBackup& A, const TQMBackup& B) { return A.Time > B.Time; });
    return backups;
}

TQMBackupResult Failure(const QString& ProjectPath, const QString& Reason, const QString& BackupFile = {}) {
    return {TQMBackupResult::Status::Failed, ProjectPath, BackupFile, Reason};
}

// Says which project the folder belongs to, for anyone looking at the data folder.
bool DescribeFolder(const QString& Folder, const QString& CanonicalPath, QString& Reason) {
    const QString fileName = QDir(Folder).filePath(QStringLiteral("project.json"));
    const QByteArray json = QJsonDocument(QJsonObject{{QStringLiteral("project"), CanonicalPath}}).toJson();
    if (QFileInfo(fileName).isFile()) {
        QFile existing(fileName);
        if (existing.open(QIODevice::ReadOnly) && existing.readAll() == json)
            return true;
    }
    const TQMWriteResult written = WriteFileAtomically(fileName, [&json](QIODevice& Device, QString& Error) {
        return WriteAll(Device, json.constData(), json.size(), Error);
    });
    if (!written)
        Reason = QStringLiteral("cannot write \"%1\": %2").arg(fileName, written.Reason);
    return bool(written);
}

bool CopyInto(QIODevice& Target, QFile& Source, QString& Error) {
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    for (;;) {
        const qint64 read = Source.read(block.data(), kBlock);
        if (read < 0) {
            Error = QStringLiteral("cannot read \"%1\": %2").arg(Source.fileName(), Source.errorString());
            return false;
        }
        if (read == 0)
            return true;
        if (!WriteAll(Target, block.constData(), read, Error))
            return false;
    }
}

// The project file gzip-compressed at level 1: its 3 KiB of fixed fields a string are mostly zero
// fill, which the fastest level packs as well as the best within a few per cent, at several times
// the speed.
bool CompressInto(QIODevice& Target, QFile& Source, QString& Error) {
    z_stream stream{};
    if (deflateInit2(&stream, 1, Z_DEFLATED, 15 + 16, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
        Error = QStringLiteral("the compressor cannot start");
        return false;
    }
    constexpr qint64 kBlock = 1 << 20;
    QByteArray in(kBlock, Qt::Uninitialized);
    QByteArray out(kBlock, Qt::Uninitialized);
    bool ok = true;
    for (int flush = Z_NO_FLUSH; ok && flush != Z_FINISH;) {
        const qint64 read = Source.read(in.data(), kBlock);
        if (read < 0) {
            Error = QStringLiteral("cannot read \"%1\": %2").arg(Source.fileName(), Source.errorString());
            ok = false;
            break;
        }
        flush = read == 0 ? Z_FINISH : Z_NO_FLUSH;
        stream.next_in = reinterpret_cast<Bytef*>(in.data());
        stream.avail_in = uInt(read);
        int status = Z_OK;
        do {
            stream.next_out = reinterpret_cast<Bytef*>(out.data());
            stream.avail_out = uInt(kBlock);
            status = deflate(&stream, flush);
            if (status == Z_STREAM_ERROR) {
                Error = QStringLiteral("the compressor failed");
                ok = false;
                break;
            }
            ok = WriteAll(Target, out.constData(), kBlock - qint64(stream.avail_out), Error);
        } while (ok && stream.avail_out == 0);
        if (ok && flush == Z_FINISH && status != Z_STREAM_END) {
            Error = QStringLiteral("the compressor did not finish");
            ok = false;
        }
    }
    deflateEnd(&stream);
    return ok;
}

// Reads a gzip file as the bytes it holds. Sequential; an error (damaged data, a wrong CRC-32 at
// the end, an end inside the data) fails the read with the reason.
class TQMGzipReader : public QIODevice {
public:
    explicit TQMGzipReader(QIODevice& Source) : FSource(Source), FIn(1 << 18, Qt::Uninitialized) {
        FReady = inflateInit2(&FStream, 15 + 16) == Z_OK;
        open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    }
    ~TQMGzipReader() override {
        if (FReady)
            inflateEnd(&FStream);
    }
    bool isSequential() const override { return true; }
    bool Finished() const { return FEnd; }
    // Why the data could not be read; empty while it can.
    const QString& Fault() const { return FFault; }

protected:
    qint64 writeData(const char*, qint64) override { return -1; }
    qint64 readData(char* Data, qint64 Size) override {
        if (!FReady)
            return Fail(QStringLiteral("the decompressor cannot start"));
        if (!FFault.isEmpty())
            return -1;
        if (FEnd || Size == 0)
            return 0;
        FStream.next_out = reinterpret_cast<Bytef*>(Data);
        FStream.avail_out = uInt(std::min<qint64>(Size, 1 << 30));
        const uInt wanted = FWanted = FStream.avail_out;
        while (FStream.avail_out == wanted) {
            if (FStream.avail_in == 0) {
                const qint64 got = FSource.read(FIn.data(), FIn.size());
                if (got < 0)
                    return Fail(FSource.errorString());
                if (got == 0)
                    return Fail(QStringLiteral("it ends inside its compressed data"));
                FStream.next_in = reinterpret_cast<Bytef*>(FIn.data());
                FStream.avail_in = uInt(got);
            }
            const int status = inflate(&FStream, Z_NO_FLUSH);
            if (status == Z_STREAM_END) {
                FEnd = true;
                break;
            }
            if (status != Z_OK)
                return Fail(QStringLiteral("its compressed data is damaged (%1)")
                                .arg(QString::fromLatin1(FStream.msg ? FStream.msg : "zlib error")));
        }
        if (qint64(FStream.total_out) > kMaxUnpackedSize)
            return Fail(QStringLiteral("it unpacks to more than 4 GiB"));
        return qint64(wanted - FStream.avail_out);
    }

private:
    // What the failing call inflated is still handed out; the next read fails.
    qint64 Fail(const QString& Reason) {
        FFault = Reason;
        setErrorString(Reason);
        const qint64 produced = qint64(FWanted - FStream.avail_out);
        return produced > 0 ? produced : -1;
    }
    QIODevice& FSource;
    QByteArray FIn;
    z_stream FStream{};
    bool FReady = false;
    bool FEnd = false;
    uInt FWanted = 0; // the room the current read gave
    QString FFault;
};

} // namespace

QString TQMBackupResult::Message() const {
    if (status != Status::Failed)
        return {};
    if (BackupFile.isEmpty())
        return QStringLiteral("No backup of \"%1\" was kept: %2").arg(ProjectFile, Reason);
    return QStringLiteral("A backup of \"%1\" was kept, but %2").arg(ProjectFile, Reason);
}

QString BackupFolder(const QString& Root, const QString& ProjectPath) {
    // Named after the file itself, so that every name for it (a link, "..") leads to one folder.
    const QString canonical = CanonicalProjectPath(ProjectPath);
    return QDir(Root).filePath(
        QStringLiteral("backups/%1-%2").arg(ProjectNameForFiles(canonical), ProjectPathKey(canonical)));
}

TQMBackupResult KeepBackup(const QString& Root, const QString& ProjectPath, int MaxCount, TQMBackupForm Form) {
    if (MaxCount <= 0)
        return {TQMBackupResult::Status::Off, ProjectPath, {}, {}};
    if (!QFileInfo(ProjectPath).isFile())
        return {TQMBackupResult::Status::NothingToKeep, ProjectPath, {}, {}};

    const QString folder = BackupFolder(Root, ProjectPath);
    QString reason;
    const QString canonical = CanonicalProjectPath(ProjectPath);
    if (!MakeFolder(folder, reason) || !DescribeFolder(folder, canonical, reason))
        return Failure(ProjectPath, reason);

    QFile source(ProjectPath);
    if (const TQMLoadResult opened = OpenForReading(source); !opened)
        return Failure(ProjectPath, QStringLiteral("it cannot be read: %1").arg(opened.Reason));

    // Each name is later than every one before it, even when two saves fall in one millisecond
    // or the clock was set back: a backup never replaces another and the names keep their order.
    const QString baseName = ProjectNameForFiles(canonical);
    std::vector<TQMBackup> backups = BackupsIn(folder, baseName);
    QDateTime time = QDateTime::currentDateTimeUtc();
    if (!backups.empty() && backups.front().Time >= time)
        time = backups.front().Time.addMSecs(1);
    const QString backupFile = QDir(folder).filePath(BackupName(baseName, time, Form));

    const TQMWriteResult written = WriteFileAtomically(backupFile, [&source, Form](QIODevice& Device, QString& Error) {
        return Form == TQMBackupForm::Compressed ? CompressInto(Device, source, Error)
                                                 : CopyInto(Device, source, Error);
    });
    if (!written)
        return Failure(ProjectPath, QStringLiteral("cannot write \"%1\": %2").arg(backupFile, written.Reason));

    backups.insert(backups.begin(), TQMBackup{backupFile, time, source.size(), Form == TQMBackupForm::Compressed,
                                              QFileInfo(backupFile).size()});
    for (std::size_t i = std::size_t(MaxCount); i < backups.size(); ++i) {
        QFile old(backups[i].FileName);
        if (!old.remove())
            return Failure(
                ProjectPath,
                QStringLiteral("the old backup \"%1\" could not be removed: %2").arg(old.fileName(), old.errorString()),
                backupFile);
    }
    return {TQMBackupResult::Status::Kept, ProjectPath, backupFile, {}};
}

std::vector<TQMBackup> ListBackups(const QString& Root, const QString& ProjectPath) {
    return BackupsIn(BackupFolder(Root, ProjectPath), ProjectNameForFiles(CanonicalProjectPath(ProjectPath)));
}

TQMLoadResult LoadBackup(const TQMBackup& Backup, TQMLangProjectDB& DB) {
    if (!Backup.Compressed)
        return TQMLangProjectReader().LoadProjectDB(Backup.FileName, DB);
    DB.ClearDB();
    QFile file(Backup.FileName);
    TQMLoadResult result = OpenForReading(file, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!result)
        return result;
    TQMGzipReader reader(file);
    result = TQMLangProjectReader().LoadProjectDB(reader, DB, Backup.FileName);
    if (result) {
        // Read to the end, so that the CRC-32 there vouches for every byte that was loaded.
        char rest[4096];
        while (reader.read(rest, sizeof rest) > 0) {
        }
    }
    if (!reader.Finished() || !reader.Fault().isEmpty()) {
        result.status = TQMLoadResult::Status::Damaged;
        result.ItemsRead = DB.ValueCount();
        result.Reason = reader.Fault().isEmpty() ? reader.errorString() : reader.Fault();
        DB.ClearDB();
    }
    return result;
}
