// The translation memory in the window: every save feeds it, the suggestions pane reads it, and
// Apply to All Identical spreads the focused string's translation.
#include "model/LangProjectDB.h"
#include "operations/ApplyToAll.h"
#include "ui/dialogs/GlossaryFormUnit.h"
#include "ui/main/ConcordancePane.h"
#include "ui/main/EditorPane.h"
#include "ui/main/GlossaryMarks.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/MemoryService.h"
#include "ui/main/Prompts.h"
#include "ui/main/SuggestionsPane.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/UndoCommands.h"

#include <QFileInfo>
#include <QMenu>
#include <QTextCursor>
#include <QTextEdit>

#include "memory/TranslationMemory.h"

namespace {

// Apply to All Identical, one step: undo and redo exchange the states of the strings it changed.
class TQMApplyToAllCommand final : public TQMProjectCommand {
public:
    TQMApplyToAllCommand(TQMProjectSession& Session, qint32 Source, std::vector<TQMImportedString> States)
        : FSession(Session), FFocused(Source), FStates(std::move(States)) {}
    void redo() override { FStates = FSession.ApplyStringStates(FStates); }
    void undo() override {
        FStates = FSession.ApplyStringStates(FStates);
        FSession.RequestShowString(FFocused);
    }
    QString Name() const override { return QStringLiteral("Apply to All Identical"); }

private:
    TQMProjectSession& FSession;
    const qint32 FFocused;
    std::vector<TQMImportedString> FStates;
};

} // namespace

void TMainform::CreateMemoryControls() {
    const QString data = FSession->DataFolder();
    MemoryService = new TQMMemoryService(data.isEmpty() ? QString() : MemoryPath(data), this);
    connect(FSession.get(), &TQMProjectSession::Saved, this, [this] { AddProjectToMemory(); });

    SuggestionsPane = new TQMSuggestionsPane(*FSession, *EditorPane, *MemoryService, this);
    addDockWidget(Qt::RightDockWidgetArea, SuggestionsPane);
    SuggestionsPane->hide();
    MenuSuggestions = SuggestionsPane->toggleViewAction();
    MenuSuggestions->setObjectName(QStringLiteral("MenuSuggestions"));
    MenuSuggestions->setText(QStringLiteral("&Suggestions"));
    MenuView->addAction(MenuSuggestions);

    MenuApplyToAllIdentical = new QAction(QStringLiteral("Apply to All &Identical"), this);
    MenuApplyToAllIdentical->setObjectName(QStringLiteral("MenuApplyToAllIdentical"));
    connect(MenuApplyToAllIdentical, &QAction::triggered, this, &TMainform::MenuApplyToAllIdenticalClick);
    // Beside the commands that move between strings.
    const QList<QAction*> edit = MenuEdit->actions();
    const qsizetype after = edit.indexOf(MenuNextUnfinished);
    MenuEdit->insertAction(after >= 0 && after + 1 < edit.size() ? edit[after + 1] : nullptr, MenuApplyToAllIdentical);

    MemoryImportDialog = std::make_unique<TQMOpenDialog>(
        QStringLiteral("Import into Memory"),
        QStringLiteral(
            "Quillmark Language Project or TMX (*.Qlp *.tmx);;Quillmark Language Project (*.Qlp);;TMX (*.tmx)"),
        QStringLiteral("qlp"));
    // Last year's projects and a colleague's TMX come in together, as one transaction.
    MemoryImportDialog->SetMultiple(true);
    MemoryExportDialog = std::make_unique<TQMSaveDialog>(QStringLiteral("Export Memory"), QStringLiteral("TMX (*.tmx)"),
                                                         QStringLiteral("tmx"));
    MenuImportIntoMemory = new QAction(QStringLiteral("Import i&nto Memory..."), this);
    MenuImportIntoMemory->setObjectName(QStringLiteral("MenuImportIntoMemory"));
    connect(MenuImportIntoMemory, &QAction::triggered, this, &TMainform::MenuImportIntoMemoryClick);
    MenuExportMemory = new QAction(QStringLiteral("Export Memor&y..."), this);
    MenuExportMemory->setObjectName(QStringLiteral("MenuExportMemory"));
    connect(MenuExportMemory, &QAction::triggered, this, &TMainform::MenuExportMemoryClick);
    // Beside Import Translations.
    const QList<QAction*> file = MenuFile->actions();
    const qsizetype import = file.indexOf(MenuImportTranslations);
    QAction* before = import >= 0 && import + 1 < file.size() ? file[import + 1] : nullptr;
    MenuFile->insertAction(before, MenuImportIntoMemory);
    MenuFile->insertAction(before, MenuExportMemory);

    CreateConcordanceControls();
    CreateGlossaryControls();

    // A save whose strings could not reach the memory is still saved: said, not asked.
    connect(MemoryService, &TQMMemoryService::MemoryFailed, this,
            [this](const QString& Message) { ShowStatusMessage(Message); });
}

