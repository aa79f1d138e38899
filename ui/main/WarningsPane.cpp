/*
 * Shows the session's check findings in a dockable tree, grouped under top-level rows that open as
 * they arrive. Findings come from the session's checker. They are cleared before a project is
 * replaced and reloaded in full once it is. A session change either reloads everything or
 * refreshes only the strings it names. Activating a finding row, or asking for its menu, becomes a
 * signal for the window. Before the menu signal, OneMenuAction is set up for the group of that
 * finding's string, remembered in FMenuGroup.
 */
#include "ui/main/WarningsPane.h"

#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/MainformImages.h"
#include "ui/main/WarningsModel.h"
#include "ui/session/ProjectSession.h"

#include <QAction>
#include <QHeaderView>

TQMWarningsPane::TQMWarningsPane(TQMProjectSession& Session, QWidget* Parent)
    : QDockWidget(QStringLiteral("Warnings"), Parent), FSession(Session) {
    setObjectName(QStringLiteral("WarningsPane"));
    setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable | QDockWidget::DockWidgetFloatable);
    // The model passes string indexes as quint32 and the session names them by qint32, so the
    // lambda converts between the two.
    WarningsModel = new TQMWarningsModel(FSession.DB(), this,
                                         [this](quint32 String) { return FSession.StringName(qint32(String)); });
    WarningsModel->setObjectName(QStringLiteral("WarningsModel"));
    WarningsModel->SetImages(FindingImage(TQMFindingGlyph::Error), FindingImage(TQMFindingGlyph::Warning));
    WarningsView = new TQMRowTreeView(this);
    WarningsView->setObjectName(QStringLiteral("WarningsView"));
    WarningsView->setModel(WarningsModel);
    WarningsView->setUniformRowHeights(true);
    WarningsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    WarningsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WarningsView->setAllColumnsShowFocus(true);
    WarningsView->setExpandsOnDoubleClick(false);
    // Room for a shared label's name, "String-80 in Layers (2nd of 2)".
    WarningsView->header()->resizeSection(TQMWarningsModel::ColumnString, 230);
    WarningsView->header()->resizeSection(TQMWarningsModel::ColumnCheck, 110);
    WarningsView->header()->setStretchLastSection(true);
    setWidget(WarningsView);
    setFocusProxy(WarningsView);
    // A group's findings open with it: the pane is there to be read.
    connect(WarningsModel, &QAbstractItemModel::rowsInserted, WarningsView, [this](const QModelIndex& Parent) {
        // Only new top-level rows (groups) trigger this; rows added under an existing group leave
        // the expansion as it is.
        if (!Parent.isValid())
            WarningsView->expandAll();
    });
    connect(WarningsModel, &QAbstractItemModel::modelReset, WarningsView, &QTreeView::expandAll);
    connect(WarningsView, &TQMRowTreeView::RowActivated, this, &TQMWarningsPane::RowActivated);
    connect(WarningsView, &TQMRowTreeView::RowMenuRequested, this, &TQMWarningsPane::MenuRequested);
    OneMenuAction = new QAction(QStringLiteral("These strings share one &menu"), this);
    OneMenuAction->setObjectName(QStringLiteral("WarningsOneMenu"));
    OneMenuAction->setCheckable(true);
    connect(OneMenuAction, &QAction::triggered, this, [this](bool OneMenu) {
        // FMenuGroup holds the group of the finding whose menu opened last, so the toggle applies
        // to that group.
        if (!FMenuGroup.isEmpty())
            emit OneMenuToggled(FMenuGroup, OneMenu);
    });

    connect(&FSession, &TQMProjectSession::ProjectAboutToBeReplaced, WarningsModel, &TQMWarningsModel::Clear);
    connect(&FSession, &TQMProjectSession::ProjectReplaced, this, &TQMWarningsPane::ShowAll);
    connect(&FSession, &TQMProjectSession::Changed, this, &TQMWarningsPane::SessionChanged);
}

void TQMWarningsPane::ShowAll() {
    if (const TQMProjectChecker* checker = FSession.Checker())
        WarningsModel->Reset(checker->AllFindings());
    else
        WarningsModel->Clear();
}

void TQMWarningsPane::SessionChanged(const TQMSessionChange& Change) {
    const TQMProjectChecker* checker = FSession.Checker();
    // With no checker, ShowAll clears the model; a change flagged AllFindings reloads the whole
    // list instead of string by string.
    if (!checker || Change.AllFindings) {
        ShowAll();
        return;
    }
    // Each listed string index has its rows replaced by the checker's current findings for that
    // string.
    for (const quint32 index : Change.Findings)
        WarningsModel->StringChanged(index, checker->FindingsOf(index));
}

void TQMWarningsPane::MenuRequested(const QModelIndex& Index, const QPoint& GlobalPos) {
    const std::optional<TQMCheckFinding> finding = WarningsModel->FindingOf(Index);
    if (!finding)
        return;
    qint32 group = 0;
    qint32 value = 0;
    FMenuGroup.clear();
    // FindValue locates the string's group; if it fails, FMenuGroup stays cleared and the action
    // is disabled.
    if (FSession.DB().FindValue(qint32(finding->String), group, value))
        FMenuGroup = FSession.DB().GetValue(quint32(group))->GroupName;
    OneMenuAction->setEnabled(!FMenuGroup.isEmpty());
    // The checked state is read again on every menu request, so it follows the ignore file.
    OneMenuAction->setChecked(FSession.CheckIgnores().IsOneMenu(FMenuGroup));
    emit FindingMenuRequested(*finding, GlobalPos);
}

void TQMWarningsPane::RowActivated(const QModelIndex& Index) {
    const std::optional<TQMCheckFinding> finding = WarningsModel->FindingOf(Index);
    if (!finding) {
        // A group row has no finding: activating it toggles its expansion, since double-click
        // expansion is turned off above.
        WarningsView->setExpanded(Index.siblingAtColumn(0), !WarningsView->isExpanded(Index.siblingAtColumn(0)));
        return;
    }
    emit FindingActivated(*finding);
}
