/*
 * Gives a tree view and a list widget one way to ask for a row's menu. Only the tree also emits
 * RowActivated, on Enter, Return or a double click. The helpers pick the row a menu is for and
 * where it opens, depending on whether the request came from the mouse or the keyboard.
 */
#include "ui/controls/QMRowViews.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>

namespace {

// Where a row's menu opens: at the pointer for a click, at the row for a key.
QPoint MenuPlace(const QAbstractItemView& View, const QContextMenuEvent& Event, const QModelIndex& Index) {
    if (Event.reason() == QContextMenuEvent::Mouse)
        return Event.globalPos();
    const QRect row = View.visualRect(Index);
    // A keyboard request opens the menu under the row's bottom-left corner. When the row has no
    // valid rectangle, it falls back to the viewport's top-left corner.
    return View.viewport()->mapToGlobal(row.isValid() ? row.bottomLeft() : QPoint());
}

QModelIndex MenuRow(const QAbstractItemView& View, const QContextMenuEvent& Event) {
    if (Event.reason() == QContextMenuEvent::Mouse)
        return View.indexAt(View.viewport()->mapFromGlobal(Event.globalPos()));
    return View.currentIndex();
}

// Shift+F10 is the menu key of a keyboard without one; not every platform turns it into a menu
// request, so the views do.
bool AsksForMenu(QAbstractItemView& View, const QKeyEvent& Event) {
    if (Event.key() != Qt::Key_F10 || Event.modifiers() != Qt::ShiftModifier)
        return false;
    // The request carries the Keyboard reason, so MenuRow and MenuPlace use the current row. The
    // positions it carries go unused.
    QContextMenuEvent request(QContextMenuEvent::Keyboard, QPoint(0, 0), View.mapToGlobal(QPoint(0, 0)));
    QCoreApplication::sendEvent(&View, &request);
    return true;
}

} // namespace

void TQMRowTreeView::keyPressEvent(QKeyEvent* Event) {
    if (AsksForMenu(*this, *Event)) {
        Event->accept();
        return;
    }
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
    // The row is read before the base handler runs, because that handler may expand or collapse
    // rows. This way the signal names the row that was under the pointer.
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

void TQMRowListWidget::keyPressEvent(QKeyEvent* Event) {
    if (AsksForMenu(*this, *Event)) {
        Event->accept();
        return;
    }
    QListWidget::keyPressEvent(Event);
}

void TQMRowListWidget::contextMenuEvent(QContextMenuEvent* Event) {
    const QModelIndex index = MenuRow(*this, *Event);
    if (!index.isValid())
        return;
    // The row becomes current before the signal, so a handler that reads currentRow sees the
    // menu's row.
    setCurrentIndex(index);
    emit RowMenuRequested(index.row(), MenuPlace(*this, *Event, index));
    Event->accept();
}
