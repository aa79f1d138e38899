#pragma once

#include "files/FileStamp.h"
#include "files/RecoveryJournal.h"
#include "files/RecoveryStore.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class TQMLangProjectDB;

// Keeps the work in the window while it has unsaved changes, so that a crash or a power cut loses
// at most the last Interval seconds of it.
//
// What is kept is a journal (files/RecoveryJournal.h): each autosave appends the states of the
// strings changed since the last one, and the properties when they changed, so that it costs
// what changed and not the whole project. The journal begins over the project file when the file
// on disk is still the one loaded or saved; otherwise (a project never saved, a file changed on
// disk, a project replaced as a whole by a merge) over one copy of a snapshot, written once. The
// editor's thread only reads the changed strings (or, for a copy, takes the snapshot with
// Assign); the worker thread does all the file work, one autosave at a time, and the outcome
// comes back to the editor's thread as a signal.
class TQMAutosave : public QObject {
    Q_OBJECT
public:
    // Returns the project to keep, and its file name in ProjectPath (empty for a project that
    // has none), or nullptr when there is nothing to keep (no project, or no unsaved change).
    // Loaded is the stamp the file had when the project was loaded or saved.
    using TQMSource = std::function<const TQMLangProjectDB*(QString& ProjectPath, TQMFileStamp& Loaded)>;

    // Root is the editor's data folder; an empty Root keeps no copies at all.
    TQMAutosave(QString Root, TQMSource Source, QObject* Parent = nullptr);
    // A source that knows no stamp: the journal always begins over a copy.
    TQMAutosave(QString Root, std::function<const TQMLangProjectDB*(QString& ProjectPath)> Source,
                QObject* Parent = nullptr);
    // Waits for a write in progress; a copy already written stays, as after a crash: only the
    // window's close decides that the work is safe.
    ~TQMAutosave() override;

    // Seconds between copies while changes go on; 0 writes no copies at all.
    void SetInterval(int Seconds);
    int Interval() const { return FIntervalSeconds; }

    // The project was changed: a copy is due Interval seconds after the first change that no
    // copy holds yet.
    void Changed();
    // The same for a change of the strings Strings (global indexes) and, when Properties is
    // set, of the project's properties: the journal keeps just these.
    void Changed(const std::vector<qint32>& Strings, bool Properties);
    // The changes told while one lives came from an undo (or a redo) of a command: the journal
    // marks their step so, and replays it the same. A change that names nothing (a merge, its
    // undo or its redo replaced the project) begins the journal again over a copy, marked with
    // the kind of the step that replaced it.
    class TQMKindScope {
    public:
        TQMKindScope(TQMAutosave& Autosave, TQMJournalStep::TQMKind Kind)
            : FAutosave(Autosave), FWas(std::exchange(Autosave.FKind, Kind)),
              FWasInCommand(std::exchange(Autosave.FInCommand, true)) {}
        ~TQMKindScope() {
            FAutosave.FKind = FWas;
            FAutosave.FInCommand = FWasInCommand;
        }
        TQMKindScope(const TQMKindScope&) = delete;
        TQMKindScope& operator=(const TQMKindScope&) = delete;

    private:
        TQMAutosave& FAutosave;
        TQMJournalStep::TQMKind FWas;
        bool FWasInCommand;
    };
    // A copy now, when the project holds changes that no copy holds (the application lost the
    // focus, or a recovered project must be kept at once).
    void WriteNow();
    // The project's work is safe or given up (saved, replaced, discarded): the copies this
    // editor wrote are removed, after a write in progress ends, and so is an adopted copy.
    void Forget();
    // A copy left by another editor, recovered into the window: it is removed once this editor
    // holds the same work in a copy of its own, or when the work is forgotten.
    void Adopt(const TQMRecoveryCopy& Copy);

