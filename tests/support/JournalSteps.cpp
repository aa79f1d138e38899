/*
 * Generates editing-session steps from their number alone and applies them by flat string index.
 * SessionStep chooses targets, texts, flags and kinds by modular arithmetic on I, so any process
 * regenerates the same sequence.
 */
#include "tests/support/JournalSteps.h"

#include "model/LangProjectDB.h"

TQMJournalStep SessionStep(const TQMLangProjectDB& DB, int I) {
    const int count = DB.ValueCount();
    const auto text = [I](int Part) {
        // Each text repeats 1 to 13 times: for I = 3 and Part 0, 21 % 13 + 1 gives 9 copies of
        // "Step 3.0 ".
        return QStringLiteral("Step %1.%2 ").arg(I).arg(Part).repeated(1 + (I * 7 + Part) % 13);
    };
    const auto state = [&](int Part) {
        TQMLangFlags flags;
        if ((I + Part) % 3 == 0)
            flags |= lfNewValue;
        if ((I + Part) % 5 == 0)
            flags |= lfDontTranslate;
        return TQMStringState{text(Part), (I + Part) % 2 == 0, flags};
    };
    const auto kind = I % 10 == 8   ? TQMJournalStep::TQMKind::Undo
                      : I % 10 == 9 ? TQMJournalStep::TQMKind::Redo
                                    : TQMJournalStep::TQMKind::Change;
    TQMJournalStep step = TQMJournalStep::OfString(DB, qint32((I * 5) % count), state(0), kind);
    if (I % 10 == 6) {
        for (int part = 1; part < 4; ++part)
            step.Strings.push_back(
                TQMJournalStep::OfString(DB, qint32((I + part * 3) % count), state(part)).Strings[0]);
    }
    if (I % 10 == 7) {
        TQMProjectProperties properties = TQMProjectProperties::Of(DB);
        properties.LangAuthor = QStringLiteral("Author of step %1").arg(I);
        properties.LangCode = 1000 + I;
        properties.LangVersion = {quint8(I), 2, 3, 4};
        step.Properties = properties;
    }
    return step;
}

void ApplyStepForTest(const TQMJournalStep& Step, TQMLangProjectDB& DB) {
    for (const TQMJournalString& change : Step.Strings) {
        qint32 index = 0;
        // The index keeps counting across groups in their order rather than restarting, so it
        // matches the project-wide string index.
        for (int g = 0; g < DB.GroupCount(); ++g) {
            for (const pQMLangItem item : DB.GetValue(quint32(g))->Items) {
                if (index++ == change.Index)
                    change.State.ApplyTo(*item);
            }
        }
    }
    if (Step.Properties)
        Step.Properties->ApplyTo(DB);
}
