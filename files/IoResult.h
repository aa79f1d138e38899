#pragma once

#include <QString>

// What a project load found. The database always ends as the load rules say (see
// TQMLangProjectReader); this tells the caller which case it was, so nothing is loaded silently.
struct TQMLoadResult {
    enum class Status {
        Loaded,      // the whole file was read
        NotFound,    // no file of that name (a folder does not count)
        CannotOpen,  // the file exists but could not be opened
        NotAProject, // wrong magic or version, or shorter than the header
        Damaged,     // the file ended inside a record; ItemsRead strings were read before that
    };

    Status status = Status::Loaded;
    QString FileName;
    QString Reason; // the system's reason for NotFound / CannotOpen
    qint32 ItemsRead = 0;

    explicit operator bool() const { return status == Status::Loaded; }
    bool IsDamaged() const { return status == Status::Damaged; }
    // One sentence naming the file and what is wrong with it; empty when loaded.
    QString Message() const;
};

// The outcome of writing a file: a project save or an export.
struct TQMWriteResult {
    bool Ok = true;
    QString FileName;
    QString Reason;

    explicit operator bool() const { return Ok; }
    QString Message() const;

    static TQMWriteResult Success(const QString& FileName) { return {true, FileName, {}}; }
    static TQMWriteResult Failure(const QString& FileName, const QString& Reason) { return {false, FileName, Reason}; }
};