    // The identity of the project file ProjectPath as the load or the save that gave the window
    // its stamp computed it (LoadIdentifiedProject, SaveIdentifiedProject): a journal begun over
    // that file while it is unchanged takes it instead of reading the file again. A deferred one
    // (the load kept the stamp alone) is summed on the worker once the events queued now have
    // been handled (the window has painted the project), and in any case before the first
    // autosave, which comes after it in the worker's queue. An identity given later, an empty
    // one too, ends a sum still running.
    void SetFileIdentity(const QString& ProjectPath, const TQMContentIdentity& Identity);
    // How many journals began over the project file by reading it for its identity.
    int FileReads() const { return FFileReads.load(); }

    bool Writing() const { return FWriting; }
    bool Due() const { return FTimer.isActive(); }
    // Waits until no write runs; its outcome still arrives as a signal.
    void WaitForWrite();

signals:
    void Written(const QString& CopyFile);
    // The bytes the last autosave wrote (the journal's records, or a copy and a header).
    void WrittenBytes(qint64 Bytes);
    // A sentence for the status bar naming the file and the reason.
    void Failed(const QString& Message);

private:
    void StartWrite();
    struct TQMJob;
    struct TQMOutcome;
    void Finish(const TQMOutcome& Outcome, quint64 Epoch, quint64 Changes);
    // On the worker.
    TQMOutcome Run(TQMJob& Job);
    void DiscardAdopted();
    // Queues the sum of the deferred identity on the worker, once.
    void QueueIdentity();

    const QString FRoot;
    const TQMSource FSource;
    int FIntervalSeconds = 2;
    QTimer FTimer;
    QThreadPool FWorker;
    bool FWriting = false;
    // Asked for while a write ran: written from a new snapshot once it ends.
    bool FWriteWhenDone = false;
    // Changes counted since the window was created; FKept is the count the last snapshot held.
    quint64 FChanges = 0;
    quint64 FKept = 0;
    // Forget starts a new epoch: outcomes of writes begun before it are stale.
    quint64 FEpoch = 0;
    // Changed since the last autosave, for the next step of the journal.
    QSet<qint32> FDirty;
    bool FDirtyProperties = false;
    // The kind of the changes told now, and of those in FDirty; the steps of the kinds before,
    // in order, for the next autosave.
    TQMJournalStep::TQMKind FKind = TQMJournalStep::TQMKind::Change;
    // A command's step is being told (a scope lives): a project replaced now was replaced by it.
    bool FInCommand = false;
    TQMJournalStep::TQMKind FDirtyKind = TQMJournalStep::TQMKind::Change;
    struct TQMRun {
        TQMJournalStep::TQMKind Kind;
        std::vector<qint32> Strings;
        bool Properties;
    };
    std::vector<TQMRun> FRuns;
    // FDirty ends as a run of its own.
    void CloseRun();
    // The journal must begin (again) over a copy: the project changed as a whole, or the file
    // it was to begin over is no longer the one loaded, or a beginning failed.
    bool FNeedCopy = false;
    // The kind of the command's step that last replaced the project (a change that named nothing),
    // for the copy's journal to say; unset when the project was last replaced otherwise (a
    // recovery, a backup opened), and once a journal begun over a copy says it.
    std::optional<TQMJournalStep::TQMKind> FReplacedBy;
    // A journal was begun for FJournalPath (as the editor's thread knows it).
    bool FBegun = false;
    QString FJournalPath;
    // The worker's alone while a write runs; the editor's thread touches it only after waiting.
    std::unique_ptr<TQMRecoveryJournal> FJournal;
    std::optional<TQMRecoveryCopy> FAdopted;
    QString FIdentityPath;
    TQMContentIdentity FIdentity;
    // The sum of a deferred identity: the worker writes Result, and reads it for the first
    // journal over the file, which the worker runs after the sum.
    struct TQMPendingIdentity;
    std::shared_ptr<TQMPendingIdentity> FPending;
    std::atomic<int> FFileReads{0};
};
