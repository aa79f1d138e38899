#pragma once

#include "files/AtomicWrite.h"

#include <QIODevice>

#include <algorithm>
#include <memory>

// Passes writes through to a target device until Limit bytes have gone through, then fails
// every write, the way a full disk does.
class FailAfterDevice : public QIODevice {
public:
    FailAfterDevice(QIODevice& Target, qint64 Limit) : FTarget(Target), FLimit(Limit) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override {
        const qint64 room = FLimit - FWritten;
        if (room <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = FTarget.write(Data, std::min(room, Size));
        if (n > 0)
            FWritten += n;
        return n;
    }

private:
    QIODevice& FTarget;
    qint64 FLimit;
    qint64 FWritten = 0;
};

inline TQMDeviceDecorator FailAfter(qint64 Limit) {
    return [Limit](QIODevice& target) { return std::make_unique<FailAfterDevice>(target, Limit); };
}
