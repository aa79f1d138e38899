// The project tree: rebuilding it, the item of a node, focus changes, navigation and Toggle View.
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/EditorText.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/UpdateGuard.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>
#include <QToolButton>

void TMainform::UpdateDBView() {
    // The session makes the checks first (the tree's counts and the "Warnings" filter ask them)
    // and then says so: ShowProjectContents.
    FSession->TakeContents();
}

void TMainform::ShowProjectContents() {
    if (DBValid()) {
        EnableEditor(true);
        DBViewModel->ShowProject();
        OpenFilteredGroups();
        // The first group the tree shows (the filter may hide the first of the project).
        FocusNode(DBViewModel->index(0, 0));
        DBView->setFocus();
        SetStatusPanelText(*StatusPanels[0], QStringLiteral("Project: ") +
                                                 QString::number(FSession->DB().ValueCount()) +
                                                 QStringLiteral(" strings"));
    } else {
        DBViewClear();
        SetFileName(QString());
        EnableEditor(false);
        SetStatusPanelText(*StatusPanels[0], QString());
    }
    // The File and Edit menus follow the project at once, so that their shortcuts do too.
    MenuFileClick();
    MenuEditClick();
    DBView->viewport()->update();
}

void TMainform::DBViewClear() {
    // The session drops what it built from the contents, after saying so: the tree and the panel
    // are emptied first (ProjectAboutToBeReplaced).
    FSession->DropContents();
}

void TMainform::EnableEditor(bool Enable) {
    EditorPane->EnableEditor(Enable);
}

pQMLangItem TMainform::GetNodeItem(const QModelIndex& Node) const {
    if (!DBValid())
        return nullptr;
    try {
        return DBViewModel->ItemOf(Node);
    } catch (...) {
        return nullptr;
    }
}

QModelIndex TMainform::FocusedNode() const {
    const QModelIndex current = DBView->currentIndex();
    return current.isValid() ? current.siblingAtColumn(0) : QModelIndex();
}

pQMLangItem TMainform::FocusedItem() const {
    return GetNodeItem(FocusedNode());
}

void TMainform::DBViewFocusChanged(const QModelIndex& Node) {
    if (!DBValid())
        return;
    LoadFocusedNode(Node);
}

void TMainform::LoadFocusedNode(const QModelIndex& Node) {
    // The session says which string is focused now, also when it is the same; the editor panel
    // loads it.
    FSession->SetFocusedIndex(NodeIndex(Node.siblingAtColumn(0)));
}

QModelIndex TMainform::NextNode(const QModelIndex& Node) const {
    if (!Node.isValid())
        return {};
    const QModelIndex node = Node.siblingAtColumn(0);
    if (TQMDBViewModel::IsGroupNode(node)) {
        if (DBViewModel->rowCount(node) > 0)
            return DBViewModel->index(0, 0, node);
        return DBViewModel->index(node.row() + 1, 0);
    }
    const QModelIndex group = node.parent();
    if (node.row() + 1 < DBViewModel->rowCount(group))
        return DBViewModel->index(node.row() + 1, 0, group);
    return DBViewModel->index(group.row() + 1, 0);
}

QModelIndex TMainform::PreviousNode(const QModelIndex& Node) const {
    if (!Node.isValid())
        return {};
    const QModelIndex node = Node.siblingAtColumn(0);
    if (TQMDBViewModel::IsItemNode(node)) {
        if (node.row() > 0)
            return DBViewModel->index(node.row() - 1, 0, node.parent());
        return node.parent();
    }
    if (node.row() == 0)
        return {};
    const QModelIndex previousGroup = DBViewModel->index(node.row() - 1, 0);
    const int count = DBViewModel->rowCount(previousGroup);
    return count > 0 ? DBViewModel->index(count - 1, 0, previousGroup) : previousGroup;
}

void TMainform::FocusNode(const QModelIndex& Node) {
    if (!Node.isValid())
        return;
    if (TQMDBViewModel::IsItemNode(Node) && !DBView->isExpanded(Node.parent()))
        DBView->expand(Node.parent());
    DBView->selectionModel()->setCurrentIndex(Node, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    // The move may have taken rows above it away (strings a filter no longer shows): the view's
    // own index of the row follows that, Node does not.
    DBView->scrollTo(DBView->currentIndex());
}

void TMainform::FocusEditorOfNode() {
    if (FocusedItem())
        TranslationEdit->setFocus(Qt::OtherFocusReason);
    else
        DBView->setFocus(Qt::OtherFocusReason);
}

void TMainform::DBViewToolButtonClick() {
    if (!DBValid())
        return;
    try {
        if (DBViewToolButton->data().toInt() == 0) {
            DBView->expandAll();
            DBViewToolButton->setData(1);
        } else {
            DBView->collapseAll();
            DBViewToolButton->setData(0);
        }
    } catch (...) {
        ShowErrorMessage();
    }
}
