// The File menu: enabling of its items, the project file commands, statistics, properties and
// the question asked when the window closes.
#include "files/ExportLangProjectDB.h"
#include "files/LoadLangProjectDB.h"
#include "files/RecoveryJournal.h"
#include "files/SaveLangProjectDB.h"
#include "operations/MergeLangProjectDB.h"
#include "ui/dialogs/PropertiesFormUnit.h"
#include "ui/dialogs/StatisticFormUnit.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/ProjectPreload.h"
#include "ui/main/Prompts.h"
#include "ui/main/WaitCursor.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"
#include "ui/session/UndoCommands.h"

#include <QAction>
#include <QFileInfo>
#include <QThreadPool>
#include <QUndoStack>

#include <memory>
#include <optional>

namespace {

// A failure message: the core's sentence naming the file and the reason, then what it means for
// the project in the window.
QString Explained(const QString& Message, const QString& Consequence) {
    return Message + QStringLiteral(".\n") + Consequence;
}

// Writes the window's project to FileName. A failed write leaves the file on disk as it was (the
// writer replaces it only when everything was written) and says why; the caller then keeps the
// project modified under its old name.
// Identity: what the file holds now, for the journal of the work that follows.
bool SaveProjectTo(TMainform& Form, const QString& FileName, TQMContentIdentity& Identity) {
    std::optional<TQMWaitCursor> cursor(std::in_place);
    const TQMWriteResult result = SaveIdentifiedProject(FileName, Form.DB(), Identity);
    cursor.reset();
    if (!result) {
        Form.Prompts().ShowError(&Form, Explained(result.Message(), QStringLiteral("The project was not saved.")));
        return false;
    }
    return true;
}

} // namespace

bool TMainform::ShowFileDialog(TQMFileDialog& Dialog) {
    Dialog.SetFolder(FileDialogFolder());
    if (!FPrompts->ChooseFile(this, Dialog))
        return false;
    SaveLastFolder(QFileInfo(Dialog.FileName()).absolutePath());
    return true;
}

QString TMainform::FileDialogFolder() const {
    // Beside the open project, so that the name a dialog offers is the file next to it and never
    // a file of the same name in whatever folder the platform would pick.
    const QString folder = FileName().isEmpty() ? LoadLastFolder() : QFileInfo(FileName()).absolutePath();
    return !folder.isEmpty() && QFileInfo(folder).isDir() ? folder : QString();
}

void TMainform::MenuFileClick() {
    for (QAction* action : {MenuSave, MenuSaveAs, MenuExport, MenuProperties, MenuMerge, MenuStatistic, MenuExportToCSV,
                            MenuExportXliff, MenuExportPo, MenuImportTranslations})
        action->setEnabled(DBValid());
    MenuOpen->setEnabled(true);
    MenuExit->setEnabled(true);
}

bool TMainform::SaveOrDiscardUnsavedWork() {
    // Whatever replaces the project in the window: unsaved work gets the same question as
    // closing, and a save that did not happen stops the command.
    bool goOn = true;
    FormCloseQuery(goOn);
    return goOn;
}

void TMainform::MenuOpenClick() {
    RunCommand([this] {
        if (!SaveOrDiscardUnsavedWork() || !ShowFileDialog(DBOpenDialog))
            return;
        OpenProjectFile(DBOpenDialog.FileName());
    });
}

void TMainform::OpenProject(const QString& FileName) {
    RunCommand([this, fileName = QFileInfo(FileName).absoluteFilePath()] {
        if (SaveOrDiscardUnsavedWork())
            OpenProjectFile(fileName);
    });
}

