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

// A recovery file's name taken apart: <id>.json, <id>-<generation>.qlp or <id>-<generation>.qlj,
// the id being <key>-<pid>-<token> (see the header). Id is empty for a name that is not one of ours.
struct TQMRecoveryName {
    QString Id;
    qint64 Pid = 0;
    bool IsCopy = false;
    quint64 Generation = 0;
    bool IsJournal = false;
};

TQMRecoveryName ParseName(const QString& Name) {
    static const QRegularExpression pattern(QRegularExpression::anchoredPattern(
        QStringLiteral("([0-9a-f]{8}-([0-9]{1,18})-[0-9a-f]{8})(?:\\.json|-([0-9]{1,19})\\.ql(p|j))")));
    const QRegularExpressionMatch match = pattern.match(Name);
    if (!match.hasMatch())
        return {};
    const bool journal = match.captured(4) == QStringLiteral("j");
    return {match.captured(1), match.captured(2).toLongLong(), match.hasCaptured(3) && !journal,
            match.captured(3).toULongLong(), journal};
}

// The files of one id that hold work: its copies and journals.
QStringList WorkFilesOf(const QDir& Folder, const QString& Id) {
    QStringList files;
    for (const QString& name : Folder.entryList({Id + QStringLiteral("-*.qlp"), Id + QStringLiteral("-*.qlj")},
                                                QDir::Files | QDir::System | QDir::Hidden)) {
        if (ParseName(name).Id == Id)
            files << name;
    }
    return files;
}

quint64 NextGeneration() {
    static std::atomic<quint64> generation{0};
    return ++generation;
}

// Writes the description of Id, naming its copy and its journal (either may be empty, not both).
TQMWriteResult WriteDescription(const QDir& Folder, const QString& Id, const QString& ProjectPath, qint32 Strings,
                                const QString& CopyName, const QString& JournalName) {
    QJsonObject description{
        {QStringLiteral("format"), kRecoveryFormat},
        {QStringLiteral("project"), ProjectPath.isEmpty() ? QString() : QFileInfo(ProjectPath).absoluteFilePath()},
        {QStringLiteral("time"), QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs)},
        {QStringLiteral("strings"), Strings},
    };
    if (!CopyName.isEmpty())
        description.insert(QStringLiteral("copy"), CopyName);
    if (!JournalName.isEmpty())
        description.insert(QStringLiteral("journal"), JournalName);
    const QByteArray json = QJsonDocument(description).toJson();
    return WriteFileAtomically(Folder.filePath(DescriptionName(Id)), [&json](QIODevice& Device, QString& Error) {
        return WriteAll(Device, json.constData(), json.size(), Error);
    });
}

// Removes every copy and journal of Id but those named Keep.
void RemoveOtherWork(const QDir& Folder, const QString& Id, const QStringList& Keep) {
    for (const QString& old : WorkFilesOf(Folder, Id)) {
        if (!Keep.contains(old))
            QFile::remove(Folder.filePath(old));
    }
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
    // A copy or journal is named after its description: anything else is not ours to open or delete.
    const QString id = QFileInfo(Copy.InfoFile).completeBaseName();
    const QJsonValue journal = object.value(QStringLiteral("journal"));
    if (!journal.isUndefined()) {
        const TQMRecoveryName journalName = ParseName(journal.toString());
        if (journalName.Id != id || !journalName.IsJournal)
            return lacks("journal");
        Copy.JournalFile = QDir(Folder).filePath(journal.toString());
    }
    const QJsonValue copyValue = object.value(QStringLiteral("copy"));
    if (!copyValue.isUndefined() || Copy.JournalFile.isEmpty()) {
        const QString copy = copyValue.toString();
        const TQMRecoveryName copyName = ParseName(copy);
        if (copyName.Id != id || !copyName.IsCopy)
            return lacks("copy");
        Copy.CopyFile = QDir(Folder).filePath(copy);
    }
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
    for (const QString& file : WorkFilesOf(Folder, Id)) {
        if (!RemoveIfThere(Folder.filePath(file), result.Message))
            result.Ok = false;
    }
    return result;
}

QString ChangedProjectFault(const QString& FileName) {
    return QStringLiteral("the project file \"%1\" was changed after the journal began, so the journal's changes "
                          "no longer fit it")
        .arg(FileName);
}

QString OtherCopyFault(const QString& FileName) {
    return QStringLiteral("the copy \"%1\" is not the one its journal was written over").arg(FileName);
}

