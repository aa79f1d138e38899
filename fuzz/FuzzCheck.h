#pragma once

#include "model/LangProjectDB.h"

// Fuzz invariants fail loudly: libFuzzer records the input that broke them.
#define QM_FUZZ_CHECK(cond) ((cond) ? void(0) : FuzzFail(#cond, __FILE__, __LINE__))
[[noreturn]] void FuzzFail(const char* What, const char* File, int Line);

bool SameProject(const TQMLangProjectDB& A, const TQMLangProjectDB& B);
// True when every text fits its 1024-byte field, i.e. the project can be saved.
bool Saveable(const TQMLangProjectDB& DB);
// Saves into memory and loads back; checks the copy equals the original.
void CheckSaveLoadRoundTrip(const TQMLangProjectDB& DB);
