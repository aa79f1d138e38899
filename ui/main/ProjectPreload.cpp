#include "ui/main/ProjectPreload.h"

#include "files/BoundedFile.h"
#include "files/ProjectFileLayout.h"
#include "ui/dialogs/CheckPreferences.h"
#include "ui/main/EditorSettings.h"
#include "ui/session/SessionChecks.h"

#include <QFile>
#include <QThread>
#include <QtEndian>

namespace {

TQMProjectPreload* Running = nullptr;

// The dictionary the checks would choose for the language in File's header, opened; nullptr when
// there is none or the header cannot be read (the checks then open what they choose themselves).
std::shared_ptr<const TQMSpellDictionary> OpenProjectDictionary(const QString& File) {
    // The language code follows the header and the three text properties.
    constexpr int kCodeAt = QlpLayout::kHeaderSize + 3 * 1024;
    // The name may lead to a pipe, which a plain open would wait on for ever.
    QFile file(File);
    if (!OpenBoundedFile(file, kProjectFileBound))
        return nullptr;
    const QByteArray head = file.read(kCodeAt + 4);
    if (head.size() < kCodeAt + 4 || !head.startsWith(QByteArray(QlpLayout::kMagic, sizeof QlpLayout::kMagic)))
        return nullptr;
    const TQMSpellDictionaryChoice choice = ChooseSpellDictionary(
        qFromLittleEndian<qint32>(head.constData() + kCodeAt), ReadCheckPreferences(OpenEditorSettings()).Dictionary);
    if (choice.FileName.isEmpty())
        return nullptr;
    QString error;
    return TQMSpellDictionary::Open(choice.FileName, error);
}

} // namespace

TQMProjectPreload::TQMProjectPreload(const QString& FileName)
    : FFileName(FileName), FStamp(TQMFileStamp::Of(FileName)) {
    // The toolkit takes the first thread that asks it for its thread as the program's main one:
    // this one asks before the reader, whose file object would otherwise make the reader that
    // thread for the application made afterwards.
    QThread::currentThread();
    FProject.DB = std::make_unique<TQMLangProjectDB>();
    // The thread touches only FProject until it is joined.
    FReader = std::thread([this] {
        FProject.Result = LoadIdentifiedProject(FFileName, *FProject.DB, FProject.Identity, TQMIdentify::Later);
    });
    Running = this;
}

TQMProjectPreload::~TQMProjectPreload() {
    if (Running == this)
        Running = nullptr;
    Join();
}

void TQMProjectPreload::Join() {
    if (FReader.joinable())
        FReader.join();
}

std::optional<TQMPreloadedProject> TakePreloadedProject(const QString& FileName, const TQMFileStamp& Stamp) {
    TQMProjectPreload* preload = Running;
    if (!preload || preload->FTaken)
        return std::nullopt;
    // Served once: a later Open of the same file reads what is there then.
    preload->FTaken = true;
    if (FileName != preload->FFileName || Stamp != preload->FStamp)
        return std::nullopt;
    TQMSessionChecks::OfferOpenedDictionary(OpenProjectDictionary(FileName));
    preload->Join();
    return std::move(preload->FProject);
}

void DropPreloadedProject() {
    TQMProjectPreload* preload = Running;
    if (!preload)
        return;
    preload->FTaken = true;
    preload->Join();
    preload->FProject = {};
}

TQMLoadResult LoadPreloadedOrRead(const QString& FileName, const TQMFileStamp& Stamp,
                                  std::unique_ptr<TQMLangProjectDB>& DB, TQMContentIdentity& Identity) {
    std::optional<TQMPreloadedProject> preloaded = TakePreloadedProject(FileName, Stamp);
    if (!preloaded)
        return LoadIdentifiedProject(FileName, *DB, Identity, TQMIdentify::Later);
    DB = std::move(preloaded->DB);
    Identity = preloaded->Identity;
    return preloaded->Result;
}
