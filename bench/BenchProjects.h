#pragma once

#include "model/LangProjectDB.h"

// A generated project of Count strings in groups of about 100, with texts of typical lengths.
// Seed varies the texts; Overlap of two projects is controlled through FirstHash.
void MakeBenchProject(TQMLangProjectDB& DB, int Count, quint32 FirstHash = 0);
