#pragma once

#include "files/ProjectBackups.h"
#include "ui/dialogs/QMDialog.h"

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// The backups kept of one project file, newest first, with the time each was kept and its size.
// Open closes the dialog with the result Accepted and the chosen backup in Chosen(); Cancel and
// Esc close it with Rejected.
class TBackupsForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TBackupsForm(QWidget* Owner = nullptr);

    // The project, its backups (newest first) and the folder that holds them (shown).
    void SetBackups(const QString& ProjectPath, const std::vector<TQMBackup>& Backups, const QString& Folder);
    // The backup the list has selected; nullptr when none is.
    const TQMBackup* Chosen() const;
    // Selects the backup at Index of the list.
    void Choose(int Index);

    QLabel* IntroLabel;
    QTreeWidget* BackupList;
    QLabel* FolderLabel;
    QPushButton* OpenBtn;
    QPushButton* CancelBtn;

private:
    std::vector<TQMBackup> FBackups;
};
