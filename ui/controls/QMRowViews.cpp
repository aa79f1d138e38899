#include "ui/controls/QMRowViews.h"

#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Where a row's menu opens: at the pointer for a click, at the row for a key.
QPoint MenuPlace(const QAbstractItemView& View, const QContextMenuEvent& Event, const QModelIndex& Index) {
    if (Event.reason() == QContextMenuEvent::Mouse)
        return Event.globalPos();
    const QRect row = View.visualRect(Index);
    return View.viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint());
}

QModelIndex MenuRow(const QAbstractItemView& View, const QContextMenuEvent& Event) {
    if (Event.reason() == QContextMenuEvent::Mouse)
        return View.indexAt(View.viewport()->mapFromGlobal(Event.globalPos()));
    return View.currentIndex();
}

} // namespace

void TQMRowTreeView::keyPressEvent(QKeyEvent* Event) {
    if ((Event->key() == Qt::Key_Return || Event->key() == Qt::Key_Enter) && Event->modifiers() == Qt::NoModifier &&
        currentIndex().isValid()) {
        emit RowActivated(currentIndex());
        Event->accept();
        return;
    }
    QTreeView::keyPressEvent(Event);
}

void TQMRowTreeView::mouseDoubleClickEvent(QMouseEvent* Event) {
    const QModelIndex index = indexAt(Event->position().toPoint());
    QTreeView::mouseDoubleClickEvent(Event);
    if (index.isValid())
        emit RowActivated(index);
}

void TQMRowTreeView::contextMenuEvent(QContextMenuEvent* Event) {
    const QModelIndex index = MenuRow(*this, *Event);
    if (!index.isValid())
        return;
    emit RowMenuRequested(index, MenuPlace(*this, *Event, index));
    Event->accept();
}

void TQMRowListWidget::contextMenuEvent(QContextMenuEvent* Event) {
    const QModelIndex index = MenuRow(*this, *Event);
    if (!index.isValid())
        return;
    setCurrentIndex(index);
    emit RowMenuRequested(index.row(), MenuPlace(*this, *Event, index));
    Event->accept();
}
