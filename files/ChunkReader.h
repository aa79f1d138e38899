#pragma once

#include <QByteArray>
#include <QIODevice>

#include <algorithm>
#include <cstring>

// Hands out fixed-size records from a device read in large blocks, so a load costs about what
// plain block reads of the file cost. Take() returns null when the device ends first.
class TQMChunkReader {
public:
    explicit TQMChunkReader(QIODevice& Device, qsizetype BlockSize = 1 << 20) : FDevice(Device) {
        const qsizetype size = BufferSize(Device, BlockSize);
        // The block of the previous load on this thread is taken over when it is large enough:
        // a fresh block costs a page fault per 4 KiB, which is what a small file's load is made of.
        if (SpareBlock().size() >= size && SpareBlock().size() <= BlockSize)
            FBuffer.swap(SpareBlock());
        else
            FBuffer = QByteArray(size, Qt::Uninitialized);
    }
    ~TQMChunkReader() {
        if (FBuffer.size() > SpareBlock().size())
            SpareBlock().swap(FBuffer);
    }
    TQMChunkReader(const TQMChunkReader&) = delete;
    TQMChunkReader& operator=(const TQMChunkReader&) = delete;

    const char* Take(qsizetype Size) {
        if (FEnd - FPos < Size && !Refill(Size))
            return nullptr;
        const char* p = FBuffer.constData() + FPos;
        FPos += Size;
        return p;
    }

    QString ErrorString() const { return FError; }

private:
    static QByteArray& SpareBlock() {
        static thread_local QByteArray block;
        return block;
    }

    // A small file needs no full block; records are at most a few KiB.
    static qsizetype BufferSize(QIODevice& Device, qsizetype BlockSize) {
        if (Device.isSequential())
            return BlockSize;
        return std::clamp<qsizetype>(Device.size() - Device.pos(), 8192, BlockSize);
    }

    bool Refill(qsizetype Size) {
        if (FEof)
            return false;
        const qsizetype left = FEnd - FPos;
        char* base = FBuffer.data();
        std::memmove(base, base + FPos, std::size_t(left));
        FPos = 0;
        FEnd = left;
        while (FEnd < FBuffer.size()) {
            const qint64 got = FDevice.read(base + FEnd, FBuffer.size() - FEnd);
            if (got <= 0) {
                if (got < 0)
                    FError = FDevice.errorString();
                FEof = true;
                break;
            }
            FEnd += got;
        }
        return FEnd >= Size;
    }

    QIODevice& FDevice;
    QByteArray FBuffer;
    qsizetype FPos = 0;
    qsizetype FEnd = 0;
    bool FEof = false;
    QString FError;
};
