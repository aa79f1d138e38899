#pragma once

#include "operations/Concordance.h"

#include <QDockWidget>

#include <vector>

class QLabel;
class QLineEdit;
class QMenu;
class QTextEdit;
class QTreeWidget;
class QTreeWidgetItem;
class TQMEditorPane;
class TQMMemoryService;
class TQMProjectSession;

// Where a word or phrase was used before, in a dock of its own (View > Concordance, or
// "Search in Concordance" on a word selected in the editors): the project's strings, native text
// and translation, with the phrase marked, then the memory's entries of the project's language.
// The project is searched at once; the memory, a scan of the whole database, on its worker, and
// its hits follow the project's. Enter (or a double-click) on a project hit shows that string
// with the keys in its translation.
class TQMConcordancePane : public QDockWidget {
    Q_OBJECT
public:
    static constexpr int kMaxProjectHits = 500;
    static constexpr int kMaxMemoryHits = 200;

    TQMConcordancePane(TQMProjectSession& Session, TQMEditorPane& Editor, TQMMemoryService& Memory, QWidget* Parent);

    // Shows the pane with Phrase in the search field and searched; an empty Phrase keeps the last
    // search. The keys go to the search field.
    void ShowAndSearch(const QString& Phrase);
    // Searches what the search field holds.
    void Search();
    // The hits listed, row by row: the project's first, then the memory's once they came.
    const std::vector<TQMConcordanceHit>& Hits() const { return FHits; }
    // Shows the string of the hit in row Row when it is a project hit; false otherwise.
    bool OpenHit(int Row);

    // Adds "Search in Concordance" to the context menu of Edit, one of the editors, for its
    // selection or else the word at document position Position; disabled where there is neither.
    void AddSearchAction(QMenu& Menu, const QTextEdit& Edit, int Position);

    // Text with Ranges marked, as the list shows it (rich text).
    static QString MarkedHtml(const QString& Text, const std::vector<TQMTextRange>& Ranges);

    QLineEdit* SearchEdit = nullptr;
    QTreeWidget* HitList = nullptr;
    // "12 in this project, 3 in the memory", or why nothing was searched.
    QLabel* Summary = nullptr;

signals:
    // The memory's answer for the latest search is in the list (tests wait for it).
    void SearchFinished();

protected:
    bool eventFilter(QObject* Watched, QEvent* Event) override;

private:
    void AddRows(size_t From);
    void ShowSummary(bool MemoryDone);

    TQMProjectSession& FSession;
    TQMEditorPane& FEditor;
    TQMMemoryService& FMemory;
    quint64 FGeneration = 0;
    bool FSized = false;
    size_t FProjectHits = 0;
    std::vector<TQMConcordanceHit> FHits;
};
