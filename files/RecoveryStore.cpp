#include "files/RecoveryStore.h"

#include "files/BoundedFile.h"
#include "files/DataFolder.h"
#include "files/LoadLangProjectDB.h"
#include "files/ProjectFileLayout.h"
#include "files/SaveLangProjectDB.h"
#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QtEndian>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <limits>
#include <map>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <signal.h>
#include <unistd.h>
#endif

namespace {

QString ProcessToken() {
    static const QString token =
        QStringLiteral("%1").arg(QRandomGenerator::system()->generate(), 8, 16, QLatin1Char('0'));
    return token;
}

QString CopyId(const QString& ProjectPath) {
    return QStringLiteral("%1-%2-%3")
        .arg(ProjectPathKey(CanonicalProjectPath(ProjectPath)))
        .arg(QCoreApplication::applicationPid())
        .arg(ProcessToken());
}

QString DescriptionName(const QString& Id) {
    return Id + QStringLiteral(".json");
}

// A recovery file's name taken apart: <id>.json or <id>-<generation>.qlp, the id being
// <key>-<pid>-<token> (see the header). Id is empty for a name that is not one of ours.
struct TQMRecoveryName {
    QString Id;
    qint64 Pid = 0;
    bool IsCopy = false;
    quint64 Generation = 0;
};

TQMRecoveryName ParseName(const QString& Name) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9a-f]{8}-([0-9]{1,18})-[0-9a-f]{8})(?:\\.json|-([0-9]{1,19})\\.qlp)")));
    const QRegularExpressionMatch match = pattern.match(Name);
    if (!match.hasMatch())
        return {};
    return {match.captured(1), match.captured(2).toLongLong(), match.hasCaptured(3), match.captured(3).toULongLong()};
}

#ifdef Q_OS_LINUX
// When the process started, from /proc; invalid when it cannot be told.
QDateTime ProcessStart(qint64 Pid) {
    QFile stat(QStringLiteral("/proc/%1/stat").arg(Pid));
    QFile system(QStringLiteral("/proc/stat"));
    if (!stat.open(QIODevice::ReadOnly) || !system.open(QIODevice::ReadOnly))
        return {};
    // The fields after the command name, which may itself hold spaces and parentheses.
    const QByteArray line = stat.readAll();
    const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
    constexpr int kStartTime = 22 - 3; // field 22 of the line, counted from field 3
    if (fields.size() <= kStartTime)
        return {};
    qint64 bootSeconds = -1;
    for (const QByteArray& entry : system.readAll().split('\n')) {
        if (entry.startsWith("btime "))
            bootSeconds = entry.mid(6).trimmed().toLongLong();
    }
    const qint64 ticks = fields[kStartTime].toLongLong();
    const long perSecond = sysconf(_SC_CLK_TCK);
    if (bootSeconds < 0 || perSecond <= 0)
        return {};
    return QDateTime::fromMSecsSinceEpoch(bootSeconds * 1000 + ticks * 1000 / perSecond, Qt::UTC);
}
#endif

// Whether the process that wrote a file at Written still runs. A number alone is not enough: after
// a crash and a reboot another program may have it, so on Linux a process that started after the
// file was written is not its writer.
bool WriterRuns(qint64 Pid, const QDateTime& Written) {
#ifdef Q_OS_UNIX
    if (Pid <= 0 || (::kill(pid_t(Pid), 0) != 0 && errno != EPERM))
        return false;
#ifdef Q_OS_LINUX
    const QDateTime start = ProcessStart(Pid);
    // /proc/stat gives the boot time in whole seconds and it drifts with clock corrections.
    constexpr qint64 kSlackMs = 2000;
    if (start.isValid() && Written.isValid() && start.toMSecsSinceEpoch() > Written.toMSecsSinceEpoch() + kSlackMs)
        return false;
#endif
    return true;
#else
    Q_UNUSED(Pid);
    Q_UNUSED(Written);
    return false;
#endif
}

