#pragma once

#include "files/IoResult.h"

#include <QIODevice>

#include <functional>
#include <memory>

// Writes the whole output to Device; on failure returns false with Error set. Must not commit
// or close the device.
using TQMDeviceWriter = std::function<bool(QIODevice& Device, QString& Error)>;

// Lets tests put a device between a writer and the file (to inject write faults). It gets the
// open temporary file and returns the device the writer is to use; the file is still committed
// or discarded by WriteFileAtomically.
using TQMDeviceDecorator = std::function<std::unique_ptr<QIODevice>(QIODevice& Target)>;

// Which file a name leads to (links followed), as the system tells files apart; not Valid when the
// name leads to none.
struct TQMFileIdentity {
    quint64 Device = 0;
    quint64 Inode = 0;
    bool Valid = false;
    friend bool operator==(const TQMFileIdentity&, const TQMFileIdentity&) = default;
};
TQMFileIdentity FileIdentityOf(const QString& FileName);

// A file an output must never replace (the file an import reads), and why, for the message.
struct TQMKeepFile {
    TQMFileIdentity Identity;
    QString Why; // "it is the file being imported"
};

// Writes FileName through a temporary file beside it and replaces the target only when every
// byte was written: a failure at any point leaves an existing file exactly as it was and no
// temporary file behind. A symbolic link is followed: the file it leads to is replaced that way
// and the link stays a link. Only a file is ever replaced. A pipe (FIFO), a character device
// (/dev/null, a terminal) and this process's own descriptors named as /dev/stdout, /dev/fd/N or
// /proc/self/fd/N are streams with nothing in them to keep safe: they are written into directly,
// and a write error is still a failure. A socket, a block device or anything else that is not a
// file is refused with the reason.
//
// Keep, when valid, is a file the output must not be: what the name leads to is compared with it
// when the output is opened and again just before the temporary file replaces the target, so a
// name switched to lead there meanwhile fails the write with Keep.Why and leaves the file alone.
TQMWriteResult WriteFileAtomically(const QString& FileName, const TQMDeviceWriter& Writer,
                                   const TQMDeviceDecorator& Decorator = {}, const TQMKeepFile& Keep = {});

// Writes all of Data or sets Error from the device.
bool WriteAll(QIODevice& Device, const char* Data, qint64 Size, QString& Error);
