#pragma once

#include <QLabel>

class QTextEdit;
class TQMProjectSession;

// Under the translation editor: "42 chars · 118 % of the original width" of the focused string,
// kept up to date on every keystroke, in red when the translation is past its fit limit.
class TQMFitCounter : public QLabel {
public:
    TQMFitCounter(QTextEdit& Edit, const TQMProjectSession& Session, QWidget* Parent);
    // Whether the text shown is past the limit.
    bool IsOver() const { return FOver; }
    void Refresh();

private:
    QTextEdit& FEdit;
    const TQMProjectSession& FSession;
    bool FOver = false;
};
