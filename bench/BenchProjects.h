#pragma once

#include "model/LangProjectDB.h"

#include <QString>

class QTemporaryDir;

// A generated project of Count strings in groups of about 100, with texts of typical lengths.
// Seed varies the texts; Overlap of two projects is controlled through FirstHash.
void MakeBenchProject(TQMLangProjectDB& DB, int Count, quint32 FirstHash = 0);

// The benchmarks' own temporary folder (under TMPDIR), removed when the program ends.
QTemporaryDir& TempDir();
// One saved project file of MakeBenchProject(Count) per size, made once.
const QString& ProjectFile(int Count);
