#pragma once

#include <QAbstractItemModel>
#include <QIcon>
#include <QStyledItemDelegate>
#include <QTreeView>

class TQMLangProjectDB;
struct TQMLangItem;

// The project tree's model. It stores nothing of the project: a top-level row is group `row`
// of the database (internal id 0), a child row is item `row` of group `internal id - 1`, and
// every text, font, image and background is read from the database when the view asks.
class TQMDBViewModel : public QAbstractItemModel {
    Q_OBJECT
public:
    // The gradients painted behind a cell, as a list of top and bottom colours (0x00BBGGRR)
    // in painting order: each later pair covers the earlier ones.
    static constexpr int GradientRole = Qt::UserRole + 1;

    static constexpr int kColumnCount = 5;
    static constexpr quint32 kGroupTopColor = 13158600;    // 0xC8C8C8
    static constexpr quint32 kGroupBottomColor = 11842740; // 0xB4B4B4
    static constexpr quint32 kFirstColumnColor = 15921906; // 0xF2F2F2

    TQMDBViewModel(const TQMLangProjectDB& DB, const bool& DBValid, const bool& HighlightStrings,
                   QObject* Parent = nullptr);

    // Index 0: string complete, 1: not complete.
    void SetImages(const QIcon& Complete, const QIcon& NotComplete);

    // The number of group rows. Setting the count it already has keeps every row, its expansion
    // and the current row; any other count starts the tree afresh.
    int RootNodeCount() const { return FRootCount; }
    void SetRootNodeCount(int Count);
    // Removes every row.
    void Clear();
    // Tells the view that a row's cells have new contents.
    void NodeChanged(const QModelIndex& Index);

    static bool IsGroupNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() == 0; }
    static bool IsItemNode(const QModelIndex& Index) { return Index.isValid() && Index.internalId() != 0; }
    QModelIndex GroupNode(int Group, int Column = 0) const;
    QModelIndex ItemNode(int Group, int Item, int Column = 0) const;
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

    const TQMLangProjectDB& FDB;
    const bool& FDBValid;
    const bool& FHighlightStrings;
    int FRootCount = 0;
    QIcon FImages[2];
};

// Paints the cells without the model's background: the view has painted it already.
class TQMDBViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

// The tree control. Each row's cells, indentation included, get their background first (the
// column colour, then the gradients), then the usual selection, image and text, then the grid.
class TQMDBView : public QTreeView {
    Q_OBJECT
public:
    explicit TQMDBView(QWidget* Parent = nullptr);

    static constexpr int kRowHeight = 18;

    // The last column fills the room the others leave in the view, and keeps at least this width
    // when there is less (the view then scrolls sideways).
    void SetLastColumnMinimum(int Width);

protected:
    void drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;
    void paintEvent(QPaintEvent* Event) override;
    bool viewportEvent(QEvent* Event) override;

private:
    void PaintCellBackground(QPainter& Painter, const QRect& Rect, const QModelIndex& Cell) const;
    void FitLastColumn();

    int FLastColumnMinimum = 0;
    bool FFitting = false;
};

// Fills Rect as the tree fills a cell whose model index answers Background and Gradients.
void PaintDBViewCellBackground(QPainter& Painter, const QRect& Rect, const QVariant& Background,
                               const QVariant& Gradients);
