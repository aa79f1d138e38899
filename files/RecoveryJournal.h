#pragma once

#include "files/AtomicWrite.h"
#include "files/FileStamp.h"
#include "files/IoResult.h"
#include "model/ProjectProperties.h"
#include "model/StringState.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <atomic>
#include <memory>
#include <optional>
#include <vector>

class TQMLangProjectDB;

// The autosave journal: what the translator changed since a base, appended one step at a time,
// so that keeping the work costs what changed and not the whole project.
//
// A journal file (<id>-<n>.qlj in the recovery folder, see RecoveryStore.h) is a header that
// names its base, then records:
//   header:  "QLJ" 1, u32 header size, u64 journal key, u8 base kind (0 the project file, 1 a
//            copy beside the journal), u8 the step that replaced the project as a whole and left
//            the base (0 none, 1 a change, 2 an undo, 3 a redo), 2 zero bytes, i64 base size, u32 base CRC-32, i32 base
//            string count, i64 base modification time (ns), u64 device, u64 inode, u32 length and
//            UTF-8 bytes of the base's file name, u32 CRC-32 of all the header before it.
//   record:  u32 payload length, u32 CRC-32, u8 record type (1: a step), payload.
// A record's CRC-32 covers the journal key, its position in the journal (0, 1, 2, ...), its type
// and its payload: a record is whole and in its place or it is not taken, so a journal cut at any
// byte, or with garbage after a failed write, gives back exactly the records before the cut.
// All integers are little-endian.

// One string's new state, named by its place and its hashes: a replay checks that the base has
// that string there.
struct TQMJournalString {
    qint32 Index = -1;
    quint32 OValueCRC = 0;
    quint32 OwnerCRC = 0;
    TQMStringState State;

    friend bool operator==(const TQMJournalString&, const TQMJournalString&) = default;
};

// One step of the translator's work as the journal keeps it: the states it left and, when it
// changed them, the properties. An undo or a redo is a step of its own, marked as such, holding
// the states it put back.
struct TQMJournalStep {
    enum class TQMKind : quint8 { Change = 0, Undo = 1, Redo = 2 };
    TQMKind Kind = TQMKind::Change;
    std::vector<TQMJournalString> Strings;
    std::optional<TQMProjectProperties> Properties;

    // A change of string Index of DB to State (hashes from DB).
    static TQMJournalStep OfString(const TQMLangProjectDB& DB, qint32 Index, const TQMStringState& State,
                                   TQMKind Kind = TQMKind::Change);
    // The states strings Indexes have in DB now, and DB's properties when Properties is set: what
    // a command left, read after it ran (an index DB does not have is left out).
    static TQMJournalStep OfStrings(const TQMLangProjectDB& DB, const std::vector<qint32>& Indexes,
                                    TQMKind Kind = TQMKind::Change, bool Properties = false);

    friend bool operator==(const TQMJournalStep&, const TQMJournalStep&) = default;
};

// What a journal is written over. The project file is identified by its stamp and the CRC-32 of
// all its bytes; a copy by its size and CRC-32.
struct TQMJournalBase {
    enum class TQMKind : quint8 { ProjectFile = 0, Copy = 1 };
    TQMKind Kind = TQMKind::ProjectFile;
    QString FileName; // absolute for the project file; the copy's name in the journal's folder
    qint64 Size = 0;
    quint32 Crc = 0;
    qint32 StringCount = 0;
    TQMFileStamp Stamp; // of the project file; only Exists is set for a copy
    // Set when a step replaced the project as a whole (a merge, its undo or its redo) and the base,
    // a copy, is the project as that step left it: the journal's first mark. It lies in header
    // bytes that readers of earlier versions skip, so they still recover such a journal whole.
    std::optional<TQMJournalStep::TQMKind> ReplacedBy;

    friend bool operator==(const TQMJournalBase&, const TQMJournalBase&) = default;
};

