/*
 * Paints a frame in one of two ways: as a plain QFrame with its caption centred in the contents
 * rectangle, or through the handler given to SetOnCustomDraw. CreateTitlePanel builds the second
 * kind and draws it with PaintTitlePanel. Each setter repaints the panel at once.
 */
#include "ui/controls/QMCustomizePanel.h"

#include "ui/controls/QMGradient.h"

#include <QPainter>

TQMCustomizePanel::TQMCustomizePanel(QWidget* Parent) : QFrame(Parent) {}

void TQMCustomizePanel::SetCustomDraw(bool Value) {
    FCustomDraw = Value;
    update();
}

void TQMCustomizePanel::SetOnCustomDraw(TQMCustomizePanelDrawEvent Handler) {
    FOnCustomDraw = std::move(Handler);
    update();
}

void TQMCustomizePanel::SetCaption(const QString& Caption) {
    FCaption = Caption;
    update();
}

void TQMCustomizePanel::paintEvent(QPaintEvent* Event) {
    if (!FCustomDraw) {
        QFrame::paintEvent(Event);
        if (!FCaption.isEmpty()) {
            QPainter painter(this);
            painter.drawText(contentsRect(), Qt::AlignCenter, FCaption);
        }
        return;
    }
    if (FOnCustomDraw) {
        QPainter painter(this);
        FOnCustomDraw(painter);
    }
}

TQMCustomizePanel* CreateTitlePanel(const QString& Caption, QWidget* Parent) {
    auto* panel = new TQMCustomizePanel(Parent);
    panel->SetCaption(Caption);
    QFont font = panel->font();
    font.setBold(true);
    panel->setFont(font);
    panel->SetCustomDraw(true);
    // The handler reads the panel's size, font and caption at each paint, so a later resize or
    // SetCaption shows without setting a new handler. The captured pointer is held by the panel's
    // own handler.
    panel->SetOnCustomDraw([panel](QPainter& canvas) {
        PaintTitlePanel(canvas, panel->width(), panel->height(), panel->font(), panel->Caption());
    });
    return panel;
}
