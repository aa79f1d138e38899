#pragma once

#include "files/GlossaryFile.h"

#include <QObject>
#include <QSyntaxHighlighter>
#include <QTextCharFormat>

#include <vector>

class QAction;
class TQMEditorPane;
class TQMProjectSession;

// The glossary's terms in the native text, with a dotted blue underline on a faint tint: laid
// over the document when it is drawn, like the spelling's line, never written into it, and apart
// from the keywords' bold, which shows through.
class TQMGlossaryHighlighter : public QSyntaxHighlighter {
public:
    TQMGlossaryHighlighter(QTextDocument* Document, const TQMProjectSession& Session);
    static QTextCharFormat TermFormat();

protected:
    void highlightBlock(const QString& Text) override;

private:
    const TQMProjectSession& FSession;
};

// The glossary at the translator's hand: the terms of the focused string's native text marked,
// a tool tip on each with its translation and note, and Alt+1 ... Alt+9 inserting the first nine
// terms' translations at the caret, each as one step. The keys are the window's, as Ctrl+1..9
// are the suggestions'; no menu title takes a digit, so they clash with no accelerator.
class TQMGlossaryMarks : public QObject {
    Q_OBJECT
public:
    TQMGlossaryMarks(TQMProjectSession& Session, TQMEditorPane& Editor, QWidget* Window);

    // The terms of the native text shown, each once, in the order they first occur: Alt+1 is the
    // first.
    std::vector<TQMGlossaryEntry> Terms() const;
    // The tool tip of the term at document position Position of the native text; empty where
    // there is none.
    QString ToolTipAt(int Position) const;
    // Inserts the translation of term Number (1-based) when there is one.
    void InsertTerm(int Number);
    // The glossary was read again: the marks follow.
    void Refresh();

    std::vector<QAction*> InsertActions;
    TQMGlossaryHighlighter* Highlighter = nullptr;

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    TQMProjectSession& FSession;
    TQMEditorPane& FEditor;
    // Kept apart from the pane: the filter still sees events while the pane is being destroyed,
    // when its members may no longer be read.
    QObject* FWatched = nullptr;
};
