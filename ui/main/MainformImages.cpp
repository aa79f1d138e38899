/*
 * Draws every small icon of the main window in code rather than loading image files. Draw16 gives
 * each painting function a transparent 16×16 pixmap with antialiasing on and wraps the result in a
 * QIcon. A few shared strokes are reused across the tool bar, the tree's flags, the findings list
 * and the editor buttons: a white sheet, grey text lines, a block arrow, the revert arrow and a
 * tick. Nothing is cached, so each call paints its icon anew, and a number or glyph without a
 * drawing gives a null icon.
 */
#include "ui/main/MainformImages.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

#include <functional>

namespace {

using TQMPaint = std::function<void(QPainter&)>;

// A new QPixmap's content is undefined, so it is filled with transparency before painting. The
// painter lives in its own braces so that it finishes on the pixmap before the pixmap is copied
// into the icon.
QIcon Draw16(const TQMPaint& Paint) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    {
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing, true);
        Paint(painter);
    }
    return QIcon(pixmap);
}

// The dark grey outline shared by the sheets, the properties card, the flag's box and the clock
// face.
const QColor kOutline(0x40, 0x40, 0x40);

// A white rectangle with a 1-pixel outline. The callers pass half-pixel coordinates, so the
// antialiased pen covers whole pixels: a left edge at 1.5 fills pixel column 1 exactly.
void Sheet(QPainter& P, const QRectF& R) {
    P.setPen(QPen(kOutline, 1));
    P.setBrush(Qt::white);
    P.drawRect(R);
}

void TextLines(QPainter& P, qreal Left, qreal Right, qreal Top, int Count) {
    P.setPen(QPen(QColor(0x80, 0x80, 0x80), 1));
    for (int i = 0; i < Count; ++i)
        P.drawLine(QPointF(Left, Top + 2 * i), QPointF(Right, Top + 2 * i));
}

// A block arrow of seven points, with its shaft from y 6 to 10 and its head from y 2.5 to 13.5.
// The right-pointing one has its tip at x 14 and the left-pointing one at x 2, as mirror images
// about x 8. The outline is the fill colour darkened.
void Arrow(QPainter& P, const QColor& Colour, bool Right) {
    QPainterPath path;
    if (Right) {
        path.moveTo(2, 6);
        path.lineTo(8, 6);
        path.lineTo(8, 2.5);
        path.lineTo(14, 8);
        path.lineTo(8, 13.5);
        path.lineTo(8, 10);
        path.lineTo(2, 10);
    } else {
        path.moveTo(14, 6);
        path.lineTo(8, 6);
        path.lineTo(8, 2.5);
        path.lineTo(2, 8);
        path.lineTo(8, 13.5);
        path.lineTo(8, 10);
        path.lineTo(14, 10);
    }
    path.closeSubpath();
    P.setPen(QPen(Colour.darker(150), 1));
    P.setBrush(Colour);
    P.drawPath(path);
}

// Two cubic curves make a 2-pixel red-brown stroke that runs from (4, 6) clockwise round to (5,
// 12). A filled triangle at the top left forms its head and is drawn with no pen, so it has no
// outline.
void RevertArrow(QPainter& P) {
    P.setBrush(Qt::NoBrush);
    P.setPen(QPen(QColor(0xC0, 0x40, 0x20), 2, Qt::SolidLine, Qt::RoundCap));
    QPainterPath path;
    path.moveTo(4, 6);
    path.cubicTo(8, 2, 14, 4, 13, 9);
    path.cubicTo(12, 13, 7, 14, 5, 12);
    P.drawPath(path);
    P.setPen(Qt::NoPen);
    P.setBrush(QColor(0xC0, 0x40, 0x20));
    P.drawPolygon(QPolygonF({QPointF(1, 3), QPointF(7, 4), QPointF(3, 9)}));
}

