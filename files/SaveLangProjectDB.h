#pragma once

#include "files/AtomicWrite.h"

#include <vector>

class TQMLangProjectDB;

// Writes a database as a language project file. The file is replaced only when the whole
// project was written; a text too long for its field fails the save before anything is written.
class TQMLangProjectWriter {
public:
    TQMWriteResult SaveProjectDB(const QString& FileName, const TQMLangProjectDB& ProjectDB);
    // Streams the project to an open device. Checks the text lengths first.
    bool SaveProjectDB(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);

    // Test seam: every file write goes through the device the decorator returns.
    void SetDeviceDecorator(TQMDeviceDecorator Decorator) { FDecorator = std::move(Decorator); }
    // A file the save must never replace (see WriteFileAtomically).
    void SetKeepFile(TQMKeepFile Keep) { FKeep = std::move(Keep); }

private:
    bool WriteProject(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);
    bool WriteHeader(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);
    bool WriteProperties(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);
    bool WriteGroups(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);
    bool WriteItems(QIODevice& Device, const TQMLangProjectDB& ProjectDB, int GroupIndex, QString& Error);

    TQMDeviceDecorator FDecorator;
    TQMKeepFile FKeep;
    std::vector<char> FBlock; // item records gathered for one write call
};
