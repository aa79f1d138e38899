#pragma once

#include "files/IoResult.h"
#include "files/RecoveryJournal.h"

#include <QDateTime>
#include <QString>

#include <optional>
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
//
// Instead of a whole copy, the work may be kept as a journal (RecoveryJournal.h) <id>-<n>.qlj of
// the steps since a base: the description then names it as "journal", and the base is either a
// copy written once ("copy", as above) or, without "copy", the project file itself as it was when
// the journal began, which the journal's header identifies by stamp, size and CRC-32.
inline constexpr int kRecoveryFormat = 1;

// One copy found in the recovery folder.
struct TQMRecoveryCopy {
    QString ProjectPath;     // the project's file; empty for a new project never saved, or when unknown
    bool Described = false;  // the description was read: ProjectPath, Time and StringCount come from it
    QDateTime Time;          // when the copy was written (UTC)
    qint32 StringCount = -1; // -1 when the description cannot say
    QString CopyFile;        // the project file to recover from; empty when none is known
    // A journal's recovery: the journal, and the file it is replayed over (CopyFile, or the
    // project file itself when the journal was written over it).
    QString JournalFile;
    QString BaseFile;
    qint64 JournalSteps = -1;   // whole steps in the journal; -1 when it cannot say
    qint64 JournalCutBytes = 0; // bytes after them: a step cut short by the end of the editor
    QString InfoFile;           // the description; empty for a copy found without one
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

// Loads a listed copy into DB, a journal replayed over its base; a damaged copy, one that no longer
// agrees with its description, or a journal whose base is no longer the file it was written over,
// is refused with the reason and DB left empty. The steps of a journal before a cut are recovered.
TQMRecoveryResult LoadRecoveryCopy(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB);

// What SalvageRecoveryJournal could carry over.
struct TQMSalvageResult : TQMRecoveryResult {
    qint64 Applied = 0; // string changes put into a string of the same hashes
    qint64 Missing = 0; // string changes to strings the project file no longer has
};

// What can still be had of a journal its base no longer fits (the project file was changed since
// it began): the project file as it is now, with each string change of the journal put into the
// first string of the same hashes (in the journal's order, so the latest change of each wins),
// and the journal's properties. A string the file no longer has is counted as missing. Fails, DB left empty, when the
// journal or the project file cannot be read.
TQMSalvageResult SalvageRecoveryJournal(const TQMRecoveryCopy& Copy, TQMLangProjectDB& DB);

// This process's journal of one project: what an autosave appends to instead of writing a whole
// copy. Every call does its file work at once, so the editor runs it on its autosave worker; one
// thread at a time.
//
// A journal begins over the project file as it was loaded or saved when the file is still so,
// else over a copy of a snapshot. Beginning again (after the project was replaced, or to start
// afresh once a journal has grown) makes a new journal; the description switches to it once it
// is whole and the files before it go; a beginning that fails leaves the journal before it on
// disk, closed, so that no step goes into a journal over a project it does not belong to. Remove
// ends it all (a save, a clean close).
class TQMRecoveryJournal {
public:
    // Root is the editor's data folder; ProjectPath the project's file (empty for a new project).
    TQMRecoveryJournal(QString Root, QString ProjectPath);
    // Leaves what it wrote, as a crash would: only Remove says the work is safe.
    ~TQMRecoveryJournal() = default;

    // Over the project file, which must still be the one stamped as Loaded when it was loaded or
    // saved, holding StringCount strings: every step appended after is a change since then. Reads
    // the file once for its CRC-32; fails, beginning nothing, when the file is no longer that one
    // (then BeginOverCopy).
    TQMWriteResult BeginOverFile(const TQMFileStamp& Loaded, qint32 StringCount);
    // The same with the identity the load or save gave (LoadIdentifiedProject): no read at all.
    TQMWriteResult BeginOverFile(const TQMContentIdentity& Loaded, qint32 StringCount);
    // Over a copy of Snapshot written now: every step appended after is a change since Snapshot.
    // ReplacedBy: the kind of the step that replaced the project as a whole and left Snapshot (a
    // merge, its undo or its redo), kept in the journal as its first mark.
    TQMWriteResult BeginOverCopy(const TQMLangProjectDB& Snapshot,
                                 std::optional<TQMJournalStep::TQMKind> ReplacedBy = std::nullopt);
    bool Begun() const { return FJournal.IsOpen(); }

    // A step; fails before Begin. See TQMJournalFile for what a failure keeps.
    TQMWriteResult Append(const TQMJournalStep& Step) { return FJournal.Append(Step); }
    TQMWriteResult Append(const std::vector<TQMJournalStep>& Steps) { return FJournal.Append(Steps); }
    TQMWriteResult Flush() { return FJournal.Flush(); }
    // The journal being written, for its counts and its test seam.
    TQMJournalFile& File() { return FJournal; }
    const TQMJournalFile& File() const { return FJournal; }

    // Closes the journal and removes every recovery file this process keeps of the project.
    TQMRecoveryResult Remove();

private:
    TQMWriteResult Begin(const TQMJournalBase& Base, const QString& CopyName);

    const QString FRoot;
    const QString FProjectPath;
    TQMJournalFile FJournal;
};
