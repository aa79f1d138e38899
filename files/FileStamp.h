#pragma once

#include <QString>

// What the editor remembers of the file it opened or last saved, to tell later whether another
// program changed it. Size and modification time catch a rewrite; the file's identity (device and
// inode) catches a replacement by rename, which is how most programs save, even when it keeps the
// size and the time. A rewrite in place of the same size within one tick of the file system's
// clock cannot be told from no change without reading the file, which this does not do.
struct TQMFileStamp {
    bool Exists = false; // something is there (a stat succeeded)
    qint64 Size = 0;
    qint64 ModifiedNs = 0; // modification time, nanoseconds since the epoch (as fine as the file system keeps it)
    quint64 Device = 0;
    quint64 Inode = 0;

    // The stamp of the file now; a symbolic link is followed.
    static TQMFileStamp Of(const QString& FileName);

    friend bool operator==(const TQMFileStamp&, const TQMFileStamp&) = default;
};

enum class TQMFileChange {
    Unchanged,
    Changed, // rewritten, replaced, or created where there was none
    Deleted, // there was a file and now there is none
};

// How the file at Now differs from the one stamped as Before.
TQMFileChange CompareFileStamps(const TQMFileStamp& Before, const TQMFileStamp& Now);
