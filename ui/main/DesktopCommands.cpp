// The editor on the desktop: File > "Recent Projects" and project files dropped on the window.
// The command line is read in ApplicationSetup.cpp and handed to ShowStartUpDialog.
#include "ui/main/MainformUnit.h"
#include "ui/main/RecentProjects.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QTextEdit>
#include <QUrl>

void TMainform::CreateDesktopControls() {
    MenuRecentProjects = new QMenu(QStringLiteral("Recent Pro&jects"), MenuFile);
    MenuRecentProjects->setObjectName(QStringLiteral("MenuRecentProjects"));
    const QList<QAction*> items = MenuFile->actions();
    MenuFile->insertMenu(items.value(items.indexOf(MenuOpen) + 1), MenuRecentProjects);
    // Built when shown, so that a file deleted or brought back meanwhile shows as it is now.
    connect(MenuFile, &QMenu::aboutToShow, this, &TMainform::UpdateRecentProjects);
    connect(MenuRecentProjects, &QMenu::aboutToShow, this, &TMainform::UpdateRecentProjects);
    UpdateRecentProjects();

    setAcceptDrops(true);
    // The editors would take a dropped file's name as text to insert; a project opens instead.
    // Drops reach an editor through its viewport.
    for (QTextEdit* edit : {DefaultEdit, TranslationEdit})
        edit->viewport()->installEventFilter(this);
}

void TMainform::UpdateRecentProjects() {
    MenuRecentProjects->clear();
    const QStringList projects = LoadRecentProjects();
    int number = 0;
    for (const QString& project : projects) {
        ++number;
        // A file that is not there (deleted, or on a drive not mounted now) stays in the list,
        // greyed out, so that it is back once its drive is.
        const bool there = QFileInfo(project).isFile();
        QAction* action = MenuRecentProjects->addAction(RecentProjectCaption(number, project, projects) +
                                                        (there ? QString() : QStringLiteral(" (not found)")));
        action->setObjectName(QStringLiteral("MenuRecentProject%1").arg(number));
        action->setData(project);
        action->setStatusTip(project);
        action->setToolTip(project);
        action->setEnabled(there);
        connect(action, &QAction::triggered, this, [this, project] { OpenProject(project); });
    }
    MenuRecentProjects->addSeparator()->setObjectName(QStringLiteral("MenuSeperatorRecent"));
    QAction* clear = MenuRecentProjects->addAction(QStringLiteral("&Clear List"));
    clear->setObjectName(QStringLiteral("MenuClearRecentProjects"));
    // The list is rebuilt when next shown: this action must outlive its own signal.
    connect(clear, &QAction::triggered, this, [this] {
        SaveRecentProjects({});
        MenuRecentProjects->menuAction()->setEnabled(false);
    });
    MenuRecentProjects->menuAction()->setEnabled(!projects.isEmpty());
}

void TMainform::AddRecentProject(const QString& FileName) {
    // Written on a thread of its own: the sync to disk is not the translator's wait.
    AddRecentProjectLater(FileName);
    MenuRecentProjects->menuAction()->setEnabled(true);
}

QString TMainform::DroppedProject(const QMimeData* Data) {
    if (!Data || !Data->hasUrls())
        return {};
    for (const QUrl& url : Data->urls()) {
        if (url.isLocalFile() && QFileInfo(url.toLocalFile()).suffix().compare(u"qlp", Qt::CaseInsensitive) == 0)
            return url.toLocalFile();
    }
    return {};
}

bool TMainform::ProjectDragEvent(QEvent& Event) {
    switch (Event.type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto& drag = static_cast<QDragMoveEvent&>(Event);
        if (DroppedProject(drag.mimeData()).isEmpty())
            return false;
        drag.acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto& drop = static_cast<QDropEvent&>(Event);
        const QString project = DroppedProject(drop.mimeData());
        if (project.isEmpty())
            return false;
        drop.acceptProposedAction();
        // Opened once the drop is over: the question about unsaved work is modal, and the file
        // manager waits for the drop's answer.
        QMetaObject::invokeMethod(
            this, [this, project] { OpenProject(project); }, Qt::QueuedConnection);
        return true;
    }
    default:
        return false;
    }
}

void TMainform::dragEnterEvent(QDragEnterEvent* Event) {
    if (!ProjectDragEvent(*Event))
        QMainWindow::dragEnterEvent(Event);
}

void TMainform::dropEvent(QDropEvent* Event) {
    if (!ProjectDragEvent(*Event))
        QMainWindow::dropEvent(Event);
}
