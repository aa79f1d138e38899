#pragma once

#include "files/IoResult.h"

#include <QDateTime>
#include <QString>

#include <vector>

class TQMLangProjectDB;

// Earlier versions of a project file, kept in the user's data folder before a save replaces the
// file: Root/backups/<base name>-<8 hex digits of the canonical path>/, beside a project.json that
// names the project. Each backup is named <base name>-yyyyMMdd-HHmmss-zzz.qlp after the moment it
// was kept, in UTC: local time goes back an hour once a year and the names would no longer sort.
// A compressed backup is the same name with ".gz" after it: the project file in gzip form, which
// gunzip turns back into the project file. Both forms are listed, read and rotated alike.
// Root is the editor's data folder, given by the caller.

enum class TQMBackupForm {
    Plain,      // a byte copy of the project file
    Compressed, // the project file gzip-compressed: about 1/90 of its size (its 3 KiB a string are mostly zero fill)
};

// One kept version.
struct TQMBackup {
    QString FileName;
    QDateTime Time;  // when it was kept (UTC): the save that replaced this version
    qint64 Size = 0; // of the project file it holds (for a compressed one, as its gzip trailer says)
    bool Compressed = false;
    qint64 StoredSize = 0; // of the backup file itself
};

// What KeepBackup did. A failure is for the status bar: it must not stop the save.
struct TQMBackupResult {
    enum class Status {
        Kept,          // BackupFile holds the previous version
        Off,           // MaxCount is 0
        NothingToKeep, // no file (or no regular file) of that name yet
        Failed,        // Reason says why; BackupFile is set when the copy was made but old ones stay
    };

    Status status = Status::Off;
    QString ProjectFile;
    QString BackupFile;
    QString Reason;

    explicit operator bool() const { return status != Status::Failed; }
    // One sentence naming the project and the reason; empty unless failed.
    QString Message() const;
};

// The folder that holds the project's backups (it may not exist yet): for telling the user where.
QString BackupFolder(const QString& Root, const QString& ProjectPath);

// Copies the file at ProjectPath, as it is before a save replaces it, into the backup folder in
// the given form, then removes the oldest backups so that at most MaxCount remain. MaxCount 0 (or
// less) keeps nothing and removes nothing. The copy is written through a temporary file, so a
// failure never leaves half a backup; only files named as backups are ever removed.
TQMBackupResult KeepBackup(const QString& Root, const QString& ProjectPath, int MaxCount,
                           TQMBackupForm Form = TQMBackupForm::Plain);

// Loads a listed backup of either form into DB, as a project file is loaded. A compressed one
// is also checked to its end: a damaged one (its data or its CRC-32) is Damaged, with the reason.
TQMLoadResult LoadBackup(const TQMBackup& Backup, TQMLangProjectDB& DB);

// The project's backups, newest first; empty when there are none.
std::vector<TQMBackup> ListBackups(const QString& Root, const QString& ProjectPath);