// The project file's structure, checked as the reader walks it but without reading a text: the
// result says Loaded, NotAProject or Damaged (with the strings before the cut) as a load would.
TQMLoadResult ProbeProjectFile(const QString& FileName) {
    using namespace QlpLayout;
    QFile file(FileName);
    TQMLoadResult result = OpenBoundedFile(file, kProjectFileBound);
    if (!result)
        return result;
    const qint64 size = file.size();
    char header[kHeaderSize];
    if (file.read(header, kHeaderSize) != kHeaderSize || std::memcmp(header, kMagic, sizeof kMagic) != 0 ||
        static_cast<unsigned char>(header[3]) != kVersion) {
        result.status = TQMLoadResult::Status::NotAProject;
        return result;
    }
    const qint32 groupCount = qFromLittleEndian<qint32>(header + 4);
    qint64 pos = kHeaderSize + kPropertiesSize;
    qint64 items = 0;
    const auto cut = [&](qint64 Read) {
        result.status = TQMLoadResult::Status::Damaged;
        result.ItemsRead = qint32(Read);
        return result;
    };
    if (pos > size)
        return cut(0);
    for (qint32 g = 0; g < groupCount; ++g) {
        char count[4];
        if (pos + kGroupRecordSize > size || !file.seek(pos + kTextFieldSize) || file.read(count, 4) != 4)
            return cut(items);
        pos += kGroupRecordSize;
        const qint32 itemCount = qFromLittleEndian<qint32>(count);
        if (itemCount <= 0)
            continue;
        const qint64 available = (size - pos) / kItemRecordSize;
        if (itemCount > available)
            return cut(items + available);
        pos += qint64(itemCount) * kItemRecordSize;
        items += itemCount;
    }
    result.ItemsRead = qint32(items);
    return result;
}

// What is wrong with a copy that did not load, as a phrase for DamageReason.
QString CopyFault(const TQMLoadResult& Result) {
    switch (Result.status) {
    case TQMLoadResult::Status::Loaded:
        return {};
    case TQMLoadResult::Status::NotFound:
        return QStringLiteral("the copy \"%1\" is missing").arg(Result.FileName);
    case TQMLoadResult::Status::CannotOpen:
        return QStringLiteral("the copy \"%1\" cannot be opened: %2").arg(Result.FileName, Result.Reason);
    case TQMLoadResult::Status::NotAProject:
        return QStringLiteral("the copy \"%1\" is not a language project file").arg(Result.FileName);
    case TQMLoadResult::Status::Damaged:
        return QStringLiteral("the copy \"%1\" ends inside a record after %2 complete strings")
            .arg(Result.FileName)
            .arg(Result.ItemsRead);
    }
    return {};
}

QString CountFault(const QString& CopyFile, qint32 Found, qint32 Described) {
    return QStringLiteral("the copy \"%1\" holds %2 strings where its description says %3")
        .arg(CopyFile)
        .arg(Found)
        .arg(Described);
}

// Reads a description into Copy; returns false with DamageReason set when it cannot be trusted.
bool ReadDescription(const QString& Folder, TQMRecoveryCopy& Copy) {
    const auto damaged = [&Copy](const QString& Reason) {
        Copy.Damaged = true;
        Copy.DamageReason = Reason;
        return false;
    };
    QByteArray json;
    if (const TQMLoadResult read = ReadBoundedFile(Copy.InfoFile, kRecoveryDescriptionBound, json); !read)
        return damaged(QStringLiteral("its description \"%1\" cannot be read: %2").arg(Copy.InfoFile, read.Reason));
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    if (error.error != QJsonParseError::NoError || !document.isObject())
        return damaged(QStringLiteral("its description \"%1\" is not valid JSON%2")
                           .arg(Copy.InfoFile, error.error != QJsonParseError::NoError
                                                   ? QStringLiteral(": ") + error.errorString()
                                                   : QString()));
    const QJsonObject object = document.object();
    const auto lacks = [&](const char* Field) {
        return damaged(
            QStringLiteral("its description \"%1\" has no valid \"%2\"").arg(Copy.InfoFile, QLatin1StringView(Field)));
    };
    const int format = object.value(QStringLiteral("format")).toInt(-1);
    if (format < 1)
        return lacks("format");
    if (format > kRecoveryFormat)
        return damaged(QStringLiteral("its description \"%1\" is of a newer format (%2) than this editor reads")
                           .arg(Copy.InfoFile)
                           .arg(format));
    // A copy is named after its description: anything else is not ours to open or delete.
    const QString copy = object.value(QStringLiteral("copy")).toString();
    const QString id = QFileInfo(Copy.InfoFile).completeBaseName();
    const TQMRecoveryName copyName = ParseName(copy);
    if (copyName.Id != id || !copyName.IsCopy)
        return lacks("copy");
    Copy.CopyFile = QDir(Folder).filePath(copy);
    const QJsonValue project = object.value(QStringLiteral("project"));
    if (!project.isString())
        return lacks("project");
    Copy.ProjectPath = project.toString();
    Copy.Time = QDateTime::fromString(object.value(QStringLiteral("time")).toString(), Qt::ISODateWithMs);
    if (!Copy.Time.isValid())
        return lacks("time");
    const double strings = object.value(QStringLiteral("strings")).toDouble(-1);
    if (strings < 0 || strings > std::numeric_limits<qint32>::max() || strings != qint32(strings))
        return lacks("strings");
    Copy.StringCount = qint32(strings);
    Copy.Described = true;
    return true;
}

