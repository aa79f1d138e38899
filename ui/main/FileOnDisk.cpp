// The project's file on disk: the backup kept before a save replaces it, and another program
// that changed or deleted it while the project was open.
#include "files/ProjectBackups.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"

#include <QEvent>

void TMainform::RememberFile(const TQMFileStamp& Stamp) {
    FSession->SetFileStamp(Stamp);
    ShowStatusMessage(QString());
}

void TMainform::FileSaved(const QString& BackupNote) {
    FSession->MarkSaved();
    ShowStatusMessage(QString());
    // A warning never stops a save; errors left are told, beside what the backup had to say.
    const QString errors = CheckErrorsNote();
    ShowStatusMessage(BackupNote.isEmpty() || errors.isEmpty() ? BackupNote + errors
                                                               : BackupNote + QStringLiteral(" ") + errors);
}

TMainform::TQMOverwrite TMainform::ConfirmOverwrite() {
    // A file deleted meanwhile is simply written again: there is nothing on disk to lose.
    if (CompareFileStamps(FSession->FileStamp(), TQMFileStamp::Of(FileName())) != TQMFileChange::Changed)
        return TQMOverwrite::Overwrite;
    // The translator weighs the other program's work before choosing: say what becomes of it.
    const bool keepsBackup = FKeeping.BackupCount > 0 && !DataFolder().isEmpty();
    const QString text =
        QStringLiteral("\"%1\" was changed by another program since it was opened.\n").arg(FileName()) +
        (keepsBackup ? QStringLiteral("Overwrite keeps the other program's version as a backup (Restore Backup).")
                     : QStringLiteral("Overwrite replaces the other program's version; no backup is kept."));
    switch (FPrompts->Choose(
        this, text, {QStringLiteral("Overwrite"), QStringLiteral("Save As..."), QStringLiteral("Cancel")}, 2)) {
    case 0:
        return TQMOverwrite::Overwrite;
    case 1:
        return TQMOverwrite::SaveAs;
    default:
        return TQMOverwrite::Cancel;
    }
}

QString TMainform::KeepBackupBeforeSave(const QString& FileName) {
    if (FKeeping.BackupCount <= 0)
        return {};
    QString note;
    if (DataFolder().isEmpty()) {
        note = QStringLiteral("No backup of \"%1\" was kept: the system names no data folder for it.").arg(FileName);
    } else if (const TQMBackupResult result =
                   KeepBackup(DataFolder(), FileName, FKeeping.BackupCount, TQMBackupForm::Compressed);
               !result) {
        note = result.Message() + QStringLiteral(".");
    }
    ShowStatusMessage(note);
    return note;
}

void TMainform::changeEvent(QEvent* Event) {
    QMainWindow::changeEvent(Event);
    if (Event->type() == QEvent::ActivationChange && isActiveWindow())
        CheckFileOnDisk();
}

void TMainform::CheckFileOnDisk() {
    if (!DBValid() || FileName().isEmpty())
        return;
    const TQMFileStamp now = TQMFileStamp::Of(FileName());
    const TQMFileChange change = CompareFileStamps(FSession->FileStamp(), now);
    // Said once for each state of the file, not at every return to the window.
    if (change == TQMFileChange::Unchanged || FSession->ReportedStamp() == now)
        return;
    FSession->SetReportedStamp(now);
    ShowStatusMessage(
        change == TQMFileChange::Deleted
            ? QStringLiteral("\"%1\" was deleted by another program; Save writes it again.").arg(FileName())
            : QStringLiteral("\"%1\" was changed by another program since it was opened.").arg(FileName()));
}

void TMainform::ShowStatusMessage(const QString& Text) {
    if (!StatusMessage)
        return;
    StatusMessage->SetText(Text);
    StatusMessage->setVisible(!Text.isEmpty());
}
