/*
 * Shows what the memory and the open project suggest for the focused string, and inserts one with
 * Ctrl and its number. A change of focus raises the generation, copies the project into a shared
 * snapshot if there is none yet, and asks the memory service. Show keeps an answer only if its
 * generation is still the current one. Any session change or replacement of the project drops the
 * snapshot, so the next lookup copies the project again.
 */
#include "ui/main/SuggestionsPane.h"

#include "model/LangProjectDB.h"
#include "ui/main/EditorPane.h"
#include "ui/main/MemoryService.h"
#include "ui/session/ProjectSession.h"

#include <QAction>
#include <QTextBrowser>

namespace {

QString Escaped(const QString& Text) {
    QString shown = Text.toHtmlEscaped();
    // A carriage return shows as a spaced pilcrow, so a line break stays visible on one row.
    shown.replace(QLatin1Char('\r'), QStringLiteral(" \u00b6 "));
    return shown;
}

// Native with the ranges that differ from the focused string's native text marked.
QString MarkedNative(const TQMSuggestion& Suggestion) {
    QString html;
    qsizetype at = 0;
    for (const TQMTextRange& range : Suggestion.Differences) {
        // Ranges are expected in ascending order; one that starts before the text already written
        // or runs past the end is skipped. For Native "Open file" with the range {5, 4}, this
        // gives "Open " and then "file" marked.
        if (range.Start < at || range.Start + range.Length > Suggestion.Native.size())
            continue;
        html += Escaped(Suggestion.Native.mid(at, range.Start - at));
        html += QStringLiteral("<span style=\"background-color:#ffe08a\">") +
                Escaped(Suggestion.Native.mid(range.Start, range.Length)) + QStringLiteral("</span>");
        at = range.Start + range.Length;
    }
    html += Escaped(Suggestion.Native.mid(at));
    return html;
}

} // namespace

TQMSuggestionsPane::TQMSuggestionsPane(TQMProjectSession& Session, TQMEditorPane& Editor, TQMMemoryService& Memory,
                                       QWidget* Parent)
    : QDockWidget(QStringLiteral("Suggestions"), Parent), FSession(Session), FEditor(Editor), FMemory(Memory) {
    setObjectName(QStringLiteral("SuggestionsPane"));
    View = new QTextBrowser(this);
    View->setObjectName(QStringLiteral("SuggestionsView"));
    View->setOpenLinks(false);
    setWidget(View);

    for (int number = 1; number <= kMaxSuggestions; ++number) {
        auto* action = new QAction(QStringLiteral("Insert Suggestion %1").arg(number), this);
        action->setObjectName(QStringLiteral("InsertSuggestion%1").arg(number));
        // For number 3 this is Qt::Key_3, so the shortcut is Ctrl+3.
        action->setShortcut(QKeySequence(Qt::CTRL | Qt::Key(Qt::Key_0 + number)));
        // The keys are the window's, so that they work also while the pane is hidden.
        connect(action, &QAction::triggered, this, [this, number] { InsertSuggestion(number); });
        Parent->addAction(action);
        InsertActions.push_back(action);
    }

    connect(&FSession, &TQMProjectSession::FocusedStringChanged, this, &TQMSuggestionsPane::FocusChanged);
    connect(&FSession, &TQMProjectSession::Changed, this, [this] { FSnapshot.reset(); });
    connect(&FSession, &TQMProjectSession::ProjectReplaced, this, [this] { FSnapshot.reset(); });
    connect(&FSession, &TQMProjectSession::ProjectAboutToBeReplaced, this, [this] {
        FSnapshot.reset();
        // Raising the generation makes any lookup still running be dropped, and the empty list
        // clears the view and FShown.
        Show(++FGeneration, {});
    });
}

void TQMSuggestionsPane::FocusChanged(qint32 Index) {
    // Taken before the lookup starts; any later focus change raises FGeneration, and Show then
    // drops this answer.
    const quint64 generation = ++FGeneration;
    const pQMLangItem item = FSession.ItemAt(Index);
    if (!item || !FSession.DBValid()) {
        Show(generation, {});
        return;
    }
    if (!FSnapshot) {
        auto copy = std::make_shared<TQMLangProjectDB>();
        copy->Assign(FSession.DB());
        FSnapshot = std::move(copy);
    }
    FMemory.Suggest(generation, FSnapshot, item->OValue, FSession.DB().LangCode, Index, this,
                    [this](quint64 Generation, std::vector<TQMSuggestion> Suggestions) {
                        Show(Generation, std::move(Suggestions));
                    });
}

void TQMSuggestionsPane::Show(quint64 Generation, std::vector<TQMSuggestion> Suggestions) {
    // An answer for a string that is no longer focused is dropped here.
    if (Generation != FGeneration)
        return;
    FShown = std::move(Suggestions);
    QString html;
    for (size_t i = 0; i < FShown.size(); ++i)
        html += RowHtml(int(i) + 1, FShown[i]);
    View->setHtml(html);
    emit SuggestionsShown();
}

QString TQMSuggestionsPane::RowHtml(int Number, const TQMSuggestion& Suggestion) {
    // A score of 100 or more reads "exact"; 87 reads "87 %".
    const QString score =
        Suggestion.Score >= 100 ? QStringLiteral("exact") : QStringLiteral("%1 %").arg(Suggestion.Score);
    const QString origin = Suggestion.Origin == TQMMatchOrigin::Project
                               ? QStringLiteral("this project, %1").arg(Suggestion.Group.toHtmlEscaped())
                               : QStringLiteral("memory, %1").arg(Suggestion.Project.toHtmlEscaped());
    // The multi-argument arg fills %2 to %5 in one pass, so a '%' inside a translation is not
    // taken for a marker.
    return QStringLiteral("<p><b>Ctrl+%1</b> &nbsp;<i>%2</i> &nbsp;%3<br>&rarr; %4 <small>(%5)</small></p>")
        .arg(Number)
        .arg(score, MarkedNative(Suggestion), Escaped(Suggestion.Translation), origin);
}

void TQMSuggestionsPane::InsertSuggestion(int Number) {
    // Number is 1-based; with three suggestions shown, Ctrl+5 does nothing.
    if (Number < 1 || size_t(Number) > FShown.size())
        return;
    FEditor.InsertAtCaret(FShown[size_t(Number) - 1].Translation);
}
