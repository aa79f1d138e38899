// The translator's work queue: the filter bar's choice applied to the tree (FilterBar.h), the progress
// in the status bar, and Next/Previous Unfinished.
#include "operations/Statistics.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/FilterBar.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/StringFilter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QShortcut>
#include <QStatusBar>

void TMainform::CreateFilterBar() {
    auto* bar = new TQMFilterBar(*DBViewModel, centralWidget());
    FilterBar = bar;
    StateFilterBox = bar->StateFilterBox;
    FilterEdit = bar->FilterEdit;
    FilterRegexCheckbox = bar->FilterRegexCheckbox;
    FilterMessage = bar->FilterMessage;
    bar->SetWindowKeys([this](const QKeyEvent& Key) { return IsWorkQueueKey(Key); });
    connect(bar, &TQMFilterBar::FilterChanged, this, &TMainform::FilterChange);
    connect(bar, &TQMFilterBar::FilterChanged, this, &TMainform::ClearUnfinishedMessage);
    connect(bar, &TQMFilterBar::LeaveRequested, this, [this] { DBView->setFocus(Qt::OtherFocusReason); });
    connect(DBViewModel, &TQMDBViewModel::CountsChanged, this, &TMainform::UpdateCounts);
}

bool TMainform::IsWorkQueueKey(const QKeyEvent& Event) const {
    const QKeySequence pressed(Event.keyCombination());
    return (MenuNextUnfinished && MenuNextUnfinished->shortcut() == pressed) ||
           (MenuPreviousUnfinished && MenuPreviousUnfinished->shortcut() == pressed);
}

void TMainform::FilterChange() {
    RunCommand([this] {
        const QString fault = DBViewModel->SetFilter(StateFilterBox->currentIndex(), FilterEdit->text(),
                                                     FilterRegexCheckbox->isChecked());
        // An invalid expression leaves the tree as it was and says why.
        static_cast<TQMFilterBar*>(FilterBar)->ShowFault(fault);
        if (!fault.isEmpty() || !DBValid())
            return;
        OpenFilteredGroups();
        const QModelIndex focused = FocusedNode();
        if (focused.isValid()) {
            DBView->scrollTo(focused);
            return;
        }
        // The string focused before is not shown: the first one that is takes its place.
        const QModelIndex first = FirstStringNode();
        if (first.isValid())
            FocusNode(first);
        else
            LoadFocusedNode(QModelIndex());
    });
}

void TMainform::OpenFilteredGroups() {
    // A queue of a few thousand strings is read best with every group open. Opening far more
    // would make the tree lay out every row at each key typed, so groups stay as they were then.
    constexpr int kOpenGroupsUpTo = 5000;
    if (DBViewModel->Filtered() && DBViewModel->ShownStringCount() <= kOpenGroupsUpTo)
        DBView->expandAll();
}

QModelIndex TMainform::FirstStringNode() const {
    const QModelIndex group = DBViewModel->index(0, 0);
    return group.isValid() ? DBViewModel->index(0, 0, group) : QModelIndex();
}

void TMainform::FocusString(int Group, int Item) {
    FocusNode(DBViewModel->Reveal(Group, Item));
}

void TMainform::UpdateCounts() {
    const TQMStatistic& statistic = DBViewModel->Statistic();
    const int toDo = DBViewModel->StateCount(kFilterToDo);
    StatusProgress->SetText(
        DBValid() ? ProgressSummary(statistic, QLocale()) + QStringLiteral(" \u00B7 %1 to do").arg(toDo) : QString());
}

void TMainform::GoToUnfinished(bool Forward) {
    if (!DBValid())
        return;
    QModelIndex node = FocusedNode();
    const auto unfinished = [this](const QModelIndex& Node) {
        const pQMLangItem item = GetNodeItem(Node);
        return item && StringToDo(*item);
    };
    if (!node.isValid()) {
        // Nothing focused: the search starts at the first (or last) row and takes it too.
        node = DBViewModel->index(0, 0);
        if (!Forward) {
            node = DBViewModel->index(DBViewModel->rowCount() - 1, 0);
            if (const int count = DBViewModel->rowCount(node); count > 0)
                node = DBViewModel->index(count - 1, 0, node);
        }
        if (node.isValid() && !unfinished(node))
            node = Forward ? NextNode(node) : PreviousNode(node);
    } else {
        node = Forward ? NextNode(node) : PreviousNode(node);
    }
    while (node.isValid() && !unfinished(node))
        node = Forward ? NextNode(node) : PreviousNode(node);

    if (node.isValid()) {
        ClearUnfinishedMessage();
        FocusNode(node);
        FocusEditorOfNode();
        return;
    }
    // No wrap: the translator is told, and can go the other way.
    if (DBViewModel->StateCount(kFilterToDo) == 0)
        FUnfinishedMessage = QStringLiteral("Every string is done.");
    else if (DBViewModel->Filtered())
        FUnfinishedMessage = Forward ? QStringLiteral("No unfinished string after this one among those shown.")
                                     : QStringLiteral("No unfinished string before this one among those shown.");
    else
        FUnfinishedMessage = Forward ? QStringLiteral("No unfinished string after this one.")
                                     : QStringLiteral("No unfinished string before this one.");
    ShowStatusMessage(FUnfinishedMessage);
}

void TMainform::ClearUnfinishedMessage() {
    // It speaks of the place and the rows shown when it was said; another message stays.
    if (!FUnfinishedMessage.isEmpty() && StatusMessage && StatusMessage->Text() == FUnfinishedMessage)
        ShowStatusMessage(QString());
    FUnfinishedMessage.clear();
}

void TMainform::MenuNextUnfinishedClick() {
    RunCommand([this] { GoToUnfinished(true); });
}

void TMainform::MenuPreviousUnfinishedClick() {
    RunCommand([this] { GoToUnfinished(false); });
}
