#include "ui/session/Autosave.h"

#include "model/LangProjectDB.h"

#include <memory>

namespace {

// The count of changes a copy that failed holds: never equal to a real count, so the changes
// stay due.
constexpr quint64 kNothingKept = ~quint64(0);

} // namespace

TQMAutosave::TQMAutosave(QString Root, TQMSource Source, QObject* Parent)
    : QObject(Parent), FRoot(std::move(Root)), FSource(std::move(Source)) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TQMAutosave::WriteNow);
    FWorker.setMaxThreadCount(1);
}

TQMAutosave::~TQMAutosave() {
    FTimer.stop();
    FWorker.waitForDone();
}

void TQMAutosave::SetInterval(int Seconds) {
    FIntervalSeconds = qMax(0, Seconds);
    if (FIntervalSeconds == 0) {
        FTimer.stop();
        return;
    }
    // A new interval counts from now, for a copy that is due as for one that is not yet.
    if (FTimer.isActive() || (FChanges != FKept && !FWriting))
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::Changed() {
    ++FChanges;
    if (FIntervalSeconds > 0 && !FTimer.isActive() && !FWriting)
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::WriteNow() {
    if (FIntervalSeconds == 0 || FRoot.isEmpty() || FChanges == FKept)
        return;
    if (FWriting) {
        FWriteWhenDone = true;
        return;
    }
    StartWrite();
}

void TQMAutosave::StartWrite() {
    FTimer.stop();
    QString projectPath;
    const TQMLangProjectDB* project = FSource ? FSource(projectPath) : nullptr;
    if (!project)
        return;
    // The editor's thread pays only for the copy in memory; writing it, and releasing it, is the
    // worker's.
    auto snapshot = std::make_shared<TQMLangProjectDB>();
    snapshot->Assign(*project);
    FKept = FChanges;
    FWriting = true;
    // Named before the write starts, so that Forget removes it however far the write has come.
    FWrittenPaths.insert(projectPath);
    const quint64 epoch = FEpoch;
    const quint64 changes = FChanges;
    FWorker.start([this, root = FRoot, projectPath, snapshot, epoch, changes]() mutable {
        const TQMWriteResult result = WriteRecoveryCopy(root, projectPath, *snapshot);
        snapshot.reset();
        QMetaObject::invokeMethod(
            this, [this, result, epoch, changes] { Finish(result, epoch, changes); }, Qt::QueuedConnection);
    });
}

void TQMAutosave::Finish(const TQMWriteResult& Result, quint64 Epoch, quint64 Changes) {
    // Forget already waited for this write and removed what it wrote.
    if (Epoch != FEpoch)
        return;
    FWriting = false;
    if (Result) {
        DiscardAdopted();
        emit Written(Result.FileName);
    } else {
        if (FKept == Changes)
            FKept = kNothingKept;
        emit Failed(QStringLiteral("The recovery copy was not written: %1.").arg(Result.Message()));
    }
    if (FWriteWhenDone) {
        FWriteWhenDone = false;
        WriteNow();
    }
    if (!FWriting && FChanges != FKept && FIntervalSeconds > 0 && !FTimer.isActive())
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::Forget() {
    FTimer.stop();
    WaitForWrite();
    FWriting = false;
    FWriteWhenDone = false;
    ++FEpoch;
    FKept = FChanges;
    for (const QString& path : std::as_const(FWrittenPaths)) {
        if (const TQMRecoveryResult removed = RemoveRecoveryCopy(FRoot, path); !removed)
            emit Failed(removed.Message + QStringLiteral("."));
    }
    FWrittenPaths.clear();
    DiscardAdopted();
}

void TQMAutosave::Adopt(const TQMRecoveryCopy& Copy) {
    DiscardAdopted();
    FAdopted = Copy;
}

void TQMAutosave::DiscardAdopted() {
    if (!FAdopted)
        return;
    const TQMRecoveryResult removed = DiscardRecoveryCopy(*FAdopted);
    FAdopted.reset();
    if (!removed)
        emit Failed(removed.Message + QStringLiteral("."));
}

void TQMAutosave::WaitForWrite() {
    FWorker.waitForDone();
}
