// The translation editor panel: the editors' change events, the panel's buttons and check box,
// and the painting of its title bars.
#include "model/ParagraphText.h"
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMGradient.h"
#include "ui/main/DBViewModel.h"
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

QString TMainform::DBTextToEditText(const QString& Text) {
    return ParagraphsToMarkers(Text);
}

QString TMainform::EditTextToDBText(const QString& Text) {
    return MarkersToParagraphs(Text);
}

void TMainform::TranslationEditChange() {
    if (FUpdateCount == 0) {
        if (const qint32 index = FSession->FocusedIndex(); index >= 0)
            UndoStack()->push(new TQMTypingCommand(*FSession, index,
                                                   EditTextToDBText(EditorPlainText(*TranslationEdit->document())),
                                                   FSession->TypingSession()));
    }
    HighlightEditorKeywords(*TranslationEdit);
    UpdateTranslationRoom();
}

void TMainform::UpdateTranslationRoom() {
    const pQMLangItem item = FSession->FocusedItem();
    const qsizetype length = item ? item->TValue.size() : 0;
    QLabel& panel = *StatusPanels[2];
    panel.setText(TranslationRoomText(length));
    QPalette colours = EditorPanel->palette();
    if (TranslationTooLong(length))
        colours.setColor(QPalette::WindowText, QColor(0xC0, 0x00, 0x00));
    panel.setPalette(colours);
}

void TMainform::DefaultEditChange() {
    HighlightEditorKeywords(*DefaultEdit);
}

void TMainform::IsTranslatedCheckboxClick() {
    RunCommand([this] {
        if (FUpdateCount != 0)
            return;
        if (const qint32 index = FSession->FocusedIndex(); index >= 0)
            UndoStack()->push(new TQMCompletionCommand(*FSession, index, IsTranslatedCheckbox->isChecked()));
    });
}

void TMainform::DeleteTranslationButtonClick() {
    RunCommand([this] {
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
        if (const qint32 index = FUpdateCount == 0 ? FSession->FocusedIndex() : -1; index >= 0)
            UndoStack()->push(new TQMContinueCommand(*FSession, index));
        else
            StepToNextNode();
    });
}

void TMainform::MenuMarkAllAsCompletedClick() {
    if (FUpdateCount != 0)
        return;
    RunCommand([this] {
        if (DBValid())
            UndoStack()->push(new TQMMarkAllCompletedCommand(*FSession));
    });
}

void TMainform::EditorTitleBarCustomDraw(QPainter& Canvas) {
    PaintTitlePanel(Canvas, EditorTitleBar->width(), EditorTitleBar->height(), EditorTitleBar->font(),
                    EditorTitleBar->Caption());
}

void TMainform::DefaultEditTitleBarCustomDraw(QPainter& Canvas) {
    PaintVerticalTitle(Canvas, *DefaultEditTitleBar, QStringLiteral("Native Text"), 80);
}

void TMainform::TranslationEditTitleBarCustomDraw(QPainter& Canvas) {
    PaintVerticalTitle(Canvas, *TranslationEditTitleBar, QStringLiteral("Translated Text"), 100);
}

void TMainform::PaintVerticalTitle(QPainter& Canvas, const QWidget& Bar, const QString& Caption, int Y) {
    DrawHorizontalGradient(Canvas, QRect(0, 0, Bar.width(), Bar.height()), kTitleTopColor, kTitleBottomColor);
    QFont font = Bar.font();
    MakeVerticalFont(font);
    Canvas.save();
    Canvas.setFont(font);
    Canvas.setPen(Qt::black);
    // The text's top-left corner sits at (-1, Y) and the text runs upwards from there, reading
    // from bottom to top.
    Canvas.translate(-1, Y);
    Canvas.rotate(-90);
    Canvas.drawText(0, QFontMetrics(font).ascent(), Caption);
    Canvas.restore();
}

void TMainform::MakeVerticalFont(QFont& Font) {
    // Only the style belongs to the font here; the painter turns the text by 90 degrees.
    Font.setBold(true);
    Font.setItalic(false);
    Font.setUnderline(false);
    Font.setStrikeOut(false);
}
