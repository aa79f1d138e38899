// The Edit and Info menus: enabling of the Edit items, clipboard commands, Find, Go To,
// preferences, welcome, and the hooks of the translation history and keyword highlighting.
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"

#include <QAction>

void TMainform::MenuEditClick() {
    for (QAction* action : {MenuDeleteTranslation, MenuPreviousString, MenuNextString, MenuCut, MenuCopy, MenuPaste,
                            MenuFind, MenuGoTo, MenuMarkAllAsCompleted})
        action->setEnabled(FDBValid);
    MenuPreferences->setEnabled(true);
}

// Not built yet: each of these says so instead of pretending to have done its work.
void TMainform::MenuCutClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::CutToolButtonClick() {
    MenuCutClick();
}

void TMainform::MenuCopyClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::CopyToolButtonClick() {
    MenuCopyClick();
}

void TMainform::MenuPasteClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::PasteToolButtonClick() {
    MenuPasteClick();
}

void TMainform::MenuFindClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::FindToolButtonClick() {
    MenuFindClick();
}

void TMainform::MenuGoToClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::MenuPreferencesClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::MenuWelcomeClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::HistoryButtonClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

// Hook for the translation history: rebuilds the offered translations of the focused string
// and shows or hides HistoryButton. Until the history exists it does nothing and the button
// stays hidden.
void TMainform::UpdateHistory(bool Show) {
    Q_UNUSED(Show);
}

// Hook for keyword highlighting: bolds the special tokens of Edit while FSyntaxHighlight is on.
// Until the highlighting exists it does nothing.
void TMainform::HighlightKeywords(QTextEdit& Edit) {
    Q_UNUSED(Edit);
}