// The CRC-32 and size of a whole file, read in large blocks, with its stamp before the read; the
// read is refused (Ok false, Reason set) when the file changed while it was read.
struct TQMContentIdentity {
    bool Ok = false;
    QString Reason;
    TQMFileStamp Stamp;
    qint64 Size = 0;
    quint32 Crc = 0;
    // The load kept the stamp alone (Ok false, no reason): the bytes are to be summed later, by
    // IdentifyFile, and that sum is the identity only if the file still has this stamp then.
    bool Deferred = false;
};
// Stop, when given and set meanwhile (from another thread), ends the read early with Ok false.
TQMContentIdentity IdentifyFile(const QString& FileName, const std::atomic<bool>* Stop = nullptr);
// A project file loaded, or saved, with the identity of the bytes read or written, in the same
// pass: a journal over the file needs no second read. Identity.Ok only when the load or save
// succeeded (a load reads the file to its end, so bytes after the last record count too).
// TQMIdentify::Later loads as a plain load does and keeps only the stamp (Identity.Deferred),
// for a caller in a hurry that sums the bytes once it has time (the window shows the project
// first; the journal's worker sums the file before its first autosave).
enum class TQMIdentify { InTheLoad, Later };
TQMLoadResult LoadIdentifiedProject(const QString& FileName, TQMLangProjectDB& DB, TQMContentIdentity& Identity,
                                    TQMIdentify When = TQMIdentify::InTheLoad);
TQMWriteResult SaveIdentifiedProject(const QString& FileName, const TQMLangProjectDB& DB, TQMContentIdentity& Identity);

// Appends steps to one journal file, each written and synced (fdatasync) before Append returns.
// Not thread-safe: one thread (the autosave worker) owns it. A step that could not be written
// (a full disk) is kept and written before the next one, by the next Append or by Flush; the
// file is cut back to its last whole record, so what was journaled before stays recoverable.
class TQMJournalFile {
public:
    TQMJournalFile() = default;
    ~TQMJournalFile();
    TQMJournalFile(const TQMJournalFile&) = delete;
    TQMJournalFile& operator=(const TQMJournalFile&) = delete;

    // Creates FileName (which must not exist) with the header for Base, synced.
    TQMWriteResult Create(const QString& FileName, const TQMJournalBase& Base);
    // Closes the file; what was appended stays.
    void Close();
    bool IsOpen() const { return FFile.isOpen(); }

    // Writes Step after the steps before it, then any steps kept from failed appends first. Fails
    // (keeping the step) once the file was removed from its folder: the journal must begin again.
    TQMWriteResult Append(const TQMJournalStep& Step);
    // Several steps in one write and one sync (an autosave of all the steps since the last one),
    // each still a record of its own: a cut keeps those before it.
    TQMWriteResult Append(const std::vector<TQMJournalStep>& Steps);
    // Writes the steps kept from failed appends; success when none is left.
    TQMWriteResult Flush();

    QString FileName() const { return FFile.fileName(); }
    // The file's name was removed from its folder while it was open: what is appended is lost.
    bool Removed() const;
    const TQMJournalBase& Base() const { return FBase; }
    qint64 StepCount() const { return FWritten; }         // steps on disk
    qint64 PendingCount() const { return FPendingSteps; } // steps kept from failed appends
    qint64 Size() const { return FGoodSize; }             // bytes on disk: header and whole records
    qint64 LastAppendBytes() const { return FLastBytes; }

    // Test seam: appends are written through the device the decorator returns for the file.
    void SetDeviceDecorator(TQMDeviceDecorator Decorator) { FDecorator = std::move(Decorator); }

private:
    TQMWriteResult WritePending();

    QFile FFile;
    std::unique_ptr<QIODevice> FDevice; // the decorator's device, when there is one
    TQMDeviceDecorator FDecorator;
    TQMJournalBase FBase;
    quint64 FKey = 0;
    qint64 FWritten = 0;  // records on disk
    qint64 FGoodSize = 0; // the end of the last whole record
    QByteArray FPending;  // encoded records not yet on disk
    qint64 FPendingSteps = 0;
    qint64 FLastBytes = 0;
};

// A journal as read back: its base, its whole steps, and what ended it.
struct TQMJournalContent {
    bool Ok = false;     // the header was read; Steps hold every whole record
    QString Reason;      // when not Ok: what is wrong with the header
    TQMJournalBase Base; // Copy's FileName is the copy's full path
    std::vector<TQMJournalStep> Steps;
    qint64 CutBytes = 0; // bytes after the last whole record (a step cut short by a crash)
};
// Reads FileName (at most 1 GiB).
TQMJournalContent ReadJournal(const QString& FileName);
// Only the header, for a listing.
TQMJournalContent ReadJournalHeader(const QString& FileName);

// Replays Steps over DB, which holds the base. Stops at the first step naming a string the base
// does not have at that place with those hashes; Error then says which and DB keeps the steps
// before it.
bool ApplyJournalSteps(const std::vector<TQMJournalStep>& Steps, TQMLangProjectDB& DB, QString& Error);
