/*
 * Builds a fixed-layout dialog that lists a project's backups and returns the one picked.
 * SetBackups copies the backups, adds one row per backup in the same order and selects the first.
 * Chosen maps the selected row back to that copy by position, so the rows and FBackups must stay
 * in step. Open is enabled only while a row is selected.
 */
#include "ui/dialogs/BackupsFormUnit.h"

#include "ui/dialogs/QMDialogControls.h"

#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QTreeWidget>

namespace {

constexpr int kWidth = 520;
// The list takes the width left after 12, 88 and 8 pixels: 520 - 108 = 412.
constexpr int kListWidth = kWidth - 12 - 88 - 8;

enum TQMColumn { TimeColumn, SizeColumn };

} // namespace

TBackupsForm::TBackupsForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Restore Backup"), kWidth, 250) {
    IntroLabel = CreateDialogLabel(QString(), 8, 8, this);
    // Room for three lines: the project's path may be long.
    IntroLabel->setFixedSize(kWidth - 16, 42);
    IntroLabel->setWordWrap(true);

    BackupList = new QTreeWidget(this);
    BackupList->setGeometry(8, 54, kListWidth, 162);
    BackupList->setRootIsDecorated(false);
    BackupList->setUniformRowHeights(true);
    BackupList->setAllColumnsShowFocus(true);
    BackupList->setHeaderLabels({QStringLiteral("Kept at"), QStringLiteral("Size")});
    BackupList->header()->setStretchLastSection(false);
    BackupList->header()->setSectionResizeMode(TimeColumn, QHeaderView::Stretch);
    BackupList->setColumnWidth(SizeColumn, 110);
    // Activating a row goes through Open's click, so both paths share the same check before
    // accepting.
    connect(BackupList, &QTreeWidget::itemActivated, this, [this] { OpenBtn->click(); });
    connect(BackupList, &QTreeWidget::itemSelectionChanged, this, [this] { OpenBtn->setEnabled(Chosen()); });

    FolderLabel = CreateDialogLabel(QString(), 8, 226, this);
    FolderLabel->setFixedWidth(kWidth - 16);
    FolderLabel->setTextInteractionFlags(Qt::TextSelectableByMouse);

    const int buttonX = kWidth - 88 - 6;
    OpenBtn = CreateDialogButton(QStringLiteral("&Open"), buttonX, 54, this);
    CancelBtn = CreateDialogButton(QStringLiteral("&Cancel"), buttonX, 80, this);
    OpenBtn->setDefault(true);
    OpenBtn->setEnabled(false);
    // The dialog accepts only with a backup chosen, so after Accepted, Chosen() is not nullptr.
    connect(OpenBtn, &QPushButton::clicked, this, [this] {
        if (Chosen())
            accept();
    });
    connect(CancelBtn, &QPushButton::clicked, this, &QDialog::reject);

    setTabOrder(BackupList, OpenBtn);
    setTabOrder(OpenBtn, CancelBtn);
    BackupList->setFocus();
}

void TBackupsForm::SetBackups(const QString& ProjectPath, const std::vector<TQMBackup>& Backups,
                              const QString& Folder) {
    FBackups = Backups;
    const QString intro = QStringLiteral("Earlier versions of \"%1\", newest first. Open shows the chosen one as a "
                                         "modified project; Save then replaces the file with it.")
                              .arg(ProjectPath);
    IntroLabel->setText(intro);
    IntroLabel->setToolTip(ProjectPath);
    BackupList->clear();
    const QLocale locale;
    for (const TQMBackup& backup : FBackups) {
        auto* row = new QTreeWidgetItem(BackupList);
        // Times are shown in local time with a fixed yyyy-MM-dd HH:mm:ss pattern, and the backup's
        // file name is given as the tooltip.
        row->setText(TimeColumn, locale.toString(backup.Time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss")));
        row->setToolTip(TimeColumn, backup.FileName);
        row->setText(SizeColumn, locale.formattedDataSize(backup.Size));
        row->setTextAlignment(SizeColumn, Qt::AlignRight | Qt::AlignVCenter);
    }
    const QString folder = QStringLiteral("Backups are kept in: ") + Folder;
    // The text is elided once, to the fixed width set in the constructor, and the full folder is
    // given as the tooltip.
    FolderLabel->setText(FolderLabel->fontMetrics().elidedText(folder, Qt::ElideMiddle, FolderLabel->width()));
    FolderLabel->setToolTip(Folder);
    // Selects the newest backup. With no backups, topLevelItem returns null, nothing gets selected
    // and Chosen() gives nullptr.
    Choose(0);
}

const TQMBackup* TBackupsForm::Chosen() const {
    QTreeWidgetItem* current = BackupList->currentItem();
    // A current item that has been deselected does not count. The index must also fall within
    // FBackups, or the result is nullptr.
    const int index = current && current->isSelected() ? BackupList->indexOfTopLevelItem(current) : -1;
    return index >= 0 && std::size_t(index) < FBackups.size() ? &FBackups[std::size_t(index)] : nullptr;
}

void TBackupsForm::Choose(int Index) {
    if (QTreeWidgetItem* row = BackupList->topLevelItem(Index)) {
        BackupList->setCurrentItem(row);
        row->setSelected(true);
    }
}
