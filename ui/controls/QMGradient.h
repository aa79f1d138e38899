#pragma once

#include <QColor>
#include <QRect>

class QPainter;
class QFont;
class QString;

// Colours in the order the project's palette is written in: 0x00BBGGRR.
QColor ColorFromBGR(quint32 Color);

// One horizontal line per pixel row from StartColor at the top towards EndColor. Each channel
// advances by Ceil(i * step), so a falling channel stops short of its end value (200 -> 180 over
// 15 rows ends at 182). The right column and bottom row of Rect are outside it, as in the
// (left, top, right, bottom) rectangles the colours were designed with.
void DrawVerticalGradient(QPainter& Canvas, const QRect& Rect, quint32 StartColor, quint32 EndColor);
// The same with one vertical line per pixel column, from left to right.
void DrawHorizontalGradient(QPainter& Canvas, const QRect& Rect, quint32 StartColor, quint32 EndColor);

// The two greys of every title bar.
inline constexpr quint32 kTitleTopColor = 13158600;    // 0xC8C8C8
inline constexpr quint32 kTitleBottomColor = 11842740; // 0xB4B4B4

// Paints a title panel of the given size: the grey gradient, then Caption in Font, centred with
// integer division (a caption wider than the panel starts at a negative x and is clipped).
void PaintTitlePanel(QPainter& Canvas, int Width, int Height, const QFont& Font, const QString& Caption);

// Rect given as left, top, right, bottom with right and bottom exclusive.
inline QRect RectLTRB(int Left, int Top, int Right, int Bottom) {
    return QRect(Left, Top, Right - Left, Bottom - Top);
}
