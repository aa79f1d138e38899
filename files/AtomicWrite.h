#pragma once

#include "files/IoResult.h"

#include <QIODevice>

#include <functional>
#include <memory>

// Writes the whole output to Device; on failure returns false with Error set. Must not commit
// or close the device.
using TQMDeviceWriter = std::function<bool(QIODevice& Device, QString& Error)>;

// Lets tests put a device between a writer and the file (to inject write faults). It gets the
// open temporary file and returns the device the writer is to use; the file is still committed
// or discarded by WriteFileAtomically.
using TQMDeviceDecorator = std::function<std::unique_ptr<QIODevice>(QIODevice& Target)>;

// Writes FileName through a temporary file beside it and replaces the target only when every
// byte was written: a failure at any point leaves an existing file exactly as it was and no
// temporary file behind.
TQMWriteResult WriteFileAtomically(const QString& FileName, const TQMDeviceWriter& Writer,
                                   const TQMDeviceDecorator& Decorator = {});

// Writes all of Data or sets Error from the device.
bool WriteAll(QIODevice& Device, const char* Data, qint64 Size, QString& Error);
