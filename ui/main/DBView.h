#pragma once

#include <QStyledItemDelegate>
#include <QTreeView>

// Paints the cells without the model's background: the view has painted it already.
class TQMDBViewDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QSize sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const override;

protected:
    void initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const override;
};

// The tree control over a TQMDBViewModel. Each row's cells, indentation included, get their
// background first (the column colour, then the gradients), then the usual selection, image and
// text, then the grid.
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
