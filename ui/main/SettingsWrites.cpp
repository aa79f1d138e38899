#include "ui/main/SettingsWrites.h"

#include <QThreadPool>

namespace {

QThreadPool& Writer() {
    // Never destroyed: the last window waits for the writes, and a pool destroyed after the
    // application could not run what it still held.
    static QThreadPool* const writer = [] {
        auto* pool = new QThreadPool;
        pool->setMaxThreadCount(1);
        return pool;
    }();
    return *writer;
}

} // namespace

void WriteSettingsLater(std::function<void()> Write) {
    Writer().start(std::move(Write));
}

void WaitForSettingsWrites() {
    Writer().waitForDone();
}
