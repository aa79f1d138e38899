#pragma once

#include <QString>
#include <QStringView>

// A stored text marks a paragraph break with a carriage return. Wherever a text is shown or written
// on one line (the editor, the tree, CSV), the break is spelled as the marker " #PARA ", which
// translators type back in any letter case and with or without the spaces.

// The token that stands for a paragraph break, as translators type it.
inline constexpr QStringView kParagraphToken = u"#PARA";

// Whether the paragraph token starts at Pos of Text, in any letter case.
bool IsParagraphTokenAt(QStringView Text, qsizetype Pos);

// Stored text to one-line text: every paragraph break becomes " #PARA "; nothing else changes.
QString ParagraphsToMarkers(const QString& Text);

// One-line text to stored text: line ends (carriage returns and line feeds) are dropped, then every
// marker becomes a paragraph break, taking at most one space on each side with it.
QString MarkersToParagraphs(const QString& Text);
