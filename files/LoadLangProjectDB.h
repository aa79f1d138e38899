#pragma once

#include "files/IoResult.h"

class QIODevice;
class TQMLangProjectDB;
class TQMChunkReader;

// Reads a language project file into a database. The database is always emptied first; the
// properties are replaced only when the file is a project file. A damaged file leaves the
// properties and items read before the damage. Never throws: the result says what happened.
class TQMLangProjectReader {
public:
    TQMLoadResult LoadProjectDB(const QString& FileName, TQMLangProjectDB& ProjectDB);
    // The same from an open device; Name is used in messages only.
    TQMLoadResult LoadProjectDB(QIODevice& Device, TQMLangProjectDB& ProjectDB, const QString& Name = {});

private:
    bool ReadHeader(TQMChunkReader& Reader, qint32& GroupCount);
    bool ReadProperties(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB);
    bool ReadGroups(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB, qint32 GroupCount, qint32& ItemsRead);
    bool ReadItems(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB, const QString& GroupName, qint32 ItemCount,
                   qint32& ItemsRead);
};