void TMainform::OpenProjectFile(const QString& FileName) {
    // Work on this project that a crash left behind comes before the file.
    if (OfferRecovery(FileName))
        return;

    std::optional<TQMWaitCursor> cursor(std::in_place);
    // Stamped before it is read: a change made while it is read is a change after the opening.
    const TQMFileStamp stamp = TQMFileStamp::Of(FileName);
    // Read into a database of its own: the window's project is replaced only by a file that
    // could be read, never emptied by one that could not.
    auto loaded = std::make_unique<TQMLangProjectDB>();
    // With the identity of what was read, so that the journal of the work begins over the file
    // without reading it again.
    TQMContentIdentity identity;
    // The file named at start may have been read already while the window was built.
    const TQMLoadResult result = LoadPreloadedOrRead(FileName, stamp, loaded, identity);
    const bool damaged = result.IsDamaged() && loaded->ValueCount() > 0;
    if (!result && !damaged) {
        loaded.reset();
        cursor.reset();
        ReportNotOpened(result.Message());
        return;
    }

    // What was read of a damaged file is no copy of that file: it gets no file name, so that
    // Save asks where to write instead of overwriting the original.
    ShowOpenedProject(*loaded, damaged ? QString() : FileName, damaged ? TQMFileStamp() : stamp);
    if (!damaged)
        FSession->SetFileIdentity(identity);
    // The project shown before goes while the wait cursor still says so.
    loaded.reset();
    cursor.reset();
    if (damaged)
        FPrompts->ShowInformation(
            this, Explained(result.Message(), QStringLiteral("What could be read is shown; Save will ask for a "
                                                             "new file name.")));
    else
        AddRecentProject(FileName);
}

void TMainform::ReportNotOpened(const QString& Message) {
    FPrompts->ShowError(this, Explained(Message, QStringLiteral("The project was not opened.")));
}

void TMainform::ShowOpenedProject(TQMLangProjectDB& Loaded, const QString& FileName, const TQMFileStamp& Stamp) {
    // A sum of the file shown before, still running for its journal, is no longer wanted.
    FSession->SetFileIdentity({});
    FSession->ReplaceProject(Loaded, FileName);
    // Letting go of a big project takes a good share of the time its load took: a worker does
    // it, while the window paints the new one. Nothing of the window points into it any longer,
    // and what it shares with the undo steps (texts) is counted atomically.
    if (Loaded.ValueCount() > 0) {
        auto shown = std::make_shared<TQMLangProjectDB>();
        shown->Swap(Loaded);
        QThreadPool::globalInstance()->start([shown = std::move(shown)]() mutable { shown.reset(); });
    }
    // No step of the project shown before can be taken back in this one.
    FSession->ResetUndo();
    SetModified(false);
    RememberFile(Stamp);
}

void TMainform::OpenToolButtonClick() {
    MenuOpenClick();
}

void TMainform::MenuSaveClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        // A file deleted meanwhile is written again; only what is there and no file is left alone.
        if (FileName().isEmpty() || (QFileInfo::exists(FileName()) && !QFileInfo(FileName()).isFile())) {
            MenuSaveAsClick();
            return;
        }
        switch (ConfirmOverwrite()) {
        case TQMOverwrite::Overwrite:
            break;
        case TQMOverwrite::SaveAs:
            MenuSaveAsClick();
            return;
        case TQMOverwrite::Cancel:
            return;
        }
        const QString backupNote = KeepBackupBeforeSave(FileName());
        TQMContentIdentity identity;
        if (SaveProjectTo(*this, FileName(), identity)) {
            FileSaved(backupNote);
            FSession->SetFileIdentity(identity);
        }
    });
}

void TMainform::SaveToolButtonClick() {
    MenuSaveClick();
}

void TMainform::MenuSaveAsClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        if (!ShowFileDialog(DBSaveDialog))
            return;
        const QString fileName = DBSaveDialog.FileName();
        const QString backupNote = KeepBackupBeforeSave(fileName);
        TQMContentIdentity identity;
        if (!SaveProjectTo(*this, fileName, identity))
            return;
        if (const QString fault = FSession->CarryCheckIgnores(fileName); !fault.isEmpty())
            ShowStatusMessage(fault);
        SetFileName(fileName);
        FileSaved(backupNote);
        FSession->SetFileIdentity(identity);
        AddRecentProject(fileName);
    });
}

void TMainform::RunExport(TQMSaveDialog& Dialog, const std::function<TQMWriteResult(const QString&)>& Write) {
    RunCommand([&] {
        if (!DBValid() || !ShowFileDialog(Dialog))
            return;
        std::optional<TQMWaitCursor> cursor(std::in_place);
        const TQMWriteResult result = Write(Dialog.FileName());
        cursor.reset();
        if (!result)
            FPrompts->ShowError(this, Explained(result.Message(), QStringLiteral("Nothing was exported.")));
    });
}

