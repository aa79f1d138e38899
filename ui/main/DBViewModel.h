#pragma once

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>

class TQMLangProjectDB;
struct TQMLangItem;

// The project tree's model. It stores nothing of the project: a top-level row is group `row`
// of the database (internal id 0), a child row is item `row` of group `internal id - 1`, and
// every text, font, image and background is read from the database when the view asks.
//
// It knows only the database and what it is told: whether it shows the project at all
// (ShowProject, Clear), whether strings get their highlight colours (SetHighlightStrings) and,
// through a function it asks, which strings the checks found fault with (SetMarkers).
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
    // Tells the view that every string row may have new contents (one notice per group), as
    // after the markers of the whole project were computed anew.
    void AllStringsChanged();

    static bool IsGroupNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() == 0; }
    static bool IsItemNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() != 0; }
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

private:
    QVariant GroupData(int Group, int Column, int Role) const;
    QVariant ItemData(const TQMLangItem& Item, int Column, int Role) const;
    TQMMarker MarkerOf(const QModelIndex& Index) const;

    const TQMLangProjectDB& FDB;
    bool FShowsProject = false;
    bool FHighlightStrings = true;
    int FRootCount = 0;
    QIcon FImages[2];
    TQMMarkerSource FMarkers;
    QIcon FMarkerImages[2];
};
