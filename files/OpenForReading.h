#pragma once

#include "files/IoResult.h"

#include <QIODevice>

class QFile;

// Opens File, whose name is set, for reading with Mode. Every reader of a named file goes through
// here, so a missing file and a folder are told apart the same way and in the same words
// everywhere: NotFound for a name with no file ("it is a folder, not a file" for a folder),
// CannotOpen with the system's reason for a file that exists but cannot be opened.
TQMLoadResult OpenForReading(QFile& File, QIODevice::OpenMode Mode = QIODevice::ReadOnly);
