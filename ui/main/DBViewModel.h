#pragma once

#include "operations/Statistics.h"
#include "ui/main/StringFilter.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <vector>

class TQMLangProjectDB;
struct TQMLangItem;

// The project tree's model. It stores nothing of the project: a top-level row is group `row`
// of the database (internal id 0), a child row is item `row` of group `internal id - 1`, and
// every text, font, image and background is read from the database when the view asks.
//
// It knows only the database and what it is told: whether it shows the project at all
// (ShowProject, Clear), whether strings get their highlight colours (SetHighlightStrings), which
// strings changed (StringChanged), which strings the translator wants to see (SetFilter) and,
// through a function it asks, which strings the checks found fault with (SetMarkers).
//
// The filter works inside the model rather than in a proxy: the rows are the strings the filter
// shows, so every index the window and the view hold stays an index of this model. A filtered
// model keeps, per shown group, the database rows it shows; "All" without a text keeps nothing
// and maps rows one to one, as a model without filter. Groups and items are always named by
// their place in the database (GroupNode, ItemNode, GroupOf, ItemRowOf), never by view rows.
//
// It also keeps the counts the window shows: the statistic, the strings of each state filter and
// the finished strings of each group, brought up to date per changed string.
class TQMDBViewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TQMColumn : int {
        ColumnName,        // "String-<number>" or the group's name
        ColumnType,        // Text, Preset or Control
        ColumnNativeText,  // paragraph breaks shown as markers
        ColumnTranslation, // paragraph breaks shown as markers
        ColumnComment,
        kColumnCount
    };

    enum TQMRole : int {
        // The gradients painted behind a cell, as a list of top and bottom colours (0x00BBGGRR)
        // in painting order: each later pair covers the earlier ones.
        GradientRole = Qt::UserRole + 1,
        // A string row's TQMMarker as an int.
        MarkerRole,
    };

    // The worst of a string's findings.
    enum class TQMMarker : int { None, Warning, Error };
    // The marker of the string of a global index; asked only while the model shows the project.
    using TQMMarkerSource = std::function<TQMMarker(qint32 GlobalIndex)>;

    static constexpr quint32 kGroupTopColor = 13158600;    // 0xC8C8C8
    static constexpr quint32 kGroupBottomColor = 11842740; // 0xB4B4B4
    static constexpr quint32 kFirstColumnColor = 15921906; // 0xF2F2F2
    // A group whose strings are all done.
    static constexpr quint32 kFinishedGroupTopColor = 13166017;    // 0xC8E6C1
    static constexpr quint32 kFinishedGroupBottomColor = 10741650; // 0xA3E792

    // DB must outlive the model. The model starts empty, showing nothing.
    explicit TQMDBViewModel(const TQMLangProjectDB& DB, QObject* Parent = nullptr);

    // Index 0: string complete, 1: not complete.
    void SetImages(const QIcon& Complete, const QIcon& NotComplete);
    // Whether string rows answer the gradients of their flags. The view is not told: its owner
    // repaints it when it wants the change seen.
    void SetHighlightStrings(bool Highlight) { FHighlightStrings = Highlight; }
    bool HighlightStrings() const { return FHighlightStrings; }
    // Where string rows find their markers, shown as the image of the translation's cell. The
    // view is not told: whoever changes a marker repaints the row (NodeChanged).
    void SetMarkers(TQMMarkerSource Source, const QIcon& Error, const QIcon& Warning);

    // Shows the database's groups as the root rows and answers every cell from the database from
    // here on. When the database has as many groups as the model shows already, every row, its
    // expansion and the current row stay; any other number starts the tree afresh.
    void ShowProject();
    // Shows nothing: no rows, and every cell still asked for answers empty. Call it before the
    // database's contents are replaced or cleared, then ShowProject once they are in place.
    void Clear();
    // Whether the model shows the database (ShowProject was called after the last Clear).
    bool ShowsProject() const { return FShowsProject; }
    // The number of group rows.
    int RootNodeCount() const { return FRootCount; }
    // Tells the view that a row's cells have new contents.
    void NodeChanged(const QModelIndex& Index);
    // Tells the view that every string row may have new contents (one notice over the group
    // rows, which repaints the rows shown), as after the markers of the whole project were
    // computed anew.
    void AllStringsChanged();

    // ---- Counts and filter ----
    // String Group/Item of the database has a new state (or a state filter's answer for it
    // changed): its row and its group's progress are repainted and the counts follow, in time
    // independent of the project's size. Its row stays shown, or hidden, until Settle.
    void StringChanged(int Group, int Item);
    // The statistic of the whole project, as ComputeStatistic counts it.
    const TQMStatistic& Statistic() const { return FStatistic; }
    // Strings that are done (complete or do-not-translate) in database group Group.
    int GroupDone(int Group) const;
    int GroupTotal(int Group) const;
    // The state filters, "All" first, and how many strings of the project each shows.
    const std::vector<TQMStateFilter>& StateFilters() const { return FStateFilters; }
    int StateCount(int Filter) const { return FStateCounts[std::size_t(Filter)]; }
    // Appends a state filter; its counts are taken at once.
    void AddStateFilter(TQMStateFilter Filter);
    // The state filters that answer from outside the string may answer differently for any
    // string (the checks ran anew): their counts are taken again. Rows follow at the next filter
    // change.
    void StateAnswersChanged();
    // Shows the strings state filter State (an index into StateFilters) shows and Text matches;
    // a group whose name Text matches has all its strings of that state shown, and a group with
    // no string shown is hidden. Returns why Text is no valid filter (and changes nothing), or
    // empty. Persistent indexes (the view's focus and its open groups) follow their rows; those
    // of rows no longer shown become invalid.
    QString SetFilter(int State, const QString& Text, bool RegularExpression);
    int StateFilter() const { return FState; }
    const TQMTextFilter& TextFilter() const { return FText; }
    // Whether a filter hides anything (not "All" without a text).
    bool Filtered() const { return FFiltered; }
    // The strings the tree shows.
    int ShownStringCount() const;
    // Brings the rows of the strings changed since the last call in line with the filter, all but
    // string Group/Item (the focused one): a string marked complete under "To do" stays until
    // the translator has moved on. A string shown by Reveal goes the same way.
    void Settle(int KeepGroup = -1, int KeepItem = -1);
    // The node of string Group/Item, shown even when the filter hides it (until the next Settle).
    QModelIndex Reveal(int Group, int Item);
    // The database position of a node: its group, and its item row or -1 for a group node.
    int GroupOf(const QModelIndex& Index) const;
    int ItemRowOf(const QModelIndex& Index) const;

    static bool IsGroupNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() == 0; }
    static bool IsItemNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() != 0; }
    // The node of database group Group, or of item Item of it; invalid when the filter hides it.
    QModelIndex GroupNode(int Group, int Column = 0) const;
    QModelIndex ItemNode(int Group, int Item, int Column = 0) const;
    // "String-<number>", the name the tree shows for Item of DB: one more than the global index of
    // the first string with the same native-text hash, so strings of the same text share it.
    static QString StringCaption(const TQMLangProjectDB& DB, const TQMLangItem& Item);
    // The item a row stands for, or nullptr (a group row, an invalid index, a position the
    // database no longer has).
    TQMLangItem* ItemOf(const QModelIndex& Index) const;

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

