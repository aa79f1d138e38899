#pragma once

#include <QList>
#include <QString>

class QTextEdit;

// A token that the editors show in bold, in UTF-16 code units of the editor's plain text.
struct TQMKeywordRange {
    qsizetype Start = 0;
    qsizetype Length = 0;
    friend bool operator==(const TQMKeywordRange&, const TQMKeywordRange&) = default;
};

// The tokens of Text from left to right: the paragraph marker "#PARA" in any letter case, the
// ampersand, the percent sign and the double quote. Translators must keep these intact, which is
// why they stand out.
QList<TQMKeywordRange> FindKeywords(QStringView Text);

// Makes every token of Edit's text bold (bold alone: no italic, underline or strike-out) and
// sets the typing style at the caret back to regular, so that text typed after a token comes out
// regular. Nothing else is made regular: bold that is already there stays. The caret and any
// selection stay where they are. With Enabled false the text's formatting is left untouched.
//
// Formatting is itself a change of the document, so the editor's change handler, which calls
// this, could come back here while the formatting is made: each editor carries its own guard and
// a nested call for the same editor returns at once. The editor's own signals are held back
// while the formatting is applied, so its change handler does not run for a mere style change.
//
// The bold of one call is one step of the editor's undo history. A change made by Undo or Redo
// is not highlighted, so that Undo and Redo walk through the history instead of fighting it.
void HighlightKeywords(QTextEdit& Edit, bool Enabled);

// Whether a HighlightKeywords of Edit is under way.
bool IsHighlightingKeywords(const QTextEdit& Edit);
