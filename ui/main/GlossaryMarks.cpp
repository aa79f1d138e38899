/*
 * Marks glossary terms in the default translation editor and lets their translations be inserted
 * by number. The highlighter formats each match that FindGlossaryTerms reports within a text
 * block; TQMGlossaryMarks owns it, redraws it when the session's spelling engines change, and
 * watches the editor's viewport for tool-tip events. Terms() lists the distinct glossary entries
 * matched in the editor's whole text, in the order the matches are reported. That list numbers
 * both the Alt+1 to Alt+9 actions and the "Alt+N inserts" line of a tool tip, so the two always
 * agree.
 */
#include "ui/main/GlossaryMarks.h"

#include "operations/GlossaryCheck.h"
#include "ui/main/EditorPane.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QHelpEvent>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QTextEdit>
#include <QToolTip>

#include <algorithm>

TQMGlossaryHighlighter::TQMGlossaryHighlighter(QTextDocument* Document, const TQMProjectSession& Session)
    : QSyntaxHighlighter(Document), FSession(Session) {}

QTextCharFormat TQMGlossaryHighlighter::TermFormat() {
    // Underline and background alone: the weight stays the document's, so a bold keyword in a
    // term stays bold, and the spelling's red wave is on the other editor.
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::DotLine);
    format.setUnderlineColor(QColor(0x1a, 0x5f, 0xb4));
    format.setBackground(QColor(0xe8, 0xf0, 0xfc));
    return format;
}

void TQMGlossaryHighlighter::highlightBlock(const QString& Text) {
    const std::vector<TQMGlossaryEntry>& glossary = FSession.ProvidedChecks().Glossary();
    if (glossary.empty())
        return;
    const QTextCharFormat format = TermFormat();
    // Match ranges are offsets within this block's text, which is what setFormat expects.
    for (const TQMGlossaryMatch& match : FindGlossaryTerms(Text, glossary))
        setFormat(int(match.Range.Start), int(match.Range.Length), format);
}

TQMGlossaryMarks::TQMGlossaryMarks(TQMProjectSession& Session, TQMEditorPane& Editor, QWidget* Window)
    : QObject(Window), FSession(Session), FEditor(Editor) {
    // Only the default editor's document is highlighted and only its viewport watched.
    Highlighter = new TQMGlossaryHighlighter(FEditor.DefaultEdit->document(), FSession);
    FWatched = FEditor.DefaultEdit->viewport();
    FWatched->installEventFilter(this);
    // The engines set up again read the glossary again.
    connect(&FSession, &TQMProjectSession::SpellingChanged, this, &TQMGlossaryMarks::Refresh);
    // Each action carries its number to InsertTerm, which computes Terms() again when the key is
    // pressed, so the numbering follows the text as it is at that moment.
    for (int number = 1; number <= 9; ++number) {
        auto* action = new QAction(QStringLiteral("Insert Glossary Term %1").arg(number), Window);
        action->setObjectName(QStringLiteral("InsertGlossaryTerm%1").arg(number));
        // Key_1 to Key_9 follow Key_0 consecutively, so this yields Alt+1 through Alt+9.
        action->setShortcut(QKeySequence(Qt::ALT | Qt::Key(Qt::Key_0 + number)));
        connect(action, &QAction::triggered, this, [this, number] { InsertTerm(number); });
        Window->addAction(action);
        InsertActions.push_back(action);
    }
}

void TQMGlossaryMarks::Refresh() {
    // Drawing the marks anew marks the document's contents dirty, which its editor would take for
    // a change of the text.
    const QSignalBlocker quiet(FEditor.DefaultEdit);
    Highlighter->rehighlight();
}

std::vector<TQMGlossaryEntry> TQMGlossaryMarks::Terms() const {
    const std::vector<TQMGlossaryEntry>& glossary = FSession.ProvidedChecks().Glossary();
    std::vector<TQMGlossaryEntry> terms;
    // With no focused string there are no terms, so tool tips and the Alt keys do nothing.
    if (FSession.FocusedIndex() < 0 || glossary.empty())
        return terms;
    // Holds entry indices already listed, so a term found twice gets one number; matches of
    // entries 4, 2, 4 give [4, 2], and Alt+1 inserts entry 4's translation.
    std::vector<qsizetype> seen;
    for (const TQMGlossaryMatch& match : FindGlossaryTerms(FEditor.DefaultEdit->toPlainText(), glossary)) {
        if (std::find(seen.begin(), seen.end(), match.Entry) != seen.end())
            continue;
        seen.push_back(match.Entry);
        terms.push_back(glossary[size_t(match.Entry)]);
    }
    return terms;
}

QString TQMGlossaryMarks::ToolTipAt(int Position) const {
    const std::vector<TQMGlossaryEntry>& glossary = FSession.ProvidedChecks().Glossary();
    if (FSession.FocusedIndex() < 0 || glossary.empty())
        return {};
    const std::vector<TQMGlossaryEntry> terms = Terms();
    for (const TQMGlossaryMatch& match : FindGlossaryTerms(FEditor.DefaultEdit->toPlainText(), glossary)) {
        if (Position < match.Range.Start || Position >= match.Range.Start + match.Range.Length)
            continue;
        const TQMGlossaryEntry& entry = glossary[size_t(match.Entry)];
        QString tip = QStringLiteral("%1 \u2192 %2").arg(entry.Term, entry.Translation);
        if (!entry.Note.isEmpty())
            tip += QLatin1Char('\n') + entry.Note;
        // The entry's position in Terms() plus one; an entry from the tenth on has no key and gets
        // no hint.
        const auto number = std::find(terms.begin(), terms.end(), entry) - terms.begin() + 1;
        if (number <= 9)
            tip += QStringLiteral("\nAlt+%1 inserts the translation").arg(number);
        return tip;
    }
    return {};
}

void TQMGlossaryMarks::InsertTerm(int Number) {
    const std::vector<TQMGlossaryEntry> terms = Terms();
    // A number beyond the terms found, or a term without a translation, inserts nothing.
    if (Number < 1 || size_t(Number) > terms.size() || terms[size_t(Number) - 1].Translation.isEmpty())
        return;
    FEditor.InsertAtCaret(terms[size_t(Number) - 1].Translation);
}

bool TQMGlossaryMarks::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::ToolTip && Watched == FWatched) {
        const auto* help = static_cast<QHelpEvent*>(Event);
        // The character under the pointer, not the caret place nearest to it.
        const QTextEdit& edit = *FEditor.DefaultEdit;
        // The event's position is relative to the viewport; adding the scroll offsets gives
        // document coordinates for hitTest, and an ExactHit off the text gives -1, which lies in
        // no match.
        const QPoint inDocument =
            help->pos() + QPoint(edit.horizontalScrollBar()->value(), edit.verticalScrollBar()->value());
        const QString tip = ToolTipAt(edit.document()->documentLayout()->hitTest(inDocument, Qt::ExactHit));
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, FEditor.DefaultEdit->viewport());
        // Consumed in both cases, so the editor shows no tip of its own and an old tip is hidden
        // when the pointer leaves a term.
        return true;
    }
    return QObject::eventFilter(Watched, Event);
}