bool TMainform::MemoryReady() {
    const TQMMemoryStatus status = MemoryService->Status();
    if (status)
        return true;
    if (!status.CanStartNew()) {
        FPrompts->ShowError(this, status.Message());
        return false;
    }
    // The old file is never deleted: it is kept beside the new one under another name.
    if (FPrompts->Choose(this,
                         status.Message() + QStringLiteral("\n\nStart a new memory beside it? The old file is kept."),
                         {QStringLiteral("Start New Memory"), QStringLiteral("Cancel")}, 1) != 0)
        return false;
    QString keptAs;
    const TQMMemoryStatus fresh = MemoryService->StartNewBeside(keptAs);
    if (!fresh) {
        FPrompts->ShowError(this, fresh.Message());
        return false;
    }
    ShowStatusMessage(QStringLiteral("A new memory was started; the old one is kept as %1.").arg(keptAs));
    return true;
}

// A memory import or export at work on the worker: both commands wait for it, the status bar says
// it, and the window goes on meanwhile.
static void SetMemoryBusy(QAction* Import, QAction* Export, bool Busy) {
    Import->setEnabled(!Busy);
    Export->setEnabled(!Busy);
}

void TMainform::MenuImportIntoMemoryClick() {
    RunCommand([this] {
        if (!MenuImportIntoMemory->isEnabled() || !MemoryReady() || !ShowFileDialog(*MemoryImportDialog))
            return;
        const QStringList files = MemoryImportDialog->FileNames();
        if (files.isEmpty())
            return;
        SetMemoryBusy(MenuImportIntoMemory, MenuExportMemory, true);
        ShowStatusMessage(
            files.size() == 1
                ? QStringLiteral("Importing %1 into the memory\u2026").arg(QFileInfo(files.front()).fileName())
                : QStringLiteral("Importing %1 files into the memory\u2026").arg(files.size()));
        MemoryService->ImportLater(files, this, [this](const TQMMemoryImport& Result) {
            SetMemoryBusy(MenuImportIntoMemory, MenuExportMemory, false);
            ShowStatusMessage(QString());
            if (!Result.Ok) {
                FPrompts->ShowError(this, Result.Error + QStringLiteral("\n\nThe memory was not changed."));
                return;
            }
            QString text = QStringLiteral("%1 entries added, %2 updated, %3 kept, %4 skipped.")
                               .arg(Result.Added)
                               .arg(Result.Updated)
                               .arg(Result.Kept)
                               .arg(Result.Skipped);
            if (!Result.Notes.isEmpty())
                text += QStringLiteral("\n\n") + Result.Notes.join(QLatin1Char('\n'));
            FPrompts->ShowInformation(this, text);
        });
    });
}

void TMainform::MenuExportMemoryClick() {
    RunCommand([this] {
        if (!MenuExportMemory->isEnabled() || !MemoryReady())
            return;
        // No project needs to be open: the memory is the translator's, not the project's.
        if (!ShowFileDialog(*MemoryExportDialog))
            return;
        const QString file = MemoryExportDialog->FileName();
        SetMemoryBusy(MenuImportIntoMemory, MenuExportMemory, true);
        ShowStatusMessage(QStringLiteral("Exporting the memory to %1\u2026").arg(QFileInfo(file).fileName()));
        MemoryService->ExportLater(file, this, [this, file](const TQMWriteResult& Result) {
            SetMemoryBusy(MenuImportIntoMemory, MenuExportMemory, false);
            if (!Result) {
                ShowStatusMessage(QString());
                FPrompts->ShowError(this, Result.Message() + QStringLiteral("\n\nNothing was exported."));
                return;
            }
            ShowStatusMessage(QStringLiteral("The memory was exported to %1.").arg(QFileInfo(file).fileName()));
        });
    });
}

