#pragma once

#include "ui/session/PlainText.h"

#include <QString>

class QTextEdit;

// Replaces the whole text of Edit, the way the program sets an editor's text (loading a string,
// a translation replaced by a command or restored). A QTextEdit gives new plain text the
// character format at its caret, so after a caret that stood behind a bold token the whole new
// text would come out bold; the typing style is made regular first. The editor's change signal
// follows as usual.
void SetEditorText(QTextEdit& Edit, const QString& Text);
