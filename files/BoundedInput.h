#pragma once

#include "files/IoResult.h"

class QFile;

// Opens File, whose name is set, for reading when it is a regular file (a link to one counts) of
// at most MaxBytes. A pipe, a device or a folder is refused, as is a larger file, with the reason
// in the result (Status CannotOpen, or NotFound as OpenForReading says).
TQMLoadResult OpenBoundedFile(QFile& File, qint64 MaxBytes);
