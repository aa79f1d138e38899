/*
 * Runs all translation memory work on one worker thread. A parentless context object is moved to
 * that thread, and each request is queued to it as a lambda. Memory() opens the memory lazily
 * there, and results travel back to a receiver object by a queued call. Status and StartNewBeside
 * block the caller until the worker answers. Suggest tags each request with a generation so that
 * the worker drops answers the window no longer wants.
 */
#include "ui/main/MemoryService.h"

#include "model/LangProjectDB.h"

#include <QMetaObject>

#include "memory/TranslationMemory.h"

TQMMemoryService::TQMMemoryService(const QString& MemoryFile, QObject* Parent)
    : QObject(Parent), FMemoryFile(MemoryFile) {
    // Created without a parent, since Qt cannot move an object that has one to another thread; the
    // destructor deletes it once the thread has stopped.
    FContext = new QObject;
    FContext->moveToThread(&FThread);
    FThread.setObjectName(QStringLiteral("TranslationMemory"));
    FThread.start();
}

TQMMemoryService::~TQMMemoryService() {
    // The connection is closed on the thread that opened it.
    QMetaObject::invokeMethod(
        FContext,
        [this] {
            FMatcher.reset();
            FMatchedProject.reset();
            FMemory.reset();
        },
        Qt::BlockingQueuedConnection);
    // The blocking reset above runs only after every lambda queued before it has run, so no queued
    // work is left once the thread quits.
    FThread.quit();
    FThread.wait();
    delete FContext;
}

// Called only on the worker. A failed open is latched in FOpenFailed, so later calls return null
// without trying again and MemoryFailed is emitted once. The queued invoke on this makes that
// emission happen on the service's own thread.
TQMTranslationMemory* TQMMemoryService::Memory() {
    if (FMemory)
        return FMemory->IsOpen() ? FMemory.get() : nullptr;
    if (FOpenFailed || FMemoryFile.isEmpty())
        return nullptr;
    FMemory = std::make_unique<TQMTranslationMemory>();
    const TQMMemoryStatus status = FMemory->Open(FMemoryFile);
    if (!status) {
        FOpenFailed = true;
        const QString message = status.Message();
        QMetaObject::invokeMethod(
            this, [this, message] { emit MemoryFailed(message); }, Qt::QueuedConnection);
        return nullptr;
    }
    return FMemory.get();
}

void TQMMemoryService::AddProject(std::shared_ptr<const TQMLangProjectDB> Snapshot, const QString& ProjectName) {
    // The lambda holds the shared snapshot, so the copy lives until the worker has added it.
    QMetaObject::invokeMethod(FContext, [this, Snapshot, ProjectName] {
        TQMTranslationMemory* memory = Memory();
        if (!memory)
            return;
        QString error;
        if (!memory->AddProject(*Snapshot, ProjectName, error))
            QMetaObject::invokeMethod(
                this, [this, error] { emit MemoryFailed(error); }, Qt::QueuedConnection);
    });
}

void TQMMemoryService::Suggest(quint64 Generation, std::shared_ptr<const TQMLangProjectDB> Project,
                               const QString& Native, qint32 Lang, qint32 Exclude, QObject* Receiver,
                               std::function<void(quint64, std::vector<TQMSuggestion>)> Done) {
    // Set on the caller's thread before queueing. If generations 5, 6 and 7 arrive in quick
    // succession, 5 and 6 see FLatest as 7 when they reach the worker and return without
    // searching.
    FLatest = Generation;
    QMetaObject::invokeMethod(FContext, [this, Generation, Project, Native, Lang, Exclude, Receiver, Done] {
        // Requests for strings left since are not worth answering.
        if (Generation != FLatest)
            return;
        std::vector<TQMSuggestion> fromProject;
        if (Project) {
            // The matcher is rebuilt only when a different snapshot pointer arrives.
            // FMatchedProject keeps the current snapshot alive for as long as the matcher uses it.
            if (Project != FMatchedProject) {
                FMatcher = std::make_unique<TQMProjectMatcher>(*Project);
                FMatchedProject = Project;
            }
            fromProject = FMatcher->Suggest(Native, Exclude);
        }
        std::vector<TQMSuggestion> fromMemory;
        if (TQMTranslationMemory* memory = Memory())
            fromMemory = memory->Suggest(Native, Lang);
        std::vector<TQMSuggestion> merged = MergeSuggestions(std::move(fromProject), std::move(fromMemory));
        // Checked again after the search, because a newer request may have arrived while it ran.
        if (Generation != FLatest)
            return;
        QMetaObject::invokeMethod(
            Receiver, [Done, Generation, merged = std::move(merged)]() mutable { Done(Generation, std::move(merged)); },
            Qt::QueuedConnection);
    });
}