void TMainform::MenuExportClick() {
    RunExport(DBExportDialog, [this](const QString& FileName) {
        TQMLangProjectExporter exporter;
        exporter.UseCompression = true;
        return exporter.ProjectDBtoLng(FileName, DB(), false);
    });
}

void TMainform::ExportToolButtonClick() {
    MenuExportClick();
}

void TMainform::MenuExportToCSVClick() {
    RunExport(CSVExportDialog,
              [this](const QString& FileName) { return TQMLangProjectExporter().ProjectDBtoCSV(FileName, DB()); });
}

void TMainform::MenuStatisticClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        TStatisticForm form(this);
        form.GenerateStatistic(DB(), QLocale());
        FPrompts->RunDialog(form);
    });
}

void TMainform::MenuPropertiesClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        TPropertiesForm form(this);
        form.DB = &DB();
        // Showing fills the controls as well; filling them here first means whoever runs the
        // dialog finds the project's values in it whether or not it is shown on screen.
        form.ShowDBProperties();
        if (FSession->ProvidedChecks().IsOn())
            form.SetDictionaryDescription(FSession->ProvidedChecks().DictionaryChoice().Description);
        if (FPrompts->RunDialog(form) != QDialog::Accepted)
            return;
        const TQMWaitCursor cursor;
        // The dialog writes its six values into a database of its own; the command puts them into
        // the project, as one step.
        TQMLangProjectDB entered;
        form.DB = &entered;
        form.UpdateDBProperties();
        UndoStack()->push(new TQMPropertiesCommand(*FSession, TQMProjectProperties::Of(entered)));
    });
}

void TMainform::PropertiesToolButtonClick() {
    MenuPropertiesClick();
}

void TMainform::MenuMergeClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        if (FPrompts->Ask(this, QStringLiteral("Do you want to merge this Quillmark Language Project with an new one?"),
                          TQMPrompts::TQMButtons::YesNo) != TQMPrompts::TQMAnswer::Yes)
            return;
        if (!ShowFileDialog(DBOpenDialog))
            return;
        const QString fileName = DBOpenDialog.FileName();

        std::optional<TQMWaitCursor> cursor(std::in_place);
        // The project is rebuilt from the master's strings: a master that could not be read
        // completely, or that the merge policy refuses, would throw away the translator's work.
        auto master = std::make_unique<TQMLangProjectDB>();
        const TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(fileName, *master);
        const QString refusal = result ? TQMLangProjectMerger::MasterRefusal(*master, fileName) : result.Message();
        if (!refusal.isEmpty()) {
            master.reset();
            cursor.reset();
            FPrompts->ShowError(this, Explained(refusal, QStringLiteral("The project was not merged.")));
            return;
        }

        // The result is built beside the window's project, which the merger only reads, and then
        // takes its place; the tree goes on showing the old project until then. The step keeps
        // the old project, so that undo gives it back.
        // The old translations become fuzzy suggestions for the strings whose native text changed.
        AddProjectToMemory();
        auto merged = std::make_unique<TQMLangProjectDB>();
        TQMLangProjectMerger().MergeProjectDB(*merged, *master, DB());
        master.reset();
        UndoStack()->push(new TQMMergeCommand(*FSession, std::move(merged), QFileInfo(fileName).fileName()));
    });
}

void TMainform::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (!Modified())
        return;
    switch (FPrompts->Ask(this,
                          QStringLiteral("The Quillmark Language Project has been modified. Do you want to save it?"),
                          TQMPrompts::TQMButtons::YesNoCancel)) {
    case TQMPrompts::TQMAnswer::Cancel:
        CanClose = false;
        break;
    case TQMPrompts::TQMAnswer::Yes:
        MenuSaveClick();
        // A save that did not happen (cancelled, failed) must not lose the changes.
        CanClose = !Modified();
        break;
    case TQMPrompts::TQMAnswer::No:
        break;
    }
}
