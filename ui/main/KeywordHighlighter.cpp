#include "ui/main/KeywordHighlighter.h"

#include "model/ParagraphText.h"

#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

namespace {

// Per-editor depth of HighlightKeywords, kept on the editor itself so that two editors never
// share a guard.
constexpr char kDepthProperty[] = "QMHighlightDepth";

// Raises the editor's depth for its lifetime and always lowers it again: an editor whose guard
// stayed up after a failure would never be highlighted again.
class TQMDepthGuard {
public:
    explicit TQMDepthGuard(QTextEdit& Edit) : FEdit(Edit), FDepth(Edit.property(kDepthProperty).toInt()) {
        FEdit.setProperty(kDepthProperty, FDepth + 1);
    }
    ~TQMDepthGuard() { FEdit.setProperty(kDepthProperty, FDepth); }
    TQMDepthGuard(const TQMDepthGuard&) = delete;
    TQMDepthGuard& operator=(const TQMDepthGuard&) = delete;

private:
    QTextEdit& FEdit;
    int FDepth;
};

void ClearStyle(QTextCharFormat& Format, QFont::Weight Weight) {
    Format.setFontWeight(Weight);
    Format.setFontItalic(false);
    Format.setFontUnderline(false);
    Format.setFontStrikeOut(false);
}

bool IsBoldAlone(const QTextCharFormat& Format) {
    return Format.fontWeight() == QFont::Bold && !Format.fontItalic() && !Format.fontUnderline() &&
           !Format.fontStrikeOut();
}

// Whether every character of the range already has the token style. Skipping such tokens keeps
// a keystroke away from a token from adding a formatting step to the undo history.
bool IsBoldAlone(QTextDocument& Doc, const TQMKeywordRange& Range) {
    QTextCursor probe(&Doc);
    for (qsizetype k = 1; k <= Range.Length; ++k) {
        // A cursor reports the format of the character before it.
        probe.setPosition(int(Range.Start + k));
        if (!IsBoldAlone(probe.charFormat()))
            return false;
    }
    return true;
}

void BoldTokens(QTextEdit& Edit) {
    QTextDocument& doc = *Edit.document();
    // The plain text has one character per document position (a paragraph end reads as a line
    // feed), so the token ranges are document positions as they are.
    const QList<TQMKeywordRange> tokens = FindKeywords(doc.toPlainText());

    QTextCharFormat bold;
    ClearStyle(bold, QFont::Bold);
    QTextCursor cursor(&doc);
    bool editOpen = false;
    for (const TQMKeywordRange& token : tokens) {
        if (IsBoldAlone(doc, token))
            continue;
        if (!editOpen) {
            cursor.beginEditBlock();
            editOpen = true;
        }
        cursor.setPosition(int(token.Start));
        cursor.setPosition(int(token.Start + token.Length), QTextCursor::KeepAnchor);
        cursor.mergeCharFormat(bold);
    }
    if (editOpen)
        cursor.endEditBlock();

    // Typing goes on in regular type even right after a bold token. With a selection the format
    // would be applied to the selected text instead, and typing replaces the selection anyway.
    const QTextCursor caret = Edit.textCursor();
    if (!caret.hasSelection()) {
        QTextCharFormat typing = caret.charFormat();
        ClearStyle(typing, QFont::Normal);
        Edit.setCurrentCharFormat(typing);
    }
}

} // namespace

QList<TQMKeywordRange> FindKeywords(QStringView Text) {
    QList<TQMKeywordRange> tokens;
    for (qsizetype i = 0; i < Text.size(); ++i) {
        if (IsParagraphTokenAt(Text, i)) {
            tokens.append({i, kParagraphToken.size()});
            i += kParagraphToken.size() - 1;
            continue;
        }
        const char16_t c = Text[i].unicode();
        if (c == u'&' || c == u'%' || c == u'"')
            tokens.append({i, 1});
    }
    return tokens;
}

void HighlightKeywords(QTextEdit& Edit, bool Enabled) {
    if (IsHighlightingKeywords(Edit))
        return;
    const TQMDepthGuard guard(Edit);
    if (!Enabled)
        return;
    // Every new edit empties the redo history, so steps left to redo mean that this change is an
    // Undo or a Redo. The bold is one of those steps then: bolding again would make a new step,
    // drop everything left to redo, and leave Undo taking back the same bold for ever.
    if (Edit.document()->isRedoAvailable())
        return;
    const QSignalBlocker quiet(&Edit);
    BoldTokens(Edit);
}

bool IsHighlightingKeywords(const QTextEdit& Edit) {
    return Edit.property(kDepthProperty).toInt() > 0;
}
