// What the translator asks for in the translation editor panel (EditorPane.h): the commands of its
// buttons and check box, and their menu items.
#include "model/ParagraphText.h"
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMGradient.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/EditorText.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/TranslationRoom.h"
#include "ui/session/UndoCommands.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>
#include <QUndoStack>

// The editor shows a string's stored text through ParagraphsToMarkers, and EditTextToDBText below
// takes editor text back through MarkersToParagraphs.
QString TMainform::DBTextToEditText(const QString& Text) {
    return ParagraphsToMarkers(Text);
}

QString TMainform::EditTextToDBText(const QString& Text) {
    return MarkersToParagraphs(Text);
}

// Typing, native-text changes and the check box go straight to the pane, while the history button
// and its menu below run inside RunCommand.
void TMainform::TranslationEditChange() {
    EditorPane->TranslationEditChange();
}

void TMainform::DefaultEditChange() {
    EditorPane->DefaultEditChange();
}

void TMainform::IsTranslatedCheckboxClick() {
    EditorPane->IsTranslatedCheckboxClick();
}

void TMainform::HistoryButtonClick() {
    RunCommand([this] { EditorPane->HistoryButtonClick(); });
}

void TMainform::HistoryPopupMenuClick(QAction* Sender) {
    RunCommand([this, Sender] { EditorPane->HistoryPopupMenuClick(Sender); });
}

void TMainform::ConnectEditorPane() {
    // What the translator does in the pane becomes a command on the session's stack.
    connect(EditorPane, &TQMEditorPane::TypingChanged, this, [this](qint32 Index, const QString& TValue) {
        // Typing goes onto the stack directly, not through RunCommand, and the session's
        // TypingSession is handed to each command.
        UndoStack()->push(new TQMTypingCommand(*FSession, Index, TValue, FSession->TypingSession()));
    });
    connect(EditorPane, &TQMEditorPane::CompletionClicked, this, [this](qint32 Index, bool Complete) {
        // The lambda captures by reference, so RunCommand must run it before returning, while
        // Index and Complete still exist.
        RunCommand([&] { UndoStack()->push(new TQMCompletionCommand(*FSession, Index, Complete)); });
    });
    connect(EditorPane, &TQMEditorPane::HistoryPicked, this, [this](qint32 Index, qint32 Source) {
        // A Source that ItemAt no longer finds pushes nothing; otherwise string Index takes
        // Source's TValue as a HistoryPick step.
        if (const pQMLangItem source = ItemAt(Source))
            UndoStack()->push(new TQMReplaceTranslationCommand(*FSession, Index, source->TValue,
                                                               TQMReplaceTranslationCommand::TQMKind::HistoryPick));
    });
    connect(EditorPane, &TQMEditorPane::RevertClicked, this, &TMainform::DeleteTranslationButtonClick);
    connect(EditorPane, &TQMEditorPane::PreviousClicked, this, &TMainform::PreviousStringButtonClick);
    connect(EditorPane, &TQMEditorPane::NextClicked, this, &TMainform::NextStringButtonClick);
    connect(EditorPane, &TQMEditorPane::ContinueClicked, this, &TMainform::ContinueButtonClick);
    connect(EditorPane, &TQMEditorPane::FindingMenuRequested, this, &TMainform::ShowFindingPopup);
}

void TMainform::DeleteTranslationButtonClick() {
    RunCommand([this] {
        // Nothing is pushed without a valid project, a focused string and a Yes; the revert then
        // makes the item's OValue the translation as one undoable step.
        if (!DBValid())
            return;
        const qint32 index = FSession->FocusedIndex();
        if (index < 0)
            return;
        if (FPrompts->Ask(this, QStringLiteral("Do you want to revert the translation to the default?"),
                          TQMPrompts::TQMButtons::YesNo) != TQMPrompts::TQMAnswer::Yes)
            return;
        if (const pQMLangItem item = ItemAt(index))
            UndoStack()->push(new TQMReplaceTranslationCommand(*FSession, index, item->OValue,
                                                               TQMReplaceTranslationCommand::TQMKind::Revert));
    });
}

// The menu item and the tool button both end in DeleteTranslationButtonClick, so each of them asks
// the same question first.
void TMainform::MenuDeleteTranslationClick() {
    DeleteTranslationButtonClick();
}

void TMainform::DeleteTranslationToolButtonClick() {
    MenuDeleteTranslationClick();
}

void TMainform::PreviousStringButtonClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        // Moves the focus to the node before the focused one and then puts the keyboard in its
        // editor; NextStringButtonClick does the same with the node after it.
        FocusNode(PreviousNode(FocusedNode()));
        FocusEditorOfNode();
    });
}

void TMainform::NextStringButtonClick() {
    RunCommand([this] {
        if (!DBValid())
            return;
        FocusNode(NextNode(FocusedNode()));
        FocusEditorOfNode();
    });
}

void TMainform::MenuPreviousStringClick() {
    PreviousStringButtonClick();
}

void TMainform::MenuNextStringClick() {
    NextStringButtonClick();
}

void TMainform::ContinueButtonClick() {
    RunCommand([this] {
        // The box shows the mark at once: on the last string the focus stays there to see it.
        // Without a string to mark, Continue only moves.
        if (const qint32 index = UpdateCount() == 0 ? FSession->FocusedIndex() : -1; index >= 0) {
            UndoStack()->push(new TQMContinueCommand(*FSession, index));
            // A step of its own right after Continue's, named in the Undo menu: one Undo takes back
            // the strings it spread to and leaves the string just marked as it is.
            if (FCheckPreferences.ApplyToAllOnContinue) {
                // The count of identical strings altered picks the message: 1 gives the singular,
                // 3 gives "3 identical strings changed.", and 0 shows nothing.
                if (const size_t changed = ApplyToAllIdenticalFrom(index); changed > 0)
                    ShowStatusMessage(changed == 1 ? QStringLiteral("1 identical string changed.")
                                                   : QStringLiteral("%1 identical strings changed.").arg(changed));
            }
        } else {
            StepToNextNode();
        }
    });
}

void TMainform::MenuMarkAllAsCompletedClick() {
    // Here UpdateCount is checked before RunCommand is entered, whereas ContinueButtonClick checks
    // it inside.
    if (UpdateCount() != 0)
        return;
    RunCommand([this] {
        if (DBValid())
            UndoStack()->push(new TQMMarkAllCompletedCommand(*FSession));
    });
}