void TQMMemoryService::WaitForIdle() {
    // The empty lambda returns only after everything queued before it has run on the worker.
    QMetaObject::invokeMethod(
        FContext, [] {}, Qt::BlockingQueuedConnection);
}

// The local status is captured by reference, which works because the call blocks. Unlike Memory(),
// this opens the memory whenever no memory object exists yet.
TQMMemoryStatus TQMMemoryService::Status() {
    TQMMemoryStatus status;
    QMetaObject::invokeMethod(
        FContext,
        [this, &status] {
            if (FMemoryFile.isEmpty()) {
                status.state = TQMMemoryStatus::State::CannotOpen;
                status.Reason = QStringLiteral("The system gives no folder for the program's data.");
                return;
            }
            if (!FMemory) {
                FMemory = std::make_unique<TQMTranslationMemory>();
                FOpenFailed = !FMemory->Open(FMemoryFile);
            }
            status = FMemory->Status();
        },
        Qt::BlockingQueuedConnection);
    return status;
}

TQMMemoryStatus TQMMemoryService::StartNewBeside(QString& KeptAs) {
    TQMMemoryStatus status;
    QMetaObject::invokeMethod(
        FContext,
        [this, &status, &KeptAs] {
            // When no memory object has been made, the default status is returned unchanged.
            if (!FMemory)
                return;
            status = FMemory->StartNewBeside(KeptAs);
            FOpenFailed = !status;
        },
        Qt::BlockingQueuedConnection);
    return status;
}

// Runs on the worker through ImportLater. With no usable memory, the error comes from the memory's
// status or, if there is none, from fixed text.
TQMMemoryImport TQMMemoryService::ImportNow(const QStringList& Files) {
    if (TQMTranslationMemory* memory = Memory())
        return memory->Import(Files);
    TQMMemoryImport result;
    result.Ok = false;
    result.Error = FMemory ? FMemory->Status().Message() : QStringLiteral("There is no memory.");
    return result;
}

TQMWriteResult TQMMemoryService::ExportNow(const QString& FileName) {
    if (TQMTranslationMemory* memory = Memory())
        return memory->ExportTmx(FileName);
    return TQMWriteResult::Failure(FMemoryFile,
                                   FMemory ? FMemory->Status().Reason : QStringLiteral("There is no memory."));
}

void TQMMemoryService::ImportLater(const QStringList& Files, QObject* Receiver,
                                   std::function<void(TQMMemoryImport)> Done) {
    QMetaObject::invokeMethod(FContext, [this, Files, Receiver, Done] {
        TQMMemoryImport result = ImportNow(Files);
        QMetaObject::invokeMethod(
            Receiver, [Done, result = std::move(result)]() mutable { Done(std::move(result)); }, Qt::QueuedConnection);
    });
}

void TQMMemoryService::ExportLater(const QString& FileName, QObject* Receiver,
                                   std::function<void(TQMWriteResult)> Done) {
    QMetaObject::invokeMethod(FContext, [this, FileName, Receiver, Done] {
        TQMWriteResult result = ExportNow(FileName);
        QMetaObject::invokeMethod(
            Receiver, [Done, result = std::move(result)]() mutable { Done(std::move(result)); }, Qt::QueuedConnection);
    });
}

// No generation check here: every concordance request gets an answer, which is empty when there is
// no memory.
void TQMMemoryService::Concordance(const QString& Phrase, qint32 Lang, int Max, QObject* Receiver,
                                   std::function<void(std::vector<TQMConcordanceHit>)> Done) {
    QMetaObject::invokeMethod(FContext, [this, Phrase, Lang, Max, Receiver, Done] {
        std::vector<TQMConcordanceHit> hits;
        if (TQMTranslationMemory* memory = Memory())
            hits = memory->Concordance(Phrase, Lang, Max);
        QMetaObject::invokeMethod(
            Receiver, [Done, hits = std::move(hits)]() mutable { Done(std::move(hits)); }, Qt::QueuedConnection);
    });
}
