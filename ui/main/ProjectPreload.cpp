#include "ui/main/ProjectPreload.h"

namespace {

TQMProjectPreload* Running = nullptr;

} // namespace

TQMProjectPreload::TQMProjectPreload(const QString& FileName)
    : FFileName(FileName), FStamp(TQMFileStamp::Of(FileName)) {
    FProject.DB = std::make_unique<TQMLangProjectDB>();
    // The thread touches only FProject until it is joined.
    FReader = std::thread([this] { FProject.Result = LoadIdentifiedProject(FFileName, *FProject.DB, FProject.Identity); });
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
    preload->Join();
    return std::move(preload->FProject);
}

TQMLoadResult LoadPreloadedOrRead(const QString& FileName, const TQMFileStamp& Stamp,
                                  std::unique_ptr<TQMLangProjectDB>& DB, TQMContentIdentity& Identity) {
    std::optional<TQMPreloadedProject> preloaded = TakePreloadedProject(FileName, Stamp);
    if (!preloaded)
        return LoadIdentifiedProject(FileName, *DB, Identity);
    DB = std::move(preloaded->DB);
    Identity = preloaded->Identity;
    return preloaded->Result;
}
