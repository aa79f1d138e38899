#pragma once

#include <QtGlobal>

// Raises a window's update count for its lifetime and always lowers it again, however the scope
// is left. While the count is raised, the program itself is setting the editors and the check
// box, and their change events store nothing.
class TQMUpdateGuard {
public:
    explicit TQMUpdateGuard(qint32& Count) : FCount(Count) { ++FCount; }
    ~TQMUpdateGuard() { --FCount; }
    TQMUpdateGuard(const TQMUpdateGuard&) = delete;
    TQMUpdateGuard& operator=(const TQMUpdateGuard&) = delete;

private:
    qint32& FCount;
};
