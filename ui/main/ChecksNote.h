#pragma once

#include <QLabel>

class TQMProjectSession;

// In the status bar while the checks of a project just shown run in the background:
// "Checking 200,000 strings… 45 %". Hidden otherwise.
class TQMChecksNote : public QLabel {
public:
    TQMChecksNote(const TQMProjectSession& Session, QWidget* Parent);

    // The note for Strings strings with the share Done of them checked.
    static QString NoteText(qint64 Strings, double Done);

private:
    void Show(double Done);

    const TQMProjectSession& FSession;
};
