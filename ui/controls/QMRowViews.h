#pragma once

#include <QListWidget>
#include <QTreeView>

// A tree and a list whose rows are acted on alike from the keyboard and the mouse: Enter, Return
// and a double click activate a row; a right click asks for the menu of the row under the
// pointer, the menu key and Shift+F10 for that of the current row. A row menu wanted where there
// is no row is not asked for.
class TQMRowTreeView : public QTreeView {
    Q_OBJECT
public:
    using QTreeView::QTreeView;

signals:
    void RowActivated(const QModelIndex& Index);
    // GlobalPos: where the menu goes.
    void RowMenuRequested(const QModelIndex& Index, const QPoint& GlobalPos);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void mouseDoubleClickEvent(QMouseEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
};

class TQMRowListWidget : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void RowMenuRequested(int Row, const QPoint& GlobalPos);

protected:
    void keyPressEvent(QKeyEvent* Event) override;
    void contextMenuEvent(QContextMenuEvent* Event) override;
};
