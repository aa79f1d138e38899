/*
 * Lists recovery copies in a tree with one row per entry of FCopies, in the same order, so a row's
 * index is its copy's index. SetCopies stores the copies and calls FillList, which rebuilds every
 * row and selects the first. SelectionChanged then sets Recover, Discard and the note from
 * Chosen(). Discard deletes the copy through DiscardRecoveryCopy, drops it from FCopies and
 * rebuilds the list, closing the dialog once none are left.
 */
#include "ui/dialogs/RecoveryFormUnit.h"

#include "ui/dialogs/QMDialogControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kWidth = 620;
// Leaves a strip on the right for the buttons: 620 - 12 - 88 - 8 = 512, so the list spans x 8 to
// 520, and the 88-wide buttons at x 526 end 6 pixels short of the edge.
constexpr int kListWidth = kWidth - 12 - 88 - 8;

enum TQMColumn { ProjectColumn, TimeColumn, StringsColumn };

QString TimeText(const QDateTime& Time) {
    // An invalid time gives an empty cell; a valid one is shown in local time with this fixed
    // numeric pattern.
    return Time.isValid() ? QLocale().toString(Time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")) : QString();
}

} // namespace

QString RecoveryCopySubject(const TQMRecoveryCopy& Copy) {
    if (!Copy.ProjectPath.isEmpty())
        return Copy.ProjectPath;
    // With no path, Described tells a project never saved apart from one the copy says nothing
    // about.
    return Copy.Described ? QStringLiteral("a new project") : QStringLiteral("an unknown project");
}

TRecoveryForm::TRecoveryForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Recover Unsaved Work"), kWidth, 250) {
    IntroLabel = CreateDialogLabel(QStringLiteral("The editor ended without saving these projects. Recover opens the "
                                                  "chosen copy as a modified\nproject; Discard deletes it; Later keeps "
                                                  "the copies for another time."),
                                   8, 8, this);

    CopyList = new QTreeWidget(this);
    CopyList->setGeometry(8, 44, kListWidth, 140);
    CopyList->setRootIsDecorated(false);
    CopyList->setUniformRowHeights(true);
    CopyList->setAllColumnsShowFocus(true);
    CopyList->setHeaderLabels({QStringLiteral("Project"), QStringLiteral("Time"), QStringLiteral("Strings")});
    CopyList->header()->setStretchLastSection(false);
    CopyList->header()->setSectionResizeMode(ProjectColumn, QHeaderView::Stretch);
    CopyList->setColumnWidth(TimeColumn, 130);
    CopyList->setColumnWidth(StringsColumn, 70);
    connect(CopyList, &QTreeWidget::itemSelectionChanged, this, &TRecoveryForm::SelectionChanged);
    connect(CopyList, &QTreeWidget::itemActivated, this, [this] {
        // Double-click or Enter on a row recovers only when Recover is enabled, so activating a
        // damaged copy does nothing.
        if (RecoverBtn->isEnabled())
            RecoverBtn->click();
    });

    NoteLabel = CreateDialogLabel(QString(), 8, 190, this);
    NoteLabel->setFixedWidth(kListWidth);
    NoteLabel->setWordWrap(true);
    NoteLabel->setFixedHeight(28);
    FolderLabel = CreateDialogLabel(QString(), 8, 226, this);
    FolderLabel->setFixedWidth(kWidth - 16);
    FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const int buttonX = kWidth - 88 - 6;
    RecoverBtn = CreateDialogButton(QStringLiteral("&Recover"), buttonX, 44, this);
    DiscardBtn = CreateDialogButton(QStringLiteral("&Discard"), buttonX, 70, this);
    LaterBtn = CreateDialogButton(QStringLiteral("&Later"), buttonX, 96, this);
    RecoverBtn->setDefault(true);
    connect(RecoverBtn, &QPushButton::clicked, this, [this] {
        // Guarded so that Recover never accepts with no copy chosen.
        if (Chosen())
            accept();
    });
    connect(DiscardBtn, &QPushButton::clicked, this, &TRecoveryForm::DiscardClick);
    connect(LaterBtn, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(CopyList, RecoverBtn);
    setTabOrder(RecoverBtn, DiscardBtn);
    setTabOrder(DiscardBtn, LaterBtn);
    CopyList->setFocus();
}

