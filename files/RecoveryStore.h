#pragma once

#include "files/IoResult.h"

#include <QDateTime>
#include <QString>

#include <vector>

class TQMLangProjectDB;

// Recovery copies of projects being edited, in Root/recovery/ (Root is the editor's data folder,
// given by the caller). Each copy is a complete project file <id>-<n>.qlp and a description
// <id>.json beside it, written after the copy and naming it:
//   {"format": 1, "project": "/abs/path.qlp", "time": "2024-05-01T10:11:12.345Z",
//    "strings": 1234, "copy": "<id>-<n>.qlp"}
// A new copy gets a new name and the description is switched to it only once it is complete,
// so at every moment the description names a whole copy that agrees with it; the older copy
// is removed after that. The id is <8 hex digits of the canonical project path>-<process id>-
// <8 hex digits drawn once per process>: one copy per project and editor process, so two
// editors on one project never replace or remove each other's copy, and a process after a
// reboot that happens to get the same number is still another id.
inline constexpr int kRecoveryFormat = 1;

// One copy found in the recovery folder.
struct TQMRecoveryCopy {
    QString ProjectPath;     // the project's file; empty for a new project never saved, or when unknown
    bool Described = false;  // the description was read: ProjectPath, Time and StringCount come from it
    QDateTime Time;          // when the copy was written (UTC)
    qint32 StringCount = -1; // -1 when the description cannot say
    QString CopyFile;        // the project file to recover from; empty when none is known
    QString InfoFile;        // the description; empty for a copy found without one
    qint64 ProcessId = 0;
    // The editor that wrote it still runs: the copy is its current one, not left by a crash.
    bool InUse = false;
    bool Damaged = false;
    QString DamageReason; // a phrase naming the file at fault, for "... is damaged: <reason>"
};

// The outcome of removing or loading a recovery copy.
struct TQMRecoveryResult {
    bool Ok = true;
    QString Message; // one sentence naming the file and the reason; empty when Ok

    explicit operator bool() const { return Ok; }
};

QString RecoveryFolder(const QString& Root);

// Writes Snapshot as this process's recovery copy of ProjectPath (empty for a new project),
// replacing the previous one. Reads nothing but Snapshot, so a worker thread may run it on a copy
// made with Assign while the editor goes on changing its own database; one write at a time per
// project.
TQMWriteResult WriteRecoveryCopy(const QString& Root, const QString& ProjectPath, const TQMLangProjectDB& Snapshot);

// Removes this process's recovery copy of ProjectPath (after a save or a clean close). No copy is
// not an error.
TQMRecoveryResult RemoveRecoveryCopy(const QString& Root, const QString& ProjectPath);

// Removes a listed copy: after it was recovered, or when the user discards it.
TQMRecoveryResult DiscardRecoveryCopy(const TQMRecoveryCopy& Copy);

// Every copy in the folder, newest first, with what is wrong with the damaged ones. Copies whose
// process still runs are listed with InUse set; a project file without a description is listed
// (damaged) only once its process is gone, so that a write in progress is not mistaken for one.
std::vector<TQMRecoveryCopy> ListRecoveryCopies(const QString& Root);

// Loads a listed copy into DB; a damaged copy, or one that no longer agrees with its description,
// is refused and DB left empty.
TQMRecoveryResult LoadRecoveryCopy(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB);
