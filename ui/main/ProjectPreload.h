#pragma once

#include "files/FileStamp.h"
#include "files/IoResult.h"
#include "files/RecoveryJournal.h"
#include "model/LangProjectDB.h"

#include <QString>

#include <memory>
#include <optional>
#include <thread>

#include "spelling/SpellDictionary.h"

// A project file read the way Open reads it (LoadIdentifiedProject, its sum left to the journal's
// worker), with the stamp taken before the read.
struct TQMPreloadedProject {
    std::unique_ptr<TQMLangProjectDB> DB;
    TQMLoadResult Result;
    TQMContentIdentity Identity;
};

// Reads the project named on the command line on a thread of its own while the toolkit starts and
// the window is built, which on a large project take about as long as the read. While one exists,
// the window's first Open of that file takes the result (TakePreloadedProject) instead of reading
// the file again; anything else reads as before. One at a time; the destructor waits for the read.
// While Open waits for the read, the window's thread opens the spelling dictionary of the language
// the file's header names, which the session's checks take when they choose the same one: opened
// there, not on a thread of its own, because the memory of a dictionary built on another thread
// costs more to come by than the open itself, and the window's thread has nothing else to do.
class TQMProjectPreload {
public:
    explicit TQMProjectPreload(const QString& FileName);
    ~TQMProjectPreload();
    TQMProjectPreload(const TQMProjectPreload&) = delete;
    TQMProjectPreload& operator=(const TQMProjectPreload&) = delete;

    // Until the read has ended.
    void WaitForRead() { Join(); }

private:
    friend std::optional<TQMPreloadedProject> TakePreloadedProject(const QString& FileName, const TQMFileStamp& Stamp);
    friend void DropPreloadedProject();
    void Join();

    const QString FFileName;
    const TQMFileStamp FStamp;
    TQMPreloadedProject FProject;
    std::thread FReader;
    bool FTaken = false;
};

// The running preload's project when it is of FileName and Stamp (the file now) is the stamp taken
// before the preload read it, waiting for the read to end: the same outcome, a failure included,
// as LoadIdentifiedProject now. Nothing when there is no preload, it was taken already, or the
// file is another one or changed since: the caller reads the file itself. Main thread only.
std::optional<TQMPreloadedProject> TakePreloadedProject(const QString& FileName, const TQMFileStamp& Stamp);

// Lets the running preload's project go when the start-up has opened something else (a crash copy
// recovered instead of the file, say): no later Open takes it. Waits for the read to end.
void DropPreloadedProject();

// Open's read of FileName, stamped Stamp just before: the preload's project when it serves
// (TakePreloadedProject), else LoadIdentifiedProject into DB; either keeps the stamp alone, the sum
// of the bytes left for later as Open does.
TQMLoadResult LoadPreloadedOrRead(const QString& FileName, const TQMFileStamp& Stamp,
                                  std::unique_ptr<TQMLangProjectDB>& DB, TQMContentIdentity& Identity);
