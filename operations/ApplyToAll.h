#pragma once

#include "model/StringState.h"

#include <vector>

class TQMLangProjectDB;

// A new state for string Index.
struct TQMStringEdit {
    qint32 Index = -1;
    TQMStringState State;
    friend bool operator==(const TQMStringEdit&, const TQMStringEdit&) = default;
};

// "Apply to All Identical": what giving string Source's translation and completion mark to every
// other string with the identical native text changes. Do-not-translate strings are left alone,
// as is a string already in that state; the completion counts as looked at, so the new flag goes
// (TQMStringState::WithCompletion). In global order; empty for an index outside the project. The
// caller applies the list as one step.
std::vector<TQMStringEdit> ApplyToAllIdentical(const TQMLangProjectDB& ProjectDB, qint32 Source);

// Puts the edits into the project.
void ApplyStringEdits(TQMLangProjectDB& ProjectDB, const std::vector<TQMStringEdit>& Edits);
