#pragma once

#include "files/IoResult.h"
#include "operations/Concordance.h"
#include "operations/Suggestions.h"

#include <QObject>
#include <QString>
#include <QThread>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

#include "memory/TranslationMemory.h"

class TQMLangProjectDB;
class TQMTranslationMemory;

// The translation memory as the window uses it: one worker thread that owns its own connection
// to the memory (Qt's SQL connections belong to one thread) and does everything that reads or
// writes it, in the order asked. Saving a project, merging and looking up suggestions never wait
// for the database on the UI thread.
class TQMMemoryService : public QObject {
    Q_OBJECT
public:
    // MemoryFile: the memory's database; empty when the system gives no data folder.
    explicit TQMMemoryService(const QString& MemoryFile, QObject* Parent = nullptr);
    ~TQMMemoryService() override;

    const QString& MemoryFile() const { return FMemoryFile; }

    // Adds the complete strings of Snapshot (a copy of the project as saved) to the memory.
    void AddProject(std::shared_ptr<const TQMLangProjectDB> Snapshot, const QString& ProjectName);

    // Looks up Native in the memory and, when Project is given, in the project (without string
    // Exclude); Done is called on the UI thread with the merged list, unless Generation is no
    // longer the latest one asked (the translator went on to another string).
    void Suggest(quint64 Generation, std::shared_ptr<const TQMLangProjectDB> Project, const QString& Native,
                 qint32 Lang, qint32 Exclude, QObject* Receiver,
                 std::function<void(quint64, std::vector<TQMSuggestion>)> Done);

    // Searches Phrase in the memory's entries of language Lang (a scan of the whole memory, which
    // is why it runs here); Done is called on Receiver's thread with the hits, none when there is
    // no memory.
    void Concordance(const QString& Phrase, qint32 Lang, int Max, QObject* Receiver,
                     std::function<void(std::vector<TQMConcordanceHit>)> Done);

    // Import and Export without waiting: Done is called on Receiver's thread with the result, and
    // the window goes on meanwhile (a large TMX takes seconds).
    void ImportLater(const QStringList& Files, QObject* Receiver, std::function<void(TQMMemoryImport)> Done);
    void ExportLater(const QString& FileName, QObject* Receiver, std::function<void(TQMWriteResult)> Done);

    // Returns once everything asked before has been done (for closing and for tests).
    void WaitForIdle();

    // The File menu's commands ask these two and wait for the answer: opening is quick.
    // How the memory opened (it is opened now when it was not yet).
    TQMMemoryStatus Status();
    // Keeps the damaged or newer memory aside (KeptAs: its new name) and opens a new one.
    TQMMemoryStatus StartNewBeside(QString& KeptAs);

signals:
    // The memory could not be opened or written: Message names the file and the reason.
    void MemoryFailed(const QString& Message);

private:
    TQMTranslationMemory* Memory();                      // on the worker thread only
    TQMMemoryImport ImportNow(const QStringList& Files); // on the worker thread only
    TQMWriteResult ExportNow(const QString& FileName);   // on the worker thread only

    QString FMemoryFile;
    QThread FThread;
    QObject* FContext = nullptr; // lives on FThread
    std::unique_ptr<TQMTranslationMemory> FMemory;
    bool FOpenFailed = false;
    std::atomic<quint64> FLatest{0};
    // The project matcher for the latest snapshot, worker side.
    std::shared_ptr<const TQMLangProjectDB> FMatchedProject;
    std::unique_ptr<TQMProjectMatcher> FMatcher;
};
