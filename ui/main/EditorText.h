#pragma once

#include <QString>

class QTextEdit;

// Replaces the whole text of Edit, the way the program sets an editor's text (loading a string,
// a translation replaced by a command or restored). A QTextEdit gives new plain text the
// character format at its caret, so after a caret that stood behind a bold token the whole new
// text would come out bold; the typing style is made regular first. The editor's change signal
// follows as usual.
void SetEditorText(QTextEdit& Edit, const QString& Text);

class QTextDocument;

// The text of an editor's document as the translator typed it. QTextDocument::toPlainText turns
// a no-break space into a plain space, which would change the translation behind the
// translator's back; here only the document's own separators (paragraph, line, frame marks)
// become line feeds, and every typed character stays.
QString EditorPlainText(const QTextDocument& Document);
