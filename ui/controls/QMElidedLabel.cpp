#include "ui/controls/QMElidedLabel.h"

#include <QPainter>

TQMElidedLabel::TQMElidedLabel(QWidget* Parent) : QFrame(Parent) {
    // Asks for its whole text, and takes less when there is no more.
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
}

void TQMElidedLabel::SetText(const QString& Text) {
    if (Text == FText)
        return;
    FText = Text;
    setToolTip(Text);
    updateGeometry();
    update();
}

QSize TQMElidedLabel::sizeHint() const {
    // A few pixels to spare: the advance of the whole text may round differently from the width
    // that eliding measures.
    return {fontMetrics().horizontalAdvance(FText) + 2 * frameWidth() + 8, fontMetrics().height() + 2 * frameWidth()};
}

void TQMElidedLabel::SetKeepWhole(bool Keep) {
    FKeepWhole = Keep;
    updateGeometry();
}

QSize TQMElidedLabel::minimumSizeHint() const {
    if (FKeepWhole)
        return sizeHint();
    return {0, fontMetrics().height() + 2 * frameWidth()};
}

void TQMElidedLabel::paintEvent(QPaintEvent* Event) {
    QFrame::paintEvent(Event);
    const QRect area = contentsRect().adjusted(2, 0, -2, 0);
    QPainter painter(this);
    painter.drawText(area, Qt::AlignLeft | Qt::AlignVCenter,
                     fontMetrics().elidedText(FText, Qt::ElideMiddle, area.width()));
}
