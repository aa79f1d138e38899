/*
 * Keeps a status-bar label in step with the session's background checks. It appears with the
 * current share done when checks become pending, follows each progress signal while they stay
 * pending, and hides when they end.
 */
#include "ui/main/ChecksNote.h"

#include "ui/session/ProjectSession.h"

#include <QLocale>

#include <cmath>

TQMChecksNote::TQMChecksNote(const TQMProjectSession& Session, QWidget* Parent) : QLabel(Parent), FSession(Session) {
    setObjectName(QStringLiteral("ChecksNote"));
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    hide();
    connect(&Session, &TQMProjectSession::ChecksPendingChanged, this, [this](bool Pending) {
        if (Pending)
            Show(FSession.ChecksDone());
        else
            hide();
    });
    connect(&Session, &TQMProjectSession::ChecksProgress, this, [this](double Done) {
        if (FSession.ChecksPending())
            Show(Done);
    });
}

QString TQMChecksNote::NoteText(qint64 Strings, double Done) {
    // Done is clamped to 0..1 and floored, so 0.456 shows 45 % and 1.2 shows 100 %.
    const int percent = int(std::floor(std::clamp(Done, 0.0, 1.0) * 100));
    return QStringLiteral("Checking %1 strings\u2026 %2 %").arg(QLocale().toString(Strings)).arg(percent);
}

void TQMChecksNote::Show(double Done) {
    const QString text = NoteText(FSession.DB().ValueCount(), Done);
    // Progress can come often, so the label is set only when the text actually changes.
    if (text != this->text())
        setText(text);
    show();
}
