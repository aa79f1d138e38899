// Changes to the project as a whole, other than to its strings: its six properties, and a merged
// project taking the place of the one shown.
#include "ui/main/MainformUnit.h"

TQMProjectProperties TMainform::ApplyProjectProperties(const TQMProjectProperties& Properties) {
    const TQMProjectProperties previous = TQMProjectProperties::Of(*FDB);
    Properties.ApplyTo(*FDB);
    // The checks also look at the properties' lengths.
    RecheckAll();
    MarkProjectChanged();
    return previous;
}

void TMainform::ExchangeProject(TQMLangProjectDB& Project) {
    ReplaceProject(Project);
    MarkProjectChanged();
}
