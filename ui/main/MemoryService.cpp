#include "ui/main/MemoryService.h"

#include "model/LangProjectDB.h"

#include <QMetaObject>

#include "memory/TranslationMemory.h"

TQMMemoryService::TQMMemoryService(const QString& MemoryFile, QObject* Parent)
    : QObject(Parent), FMemoryFile(MemoryFile) {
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
    FThread.quit();
    FThread.wait();
    delete FContext;
}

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
    FLatest = Generation;
    QMetaObject::invokeMethod(FContext, [this, Generation, Project, Native, Lang, Exclude, Receiver, Done] {
        // Requests for strings left since are not worth answering.
        if (Generation != FLatest)
            return;
        std::vector<TQMSuggestion> fromProject;
        if (Project) {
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
        if (Generation != FLatest)
            return;
        QMetaObject::invokeMethod(
            Receiver, [Done, Generation, merged = std::move(merged)]() mutable { Done(Generation, std::move(merged)); },
            Qt::QueuedConnection);
    });
}

void TQMMemoryService::WaitForIdle() {
    QMetaObject::invokeMethod(
        FContext, [] {}, Qt::BlockingQueuedConnection);
}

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
            if (!FMemory)
                return;
            status = FMemory->StartNewBeside(KeptAs);
            FOpenFailed = !status;
        },
        Qt::BlockingQueuedConnection);
    return status;
}

TQMMemoryImport TQMMemoryService::Import(const QStringList& Files) {
    TQMMemoryImport result;
    QMetaObject::invokeMethod(
        FContext,
        [this, &result, &Files] {
            if (TQMTranslationMemory* memory = Memory()) {
                result = memory->Import(Files);
            } else {
                result.Ok = false;
                result.Error = FMemory ? FMemory->Status().Message() : QStringLiteral("There is no memory.");
            }
        },
        Qt::BlockingQueuedConnection);
    return result;
}

TQMWriteResult TQMMemoryService::ExportTmx(const QString& FileName) {
    std::optional<TQMWriteResult> result;
    QString failure;
    QMetaObject::invokeMethod(
        FContext,
        [this, &result, &failure, &FileName] {
            if (TQMTranslationMemory* memory = Memory())
                result = memory->ExportTmx(FileName);
            else
                failure = FMemory ? FMemory->Status().Reason : QStringLiteral("There is no memory.");
        },
        Qt::BlockingQueuedConnection);
    if (result)
        return *result;
    return TQMWriteResult::Failure(FMemoryFile, failure);
}