// A three-point check mark scaled about Offset. With Offset (5.5, 9) and Scale 0.75, the points
// become (5.5, 11.25), (7.375, 13.125) and (10.75, 9), drawn with a pen 1.5 pixels wide.
void Tick(QPainter& P, const QColor& Colour, const QPointF& Offset, qreal Scale) {
    P.setPen(QPen(Colour, 2 * Scale, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    P.setBrush(Qt::NoBrush);
    P.drawPolyline(QPolygonF(
        {Offset + QPointF(0, 3) * Scale, Offset + QPointF(2.5, 5.5) * Scale, Offset + QPointF(7, 0) * Scale}));
}

// Each case number is the image number CreateToolbar passes for a button.
QIcon DrawToolBarImage(int Index) {
    switch (Index) {
    case 0: // open: a folder
        return Draw16([](QPainter& P) {
            P.setPen(QPen(QColor(0x90, 0x70, 0x10), 1));
            P.setBrush(QColor(0xF0, 0xC8, 0x40));
            P.drawPolygon(QPolygonF({QPointF(1.5, 3.5), QPointF(6, 3.5), QPointF(7.5, 5), QPointF(14.5, 5),
                                     QPointF(14.5, 13.5), QPointF(1.5, 13.5)}));
            P.setBrush(QColor(0xFF, 0xE0, 0x80));
            // The lighter front flap is drawn over the lower part of the darker back.
            P.drawPolygon(QPolygonF({QPointF(3.5, 7.5), QPointF(15.5, 7.5), QPointF(13.5, 13.5), QPointF(1.5, 13.5)}));
        });
    case 1: // save: a disk
        return Draw16([](QPainter& P) {
            P.setPen(QPen(QColor(0x20, 0x30, 0x60), 1));
            P.setBrush(QColor(0x40, 0x60, 0xB0));
            P.drawRect(QRectF(1.5, 1.5, 13, 13));
            P.setBrush(Qt::white);
            P.drawRect(QRectF(4.5, 1.5, 7, 5));
            P.setBrush(QColor(0xC0, 0xC0, 0xC0));
            P.drawRect(QRectF(4.5, 9.5, 7, 5));
        });
    case 2: // revert
        return Draw16(RevertArrow);
    case 3: // cut: scissors
        return Draw16([](QPainter& P) {
            P.setPen(QPen(QColor(0x50, 0x50, 0x50), 1.2));
            P.drawLine(QPointF(5, 1), QPointF(10.5, 10));
            P.drawLine(QPointF(11, 1), QPointF(5.5, 10));
            P.setPen(QPen(QColor(0xB0, 0x20, 0x20), 1.5));
            P.setBrush(Qt::NoBrush);
            P.drawEllipse(QPointF(4.5, 12), 2.5, 2.5);
            P.drawEllipse(QPointF(11.5, 12), 2.5, 2.5);
        });
    case 4: // copy: two sheets
        return Draw16([](QPainter& P) {
            Sheet(P, QRectF(1.5, 1.5, 8, 10));
            TextLines(P, 3, 8, 4, 3);
            Sheet(P, QRectF(6.5, 4.5, 8, 10));
            TextLines(P, 8, 13, 7, 3);
        });
    case 5: // paste: a clipboard with a sheet
        return Draw16([](QPainter& P) {
            P.setPen(QPen(QColor(0x60, 0x40, 0x10), 1));
            P.setBrush(QColor(0xC0, 0x90, 0x50));
            P.drawRoundedRect(QRectF(1.5, 2.5, 10, 12), 1, 1);
            P.setBrush(QColor(0xA0, 0xA0, 0xA0));
            P.drawRect(QRectF(4.5, 1.5, 4, 3));
            Sheet(P, QRectF(6.5, 6.5, 8, 8));
            TextLines(P, 8, 13, 9, 3);
        });
    case 6: // find: a magnifying glass
        return Draw16([](QPainter& P) {
            P.setPen(QPen(QColor(0x50, 0x30, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
            P.drawLine(QPointF(10, 10), QPointF(14, 14));
            P.setPen(QPen(QColor(0x30, 0x30, 0x30), 1.5));
            P.setBrush(QColor(0xC0, 0xE0, 0xFF));
            P.drawEllipse(QPointF(6.5, 6.5), 4.5, 4.5);
        });
    case 7: // properties: a card with a list
        return Draw16([](QPainter& P) {
            Sheet(P, QRectF(1.5, 1.5, 13, 13));
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(0x30, 0x70, 0xC0));
            P.drawRect(QRectF(2, 2, 12, 3));
            for (int i = 0; i < 3; ++i) {
                P.setBrush(QColor(0x30, 0x70, 0xC0));
                P.drawRect(QRectF(3.5, 7 + 2.5 * i, 1.5, 1.5));
            }
            TextLines(P, 6.5, 12.5, 7.75, 1);
            TextLines(P, 6.5, 12.5, 10.25, 1);
            TextLines(P, 6.5, 12.5, 12.75, 1);
        });
    case 8: // toggle view: a small tree
        return Draw16([](QPainter& P) {
            // Antialiasing is turned off for this icon alone, so its whole-number lines and
            // rectangles land on single pixels. The painter belongs to this one pixmap.
            P.setRenderHint(QPainter::Antialiasing, false);
            P.setPen(QPen(QColor(0x70, 0x70, 0x70), 1));
            P.drawLine(3, 4, 3, 13);
            P.drawLine(3, 8, 7, 8);
            P.drawLine(3, 13, 7, 13);
            P.setBrush(QColor(0x40, 0x80, 0xD0));
            P.drawRect(1, 1, 5, 4);
            P.setBrush(QColor(0x60, 0xB0, 0x60));
            P.drawRect(8, 6, 6, 4);
            P.drawRect(8, 11, 6, 4);
        });
    case 9: // export: a sheet with an arrow out of it
        return Draw16([](QPainter& P) {
            Sheet(P, QRectF(1.5, 1.5, 9, 13));
            TextLines(P, 3, 9, 4, 5);
            P.setPen(QPen(QColor(0x10, 0x70, 0x10), 1));
            P.setBrush(QColor(0x30, 0xB0, 0x30));
            P.drawPolygon(QPolygonF({QPointF(6, 8), QPointF(10, 8), QPointF(10, 5.5), QPointF(15, 10),
                                     QPointF(10, 14.5), QPointF(10, 12), QPointF(6, 12)}));
        });
    // Any other number gives a null icon, and the button then shows none.
    default:
        return {};
    }
}

} // namespace

// Paints a new icon on every call. Callers that want the same icon twice get two separate pixmaps.
QIcon ToolBarImage(int Index) {
    return DrawToolBarImage(Index);
}

// Index 0 gives a sheet with a ticked box, and any other index gives the red cross. CreateDBView
// asks for 0 and 1.
QIcon DBViewFlagImage(int Index) {
    if (Index == 0)
        return Draw16([](QPainter& P) {
            Sheet(P, QRectF(2.5, 0.5, 11, 15));
            TextLines(P, 4, 12, 3, 2);
            P.setPen(QPen(kOutline, 1));
            P.setBrush(Qt::white);
            P.drawRect(QRectF(4.5, 7.5, 7, 7));
            Tick(P, QColor(0x10, 0x90, 0x10), QPointF(5.5, 9), 0.75);
        });
    return Draw16([](QPainter& P) {
        P.setPen(QPen(QColor(0xD0, 0x10, 0x10), 3, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(3.5, 3.5), QPointF(12.5, 12.5));
        P.drawLine(QPointF(12.5, 3.5), QPointF(3.5, 12.5));
    });
}

// An error gets a red circle with a white exclamation mark, and any other glyph an amber triangle
// with a dark one. In the triangle the bar and dot sit lower, from y 6 to 10 with the dot at 12.5,
// where the triangle is wider.
QIcon FindingImage(TQMFindingGlyph Glyph) {
    return Draw16([Glyph](QPainter& P) {
        const bool error = Glyph == TQMFindingGlyph::Error;
        const QColor fill = error ? QColor(0xD0, 0x20, 0x20) : QColor(0xF0, 0xB0, 0x10);
        P.setPen(QPen(fill.darker(150), 1));
        P.setBrush(fill);
        if (error)
            P.drawEllipse(QRectF(1.5, 1.5, 13, 13));
        else
            P.drawPolygon(QPolygonF({QPointF(8, 1.5), QPointF(14.5, 14.5), QPointF(1.5, 14.5)}));
        const QColor mark = error ? Qt::white : QColor(0x30, 0x20, 0x00);
        P.setPen(QPen(mark, 2, Qt::SolidLine, Qt::RoundCap));
        P.drawLine(QPointF(8, error ? 4.5 : 6), QPointF(8, error ? 9 : 10));
        // With the 2-pixel round-capped pen, the point comes out as a round dot.
        P.drawPoint(QPointF(8, error ? 12 : 12.5));
    });
}

QIcon EditorButtonGlyph(TQMEditorGlyph Glyph) {
    switch (Glyph) {
    case TQMEditorGlyph::Revert:
        // The revert button shares its drawing with tool bar image 2, so both show the same arrow.
        return Draw16(RevertArrow);
    case TQMEditorGlyph::Previous:
        return Draw16([](QPainter& P) { Arrow(P, QColor(0x40, 0x70, 0xD0), false); });
    case TQMEditorGlyph::Next:
        return Draw16([](QPainter& P) { Arrow(P, QColor(0x40, 0x70, 0xD0), true); });
    case TQMEditorGlyph::Continue:
        // A full-size tick on the left, followed by a blue triangle pointing right.
        return Draw16([](QPainter& P) {
            Tick(P, QColor(0x10, 0x90, 0x10), QPointF(1, 5), 1.0);
            P.setPen(Qt::NoPen);
            P.setBrush(QColor(0x40, 0x70, 0xD0));
            P.drawPolygon(QPolygonF({QPointF(10, 4), QPointF(15, 8), QPointF(10, 12)}));
        });
    case TQMEditorGlyph::History:
        // A clock face, with one hand pointing straight up and a shorter one down to the right.
        return Draw16([](QPainter& P) {
            P.setPen(QPen(kOutline, 1));
            P.setBrush(Qt::white);
            P.drawEllipse(QPointF(8, 8), 6.5, 6.5);
            P.setPen(QPen(QColor(0x20, 0x20, 0x20), 1.5, Qt::SolidLine, Qt::RoundCap));
            P.drawLine(QPointF(8, 8), QPointF(8, 4));
            P.drawLine(QPointF(8, 8), QPointF(11, 9.5));
        });
    }
    // Reached only by a value outside the listed glyphs, and it gives a null icon.
    return {};
}