void TMainform::AddProjectToMemory() {
    if (!DBValid())
        return;
    // The worker reads a copy: the translator goes on changing the project meanwhile.
    auto snapshot = std::make_shared<TQMLangProjectDB>();
    snapshot->Assign(DB());
    MemoryService->AddProject(std::move(snapshot), QFileInfo(FileName()).fileName());
}

void TMainform::MenuApplyToAllIdenticalClick() {
    RunCommand([this] {
        const qint32 focused = FSession->FocusedIndex();
        if (!DBValid() || focused < 0)
            return;
        const size_t changed = ApplyToAllIdenticalFrom(focused);
        ShowStatusMessage(changed == 1 ? QStringLiteral("1 string changed.")
                                       : QStringLiteral("%1 strings changed.").arg(changed));
    });
}

size_t TMainform::ApplyToAllIdenticalFrom(qint32 Source) {
    std::vector<TQMImportedString> states;
    for (const TQMStringEdit& edit : ApplyToAllIdentical(DB(), Source))
        states.push_back({edit.Index, edit.State});
    const size_t changed = states.size();
    if (changed > 0)
        UndoStack()->push(new TQMApplyToAllCommand(*FSession, Source, std::move(states)));
    return changed;
}

void TMainform::CreateConcordanceControls() {
    ConcordancePane = new TQMConcordancePane(*FSession, *EditorPane, *MemoryService, this);
    addDockWidget(Qt::RightDockWidgetArea, ConcordancePane);
    ConcordancePane->hide();
    // Ctrl+Shift+F: the wider search beside Find's Ctrl+F (the project and the memory), and a key
    // the editors leave to the window, where Ctrl+K would be Previous Unfinished.
    MenuConcordance = new QAction(QStringLiteral("&Concordance..."), this);
    MenuConcordance->setObjectName(QStringLiteral("MenuConcordance"));
    MenuConcordance->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    connect(MenuConcordance, &QAction::triggered, this, [this] {
        // A word selected in an editor is what the translator asks about; a translation still
        // selected whole as it was loaded is not.
        QString phrase;
        for (QTextEdit* edit : {DefaultEdit, TranslationEdit}) {
            const QTextCursor selected = edit->textCursor();
            if (edit->hasFocus() && selected.hasSelection() &&
                selected.selectedText().size() < edit->document()->characterCount() - 1)
                phrase = selected.selectedText();
        }
        ConcordancePane->ShowAndSearch(phrase);
    });
    MenuView->addAction(MenuConcordance);
    connect(EditorPane, &TQMEditorPane::EditorMenuRequested, ConcordancePane,
            [this](QMenu* Menu, QTextEdit* Edit, int Position) {
                ConcordancePane->AddSearchAction(*Menu, *Edit, Position);
            });
}

void TMainform::CreateGlossaryControls() {
    GlossaryMarks = new TQMGlossaryMarks(*FSession, *EditorPane, this);
    MenuGlossary = new QAction(QStringLiteral("G&lossary..."), this);
    MenuGlossary->setObjectName(QStringLiteral("MenuGlossary"));
    connect(MenuGlossary, &QAction::triggered, this, [this] {
        RunCommand([this] {
            if (!DBValid())
                return;
            // The glossary travels with the project, in a file beside it.
            if (FileName().isEmpty()) {
                FPrompts->ShowError(this, QStringLiteral("The glossary is kept beside the project's file. Save the "
                                                         "project first."));
                return;
            }
            TQMGlossaryDialog dialog(GlossaryPath(FileName()), this);
            // Each change is written at once: the marks and the glossary check follow it.
            connect(&dialog, &TQMGlossaryDialog::Saved, this, [this] { FSession->RefreshProvidedChecks(); });
            FPrompts->RunDialog(dialog);
        });
    });
    // After Apply to All Identical: the commands that bring in translations already made.
    const QList<QAction*> edit = MenuEdit->actions();
    const qsizetype after = edit.indexOf(MenuApplyToAllIdentical);
    MenuEdit->insertAction(after >= 0 && after + 1 < edit.size() ? edit[after + 1] : nullptr, MenuGlossary);
}
