// Undo and Redo: the two Edit items over the session's undo stack and their keys, and the window
// services the commands (UndoCommands.h) ask for through the session to show what they change.
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"
#include "ui/session/UndoCommands.h"

#include <QAction>
#include <QKeyEvent>
#include <QTextDocument>
#include <QTextEdit>
#include <QUndoStack>

namespace {

// A menu caption followed by the name of the step at Index of Stack (none when there is no such
// step). The name is shown as written: an ampersand in it (a master's file name) is no
// accelerator.
QString UndoItemText(const QString& Caption, const QUndoStack& Stack, int Index) {
    const auto* step = dynamic_cast<const TQMProjectCommand*>(Stack.command(Index));
    if (!step)
        return Caption;
    QString name = step->Name();
    name.replace(u'&', QStringLiteral("&&"));
    return Caption + u' ' + name;
}

} // namespace

void TMainform::CreateUndo() {
    QUndoStack* stack = FSession->UndoStack();
    // The steps keep no text of their names (TQMProjectCommand): the items ask for them whenever
    // the stack moves.
    connect(stack, &QUndoStack::indexChanged, this, &TMainform::UpdateUndoItems);
    for (const auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(stack, signal, this, &TMainform::UpdateUndoItems);
    UpdateUndoItems();
}

void TMainform::UpdateUndoItems() {
    const QUndoStack& stack = *FSession->UndoStack();
    MenuUndo->setEnabled(DBValid() && stack.canUndo());
    MenuUndo->setText(UndoItemText(QStringLiteral("&Undo"), stack, stack.index() - 1));
    MenuRedo->setEnabled(DBValid() && stack.canRedo());
    MenuRedo->setText(UndoItemText(QStringLiteral("Re&do"), stack, stack.index()));
}

void TMainform::MenuUndoClick() {
    RunCommand([this] {
        if (UpdateCount() != 0 || !DBValid())
            return;
        // Typing after an undo is a step of its own, never merged into the step below it.
        FSession->StartTypingSession();
        FSession->UndoStack()->undo();
    });
}

void TMainform::MenuRedoClick() {
    RunCommand([this] {
        if (UpdateCount() != 0 || !DBValid())
            return;
        FSession->StartTypingSession();
        FSession->UndoStack()->redo();
    });
}

bool TMainform::TranslationEditUndoKey(QKeyEvent& Event) {
    const QKeySequence key(Event.keyCombination());
    const bool undo = MenuUndo->shortcuts().contains(key);
    if (!undo && !MenuRedo->shortcuts().contains(key))
        return false;
    // The editor's own steps (the typing since the string was shown) come first; once it has
    // none left, the same key reaches the project's Undo or Redo.
    const QTextDocument& document = *TranslationEdit->document();
    const bool own = undo ? document.isUndoAvailable() : document.isRedoAvailable();
    if (Event.type() == QEvent::ShortcutOverride) {
        Event.setAccepted(own);
        return true;
    }
    // A key press comes only when the editor kept the key (or the window had no step to take):
    // every Redo key redoes the editor, whichever of them the platform's editor knows.
    if (own) {
        if (undo)
            TranslationEdit->undo();
        else
            TranslationEdit->redo();
    }
    return true;
}

void TMainform::SelectString(qint32 Index) {
    qint32 group = 0;
    qint32 value = 0;
    if (!DBValid() || !FSession->DB().FindValue(Index, group, value))
        return;
    FocusString(group, value);
}

void TMainform::StepToNextNode() {
    if (!DBValid())
        return;
    const QModelIndex next = NextNode(FocusedNode());
    if (next.isValid())
        FocusNode(next);
    FocusEditorOfNode();
}
