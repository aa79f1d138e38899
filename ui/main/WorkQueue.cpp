// The translator's work queue: the filter bar above the tree, the progress in the status bar and
// the state filter's counts, and Next/Previous Unfinished.
#include "operations/Statistics.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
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

namespace {

QString StateCaption(const TQMStateFilter& Filter, int Count) {
    return QStringLiteral("%1 (%2)").arg(Filter.Caption).arg(Count);
}

} // namespace

void TMainform::CreateFilterBar() {
    FilterBar = new QWidget(centralWidget());
    FilterBar->setObjectName(QStringLiteral("FilterBar"));
    auto* layout = new QHBoxLayout(FilterBar);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(6);

    auto* stateLabel = new QLabel(QStringLiteral("&Show:"), FilterBar);
    stateLabel->setObjectName(QStringLiteral("StateFilterLabel"));
    StateFilterBox = new QComboBox(FilterBar);
    StateFilterBox->setObjectName(QStringLiteral("StateFilterBox"));
    StateFilterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    stateLabel->setBuddy(StateFilterBox);

    FilterEdit = new QLineEdit(FilterBar);
    FilterEdit->setObjectName(QStringLiteral("FilterEdit"));
    FilterEdit->setClearButtonEnabled(true);
    FilterEdit->setPlaceholderText(QStringLiteral("Filter native text, translation and comment (Ctrl+L)"));
    FilterEdit->setToolTip(QStringLiteral("Shows the strings whose native text, translation or comment contains "
                                          "this text, and every string of a group whose name does. Esc clears it."));
    FilterEdit->installEventFilter(this);

    FilterRegexCheckbox = new QCheckBox(QStringLiteral("Regular e&xpression"), FilterBar);
    FilterRegexCheckbox->setObjectName(QStringLiteral("FilterRegexCheckbox"));

    FilterMessage = new QLabel(FilterBar);
    FilterMessage->setObjectName(QStringLiteral("FilterMessage"));
    QPalette colours = FilterMessage->palette();
    colours.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    FilterMessage->setPalette(colours);
    FilterMessage->hide();

    layout->addWidget(stateLabel);
    layout->addWidget(StateFilterBox);
    layout->addWidget(FilterEdit, 1);
    layout->addWidget(FilterRegexCheckbox);
    layout->addWidget(FilterMessage);

    for (const TQMStateFilter& filter : DBViewModel->StateFilters())
        StateFilterBox->addItem(StateCaption(filter, 0));
    connect(StateFilterBox, &QComboBox::currentIndexChanged, this, &TMainform::FilterChange);
    connect(FilterEdit, &QLineEdit::textChanged, this, &TMainform::FilterChange);
    connect(FilterRegexCheckbox, &QCheckBox::toggled, this, &TMainform::FilterChange);
    connect(DBViewModel, &TQMDBViewModel::CountsChanged, this, &TMainform::UpdateCounts);

    auto* focusFilter = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_L), this);
    focusFilter->setObjectName(QStringLiteral("FilterShortcut"));
    connect(focusFilter, &QShortcut::activated, this, [this] {
        FilterEdit->setFocus(Qt::ShortcutFocusReason);
        FilterEdit->selectAll();
    });
}

bool TMainform::IsWorkQueueKey(const QKeyEvent& Event) const {
    const QKeySequence pressed(Event.keyCombination());
    return (MenuNextUnfinished && MenuNextUnfinished->shortcut() == pressed) ||
           (MenuPreviousUnfinished && MenuPreviousUnfinished->shortcut() == pressed);
}

bool TMainform::FilterEditKey(QEvent& Event) {
    if (Event.type() != QEvent::KeyPress && Event.type() != QEvent::ShortcutOverride)
        return false;
    auto& key = static_cast<QKeyEvent&>(Event);
    if (Event.type() == QEvent::ShortcutOverride) {
        if (!IsWorkQueueKey(key))
            return false;
        Event.ignore();
        return true;
    }
    if (key.key() != Qt::Key_Escape || key.modifiers() != Qt::NoModifier)
        return false;
    if (FilterEdit->text().isEmpty())
        DBView->setFocus(Qt::OtherFocusReason);
    else
        FilterEdit->clear();
    return true;
}

void TMainform::FilterChange() {
    RunCommand([this] {
        const QString fault = DBViewModel->SetFilter(StateFilterBox->currentIndex(), FilterEdit->text(),
                                                     FilterRegexCheckbox->isChecked());
        // An invalid expression leaves the tree as it was and says why.
        FilterMessage->setText(fault);
        FilterMessage->setVisible(!fault.isEmpty());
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
    const std::vector<TQMStateFilter>& filters = DBViewModel->StateFilters();
    for (std::size_t f = 0; f < filters.size(); ++f) {
        const QString caption = StateCaption(filters[f], DBViewModel->StateCount(int(f)));
        if (int(f) >= StateFilterBox->count())
            StateFilterBox->addItem(caption);
        else if (StateFilterBox->itemText(int(f)) != caption)
            StateFilterBox->setItemText(int(f), caption);
    }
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
        if (!FUnfinishedMessage.isEmpty() && StatusMessage->Text() == FUnfinishedMessage)
            ShowStatusMessage(QString());
        FUnfinishedMessage.clear();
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

void TMainform::MenuNextUnfinishedClick() {
    RunCommand([this] { GoToUnfinished(true); });
}

void TMainform::MenuPreviousUnfinishedClick() {
    RunCommand([this] { GoToUnfinished(false); });
}
