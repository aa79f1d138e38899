// The Edit and Info menus: enabling of the Edit items, clipboard commands, Find, Go To,
// preferences, welcome, and the hooks of the translation history and keyword highlighting.
#include "ui/dialogs/PreferencesFormUnit.h"
#include "ui/dialogs/QMFindDialog.h"
#include "ui/dialogs/WelcomeFormUnit.h"
#include "ui/main/ClipboardText.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/FindGoTo.h"
#include "ui/main/KeywordHighlighter.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/ProjectPreload.h"
#include "ui/main/Prompts.h"
#include "ui/session/TranslationHistory.h"
#include "ui/session/UndoCommands.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QTextEdit>
#include <QToolButton>
#include <QUndoStack>

#include "spelling/SpellDictionary.h"

void TMainform::MenuEditClick() {
    for (QAction* action :
         {MenuDeleteTranslation, MenuPreviousString, MenuNextString, MenuPreviousUnfinished, MenuNextUnfinished,
          MenuCut, MenuCopy, MenuPaste, MenuFind, MenuGoTo, MenuMarkAllAsCompleted})
        action->setEnabled(DBValid());
    MenuPreferences->setEnabled(true);
    UpdateUndoItems();
}

// The clipboard commands work on the whole stored translation of the focused string, never on an
// editor's selection: a translation goes to the clipboard with its paragraph breaks as carriage
// returns, the form other programs and other strings take it back in.
void TMainform::MenuCopyClick() {
    RunCommand([this] {
        const pQMLangItem item = FocusedItem();
        if (!item)
            return;
        QGuiApplication::clipboard()->setText(item->TValue);
    });
}

void TMainform::CopyToolButtonClick() {
    MenuCopyClick();
}

void TMainform::MenuCutClick() {
    RunCommand([this] {
        const qint32 index = FSession->FocusedIndex();
        const pQMLangItem item = ItemAt(index);
        if (!item)
            return;
        QGuiApplication::clipboard()->setText(item->TValue);
        // The completion mark stays.
        UndoStack()->push(
            new TQMReplaceTranslationCommand(*FSession, index, QString(), TQMReplaceTranslationCommand::TQMKind::Cut));
    });
}

void TMainform::CutToolButtonClick() {
    MenuCutClick();
}

void TMainform::MenuPasteClick() {
    RunCommand([this] {
        const qint32 index = FSession->FocusedIndex();
        if (index < 0)
            return;
        const std::optional<QString> text = PastedText(QGuiApplication::clipboard()->mimeData());
        if (!text)
            return;
        // Replaces the whole translation; the completion mark stays.
        UndoStack()->push(
            new TQMReplaceTranslationCommand(*FSession, index, *text, TQMReplaceTranslationCommand::TQMKind::Paste));
    });
}

void TMainform::PasteToolButtonClick() {
    MenuPasteClick();
}

void TMainform::MenuFindClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        if (!FindDialog) {
            FindDialog = new TQMFindDialog(this);
            FindDialog->setObjectName(QStringLiteral("FindDialog"));
            connect(FindDialog, &TQMFindDialog::shown, this, &TMainform::FindDialogShow);
            connect(FindDialog, &TQMFindDialog::findNext, this, &TMainform::FindDialogFind);
            // Back from the search, the translator goes on typing where the search led.
            connect(FindDialog, &QDialog::finished, this, [this] {
                if (!DBValid())
                    return;
                activateWindow();
                FocusEditorOfNode();
            });
        }
        // An open dialog only comes to the front and keeps its search position.
        FindDialog->Execute();
    });
}

void TMainform::FindToolButtonClick() {
    MenuFindClick();
}

void TMainform::FindDialogShow() {
    FFindPosition.Reset();
}

void TMainform::FindDialogFind() {
    RunCommand([this] {
        if (!DBValid() || !FindDialog)
            return;
        const std::optional<TQMItemPlace> place = FFindPosition.FindNext(DB(), FindDialog->SearchText());
        if (!place)
            return;
        FocusString(place->GroupIndex, place->ValueIndex);
        // The dialog keeps the keys for the next Find Next; the window gets them back in its editor.
        FocusEditorOfNode();
    });
}

void TMainform::MenuGoToClick() {
    QString entry;
    bool entered = false;
    RunCommand([&] {
        if (DBValid())
            entered = FPrompts->InputText(this, kGoToCaption.toString(), kGoToPrompt.toString(), entry);
    });
    if (!entered)
        return;
    // From here on a failure (an entry that is no number, a string that is gone) ends the command
    // without a word and without a change.
    try {
        if (const std::optional<TQMItemPlace> place = GoToTarget(DB(), entry)) {
            FocusString(place->GroupIndex, place->ValueIndex);
            FocusEditorOfNode();
        }
    } catch (...) {
    }
}

void TMainform::MenuPreferencesClick() {
    RunCommand([this] {
        TPreferencesForm form(this);
        form.WelcomeDialogPtr = &FWelcomeDialog;
        form.SyntaxHighlightPtr = &FSyntaxHighlight;
        form.HighlightStringsPtr = &FHighlightStrings;
        form.SetKeeping(FKeeping, DataFolder());
        form.SetChecks(FCheckPreferences, ListSpellDictionaries());
        // The boxes have written the flags already, whichever way the dialog closes; Ok only shows
        // the tree in the new colours at once. The editors pick up the keyword setting at their
        // next change. The numbers count from Ok.
        const int result = FPrompts->RunDialog(form);
        DBViewModel->SetHighlightStrings(FHighlightStrings);
        EditorPane->SetSyntaxHighlight(FSyntaxHighlight);
        if (result == QDialog::Accepted) {
            DBView->viewport()->update();
            ApplyKeeping(form.Keeping());
            ApplyCheckPreferences(form.Checks());
        }
    });
}

void TMainform::ShowWelcomeDialog() {
    TWelcomeForm form(this);
    form.SetWelcomeDialog(FWelcomeDialog);
    FPrompts->RunDialog(form);
    // However the dialog was closed, its box decides.
    FWelcomeDialog = form.WelcomeDialog();
}

void TMainform::MenuWelcomeClick() {
    RunCommand([this] { ShowWelcomeDialog(); });
}

void TMainform::ShowStartUpDialog(const QString& ProjectFile, const QString& ProjectFault) {
    RunCommand([&] {
        if (FWelcomeDialog)
            ShowWelcomeDialog();
        // A project named on the command line is what the translator asked for: its own recovery
        // copies are offered as it opens, and those of other projects wait for their project or
        // the next start, so that no other project takes its place.
        if (!ProjectFault.isEmpty())
            ReportNotOpened(ProjectFault);
        else if (!ProjectFile.isEmpty())
            OpenProject(ProjectFile);
        else
            OfferRecovery(QString());
        // The file read ahead while the window was built, if Open did not take it, takes no memory
        // beside the project shown.
        DropPreloadedProject();
    });
}
