#include "ui/session/Autosave.h"

#include "files/RecoveryJournal.h"
#include "model/LangProjectDB.h"

#include <algorithm>
#include <memory>

namespace {

// The count of changes an autosave that failed holds: never equal to a real count, so the changes
// stay due.
constexpr quint64 kNothingKept = ~quint64(0);

} // namespace

// What the worker is asked to do: begin the journal (over the file, or over a copy of Snapshot)
// when it must, then append Steps.
struct TQMAutosave::TQMJob {
    QString ProjectPath;
    bool Begin = false;
    TQMFileStamp Loaded;
    std::optional<TQMContentIdentity> Identity; // set: begin over the file without reading it
    // Set: begin over the file with the identity the worker summed before this job, if it holds.
    std::shared_ptr<TQMPendingIdentity> Pending;
    qint32 StringCount = 0;
    std::shared_ptr<TQMLangProjectDB> Snapshot;        // set: begin over a copy of it
    std::optional<TQMJournalStep::TQMKind> ReplacedBy; // the copy's mark
    std::vector<TQMJournalStep> Steps;
};

struct TQMAutosave::TQMPendingIdentity {
    QString Path;
    TQMFileStamp Stamp; // the stamp the file had when it was loaded
    std::atomic<bool> Stop{false};
    // The sum found another file than the one loaded (its stamp moved): no journal begins over
    // the file, whatever its stamp says later. Set by the worker, read by either thread.
    std::atomic<bool> Moved{false};
    bool Queued = false;       // the editor's thread's
    TQMContentIdentity Result; // the worker's
};

struct TQMAutosave::TQMOutcome {
    TQMWriteResult Result;
    // The journal could not begin (over the file, which changed on disk, or over a copy, which
    // could not be written), or was removed: the next one is a copy, and nothing goes into the
    // journal before.
    bool BeginFailed = false;
    std::optional<TQMJournalStep::TQMKind> ReplacedBy; // the failed copy's mark, to say again
    qint64 Bytes = 0;
};

TQMAutosave::TQMAutosave(QString Root, TQMSource Source, QObject* Parent)
    : QObject(Parent), FRoot(std::move(Root)), FSource(std::move(Source)) {
    FTimer.setSingleShot(true);
    connect(&FTimer, &QTimer::timeout, this, &TQMAutosave::WriteNow);
    FWorker.setMaxThreadCount(1);
}

TQMAutosave::TQMAutosave(QString Root, std::function<const TQMLangProjectDB*(QString& ProjectPath)> Source,
                         QObject* Parent)
    : TQMAutosave(
          std::move(Root),
          [Source = std::move(Source)](QString& ProjectPath, TQMFileStamp&) {
              return Source ? Source(ProjectPath) : nullptr;
          },
          Parent) {}

TQMAutosave::~TQMAutosave() {
    FTimer.stop();
    if (FPending)
        FPending->Stop = true;
    FWorker.waitForDone();
}

