#pragma once

#include "files/IoResult.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>
#include <QStringView>

class QFile;

// The one way to read a file that someone other than this program may have put where we look:
// files beside a project (the ignore file), files in the data folder (recovery descriptions and
// copies), and files the user names to import from. Such a name can lead to a pipe that never
// ends or blocks the open for ever, to /dev/zero, to a terminal, or to a file far larger than any
// real one of its kind; reading it whole would hang the program or exhaust its memory.
//
// Only a regular file (symbolic links are followed) of at most Bound.MaxBytes is read. Anything
// else is refused before a byte is read, and without blocking: a pipe is never waited on. The
// result is a TQMLoadResult, whose Message() names the file and the reason:
//   NotFound    no file of that name, or a folder ("it is a folder, not a file");
//   CannotOpen  a pipe, a device or a socket ("it is a pipe (FIFO), not a file"), a file larger
//               than the bound ("it has 70000000 bytes, more than the 67108864 bytes (64 MiB) that an
//               ignore file can have"), or the system's reason when opening or reading failed.
//
// Each kind of file has its own bound, set well above anything a real file of that kind reaches
// and far below what would hurt the machine. A new reader adds its kind here.
struct TQMFileBound {
    qint64 MaxBytes;
    QStringView What; // the kind of file, for the message: "an ignore file"
};

// NAME.qlp.checks.json: about 200 bytes an ignore; 64 MiB is some 300,000 ignores.
inline constexpr TQMFileBound kIgnoreFileBound{qint64(64) << 20, u"an ignore file"};
// A recovery description: one path and four short fields.
inline constexpr TQMFileBound kRecoveryDescriptionBound{qint64(64) << 10, u"a recovery description"};
// A recovery copy is a project file, 3,084 bytes a string: 8 GiB is over 2.7 million strings.
inline constexpr TQMFileBound kProjectFileBound{qint64(8) << 30, u"a project file"};
// An XLIFF or PO file to import: about 1 KiB a unit at most in real files, so 512 MiB is far
// beyond half a million strings.
inline constexpr TQMFileBound kExchangeFileBound{qint64(512) << 20, u"a translation exchange file"};
// The JSON form of a project (from-json): some 600 bytes a string plus its texts.
inline constexpr TQMFileBound kProjectJsonBound{qint64(1) << 30, u"a project's JSON form"};
// NAME.qlp.dic.txt, one word a line: 16 MiB is some 600,000 words, far beyond a project's own.
inline constexpr TQMFileBound kProjectDictionaryBound{qint64(16) << 20, u"a project dictionary"};

// A TMX file to import into the translation memory: a memory of millions of units; it is read as
// a stream, so the bound only keeps a device or a runaway file out.
inline constexpr TQMFileBound kTmxFileBound{qint64(2) << 30, u"a TMX file"};
// NAME.qlp.glossary.csv: a few hundred bytes a term; 8 MiB is some 40,000 terms.
inline constexpr TQMFileBound kGlossaryFileBound{qint64(8) << 20, u"a glossary file"};

// A recovery journal: about 100 bytes a step plus the changed texts; autosave starts a new one
// long before it reaches 1 GiB.
inline constexpr TQMFileBound kJournalFileBound{qint64(1) << 30, u"a recovery journal"};

// Opens File, whose name is set, read-only when it is a regular file within Bound; the device is
// then positioned at the start and File.size() is within the bound. The file is opened through
// the descriptor that was checked, so File.fileName() is empty afterwards: the result names it.
// On refusal File stays closed. Mode may add QIODevice::Unbuffered for readers that take large
// blocks themselves.
TQMLoadResult OpenBoundedFile(QFile& File, const TQMFileBound& Bound, QIODevice::OpenMode Mode = QIODevice::ReadOnly);

// Reads the whole of FileName into Data (emptied first) under the same rules. A file that grows
// past the bound while it is read is refused as well.
TQMLoadResult ReadBoundedFile(const QString& FileName, const TQMFileBound& Bound, QByteArray& Data);
