/*
 * Lets a sunken, boxed frame either paint as a plain QFrame or hand all of its painting to a
 * handler. It also turns mouse presses, moves and releases into signals. Each signal is emitted
 * before the base class sees the event.
 */
#include "ui/controls/QMCustomizeBevel.h"

#include <QMouseEvent>
#include <QPainter>

TQMCustomizeBevel::TQMCustomizeBevel(QWidget* Parent) : QFrame(Parent) {
    setFrameStyle(QFrame::Box | QFrame::Sunken);
}

void TQMCustomizeBevel::SetCustomDraw(bool Value) {
    FCustomDraw = Value;
    update();
}

void TQMCustomizeBevel::SetOnCustomDraw(TQMCustomizeBevelDrawEvent Handler) {
    FOnCustomDraw = std::move(Handler);
    update();
}

void TQMCustomizeBevel::paintEvent(QPaintEvent* Event) {
    if (!FCustomDraw) {
        QFrame::paintEvent(Event);
        return;
    }
    if (FOnCustomDraw) {
        QPainter painter(this);
        FOnCustomDraw(painter);
    }
}

void TQMCustomizeBevel::mousePressEvent(QMouseEvent* Event) {
    emit mousePressed(Event);
    QFrame::mousePressEvent(Event);
}

void TQMCustomizeBevel::mouseReleaseEvent(QMouseEvent* Event) {
    emit mouseReleased(Event);
    // A release counts as a click only if the pointer is still inside the bevel, so dragging out
    // and releasing does not click.
    if (rect().contains(Event->position().toPoint()))
        emit clicked();
    QFrame::mouseReleaseEvent(Event);
}

void TQMCustomizeBevel::mouseMoveEvent(QMouseEvent* Event) {
    emit mouseMoved(Event);
    QFrame::mouseMoveEvent(Event);
}
