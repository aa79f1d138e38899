#include "files/ProjectBackups.h"

#include "files/AtomicWrite.h"
#include "files/DataFolder.h"
#include "files/OpenForReading.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

const QString kTimeFormat = QStringLiteral("yyyyMMdd-HHmmss-zzz");
constexpr qsizetype kTimeLength = 19; // yyyyMMdd-HHmmss-zzz

QString BackupName(const QString& BaseName, const QDateTime& Time) {
    return BaseName + u'-' + Time.toString(kTimeFormat) + QStringLiteral(".qlp");
}

// The time in a backup's name; invalid when the name is not one of ours.
QDateTime TimeInName(const QString& Name, const QString& BaseName) {
    const QString prefix = BaseName + u'-';
    const QString suffix = QStringLiteral(".qlp");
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

std::vector<TQMBackup> BackupsIn(const QString& Folder, const QString& BaseName) {
    std::vector<TQMBackup> backups;
    const QFileInfoList files = QDir(Folder).entryInfoList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot);
    for (const QFileInfo& file : files) {
        const QDateTime time = TimeInName(file.fileName(), BaseName);
        if (time.isValid())
            backups.push_back({file.absoluteFilePath(), time, file.size()});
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

TQMBackupResult KeepBackup(const QString& Root, const QString& ProjectPath, int MaxCount) {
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
    const QString backupFile = QDir(folder).filePath(BackupName(baseName, time));

    const TQMWriteResult written = WriteFileAtomically(
        backupFile, [&source](QIODevice& Device, QString& Error) { return CopyInto(Device, source, Error); });
    if (!written)
        return Failure(ProjectPath, QStringLiteral("cannot write \"%1\": %2").arg(backupFile, written.Reason));

    backups.insert(backups.begin(), TQMBackup{backupFile, time, source.size()});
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
