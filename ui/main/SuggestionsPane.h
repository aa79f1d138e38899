#pragma once

#include "operations/Suggestions.h"

#include <QDockWidget>

#include <memory>
#include <vector>

class QAction;
class QTextBrowser;
class TQMEditorPane;
class TQMLangProjectDB;
class TQMMemoryService;
class TQMProjectSession;
struct TQMSessionChange;

// What the memory and the open project offer for the focused string, in a dock (View >
// Suggestions): up to nine matches, the same native text first, then similar ones with their
// score and the words that differ marked. Ctrl+1 ... Ctrl+9 insert a suggestion's translation at
// the caret as one step. The lookups run on the memory's worker; an answer for a string that is
// no longer focused is dropped.
class TQMSuggestionsPane : public QDockWidget {
    Q_OBJECT
public:
    TQMSuggestionsPane(TQMProjectSession& Session, TQMEditorPane& Editor, TQMMemoryService& Memory, QWidget* Parent);

    const std::vector<TQMSuggestion>& Suggestions() const { return FShown; }
    // Inserts the translation of suggestion Number (1-based) when there is one.
    void InsertSuggestion(int Number);
    // The text of a suggestion's row as shown (rich text), for the view and for tests.
    static QString RowHtml(int Number, const TQMSuggestion& Suggestion);

    QTextBrowser* View = nullptr;
    std::vector<QAction*> InsertActions;

signals:
    // The suggestions for the focused string are shown (tests wait for it).
    void SuggestionsShown();

private:
    void FocusChanged(qint32 Index);
    void Show(quint64 Generation, std::vector<TQMSuggestion> Suggestions);

    TQMProjectSession& FSession;
    TQMEditorPane& FEditor;
    TQMMemoryService& FMemory;
    quint64 FGeneration = 0;
    // A copy of the project for the worker's matcher, taken anew after the project changed.
    std::shared_ptr<const TQMLangProjectDB> FSnapshot;
    std::vector<TQMSuggestion> FShown;
};
