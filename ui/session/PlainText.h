#pragma once

#include <QString>

class QTextDocument;

// The text of an editor's document as the translator typed it. QTextDocument::toPlainText turns
// a no-break space into a plain space, which would change the translation behind the
// translator's back; here only the document's own separators (paragraph, line, frame marks)
// become line feeds, and every typed character stays.
QString EditorPlainText(const QTextDocument& Document);
