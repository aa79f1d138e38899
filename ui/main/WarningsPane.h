#pragma once

#include "operations/StringChecks.h"

#include <QDockWidget>

class QModelIndex;
class TQMProjectSession;
class TQMRowTreeView;
class TQMWarningsModel;
struct TQMSessionChange;

// Every finding of the project by group, in a dock (View > Warnings). It listens to the session:
// its rows follow every change of the findings. Going to a finding and its menu are asked of the
// window (FindingActivated, FindingMenuRequested).
class TQMWarningsPane : public QDockWidget {
    Q_OBJECT
public:
    TQMWarningsPane(TQMProjectSession& Session, QWidget* Parent);

    TQMRowTreeView* WarningsView = nullptr;
    TQMWarningsModel* WarningsModel = nullptr;

signals:
    void FindingActivated(const TQMCheckFinding& Finding);
    void FindingMenuRequested(const TQMCheckFinding& Finding, const QPoint& GlobalPos);

private:
    void SessionChanged(const TQMSessionChange& Change);
    void ShowAll();
    void RowActivated(const QModelIndex& Index);

    TQMProjectSession& FSession;
};
