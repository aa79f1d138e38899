#pragma once

#include "operations/StringChecks.h"

#include <QDockWidget>

class QAction;
class QModelIndex;
class TQMProjectSession;
class TQMRowTreeView;
class TQMWarningsModel;
struct TQMSessionChange;

// Every finding of the project by group, in a dock (View > Warnings). It listens to the session:
// its rows follow every change of the findings. Going to a finding and its menu are asked of the
// window (FindingActivated, FindingMenuRequested). A finding's menu opened here also offers
// OneMenuAction, for the group of that finding: the window adds it to the menu and keeps the
// choice in the ignore file (OneMenuToggled).
class TQMWarningsPane : public QDockWidget {
    Q_OBJECT
public:
    TQMWarningsPane(TQMProjectSession& Session, QWidget* Parent);

    TQMRowTreeView* WarningsView = nullptr;
    TQMWarningsModel* WarningsModel = nullptr;
    // "These strings share one menu": checked when the ignore file names the group of the finding
    // whose menu was opened last, so that accelerator-clash compares all its strings.
    QAction* OneMenuAction = nullptr;

signals:
    void FindingActivated(const TQMCheckFinding& Finding);
    void FindingMenuRequested(const TQMCheckFinding& Finding, const QPoint& GlobalPos);
    void OneMenuToggled(const QString& Group, bool OneMenu);

private:
    void SessionChanged(const TQMSessionChange& Change);
    void ShowAll();
    void RowActivated(const QModelIndex& Index);
    void MenuRequested(const QModelIndex& Index, const QPoint& GlobalPos);

    TQMProjectSession& FSession;
    // The group OneMenuAction stands for.
    QString FMenuGroup;
};
