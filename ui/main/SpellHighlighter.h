#pragma once

#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <functional>

class QMenu;
class QTextEdit;
class TQMProjectSession;

// The wavy red line under the misspelt words of the translation editor. Its formats are laid
// over the document's when it is drawn and never written into it, so they add no undo step and
// change no text, and the keywords' bold (KeywordHighlighter.h), which is in the document, shows
// through them.
class TQMSpellHighlighter : public QSyntaxHighlighter {
public:
    TQMSpellHighlighter(QTextDocument* Document, const TQMProjectSession& Session);
    static QTextCharFormat MisspeltFormat();

protected:
    void highlightBlock(const QString& Text) override;

private:
    const TQMProjectSession& FSession;
    QTextCharFormat FFormat;
};

// Puts the actions for the misspelt word at document position Position of Edit at the top of
// Menu: up to 8 suggestions (each replaces the word through Replace, which gets the word selected
// in Edit), "Add to Project Dictionary" and "Ignore". Returns false, and adds nothing, when no
// misspelt word is there.
bool AddSpellingActions(QMenu& Menu, QTextEdit& Edit, int Position, TQMProjectSession& Session,
                        const std::function<void(const QString&)>& Replace);

// Underlines the misspelt words of Edit, the focused string's translation, and gives it the
// context menu with the spelling actions. Replace puts a suggestion in place of the selection.
// Extend adds the other panes' actions to the menu (Position: the document position clicked).
TQMSpellHighlighter* InstallSpelling(QTextEdit& Edit, TQMProjectSession& Session,
                                     std::function<void(const QString&)> Replace,
                                     std::function<void(QMenu&, int Position)> Extend = {});
