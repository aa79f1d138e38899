// The translation editor panel: the editors' change events, the panel's buttons and check box,
// and the painting of its title bars.
#include "model/ParagraphText.h"
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMGradient.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/TranslationRoom.h"
#include "ui/main/WaitCursor.h"

#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QPainter>
#include <QTextEdit>

QString TMainform::DBTextToEditText(const QString& Text) {
    return ParagraphsToMarkers(Text);
}

QString TMainform::EditTextToDBText(const QString& Text) {
    return MarkersToParagraphs(Text);
}

void TMainform::TranslationEditChange() {
    if (FUpdateCount == 0) {
        if (const qint32 index = FocusedIndex(); index >= 0)
            StoreTranslation(index, EditTextToDBText(TranslationEdit->toPlainText()));
    }
    HighlightEditorKeywords(*TranslationEdit);
    UpdateTranslationRoom();
}

void TMainform::UpdateTranslationRoom() {
    const pQMLangItem item = FocusedItem();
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
        if (const qint32 index = FocusedIndex(); index >= 0)
            SetCompletion(index, IsTranslatedCheckbox->isChecked());
    });
}

void TMainform::DeleteTranslationButtonClick() {
    RunCommand([this] {
        if (!FDBValid)
            return;
        const qint32 index = FocusedIndex();
        if (index < 0)
            return;
        if (FPrompts->Ask(this, QStringLiteral("Do you want to revert the translation to the default?"),
                          TQMPrompts::TQMButtons::YesNo) != TQMPrompts::TQMAnswer::Yes)
            return;
        if (const pQMLangItem item = ItemAt(index))
            ReplaceTranslation(index, item->OValue);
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
        if (!FDBValid)
            return;
        FocusNode(PreviousNode(FocusedNode()));
        FocusEditorOfNode();
    });
}

void TMainform::NextStringButtonClick() {
    RunCommand([this] {
        if (!FDBValid)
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
        if (const qint32 index = FUpdateCount == 0 ? FocusedIndex() : -1; index >= 0)
            SetCompletion(index, true);
        if (!FDBValid)
            return;
        const QModelIndex next = NextNode(FocusedNode());
        if (next.isValid())
            FocusNode(next);
        FocusEditorOfNode();
    });
}

void TMainform::MenuMarkAllAsCompletedClick() {
    if (FUpdateCount != 0)
        return;
    RunCommand([this] {
        {
            // One change of the whole project: the tree is rebuilt below rather than repainted row
            // by row, but each string changes by the same rule as a single completion mark.
            const TQMWaitCursor wait;
            for (int g = 0; g < FDB->GroupCount(); ++g) {
                for (const pQMLangItem item : FDB->GetValue(quint32(g))->Items)
                    TQMStringState::Of(*item).WithCompletion(true).ApplyTo(*item);
            }
        }
        MarkProjectChanged();
        UpdateDBView();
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
