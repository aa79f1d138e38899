#include "ui/session/PlainText.h"

#include <QTextDocument>

QString EditorPlainText(const QTextDocument& Document) {
    QString text = Document.toRawText();
    for (QChar& c : text) {
        switch (c.unicode()) {
        case QChar::ParagraphSeparator:
        case QChar::LineSeparator:
        case 0xFDD0: // the start of a frame
        case 0xFDD1: // the end of a frame
            c = u'\n';
            break;
        default:
            break;
        }
    }
    return text;
}
