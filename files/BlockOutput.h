#pragma once

#include <QBuffer>
#include <QIODevice>
#include <QString>

// Gathers the many small pieces an XML writer makes in memory and hands them to the (unbuffered)
// output in large blocks.
class TQMBlockOutput {
public:
    explicit TQMBlockOutput(QIODevice& Target) : FTarget(Target) { FBuffer.open(QIODevice::WriteOnly); }

    // What the writer writes into.
    QIODevice* Device() { return &FBuffer; }
    // Passes on what was gathered once it is a block; false with Error set when the output fails.
    bool FlushIfFull(QString& Error) { return FBuffer.size() < kBlock || Flush(Error); }
    bool Flush(QString& Error);

private:
    static constexpr qint64 kBlock = 1 << 16;
    QIODevice& FTarget;
    QBuffer FBuffer;
};