bool RemoveIfThere(const QString& FileName, QString& Message) {
    QFile file(FileName);
    if (!file.exists() || file.remove())
        return true;
    Message = QStringLiteral("Cannot remove the recovery copy \"%1\": %2").arg(FileName, file.errorString());
    return false;
}

QString Subject(const TQMRecoveryCopy& Copy) {
    if (!Copy.ProjectPath.isEmpty())
        return QStringLiteral("The recovery copy of \"%1\"").arg(Copy.ProjectPath);
    if (Copy.Described)
        return QStringLiteral("The recovery copy of a new project");
    return QStringLiteral("The recovery copy \"%1\"").arg(Copy.CopyFile.isEmpty() ? Copy.InfoFile : Copy.CopyFile);
}

// Removes the description of Id and then every project file of it: a copy without a description
// is never offered while its process runs.
TQMRecoveryResult RemoveId(const QDir& Folder, const QString& Id) {
    TQMRecoveryResult result;
    if (!RemoveIfThere(Folder.filePath(DescriptionName(Id)), result.Message)) {
        result.Ok = false;
        return result;
    }
    for (const QString& copy :
         Folder.entryList({Id + QStringLiteral("-*.qlp")}, QDir::Files | QDir::System | QDir::Hidden)) {
        if (ParseName(copy).Id == Id && !RemoveIfThere(Folder.filePath(copy), result.Message))
            result.Ok = false;
    }
    return result;
}

} // namespace

QString RecoveryFolder(const QString& Root) {
    return QDir(Root).filePath(QStringLiteral("recovery"));
}

TQMWriteResult WriteRecoveryCopy(const QString& Root, const QString& ProjectPath, const TQMLangProjectDB& Snapshot) {
    static std::atomic<quint64> generation{0};
    const QDir folder(RecoveryFolder(Root));
    const QString id = CopyId(ProjectPath);
    const QString copyName = QStringLiteral("%1-%2.qlp").arg(id).arg(++generation);
    const QString copyFile = folder.filePath(copyName);
    QString reason;
    if (!MakeFolder(folder.path(), reason))
        return TQMWriteResult::Failure(copyFile, reason);

    const TQMWriteResult copied = TQMLangProjectWriter().SaveProjectDB(copyFile, Snapshot);
    if (!copied)
        return copied;

    const QJsonObject description{
        {QStringLiteral("format"), kRecoveryFormat},
        {QStringLiteral("project"), ProjectPath.isEmpty() ? QString() : QFileInfo(ProjectPath).absoluteFilePath()},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("strings"), Snapshot.ValueCount()},
        {QStringLiteral("copy"), copyName},
    };
    const QByteArray json = QJsonDocument(description).toJson();
    const TQMWriteResult described =
        WriteFileAtomically(folder.filePath(DescriptionName(id)), [&json](QIODevice& Device, QString& Error) {
            return WriteAll(Device, json.constData(), json.size(), Error);
        });
    if (!described) {
        QFile::remove(copyFile);
        return described;
    }
    // The previous copy is no longer named by the description. One left behind here (a failed
    // removal) goes with the next write or with RemoveRecoveryCopy.
    for (const QString& old :
         folder.entryList({id + QStringLiteral("-*.qlp")}, QDir::Files | QDir::System | QDir::Hidden)) {
        if (old != copyName)
            QFile::remove(folder.filePath(old));
    }
    return TQMWriteResult::Success(copyFile);
}

TQMRecoveryResult RemoveRecoveryCopy(const QString& Root, const QString& ProjectPath) {
    return RemoveId(QDir(RecoveryFolder(Root)), CopyId(ProjectPath));
}

