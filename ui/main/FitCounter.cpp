#include "ui/main/FitCounter.h"

#include "model/LangProjectDB.h"
#include "model/ParagraphText.h"
#include "ui/session/PlainText.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QTextEdit>

TQMFitCounter::TQMFitCounter(QTextEdit& Edit, const TQMProjectSession& Session, QWidget* Parent)
    : QLabel(Parent), FEdit(Edit), FSession(Session) {
    setObjectName(QStringLiteral("FitCounter"));
    setAccessibleName(QStringLiteral("Length of the translation"));
    hide();
    connect(&Edit, &QTextEdit::textChanged, this, &TQMFitCounter::Refresh);
    connect(&Session, &TQMProjectSession::FocusedStringChanged, this, &TQMFitCounter::Refresh);
    // The limits change with the ignore file, the font with the engines.
    connect(&Session, &TQMProjectSession::Changed, this, &TQMFitCounter::Refresh);
}

void TQMFitCounter::Refresh() {
    const qint32 index = FSession.FocusedIndex();
    const pQMLangItem item = FSession.ItemAt(index);
    const TQMTextWidth* measure = FSession.ProvidedChecks().FitMeasure();
    if (!item || !measure) {
        // No room taken from the status panels while there is nothing to count.
        clear();
        hide();
        FOver = false;
        return;
    }
    // Measured as stored, as the check measures it, so the counter and the warning agree.
    const QString translation = MarkersToParagraphs(EditorPlainText(*FEdit.document()));
    const TQMFitMeasure fit =
        MeasureFit(*measure, item->OValue, translation, FSession.ProvidedChecks().FitLimitOf(quint32(index)));
    // Counted always; coloured only where the check would speak, so red means a warning.
    FOver = fit.IsOver() && FSession.ProvidedChecks().FitSpeaks();
    setText(FitCounterText(fit, translation));
    show();
    setStyleSheet(FOver ? QStringLiteral("color: #c00000; font-weight: bold") : QString());
}