// What keeps a journal's base from being the file the journal was written over; empty when it is.
// Reads the project file only when its stamp changed, so a listing stays quick.
QString BaseFault(const TQMRecoveryCopy& Copy, const TQMJournalBase& Base) {
    if (Base.StringCount != Copy.StringCount)
        return QStringLiteral("the journal \"%1\" is over %2 strings where its description says %3")
            .arg(Copy.JournalFile)
            .arg(Base.StringCount)
            .arg(Copy.StringCount);
    if (Base.Kind == TQMJournalBase::TQMKind::Copy) {
        if (QFileInfo(Base.FileName) != QFileInfo(Copy.CopyFile))
            return OtherCopyFault(Copy.CopyFile);
        const TQMLoadResult probed = ProbeProjectFile(Copy.CopyFile);
        if (!probed)
            return CopyFault(probed);
        if (probed.ItemsRead != Copy.StringCount)
            return CountFault(Copy.CopyFile, probed.ItemsRead, Copy.StringCount);
        return QFileInfo(Copy.CopyFile).size() == Base.Size ? QString() : OtherCopyFault(Copy.CopyFile);
    }
    const TQMFileStamp now = TQMFileStamp::Of(Base.FileName);
    if (!now.Exists)
        return QStringLiteral("the project file \"%1\" the journal was written over is gone").arg(Base.FileName);
    if (now == Base.Stamp)
        return {};
    const TQMContentIdentity identity = IdentifyFile(Base.FileName);
    if (!identity.Ok)
        return QStringLiteral("the project file \"%1\" cannot be read: %2").arg(Base.FileName, identity.Reason);
    return identity.Size == Base.Size && identity.Crc == Base.Crc ? QString() : ChangedProjectFault(Base.FileName);
}

// Reads a listed copy's journal for the listing: its counts, its time, and what is wrong with it.
QString ExamineJournal(TQMRecoveryCopy& Copy) {
    const TQMJournalContent journal = ReadJournal(Copy.JournalFile);
    if (!journal.Ok)
        return journal.Reason;
    Copy.BaseFile = journal.Base.FileName;
    Copy.JournalSteps = qint64(journal.Steps.size());
    Copy.JournalCutBytes = journal.CutBytes;
    // The description was written when the journal began; its last step is as late as the file.
    const QDateTime appended = QFileInfo(Copy.JournalFile).lastModified().toUTC();
    if (appended > Copy.Time)
        Copy.Time = appended;
    return BaseFault(Copy, journal.Base);
}

// Loads a journal's base into DB, checking it is the file the journal was written over, and
// replays the journal's whole steps over it; the fault, or empty.
QString ReplayJournal(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB) {
    const TQMJournalContent journal = ReadJournal(Copy.JournalFile);
    if (!journal.Ok)
        return journal.Reason;
    const TQMJournalBase& base = journal.Base;
    const bool overCopy = base.Kind == TQMJournalBase::TQMKind::Copy;
    if (const QString fault = BaseFault(Copy, base); !fault.isEmpty())
        return fault;
    TQMContentIdentity identity;
    const TQMLoadResult loaded = LoadIdentifiedProject(base.FileName, DB, identity);
    if (!loaded)
        return overCopy ? CopyFault(loaded)
                        : QStringLiteral("the project file the journal was written over cannot be read: %1")
                              .arg(loaded.Message());
    if (!identity.Ok)
        return QStringLiteral("\"%1\" cannot be read: %2").arg(base.FileName, identity.Reason);
    if (identity.Size != base.Size || identity.Crc != base.Crc)
        return overCopy ? OtherCopyFault(base.FileName) : ChangedProjectFault(base.FileName);
    if (DB.ValueCount() != Copy.StringCount)
        return CountFault(base.FileName, DB.ValueCount(), Copy.StringCount);
    QString error;
    if (!ApplyJournalSteps(journal.Steps, DB, error))
        return QStringLiteral("the journal \"%1\" does not fit its base: %2").arg(Copy.JournalFile, error);
    return {};
}

} // namespace

QString RecoveryFolder(const QString& Root) {
    return QDir(Root).filePath(QStringLiteral("recovery"));
}