signals:
    // The statistic, the state counts or a group's progress changed.
    void CountsChanged();

private:
    QVariant GroupData(int Group, int Column, int Role) const;
    QVariant ItemData(const TQMLangItem& Item, int Column, int Role) const;
    TQMMarker MarkerOf(const QModelIndex& Index) const;

    // Which counts a string adds to: the bits below, then one bit per state filter.
    enum : quint32 { kTranslatedBit = 1, kNewBit = 2, kDoneBit = 4, kFirstFilterBit = 3 };
    quint32 MembershipOf(const TQMLangItem& Item, qint32 Index) const;
    void Recount();
    void RecountFilter(std::size_t Filter);
    // The text filter's answers for every string and group name, from scratch or, when the new
    // text only narrows Previous, for the strings Previous matched.
    void MatchTexts(const TQMTextFilter* Previous);
    bool Accepts(qint32 Index, int Group) const;
    // The rows shown under the current filter, from the answers kept.
    void BuildRows();
    // BuildRows as one layout change of the view.
    void RebuildRows();
    // View row <-> database position.
    int ShownGroupCount() const;
    int DBGroupAt(int Row) const;
    int RowOfGroup(int Group) const;
    int ShownItemCount(int Row) const;
    int DBItemAt(int GroupRow, int Row) const;
    int RowOfItem(int GroupRow, int Item) const;
    void ShowItem(int Group, int Item);
    void HideItem(int Group, int Item);

    const TQMLangProjectDB& FDB;
    bool FShowsProject = false;
    bool FHighlightStrings = true;
    int FRootCount = 0;
    QIcon FImages[2];
    TQMMarkerSource FMarkers;
    QIcon FMarkerImages[2];

    TQMStatistic FStatistic;
    std::vector<TQMStateFilter> FStateFilters;
    std::vector<int> FStateCounts;
    std::vector<int> FGroupDone;
    std::vector<quint32> FMembership; // per global index

    int FState = 0;
    TQMTextFilter FText;
    bool FFiltered = false;
    std::vector<char> FTextMatch;      // per global index, while there is a text
    std::vector<char> FGroupNameMatch; // per database group, while there is a text
    // The answers for the last few texts, so that Backspace back to one costs no search; any
    // change to a string or the project drops them.
    struct TQMTextAnswers {
        QString Text;
        bool RegularExpression;
        std::vector<char> Match;
    };
    std::vector<TQMTextAnswers> FTextAnswers;
    std::vector<int> FShownGroups;             // view row -> database group, while filtered
    std::vector<int> FGroupRow;                // database group -> view row or -1, while filtered
    std::vector<std::vector<int>> FShownItems; // per view row: the database rows shown
    std::vector<qint32> FUnsettled;            // strings whose rows may not follow the filter
};
