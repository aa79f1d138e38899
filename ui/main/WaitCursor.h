#pragma once

#include <QApplication>

// Shows the wait cursor over the whole application for the lifetime of the guard; the normal
// cursor comes back however the scope is left, a failure included.
class TQMWaitCursor {
public:
    TQMWaitCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~TQMWaitCursor() { QApplication::restoreOverrideCursor(); }
    TQMWaitCursor(const TQMWaitCursor&) = delete;
    TQMWaitCursor& operator=(const TQMWaitCursor&) = delete;
};