void TQMAutosave::SetInterval(int Seconds) {
    FIntervalSeconds = qMax(0, Seconds);
    if (FIntervalSeconds == 0) {
        FTimer.stop();
        return;
    }
    // A new interval counts from now, for an autosave that is due as for one that is not yet.
    if (FTimer.isActive() || (FChanges != FKept && !FWriting))
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::Changed() {
    // What changed is not said: the journal cannot name it string by string.
    FNeedCopy = true;
    FReplacedBy = FInCommand ? std::optional(FKind) : std::nullopt;
    ++FChanges;
    if (FIntervalSeconds > 0 && !FTimer.isActive() && !FWriting)
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::Changed(const std::vector<qint32>& Strings, bool Properties) {
    if (Strings.empty() && !Properties) {
        Changed();
        return;
    }
    if (FKind != FDirtyKind) {
        CloseRun();
        FDirtyKind = FKind;
    }
    for (const qint32 index : Strings)
        FDirty.insert(index);
    FDirtyProperties = FDirtyProperties || Properties;
    ++FChanges;
    if (FIntervalSeconds > 0 && !FTimer.isActive() && !FWriting)
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::CloseRun() {
    if (FDirty.isEmpty() && !FDirtyProperties)
        return;
    std::vector<qint32> indexes(FDirty.begin(), FDirty.end());
    std::sort(indexes.begin(), indexes.end());
    FRuns.push_back({FDirtyKind, std::move(indexes), FDirtyProperties});
    FDirty.clear();
    FDirtyProperties = false;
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
    TQMFileStamp loaded;
    const TQMLangProjectDB* project = FSource ? FSource(projectPath, loaded) : nullptr;
    if (!project)
        return;
    auto job = std::make_shared<TQMJob>();
    job->ProjectPath = projectPath;
    if (!FBegun || FJournalPath != projectPath || FNeedCopy) {
        job->Begin = true;
        job->StringCount = qint32(project->ValueCount());
        // A stat on the editor's thread; the worker reads the file for its CRC and refuses it
        // should it change meanwhile.
        const bool moved = FPending && FPending->Path == projectPath && FPending->Moved.load();
        if (!FNeedCopy && !moved && !projectPath.isEmpty() && loaded.Exists &&
            TQMFileStamp::Of(projectPath) == loaded) {
            job->Loaded = loaded;
            if (FIdentity.Ok && FIdentityPath == projectPath && FIdentity.Stamp == loaded) {
                job->Identity = FIdentity;
            } else if (FPending && FPending->Path == projectPath && FPending->Stamp == loaded) {
                QueueIdentity();
                job->Pending = FPending;
            }
        } else {
            // The editor's thread pays only for the copy in memory; writing it, and releasing
            // it, is the worker's. The copy holds every change so far.
            job->Snapshot = std::make_shared<TQMLangProjectDB>();
            job->Snapshot->Assign(*project);
            job->ReplacedBy = std::exchange(FReplacedBy, std::nullopt);
            FDirty.clear();
            FDirtyProperties = false;
            FRuns.clear();
        }
        FNeedCopy = false;
        FBegun = true;
        FJournalPath = projectPath;
    }
    // Each run of one kind is a step: an undo or a redo stays marked as one. Every step holds the
    // states its strings have now, so replayed in order they end where the project is.
    CloseRun();
    for (const TQMRun& run : FRuns)
        job->Steps.push_back(TQMJournalStep::OfStrings(*project, run.Strings, run.Kind, run.Properties));
    FRuns.clear();
    FKept = FChanges;
    FWriting = true;
    const quint64 epoch = FEpoch;
    const quint64 changes = FChanges;
    FWorker.start([this, job, epoch, changes]() mutable {
        const TQMOutcome outcome = Run(*job);
        job.reset();
        QMetaObject::invokeMethod(
            this, [this, outcome, epoch, changes] { Finish(outcome, epoch, changes); }, Qt::QueuedConnection);
    });
}

TQMAutosave::TQMOutcome TQMAutosave::Run(TQMJob& Job) {
    TQMOutcome outcome;
    if (!FJournal)
        FJournal = std::make_unique<TQMRecoveryJournal>(FRoot, Job.ProjectPath);
    const qint64 before = FJournal->File().Size();
    if (Job.Begin) {
        if (Job.Snapshot) {
            outcome.Result = FJournal->BeginOverCopy(*Job.Snapshot, Job.ReplacedBy);
            Job.Snapshot.reset();
        } else if (Job.Identity) {
            outcome.Result = FJournal->BeginOverFile(*Job.Identity, Job.StringCount);
        } else if (Job.Pending && Job.Pending->Result.Ok) {
            outcome.Result = FJournal->BeginOverFile(Job.Pending->Result, Job.StringCount);
        } else if (Job.Pending && Job.Pending->Moved.load()) {
            // Changed on disk since the load, even should its stamp be the loaded one again: the
            // next autosave writes a copy.
            outcome.Result =
                TQMWriteResult::Failure(Job.ProjectPath, QStringLiteral("it was changed on disk after it was opened"));
        } else {
            ++FFileReads;
            outcome.Result = FJournal->BeginOverFile(Job.Loaded, Job.StringCount);
        }
        if (!outcome.Result) {
            outcome.BeginFailed = true;
            outcome.ReplacedBy = Job.ReplacedBy;
            return outcome;
        }
    }
    // A step a full disk refused stays in the journal and goes before the next one.
    outcome.Result = Job.Steps.empty() ? FJournal->Flush() : FJournal->Append(Job.Steps);
    // A journal removed under the editor (its folder cleared by hand) takes nothing more: the
    // next autosave begins again, over a copy that holds every change.
    outcome.BeginFailed = !outcome.Result && FJournal->File().Removed();
    outcome.Bytes = Job.Begin ? FJournal->File().Size() : FJournal->File().Size() - before;
    if (outcome.Result)
        outcome.Result.FileName = FJournal->File().FileName();
    return outcome;
}

void TQMAutosave::Finish(const TQMOutcome& Outcome, quint64 Epoch, quint64 Changes) {
    // Forget already waited for this write and removed what it wrote.
    if (Epoch != FEpoch)
        return;
    FWriting = false;
    if (Outcome.Result) {
        DiscardAdopted();
        emit WrittenBytes(Outcome.Bytes);
        emit Written(Outcome.Result.FileName);
    } else {
        if (Outcome.BeginFailed) {
            // The steps of this autosave were not written: a copy of the project holds them.
            FNeedCopy = true;
            FBegun = false;
            if (!FReplacedBy)
                FReplacedBy = Outcome.ReplacedBy;
        }
        if (FKept == Changes)
            FKept = kNothingKept;
        emit Failed(QStringLiteral("The recovery copy was not written: %1.").arg(Outcome.Result.Message()));
    }
    if (FWriteWhenDone) {
        FWriteWhenDone = false;
        WriteNow();
    }
    if (!FWriting && FChanges != FKept && FIntervalSeconds > 0 && !FTimer.isActive())
        FTimer.start(FIntervalSeconds * 1000);
}

void TQMAutosave::SetFileIdentity(const QString& ProjectPath, const TQMContentIdentity& Identity) {
    if (FPending)
        FPending->Stop = true;
    FPending.reset();
    FIdentityPath = ProjectPath;
    FIdentity = Identity;
    if (!Identity.Deferred || ProjectPath.isEmpty() || FRoot.isEmpty())
        return;
    FPending = std::make_shared<TQMPendingIdentity>();
    FPending->Path = ProjectPath;
    FPending->Stamp = Identity.Stamp;
    // Behind what the window has queued (the paint of the project it shows), so that the sum
    // does not compete with it; an autosave that comes first queues it itself.
    QTimer::singleShot(0, this, [this, pending = FPending] {
        if (pending == FPending && FIntervalSeconds > 0)
            QueueIdentity();
    });
}

void TQMAutosave::QueueIdentity() {
    if (!FPending || FPending->Queued)
        return;
    FPending->Queued = true;
    FWorker.start([pending = FPending] {
        TQMContentIdentity sum = IdentifyFile(pending->Path, &pending->Stop);
        // The bytes summed are the ones loaded only while the file keeps the stamp of the load.
        if (sum.Stamp.Exists && sum.Stamp != pending->Stamp) {
            sum.Ok = false;
            sum.Reason = QStringLiteral("it was changed on disk after it was opened");
            pending->Moved = true;
        }
        pending->Result = std::move(sum);
    });
}

void TQMAutosave::Forget() {
    FTimer.stop();
    WaitForWrite();
    FWriting = false;
    FWriteWhenDone = false;
    ++FEpoch;
    FKept = FChanges;
    FDirty.clear();
    FDirtyProperties = false;
    FRuns.clear();
    FNeedCopy = false;
    FReplacedBy.reset();
    FBegun = false;
    FJournalPath.clear();
    // The worker is idle: the journal is the editor's thread's until the next write.
    if (FJournal) {
        if (const TQMRecoveryResult removed = FJournal->Remove(); !removed)
            emit Failed(removed.Message + QStringLiteral("."));
        FJournal.reset();
    }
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