TQMWriteResult WriteRecoveryCopy(const QString& Root, const QString& ProjectPath, const TQMLangProjectDB& Snapshot) {
    const QDir folder(RecoveryFolder(Root));
    const QString id = CopyId(ProjectPath);
    const QString copyName = QStringLiteral("%1-%2.qlp").arg(id).arg(NextGeneration());
    const QString copyFile = folder.filePath(copyName);
    QString reason;
    if (!MakeFolder(folder.path(), reason))
        return TQMWriteResult::Failure(copyFile, reason);

    const TQMWriteResult copied = TQMLangProjectWriter().SaveProjectDB(copyFile, Snapshot);
    if (!copied)
        return copied;

    const TQMWriteResult described = WriteDescription(folder, id, ProjectPath, Snapshot.ValueCount(), copyName, {});
    if (!described) {
        QFile::remove(copyFile);
        return described;
    }
    // The previous copy is no longer named by the description. One left behind here (a failed
    // removal) goes with the next write or with RemoveRecoveryCopy.
    RemoveOtherWork(folder, id, {copyName});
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
    // Every file of one id together: its description, if any, and its copies and journals.
    struct TQMIdFiles {
        qint64 Pid = 0;
        QFileInfo Description;
        QFileInfo Newest; // the newest copy or journal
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
        if (!name.IsCopy && !name.IsJournal) {
            files.Description = file;
        } else if (files.Newest.filePath().isEmpty() || name.Generation > files.NewestGeneration ||
                   (name.Generation == files.NewestGeneration && name.IsCopy)) {
            // A copy and the journal over it share a generation: the copy stands for both.
            files.Newest = file;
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
            copy.Time = files.Newest.lastModified().toUTC();
            if (WriterRuns(files.Pid, copy.Time))
                continue;
            copy.CopyFile = files.Newest.absoluteFilePath();
            const bool journal = ParseName(files.Newest.fileName()).IsJournal;
            copy.StringCount = journal ? -1 : ProbeProjectFile(copy.CopyFile).ItemsRead;
            copy.Damaged = true;
            copy.DamageReason = QStringLiteral("the %1 \"%2\" has no description beside it (a write or a "
                                               "removal was cut short)")
                                    .arg(journal ? QStringLiteral("journal") : QStringLiteral("copy"), copy.CopyFile);
            copies.push_back(copy);
            continue;
        }
        copy.InfoFile = files.Description.absoluteFilePath();
        if (ReadDescription(folder.path(), copy)) {
            if (!copy.JournalFile.isEmpty()) {
                copy.DamageReason = ExamineJournal(copy);
            } else {
                const TQMLoadResult probed = ProbeProjectFile(copy.CopyFile);
                if (!probed)
                    copy.DamageReason = CopyFault(probed);
                else if (probed.ItemsRead != copy.StringCount)
                    copy.DamageReason = CountFault(copy.CopyFile, probed.ItemsRead, copy.StringCount);
            }
            copy.Damaged = !copy.DamageReason.isEmpty();
        } else if (copy.CopyFile.isEmpty() && !files.Newest.filePath().isEmpty()) {
            // The description cannot say which copy is its own; the newest is the one to discard.
            copy.CopyFile = files.Newest.absoluteFilePath();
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
    if (fault.isEmpty() && Copy.CopyFile.isEmpty() && Copy.JournalFile.isEmpty())
        fault = QStringLiteral("no copy is named");
    if (fault.isEmpty() && !Copy.JournalFile.isEmpty()) {
        fault = ReplayJournal(Copy, DB);
    } else if (fault.isEmpty()) {
        const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(Copy.CopyFile, DB);
        fault = loaded ? QString() : CopyFault(loaded);
        if (loaded && DB.ValueCount() != Copy.StringCount)
            fault = CountFault(Copy.CopyFile, DB.ValueCount(), Copy.StringCount);
    }
    if (fault.isEmpty())
        return {};
    DB.ClearDB();
    return {false, QStringLiteral("%1 cannot be opened: %2").arg(Subject(Copy), fault)};
}

TQMRecoveryJournal::TQMRecoveryJournal(QString Root, QString ProjectPath)
    : FRoot(std::move(Root)), FProjectPath(std::move(ProjectPath)) {}

TQMWriteResult TQMRecoveryJournal::BeginOverFile(const TQMFileStamp& Loaded, qint32 StringCount) {
    FJournal.Close();
    const QString project = QFileInfo(FProjectPath).absoluteFilePath();
    if (FProjectPath.isEmpty() || !Loaded.Exists)
        return TQMWriteResult::Failure(project, QStringLiteral("the project has no file to begin a journal over"));
    if (TQMFileStamp::Of(project) != Loaded)
        return TQMWriteResult::Failure(project, QStringLiteral("it was changed since it was loaded or saved"));
    TQMContentIdentity identity = IdentifyFile(project);
    if (identity.Ok && identity.Stamp != Loaded) {
        identity.Ok = false;
        identity.Reason = QStringLiteral("it was changed since it was loaded or saved");
    }
    if (!identity.Ok)
        return TQMWriteResult::Failure(project, identity.Reason);
    return BeginOverFile(identity, StringCount);
}

TQMWriteResult TQMRecoveryJournal::BeginOverFile(const TQMContentIdentity& Loaded, qint32 StringCount) {
    FJournal.Close();
    const QString project = QFileInfo(FProjectPath).absoluteFilePath();
    if (FProjectPath.isEmpty() || !Loaded.Ok)
        return TQMWriteResult::Failure(project, QStringLiteral("the project has no file to begin a journal over"));
    if (TQMFileStamp::Of(project) != Loaded.Stamp)
        return TQMWriteResult::Failure(project, QStringLiteral("it was changed since it was loaded or saved"));
    TQMJournalBase base;
    base.Kind = TQMJournalBase::TQMKind::ProjectFile;
    base.FileName = project;
    base.Size = Loaded.Size;
    base.Crc = Loaded.Crc;
    base.StringCount = StringCount;
    base.Stamp = Loaded.Stamp;
    return Begin(base, {});
}

TQMWriteResult TQMRecoveryJournal::BeginOverCopy(const TQMLangProjectDB& Snapshot,
                                                 std::optional<TQMJournalStep::TQMKind> ReplacedBy) {
    // The journal before is done with even should this fail: a step appended after belongs
    // to the project as it is now, which that journal's base does not hold.
    FJournal.Close();
    const QDir folder(RecoveryFolder(FRoot));
    QString reason;
    if (!MakeFolder(folder.path(), reason))
        return TQMWriteResult::Failure(folder.path(), reason);
    const QString copyName = QStringLiteral("%1-%2.qlp").arg(CopyId(FProjectPath)).arg(NextGeneration());
    TQMContentIdentity identity;
    const TQMWriteResult copied = SaveIdentifiedProject(folder.filePath(copyName), Snapshot, identity);
    if (!copied)
        return copied;
    if (!identity.Ok) {
        QFile::remove(folder.filePath(copyName));
        return TQMWriteResult::Failure(folder.filePath(copyName), identity.Reason);
    }
    TQMJournalBase base;
    base.Kind = TQMJournalBase::TQMKind::Copy;
    base.FileName = copyName;
    base.Size = identity.Size;
    base.Crc = identity.Crc;
    base.StringCount = Snapshot.ValueCount();
    base.Stamp = {true, identity.Size, 0, 0, 0};
    base.ReplacedBy = ReplacedBy;
    const TQMWriteResult begun = Begin(base, copyName);
    if (!begun)
        QFile::remove(folder.filePath(copyName));
    return begun;
}

TQMWriteResult TQMRecoveryJournal::Begin(const TQMJournalBase& Base, const QString& CopyName) {
    FJournal.Close();
    const QDir folder(RecoveryFolder(FRoot));
    QString reason;
    if (!MakeFolder(folder.path(), reason))
        return TQMWriteResult::Failure(folder.path(), reason);
    const QString id = CopyId(FProjectPath);
    // A journal over a copy shares the copy's generation, so that the two are known as a pair.
    const QString generation = QString::number(CopyName.isEmpty() ? NextGeneration() : ParseName(CopyName).Generation);
    const QString journalName = QStringLiteral("%1-%2.qlj").arg(id, generation);
    const TQMWriteResult created = FJournal.Create(folder.filePath(journalName), Base);
    if (!created)
        return created;
    const TQMWriteResult described =
        WriteDescription(folder, id, FProjectPath, Base.StringCount, CopyName, journalName);
    if (!described) {
        FJournal.Close();
        QFile::remove(folder.filePath(journalName));
        return described;
    }
    RemoveOtherWork(folder, id, {journalName, CopyName});
    return created;
}

TQMRecoveryResult TQMRecoveryJournal::Remove() {
    FJournal.Close();
    return RemoveRecoveryCopy(FRoot, FProjectPath);
}

TQMSalvageResult SalvageRecoveryJournal(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB) {
    DB.ClearDB();
    TQMSalvageResult result;
    const auto fail = [&](const QString& Fault) {
        DB.ClearDB();
        result.Ok = false;
        result.Message = QStringLiteral("%1 cannot be opened: %2").arg(Subject(Copy), Fault);
        return result;
    };
    if (Copy.JournalFile.isEmpty() || Copy.ProjectPath.isEmpty())
        return fail(QStringLiteral("it is no journal over a project file"));
    const TQMJournalContent journal = ReadJournal(Copy.JournalFile);
    if (!journal.Ok)
        return fail(journal.Reason);
    if (const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(Copy.ProjectPath, DB); !loaded)
        return fail(loaded.Message());
    for (const TQMJournalStep& step : journal.Steps) {
        for (const TQMJournalString& change : step.Strings) {
            if (const pQMLangItem item = DB.FindValue(change.OValueCRC, change.OwnerCRC)) {
                change.State.ApplyTo(*item);
                ++result.Applied;
            } else {
                ++result.Missing;
            }
        }
        if (step.Properties)
            step.Properties->ApplyTo(DB);
    }
    return result;
}
