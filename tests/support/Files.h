#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include "tests/support/Printers.h"

// The bytes of a file; empty when it cannot be read.
QByteArray ReadFile(const QString& FileName);
// The bytes of a file, or "<missing>" when it cannot be read, so that a file that should have
// stayed as it was never compares equal to one that is gone.
QByteArray FileBytes(const QString& FileName);
// FileBytes of a file, or for a ".gz" file (a compressed backup) the bytes it unpacks to;
// "<damaged>" when it does not unpack.
QByteArray UnpackedBytes(const QString& FileName);
// Writes Bytes as the whole file; fails the test when it cannot.
void WriteFile(const QString& FileName, const QByteArray& Bytes);
// The names of the files in a folder, hidden ones included, sorted; shows leftovers such as
// temporary files.
QStringList FilesIn(const QString& Folder);

// Points XDG_DATA_HOME at Folder while it lives and then puts back what was there, so that a test
// never reads or writes the user's own data folder.
class TQMScopedDataHome {
public:
    explicit TQMScopedDataHome(const QString& Folder);
    ~TQMScopedDataHome();
    TQMScopedDataHome(const TQMScopedDataHome&) = delete;
    TQMScopedDataHome& operator=(const TQMScopedDataHome&) = delete;

private:
    QByteArray FOld;
    bool FHad = false;
};
