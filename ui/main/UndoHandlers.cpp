// Undo and Redo: the window's undo stack, the two Edit items and their keys, and the few window
// services the commands (UndoCommands.h) use to show what they change.
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/UndoCommands.h"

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
    FUndoStack = new QUndoStack(this);
    FUndoStack->setObjectName(QStringLiteral("UndoStack"));
    FUndoStack->setUndoLimit(FUndoLimit);
    // Undoing back to the project as saved makes it unmodified again; a step away, modified.
    connect(FUndoStack, &QUndoStack::cleanChanged, this, [this](bool Clean) { ShowModified(!Clean); });
    // The steps keep no text of their names (TQMProjectCommand): the items ask for them whenever
    // the stack moves.
    connect(FUndoStack, &QUndoStack::indexChanged, this, &TMainform::UpdateUndoItems);
    for (const auto signal : {&QUndoStack::canUndoChanged, &QUndoStack::canRedoChanged})
        connect(FUndoStack, signal, this, &TMainform::UpdateUndoItems);
    UpdateUndoItems();
}

void TMainform::UpdateUndoItems() {
    MenuUndo->setEnabled(FDBValid && FUndoStack->canUndo());
    MenuUndo->setText(UndoItemText(QStringLiteral("&Undo"), *FUndoStack, FUndoStack->index() - 1));
    MenuRedo->setEnabled(FDBValid && FUndoStack->canRedo());
    MenuRedo->setText(UndoItemText(QStringLiteral("Re&do"), *FUndoStack, FUndoStack->index()));
}

void TMainform::ResetUndo() {
    FUndoStack->clear();
    FUndoStack->setUndoLimit(FUndoLimit);
    ++FTypingSession;
}

void TMainform::SetUndoLimit(int Limit) {
    FUndoLimit = std::max(0, Limit);
    // QUndoStack takes a limit only while it is empty. The preferences may set it before the
    // stack exists, which then starts with it.
    if (FUndoStack && FUndoStack->count() == 0)
        FUndoStack->setUndoLimit(FUndoLimit);
}

void TMainform::MenuUndoClick() {
    RunCommand([this] {
        if (FUpdateCount != 0 || !FDBValid)
            return;
        // Typing after an undo is a step of its own, never merged into the step below it.
        ++FTypingSession;
        FUndoStack->undo();
    });
}

void TMainform::MenuRedoClick() {
    RunCommand([this] {
        if (FUpdateCount != 0 || !FDBValid)
            return;
        ++FTypingSession;
        FUndoStack->redo();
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

QString TMainform::StringCaption(qint32 Index) const {
    const pQMLangItem item = ItemAt(Index);
    return item ? TQMDBViewModel::StringCaption(*FDB, *item) : QString();
}

void TMainform::SelectString(qint32 Index) {
    qint32 group = 0;
    qint32 value = 0;
    if (!FDBValid || !FDB->FindValue(Index, group, value))
        return;
    FocusString(group, value);
}

void TMainform::StepToNextNode() {
    if (!FDBValid)
        return;
    const QModelIndex next = NextNode(FocusedNode());
    if (next.isValid())
        FocusNode(next);
    FocusEditorOfNode();
}
