/*
 * Draws the string tree with a fixed row height, model-supplied cell colours and vertical
 * gradients, and grid lines. The delegate leaves out its own background, because drawRow first
 * paints each visible cell's BackgroundRole colour and GradientRole pairs, then lets QTreeView
 * draw the contents over them, then draws column and row lines. The last column fills the width
 * the other visible columns leave, down to a settable minimum, and is refitted when the viewport
 * resizes or another column is resized. paintEvent carries the column lines on below the last row
 * to the viewport's bottom.
 */
#include "ui/main/DBView.h"

#include "ui/controls/QMGradient.h"
#include "ui/main/DBViewModel.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QResizeEvent>

QSize TQMDBViewDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    // Every row is kTowHeight-independent of content: the height is fixed at
    // TQMDBView::kRowHeight, which setUniformRowHeights relies on.
    size.setHeight(TQMDBView::kRowHeight);
    return size;
}

void TQMDBViewDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
    QStyledItemDelegate::initStyleOption(Option, Index);
    // Without this the delegate would paint over the backgrounds and gradients drawRow has already
    // drawn.
    Option->backgroundBrush = Qt::NoBrush;
}

// Gradients is a flat list of colour pairs, top then bottom, each drawn over the whole rect in
// turn; four entries give two gradients, and an odd last entry is ignored.
void PaintDBViewCellBackground(QPainter& Painter, const QRect& Rect, const QVariant& Background,
                               const QVariant& Gradients) {
    if (Background.isValid())
        Painter.fillRect(Rect, Background.value<QColor>());
    const QVariantList colours = Gradients.toList();
    for (qsizetype i = 0; i + 1 < colours.size(); i += 2)
        DrawVerticalGradient(Painter, Rect, colours[i].toUInt(), colours[i + 1].toUInt());
}

TQMDBView::TQMDBView(QWidget* Parent) : QTreeView(Parent) {
    setItemDelegate(new TQMDBViewDelegate(this));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setRootIsDecorated(true);
    setIndentation(18);
    setIconSize(QSize(16, 16));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSortIndicatorShown(false);
    header()->setHighlightSections(false);
    // A column the user widens or narrows moves the room left for the last one.
    connect(header(), &QHeaderView::sectionResized, this, [this](int Column) {
        // Resizes of the last column itself are skipped; only the others change the room left for
        // it.
        if (Column != header()->logicalIndex(header()->count() - 1))
            FitLastColumn();
    });
}

void TQMDBView::SetLastColumnMinimum(int Width) {
    FLastColumnMinimum = Width;
    FitLastColumn();
}

// The last column gets max(minimum, viewport width minus the other visible columns): a viewport of
// 800 with columns of 300 and 200 gives 300, and with columns totalling 700 and a minimum of 150
// gives 150.
void TQMDBView::FitLastColumn() {
    QHeaderView* head = header();
    if (head->count() == 0 || FFitting)
        return;
    const int last = head->logicalIndex(head->count() - 1);
    int others = 0;
    for (int visual = 0; visual + 1 < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (!head->isSectionHidden(column))
            others += head->sectionSize(column);
    }
    const int width = std::max(FLastColumnMinimum, viewport()->width() - others);
    if (head->sectionSize(last) == width)
        return;
    // The flag stops a nested call from refitting while this resize is in progress.
    FFitting = true;
    head->resizeSection(last, width);
    FFitting = false;
}

bool TQMDBView::viewportEvent(QEvent* Event) {
    // The base class handles the event first, so the viewport already has its new size.
    const bool handled = QTreeView::viewportEvent(Event);
    // The viewport changes size with the view and whenever the scroll area lays it out anew.
    if (Event->type() == QEvent::Resize) {
        FitLastColumn();
        // A pane opened or widened beside or below the tree must not push the string being
        // edited out of sight; the view keeps its top row otherwise.
        const auto* resize = static_cast<QResizeEvent*>(Event);
        // Only a shrinking viewport can hide the current row, so growth leaves the scroll position
        // alone.
        if (resize->size().height() < resize->oldSize().height() && currentIndex().isValid())
            scrollTo(currentIndex(), QAbstractItemView::EnsureVisible);
    }
    return handled;
}

void TQMDBView::PaintCellBackground(QPainter& Painter, const QRect& Rect, const QModelIndex& Cell) const {
    PaintDBViewCellBackground(Painter, Rect, Cell.data(Qt::BackgroundRole), Cell.data(TQMDBViewModel::GradientRole));
}

void TQMDBView::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const QHeaderView* head = header();
    const int top = Option.rect.top();
    const int height = Option.rect.height();
    int right = 0;
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const QRect cell(columnViewportPosition(column), top, columnWidth(column), height);
        PaintCellBackground(*Painter, cell, Index.siblingAtColumn(column));
        // The right edge of the rightmost visible cell bounds the row's bottom line.
        right = std::max(right, cell.right() + 1);
    }

    QTreeView::drawRow(Painter, Option, Index);

    Painter->save();
    Painter->setPen(palette().color(QPalette::Midlight).darker(110));
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        Painter->drawLine(x, top, x, top + height - 1);
    }
    Painter->drawLine(0, top + height - 1, right - 1, top + height - 1);
    Painter->restore();
}

void TQMDBView::paintEvent(QPaintEvent* Event) {
    QTreeView::paintEvent(Event);
    // The column lines go on below the last row down to the bottom of the tree.
    const QAbstractItemModel* source = model();
    if (!source)
        return;
    int bottom = 0;
    const int groups = source->rowCount();
    if (groups > 0) {
        // Walks down through expanded groups to the last row actually shown.
        QModelIndex last = source->index(groups - 1, 0);
        while (isExpanded(last) && source->rowCount(last) > 0)
            last = source->index(source->rowCount(last) - 1, 0, last);
        bottom = visualRect(last).bottom() + 1;
    }
    const int viewportBottom = viewport()->height();
    // When the rows reach the viewport's bottom there is nothing left to draw; with no rows at
    // all, bottom stays 0 and the lines run down the whole viewport.
    if (bottom >= viewportBottom)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Midlight).darker(110));
    const QHeaderView* head = header();
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        // A last row scrolled above the viewport gives a negative bottom, so the lines start at
        // the top.
        painter.drawLine(x, std::max(bottom, 0), x, viewportBottom - 1);
    }
}
