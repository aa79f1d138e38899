#pragma once

#include "files/RecoveryJournal.h"

class TQMLangProjectDB;

// The I-th step of a made-up editing session over DB (which it only reads): mostly typing, with
// now and then a step over several strings, new properties, an undo and a redo, in texts of
// varying length. The same I gives the same step in every process.
TQMJournalStep SessionStep(const TQMLangProjectDB& DB, int I);

// Puts Step into DB the plain way, walking the groups, apart from the code under test.
void ApplyStepForTest(const TQMJournalStep& Step, TQMLangProjectDB& DB);
