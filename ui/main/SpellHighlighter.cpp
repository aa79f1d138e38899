/*
 * Underlines misspelt words in the translation editor with a wavy red line and builds the
 * right-click menu that offers the spelling actions for the word under the click. The highlighter
 * asks the session's spell checker about each block, passing the focused string's native text
 * along with it. InstallSpelling ties a highlighter to an edit and redraws it when the session
 * reports a change of spelling or of the focused string. It also replaces the edit's context menu
 * with the standard one plus AddSpellingActions and the optional Extend. With no focused string or
 * no dictionary, nothing is underlined and no action is added.
 */
#include "ui/main/SpellHighlighter.h"

#include "model/LangProjectDB.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QMenu>
#include <QSignalBlocker>
#include <QTextBlock>
#include <QTextEdit>

#include <memory>

TQMSpellHighlighter::TQMSpellHighlighter(QTextDocument* Document, const TQMProjectSession& Session)
    : QSyntaxHighlighter(Document), FSession(Session), FFormat(MisspeltFormat()) {}

QTextCharFormat TQMSpellHighlighter::MisspeltFormat() {
    // Underline alone: the weight stays the document's, so a bold keyword stays bold.
    QTextCharFormat format;
    format.setUnderlineStyle(QTextCharFormat::WaveUnderline);
    format.setUnderlineColor(Qt::red);
    return format;
}

void TQMSpellHighlighter::highlightBlock(const QString& Text) {
    const pQMLangItem item = FSession.FocusedItem();
    // Without a focused string or a dictionary the block keeps only the document's own formats.
    if (!item || !FSession.ProvidedChecks().Spelling().HasDictionary())
        return;
    // Start and Length count from the start of this block's text, which is the unit setFormat
    // takes.
    for (const TQMMisspelling& word : FSession.ProvidedChecks().Spelling().Misspellings(Text, item->OValue))
        setFormat(int(word.Start), int(word.Length), FFormat);
}

bool AddSpellingActions(QMenu& Menu, QTextEdit& Edit, int Position, TQMProjectSession& Session,
                        const std::function<void(const QString&)>& Replace) {
    const pQMLangItem item = Session.FocusedItem();
    const TQMSpellChecker& spelling = Session.ProvidedChecks().Spelling();
    if (!item || !spelling.HasDictionary())
        return false;
    const QTextBlock block = Edit.document()->findBlock(Position);
    if (!block.isValid())
        return false;
    // The click's offset within its block, on the same scale as word.Start. For a word at Start 4
    // with Length 5, offsets 4 to 9 match; 9 is the caret just after the word.
    const qsizetype inBlock = Position - block.position();
    for (const TQMMisspelling& word : spelling.Misspellings(block.text(), item->OValue)) {
        // The caret just after the word still names it, as where a right-click leaves it.
        if (inBlock < word.Start || inBlock > word.Start + word.Length)
            continue;
        // These are turned into document positions here and captured by value, so the action can
        // select the word again when it is triggered after the menu was built.
        const int start = block.position() + int(word.Start);
        const int end = start + int(word.Length);
        // The spelling actions go before the first existing action, at the top of the menu; on an
        // empty menu before is null and insertActions appends them.
        QAction* before = Menu.actions().isEmpty() ? nullptr : Menu.actions().front();
        QList<QAction*> actions;
        const QStringList suggestions = spelling.Suggestions(word.Word, 8);
        for (const QString& suggestion : suggestions) {
            auto* action = new QAction(suggestion, &Menu);
            QObject::connect(action, &QAction::triggered, &Edit, [&Edit, start, end, suggestion, Replace] {
                QTextCursor cursor(Edit.document());
                cursor.setPosition(start);
                cursor.setPosition(end, QTextCursor::KeepAnchor);
                Edit.setTextCursor(cursor);
                Replace(suggestion);
            });
            actions << action;
        }
        if (suggestions.isEmpty()) {
            auto* none = new QAction(QStringLiteral("(no suggestions)"), &Menu);
            none->setEnabled(false);
            actions << none;
        }
        auto* separator = new QAction(&Menu);
        separator->setSeparator(true);
        actions << separator;
        auto* add = new QAction(QStringLiteral("Add to Project Dictionary"), &Menu);
        add->setObjectName(QStringLiteral("AddToProjectDictionary"));
        const QString spelt = word.Word;
        // The session is the context object, so the connection ends with the session; an error
        // from AddToProjectDictionary is passed on through ProvidedChecksMessage rather than shown
        // here.
        QObject::connect(add, &QAction::triggered, &Session, [&Session, spelt] {
            const QString error = Session.AddToProjectDictionary(spelt);
            if (!error.isEmpty())
                emit Session.ProvidedChecksMessage(error);
        });
        actions << add;
        auto* ignore = new QAction(QStringLiteral("Ignore"), &Menu);
        ignore->setObjectName(QStringLiteral("IgnoreSpelling"));
        QObject::connect(ignore, &QAction::triggered, &Session, [&Session, spelt] { Session.IgnoreSpelling(spelt); });
        actions << ignore;
        // A closing separator is added only when standard actions follow below.
        if (before) {
            auto* last = new QAction(&Menu);
            last->setSeparator(true);
            actions << last;
        }
        Menu.insertActions(before, actions);
        // Only the first misspelt word that holds the position gets actions.
        return true;
    }
    return false;
}

TQMSpellHighlighter* InstallSpelling(QTextEdit& Edit, TQMProjectSession& Session,
                                     std::function<void(const QString&)> Replace,
                                     std::function<void(QMenu&, int Position)> Extend) {
    auto* highlighter = new TQMSpellHighlighter(Edit.document(), Session);
    // Drawing the line anew marks the document's contents dirty, which the editor would take for
    // typing: its signals are held back meanwhile.
    const auto rehighlight = [&Edit, highlighter] {
        // The blocker lasts only for this call, so the edit's signals flow again as soon as the
        // redraw is done.
        const QSignalBlocker quiet(&Edit);
        highlighter->rehighlight();
    };
    QObject::connect(&Session, &TQMProjectSession::SpellingChanged, highlighter, rehighlight);
    // Another string may have the same translation and another native text.
    QObject::connect(&Session, &TQMProjectSession::FocusedStringChanged, highlighter, rehighlight);
    Edit.setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(&Edit, &QWidget::customContextMenuRequested, &Edit,
                     [&Edit, &Session, Replace, Extend](const QPoint& At) {
                         // A new menu is built for each request; the unique_ptr deletes it once
                         // exec, which blocks until the menu closes, returns.
                         const std::unique_ptr<QMenu> menu(Edit.createStandardContextMenu(At));
                         // The document position under the click, which is not necessarily the
                         // caret.
                         const int position = Edit.cursorForPosition(At).position();
                         AddSpellingActions(*menu, Edit, position, Session, Replace);
                         if (Extend)
                             Extend(*menu, position);
                         menu->exec(Edit.viewport()->mapToGlobal(At));
                     });
    return highlighter;
}
