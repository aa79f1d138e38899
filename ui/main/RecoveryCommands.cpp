// Keeping the translator's work: the recovery copies written while the project has unsaved
// changes, the offer to recover those that a crash left behind, File > "Restore Backup...", and
// the preferences that set how much is kept.
#include "files/DataFolder.h"
#include "files/LoadLangProjectDB.h"
#include "files/ProjectBackups.h"
#include "files/RecoveryStore.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/dialogs/BackupsFormUnit.h"
#include "ui/dialogs/RecoveryFormUnit.h"
#include "ui/main/EditorSettings.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/WaitCursor.h"
#include "ui/session/Autosave.h"

#include <QAction>
#include <QApplication>
#include <QLocale>
#include <QMenu>
#include <QStandardPaths>
#include <QStatusBar>

#include <optional>

namespace {

const QString kRecover = QStringLiteral("Recover");
const QString kDiscard = QStringLiteral("Discard");
const QString kLater = QStringLiteral("Later");

QString TimeText(const QDateTime& Time) {
    return QLocale().toString(Time.toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

QString StringsText(qint32 Count) {
    return Count == 1 ? QStringLiteral("1 string") : QStringLiteral("%1 strings").arg(QLocale().toString(Count));
}

// A path the box would break at any letter goes on a line of its own, cut in the middle so that
// the folder it starts in and the file's own name both stay readable.
QString OwnLine(const TQMRecoveryCopy& Copy) {
    constexpr qsizetype kMost = 72;
    QString path = Copy.ProjectPath;
    if (path.isEmpty())
        return QStringLiteral(" %1.\n").arg(RecoveryCopySubject(Copy));
    if (path.size() > kMost)
        path = path.left(kMost / 2 - 6) + QStringLiteral("\u2026") + path.right(kMost / 2 + 5);
    return QStringLiteral(":\n\"%1\"\n").arg(path);
}

QString Quoted(const TQMRecoveryCopy& Copy) {
    return Copy.ProjectPath.isEmpty() ? RecoveryCopySubject(Copy) : QStringLiteral("\"%1\"").arg(Copy.ProjectPath);
}

// The copies left by editors that no longer run, of one project only when ProjectPath is given.
std::vector<TQMRecoveryCopy> LeftCopies(const QString& Root, const QString& ProjectPath) {
    std::vector<TQMRecoveryCopy> left;
    if (Root.isEmpty())
        return left;
    const QString wanted = ProjectPath.isEmpty() ? QString() : CanonicalProjectPath(ProjectPath);
    for (const TQMRecoveryCopy& copy : ListRecoveryCopies(Root)) {
        if (copy.InUse)
            continue;
        if (!wanted.isEmpty() && (copy.ProjectPath.isEmpty() || CanonicalProjectPath(copy.ProjectPath) != wanted))
            continue;
        left.push_back(copy);
    }
    return left;
}

int ReadSetting(const QSettings& Settings, const QString& Name, int Default) {
    bool ok = false;
    const int value = Settings.value(Name).toInt(&ok);
    return ok ? value : Default;
}

} // namespace

void TMainform::CreateKeepingControls() {
    MenuRestoreBackup = new QAction(QStringLiteral("&Restore Backup..."), this);
    MenuRestoreBackup->setObjectName(QStringLiteral("MenuRestoreBackup"));
    connect(MenuRestoreBackup, &QAction::triggered, this, &TMainform::MenuRestoreBackupClick);
    // With Save and Save As, before the exports.
    MenuFile->insertAction(MenuFile->findChild<QAction*>(QStringLiteral("MenuSeparatorExports")), MenuRestoreBackup);

    StatusMessage = new TQMElidedLabel(StatusBar);
    StatusMessage->setObjectName(QStringLiteral("StatusMessage"));
    StatusMessage->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // Shown only while it has something to say, with the width its text needs as far as the bar
    // has it; the room left in a long translation has the rest.
    StatusBar->addPermanentWidget(StatusMessage);
    StatusMessage->hide();

    TQMAutosave* autosave = &FSession->Autosave();
    connect(autosave, &TQMAutosave::Failed, this, &TMainform::ShowStatusMessage);
    // The translator turns to another program: whatever it does, the work so far is on disk.
    if (auto* application = qobject_cast<QGuiApplication*>(QCoreApplication::instance())) {
        connect(application, &QGuiApplication::applicationStateChanged, autosave,
                [autosave](Qt::ApplicationState State) {
                    if (State != Qt::ApplicationActive)
                        autosave->WriteNow();
                });
    }
    LoadKeepingSettings();
}

void TMainform::LoadKeepingSettings() {
    // Each number on its own: one that cannot be read keeps its default and spoils no other.
    const QSettings settings = OpenEditorSettings();
    const TQMKeepingPreferences defaults;
    FKeeping =
        TQMKeepingPreferences{
            ReadSetting(settings, QStringLiteral("AutosaveInterval"), defaults.AutosaveInterval),
            ReadSetting(settings, QStringLiteral("UndoLimit"), defaults.UndoLimit),
            ReadSetting(settings, QStringLiteral("BackupCount"), defaults.BackupCount),
        }
            .Bounded();
    FSession->Autosave().SetInterval(FKeeping.AutosaveInterval);
    SetUndoLimit(FKeeping.UndoLimit);
}

void TMainform::ApplyKeeping(const TQMKeepingPreferences& Values) {
    FKeeping = Values.Bounded();
    FSession->Autosave().SetInterval(FKeeping.AutosaveInterval);
    SetUndoLimit(FKeeping.UndoLimit);
    // Stored at once, not only at exit: they decide what is kept should the editor not get there.
    QSettings settings = OpenEditorSettings();
    if (!settings.isWritable())
        return;
    settings.setValue(QStringLiteral("AutosaveInterval"), FKeeping.AutosaveInterval);
    settings.setValue(QStringLiteral("UndoLimit"), FKeeping.UndoLimit);
    settings.setValue(QStringLiteral("BackupCount"), FKeeping.BackupCount);
    settings.sync();
}

bool TMainform::OfferRecovery(const QString& ProjectPath) {
    std::vector<TQMRecoveryCopy> copies = LeftCopies(DataFolder(), ProjectPath);
    if (copies.empty())
        return false;
    const bool opening = !ProjectPath.isEmpty();
    if (copies.size() > 1) {
        TRecoveryForm form(this);
        form.SetCopies(copies, RecoveryFolder(DataFolder()));
        if (FPrompts->RunDialog(form) != QDialog::Accepted)
            return false;
        const TQMRecoveryCopy* chosen = form.Chosen();
        return chosen && RecoverCopy(*chosen);
    }

    const TQMRecoveryCopy& copy = copies.front();
    if (copy.Damaged) {
        OfferDamagedCopy(copy, QStringLiteral("The recovery copy of %1 from %2 is damaged and cannot be opened: %3.")
                                   .arg(Quoted(copy), TimeText(copy.Time), copy.DamageReason));
        return false;
    }
    const QString text =
        QStringLiteral("The editor ended without saving%1A recovery copy of that work from %2 (%3) was kept.\n\n")
            .arg(OwnLine(copy), TimeText(copy.Time), StringsText(copy.StringCount)) +
        (opening ? QStringLiteral("Recover opens it instead of the file, as a modified project; Discard deletes it; "
                                  "Later keeps it and opens the file.")
                 : QStringLiteral("Recover opens it as a modified project; Discard deletes it; Later keeps it for "
                                  "another time."));
    switch (FPrompts->Choose(this, QStringLiteral("Recover Unsaved Work"), text, {kRecover, kDiscard, kLater}, 2)) {
    case 0:
        return RecoverCopy(copy);
    case 1:
        if (const TQMRecoveryResult removed = DiscardRecoveryCopy(copy); !removed)
            FPrompts->ShowError(this, removed.Message + QStringLiteral("."));
        return false;
    default:
        return false;
    }
}

void TMainform::OfferDamagedCopy(const TQMRecoveryCopy& Copy, const QString& Fault) {
    // Never opened: what could be read of it may be far less than the work it stands for.
    if (FPrompts->Choose(this, Fault + QStringLiteral("\n\nDiscard deletes it; Later keeps it."), {kDiscard, kLater},
                         1) != 0)
        return;
    if (const TQMRecoveryResult removed = DiscardRecoveryCopy(Copy); !removed)
        FPrompts->ShowError(this, removed.Message + QStringLiteral("."));
}

bool TMainform::RecoverCopy(const TQMRecoveryCopy& Copy) {
    std::optional<TQMWaitCursor> cursor(std::in_place);
    TQMLangProjectDB loaded;
    if (const TQMRecoveryResult result = LoadRecoveryCopy(Copy, loaded); !result) {
        cursor.reset();
        OfferDamagedCopy(Copy, result.Message + QStringLiteral("."));
        return false;
    }
    ShowOpenedProject(loaded, Copy.ProjectPath, TQMFileStamp::Of(Copy.ProjectPath));
    if (!DBValid())
        return false;
    // The copy stays until this editor holds the work in a copy of its own or the translator
    // saves or discards it: at no moment is the recovered work only in memory.
    FSession->Autosave().Adopt(Copy);
    SetModified(true);
    FSession->Autosave().WriteNow();
    ShowStatusMessage(QStringLiteral("Recovered the work of %1; save it to keep it.").arg(TimeText(Copy.Time)));
    return true;
}

void TMainform::MenuRestoreBackupClick() {
    RunCommand([this] {
        // As for Open: unsaved work is saved or knowingly given up first. Asked before the list,
        // since a save now keeps a backup and may remove the oldest one.
        if (!SaveOrDiscardUnsavedWork())
            return;
        QString project = DBValid() ? FileName() : QString();
        if (project.isEmpty()) {
            // No project of a known file in the window (none open, or a damaged one whose file the
            // editor would not overwrite): the translator names the project whose backups to see.
            TQMOpenDialog dialog(QStringLiteral("Restore Backup of Quillmark Language Project"),
                                 QStringLiteral("Quillmark Language Project (*.Qlp)"), QStringLiteral("qlp"));
            if (!ShowFileDialog(dialog))
                return;
            project = dialog.FileName();
        }
        const std::vector<TQMBackup> backups = ListBackups(DataFolder(), project);
        const QString folder = BackupFolder(DataFolder(), project);
        if (backups.empty()) {
            FPrompts->ShowInformation(this, QStringLiteral("No backups of \"%1\" have been kept yet. Each save keeps "
                                                           "the version it replaces in \"%2\".")
                                                .arg(project, folder));
            return;
        }
        TBackupsForm form(this);
        form.SetBackups(project, backups, folder);
        if (FPrompts->RunDialog(form) != QDialog::Accepted || !form.Chosen())
            return;
        const TQMBackup backup = *form.Chosen();

        std::optional<TQMWaitCursor> cursor(std::in_place);
        TQMLangProjectDB loaded;
        const TQMLoadResult result = LoadBackup(backup, loaded);
        if (!result) {
            cursor.reset();
            FPrompts->ShowError(this, result.Message() + QStringLiteral(".\nThe backup was not opened."));
            return;
        }
        ShowOpenedProject(loaded, project, TQMFileStamp::Of(project));
        if (!DBValid())
            return;
        // Bound to the project's file, and changed: Save puts the backup in its place.
        SetModified(true);
        ShowStatusMessage(
            QStringLiteral("Opened the backup of %1; Save replaces the file with it.").arg(TimeText(backup.Time)));
    });
}
