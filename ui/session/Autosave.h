#pragma once

#include "files/RecoveryStore.h"

#include <QObject>
#include <QSet>
#include <QString>
#include <QThreadPool>
#include <QTimer>

#include <functional>
#include <optional>

class TQMLangProjectDB;

// Keeps a recovery copy of the project in the window while it has unsaved changes, so that a
// crash or a power cut loses at most the last few seconds of work.
//
// The copy is written from a snapshot: the project is copied with Assign on the editor's thread
// (about 20 ms for 200,000 strings) and a worker thread writes and then releases that copy, so
// the translator can go on typing while the file is written. One write runs at a time; a copy
// asked for meanwhile is written from a new snapshot once it ends. The outcome comes back to the
// editor's thread as a signal.
class TQMAutosave : public QObject {
    Q_OBJECT
public:
    // Returns the project to keep, and its file name in ProjectPath (empty for a project that
    // has none), or nullptr when there is nothing to keep (no project, or no unsaved change).
    using TQMSource = std::function<const TQMLangProjectDB*(QString& ProjectPath)>;

    // Root is the editor's data folder; an empty Root keeps no copies at all.
    TQMAutosave(QString Root, TQMSource Source, QObject* Parent = nullptr);
    // Waits for a write in progress; a copy already written stays, as after a crash: only the
    // window's close decides that the work is safe.
    ~TQMAutosave() override;

    // Seconds between copies while changes go on; 0 writes no copies at all.
    void SetInterval(int Seconds);
    int Interval() const { return FIntervalSeconds; }

    // The project was changed: a copy is due Interval seconds after the first change that no
    // copy holds yet.
    void Changed();
    // A copy now, when the project holds changes that no copy holds (the application lost the
    // focus, or a recovered project must be kept at once).
    void WriteNow();
    // The project's work is safe or given up (saved, replaced, discarded): the copies this
    // editor wrote are removed, after a write in progress ends, and so is an adopted copy.
    void Forget();
    // A copy left by another editor, recovered into the window: it is removed once this editor
    // holds the same work in a copy of its own, or when the work is forgotten.
    void Adopt(const TQMRecoveryCopy& Copy);

    bool Writing() const { return FWriting; }
    bool Due() const { return FTimer.isActive(); }
    // Waits until no write runs; its outcome still arrives as a signal.
    void WaitForWrite();

signals:
    void Written(const QString& CopyFile);
    // A sentence for the status bar naming the file and the reason.
    void Failed(const QString& Message);

private:
    void StartWrite();
    void Finish(const TQMWriteResult& Result, quint64 Epoch, quint64 Changes);
    void DiscardAdopted();

    const QString FRoot;
    const TQMSource FSource;
    int FIntervalSeconds = 60;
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
    // The project paths this editor wrote copies for since the last Forget.
    QSet<QString> FWrittenPaths;
    std::optional<TQMRecoveryCopy> FAdopted;
};