TQMRecoveryResult DiscardRecoveryCopy(const TQMRecoveryCopy& Copy) {
    const QFileInfo named(Copy.InfoFile.isEmpty() ? Copy.CopyFile : Copy.InfoFile);
    const TQMRecoveryName name = ParseName(named.fileName());
    if (name.Id.isEmpty())
        return {false, QStringLiteral("\"%1\" is not a recovery copy").arg(named.filePath())};
    return RemoveId(named.dir(), name.Id);
}

std::vector<TQMRecoveryCopy> ListRecoveryCopies(const QString& Root) {
    // Every file of one id together: its description, if any, and its project files.
    struct TQMIdFiles {
        qint64 Pid = 0;
        QFileInfo Description;
        QFileInfo NewestCopy;
        quint64 NewestGeneration = 0;
    };
    const QDir folder(RecoveryFolder(Root));
    std::map<QString, TQMIdFiles> ids;
    // Pipes and devices are listed too, so that one put under a recovery name is reported as what
    // it is instead of passing for a missing file.
    for (const QFileInfo& file :
         folder.entryInfoList(QDir::Files | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot)) {
        const TQMRecoveryName name = ParseName(file.fileName());
        if (name.Id.isEmpty())
            continue;
        TQMIdFiles& files = ids[name.Id];
        files.Pid = name.Pid;
        if (!name.IsCopy) {
            files.Description = file;
        } else if (files.NewestCopy.filePath().isEmpty() || name.Generation > files.NewestGeneration) {
            files.NewestCopy = file;
            files.NewestGeneration = name.Generation;
        }
    }

    std::vector<TQMRecoveryCopy> copies;
    for (const auto& [id, files] : ids) {
        TQMRecoveryCopy copy;
        copy.ProcessId = files.Pid;
        if (files.Description.filePath().isEmpty()) {
            // Left by a crash between a copy and its description, or inside a removal. While its
            // process runs, that process may be about to describe or remove it.
            copy.Time = files.NewestCopy.lastModified().toUTC();
            if (WriterRuns(files.Pid, copy.Time))
                continue;
            copy.CopyFile = files.NewestCopy.absoluteFilePath();
            copy.StringCount = ProbeProjectFile(copy.CopyFile).ItemsRead;
            copy.Damaged = true;
            copy.DamageReason = QStringLiteral("the copy \"%1\" has no description beside it (a write or a "
                                               "removal was cut short)")
                                    .arg(copy.CopyFile);
            copies.push_back(copy);
            continue;
        }
        copy.InfoFile = files.Description.absoluteFilePath();
        if (ReadDescription(folder.path(), copy)) {
            const TQMLoadResult probed = ProbeProjectFile(copy.CopyFile);
            if (!probed)
                copy.DamageReason = CopyFault(probed);
            else if (probed.ItemsRead != copy.StringCount)
                copy.DamageReason = CountFault(copy.CopyFile, probed.ItemsRead, copy.StringCount);
            copy.Damaged = !copy.DamageReason.isEmpty();
        } else if (copy.CopyFile.isEmpty() && !files.NewestCopy.filePath().isEmpty()) {
            // The description cannot say which copy is its own; the newest is the one to discard.
            copy.CopyFile = files.NewestCopy.absoluteFilePath();
        }
        if (!copy.Time.isValid())
            copy.Time = files.Description.lastModified().toUTC();
        copy.InUse = WriterRuns(files.Pid, copy.Time);
        copies.push_back(copy);
    }
    std::stable_sort(copies.begin(), copies.end(),
                     [](const TQMRecoveryCopy& A, const TQMRecoveryCopy& B) { return A.Time > B.Time; });
    return copies;
}

TQMRecoveryResult LoadRecoveryCopy(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB) {
    DB.ClearDB();
    QString fault = Copy.Damaged ? Copy.DamageReason : QString();
    if (fault.isEmpty() && Copy.CopyFile.isEmpty())
        fault = QStringLiteral("no copy is named");
    if (fault.isEmpty()) {
        QFile file(Copy.CopyFile);
        TQMLoadResult loaded = OpenBoundedFile(file, kProjectFileBound);
        if (loaded)
            loaded = TQMLangProjectReader().LoadProjectDB(file, DB, Copy.CopyFile);
        fault = loaded ? QString() : CopyFault(loaded);
        if (loaded && DB.ValueCount() != Copy.StringCount)
            fault = CountFault(Copy.CopyFile, DB.ValueCount(), Copy.StringCount);
    }
    if (fault.isEmpty())
        return {};
    DB.ClearDB();
    return {false, QStringLiteral("%1 cannot be opened: %2").arg(Subject(Copy), fault)};
}
