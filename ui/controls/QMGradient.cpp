/*
 * Paints stepped colour gradients one pixel line at a time from colours written as 0x00BBGGRR, and
 * draws title panels with them. TQMChannelSteps turns the two colours and the line count into one
 * step per channel. The draw functions then fill line i with At(i).
 */
#include "ui/controls/QMGradient.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>

#include <algorithm>
#include <cmath>

// Red comes from the low byte and blue from the third, so 0x0000FF gives pure red.
QColor ColorFromBGR(quint32 Color) {
    return QColor(int(Color & 0xFF), int((Color >> 8) & 0xFF), int((Color >> 16) & 0xFF));
}

namespace {

// The steps are kept in extended precision: the rounding of i * step decides which of two grey
// levels a row gets, and the palette was tuned with 64-bit significands.
struct TQMChannelSteps {
    int r0, g0, b0;
    long double sr, sg, sb;

    TQMChannelSteps(quint32 Start, quint32 End, int Count)
        : r0(int(Start & 0xFF)), g0(int((Start >> 8) & 0xFF)), b0(int((Start >> 16) & 0xFF)),
          sr(static_cast<long double>(int(End & 0xFF) - r0) / Count),
          sg(static_cast<long double>(int((End >> 8) & 0xFF) - g0) / Count),
          sb(static_cast<long double>(int((End >> 16) & 0xFF) - b0) / Count) {}

    QColor At(int i) const {
        const auto channel = [i](int base, long double step) {
            // Ceil rounds towards the end value for a rising channel and towards the start value
            // for a falling one. For example, 200 to 180 over 15 rows has a step of -1.333, so row
            // 14 gets 200 + ceil(-18.67) = 182.
            return std::clamp(base + int(std::ceil(static_cast<long double>(i) * step)), 0, 255);
        };
        return QColor(channel(r0, sr), channel(g0, sg), channel(b0, sb));
    }
};

} // namespace

void DrawVerticalGradient(QPainter& Canvas, const QRect& Rect, quint32 StartColor, quint32 EndColor) {
    const int h = Rect.height();
    if (h <= 0)
        return;
    const TQMChannelSteps steps(StartColor, EndColor, h);
    for (int i = 0; i < h; ++i)
        Canvas.fillRect(QRect(Rect.left(), Rect.top() + i, Rect.width(), 1), steps.At(i));
}

void DrawHorizontalGradient(QPainter& Canvas, const QRect& Rect, quint32 StartColor, quint32 EndColor) {
    const int w = Rect.width();
    if (w <= 0)
        return;
    const TQMChannelSteps steps(StartColor, EndColor, w);
    for (int i = 0; i < w; ++i)
        Canvas.fillRect(QRect(Rect.left() + i, Rect.top(), 1, Rect.height()), steps.At(i));
}

void PaintTitlePanel(QPainter& Canvas, int Width, int Height, const QFont& Font, const QString& Caption) {
    DrawVerticalGradient(Canvas, QRect(0, 0, Width, Height), kTitleTopColor, kTitleBottomColor);
    Canvas.setFont(Font);
    Canvas.setPen(Qt::black);
    const QFontMetrics metrics(Font);
    const int w = metrics.horizontalAdvance(Caption);
    const int h = metrics.height();
    const int x = (Width - w) / 2;
    const int y = (Height - h) / 2;
    // drawText at a point takes the baseline, so the top of the centred text box is moved down by
    // the ascent.
    Canvas.drawText(x, y + metrics.ascent(), Caption);
}