void TRecoveryForm::SetCopies(const std::vector<TQMRecoveryCopy>& Copies, const QString& Folder) {
    FCopies = Copies;
    FillList();
    const QString text = QStringLiteral("Recovery copies are kept in: ") + Folder;
    // The label's width is fixed at 604 pixels, so a long folder is shortened in the middle to
    // fit; the tooltip keeps the whole path.
    FolderLabel->setText(FolderLabel->fontMetrics().elidedText(text, Qt::ElideMiddle, FolderLabel->width()));
    FolderLabel->setToolTip(Folder);
}

void TRecoveryForm::FillList() {
    CopyList->clear();
    for (const TQMRecoveryCopy& copy : FCopies) {
        auto* row = new QTreeWidgetItem(CopyList);
        row->setText(ProjectColumn, RecoveryCopySubject(copy));
        row->setToolTip(ProjectColumn, RecoveryCopySubject(copy));
        row->setText(TimeColumn, TimeText(copy.Time));
        // A damaged copy shows "damaged" instead of a count, and a negative count leaves the cell
        // blank. Any other count is written with the locale's digit grouping, e.g. 1234 as "1,234"
        // in an English locale.
        row->setText(StringsColumn, copy.Damaged           ? QStringLiteral("damaged")
                                    : copy.StringCount < 0 ? QString()
                                                           : QLocale().toString(copy.StringCount));
        row->setTextAlignment(StringsColumn, Qt::AlignRight | Qt::AlignVCenter);
        if (copy.Damaged) {
            for (int column = 0; column < CopyList->columnCount(); ++column)
                row->setToolTip(column, copy.DamageReason);
        }
    }
    if (!FCopies.empty())
        Choose(0);
    // Also called directly, so the buttons and note match the new list even when no selection
    // signal arrives, as with an empty list.
    SelectionChanged();
}

const TQMRecoveryCopy* TRecoveryForm::Chosen() const {
    QTreeWidgetItem* current = CopyList->currentItem();
    // A current row counts only while it is selected, so a row the user deselected leaves Chosen()
    // null; the range check also keeps the index inside FCopies.
    const int index = current && current->isSelected() ? CopyList->indexOfTopLevelItem(current) : -1;
    return index >= 0 && std::size_t(index) < FCopies.size() ? &FCopies[std::size_t(index)] : nullptr;
}

void TRecoveryForm::Choose(int Index) {
    if (QTreeWidgetItem* row = CopyList->topLevelItem(Index)) {
        CopyList->setCurrentItem(row);
        row->setSelected(true);
    }
}

void TRecoveryForm::SelectionChanged() {
    const TQMRecoveryCopy* chosen = Chosen();
    RecoverBtn->setEnabled(chosen && !chosen->Damaged);
    DiscardBtn->setEnabled(chosen != nullptr);
    NoteLabel->setText(chosen && chosen->Damaged ? QStringLiteral("This copy is damaged and cannot be recovered: ") +
                                                       chosen->DamageReason + QStringLiteral(".")
                                                 : QString());
}

void TRecoveryForm::DiscardClick() {
    const TQMRecoveryCopy* chosen = Chosen();
    if (!chosen)
        return;
    const TQMRecoveryResult removed = DiscardRecoveryCopy(*chosen);
    // On failure the copy stays in the list and the reason appears in the note.
    if (!removed) {
        NoteLabel->setText(removed.Message + QStringLiteral("."));
        return;
    }
    const int index = CopyList->indexOfTopLevelItem(CopyList->currentItem());
    FCopies.erase(FCopies.begin() + index);
    FillList();
    if (FCopies.empty())
        reject();
    else
        Choose(std::min(index, int(FCopies.size()) - 1));
}
