// The File menu: enabling of its items, the project file commands, statistics, properties and
// the question asked when the window closes.
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"

#include <QAction>

void TMainform::MenuFileClick() {
    for (QAction* action :
         {MenuSave, MenuSaveAs, MenuExport, MenuProperties, MenuMerge, MenuStatistic, MenuExportToCSV})
        action->setEnabled(FDBValid);
    MenuOpen->setEnabled(true);
    MenuExit->setEnabled(true);
}

// Not built yet: each of these says so instead of pretending to have done its work.
void TMainform::MenuOpenClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::OpenToolButtonClick() {
    MenuOpenClick();
}

void TMainform::MenuSaveClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::SaveToolButtonClick() {
    MenuSaveClick();
}

void TMainform::MenuSaveAsClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::MenuExportClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::ExportToolButtonClick() {
    MenuExportClick();
}

void TMainform::MenuExportToCSVClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::MenuStatisticClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::MenuPropertiesClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::PropertiesToolButtonClick() {
    MenuPropertiesClick();
}

void TMainform::MenuMergeClick() {
    RunCommand([this] { ShowNotAvailable(); });
}

void TMainform::FormCloseQuery(bool& CanClose) {
    CanClose = true;
    if (!FModified)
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
        CanClose = !FModified;
        break;
    case TQMPrompts::TQMAnswer::No:
        break;
    }
}
