// XLIFF and PO, out to a translation tool and back: the two exports and Import Translations,
// which puts what came back into the open project as one step.
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/WaitCursor.h"
#include "ui/session/UndoCommands.h"

#include <QFileInfo>
#include <QUndoStack>

#include <optional>

namespace {

// The exchange file is offered under the project's own name, beside it; a project never saved
// leaves the dialog as it was.
void OfferProjectName(TQMSaveDialog& Dialog, const QString& Project, const QString& Extension) {
    if (!Project.isEmpty())
        Dialog.SetFileName(QFileInfo(Project).completeBaseName() + u'.' + Extension);
}

} // namespace

void TMainform::MenuExportXliffClick() {
    OfferProjectName(XliffExportDialog, FileName(), QStringLiteral("xlf"));
    RunExport(XliffExportDialog,
              [this](const QString& FileName) { return ExportXliff(FileName, DB(), Session().FileName()); });
}

void TMainform::MenuExportPoClick() {
    OfferProjectName(PoExportDialog, FileName(), QStringLiteral("po"));
    RunExport(PoExportDialog, [this](const QString& FileName) { return ExportPo(FileName, DB()); });
}

void TMainform::MenuImportTranslationsClick() {
    RunCommand([this] {
        if (!DBValid() || !ShowFileDialog(TranslationsImportDialog))
            return;
        const QString fileName = TranslationsImportDialog.FileName();
        std::optional<TQMWaitCursor> cursor(std::in_place);
        TQMImportResult result = ReadTranslations(fileName, DB(), ExchangeFormatOf(fileName));
        cursor.reset();
        if (!result.Ok) {
            FPrompts->ShowError(this, result.Error + QStringLiteral(".\nNothing was imported."));
            return;
        }
        std::optional<TQMProjectProperties> properties;
        if (result.LangCode) {
            properties = TQMProjectProperties::Of(DB());
            properties->LangCode = *result.LangCode;
        }
        // Nothing to change leaves no step behind, but the translator still learns why.
        if (!result.Changes.empty() || properties)
            UndoStack()->push(new TQMImportCommand(*FSession, std::move(result.Changes), std::move(properties),
                                                   QFileInfo(fileName).fileName()));
        // A message box shows a screenful; a file full of refusals is better read in the CLI's report.
        constexpr qsizetype kShownLines = 20;
        QStringList text = result.Report.Text();
        if (const qsizetype hidden = text.size() - 6 - kShownLines; hidden > 0) {
            text.resize(6 + kShownLines);
            text << QStringLiteral("... and %1 more").arg(hidden);
        }
        FPrompts->ShowInformation(this, QStringLiteral("Imported \"%1\".\n\n").arg(QFileInfo(fileName).fileName()) +
                                            text.join(u'\n'));
    });
}
