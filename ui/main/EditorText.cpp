#include "ui/main/EditorText.h"

#include <QSignalBlocker>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>

void SetEditorText(QTextEdit& Edit, const QString& Text) {
    {
        // Collapse a selection first: a format set on a selection would be applied to it.
        const QSignalBlocker quiet(&Edit);
        QTextCursor caret = Edit.textCursor();
        caret.clearSelection();
        Edit.setTextCursor(caret);
        Edit.setCurrentCharFormat(QTextCharFormat());
    }
    Edit.setPlainText(Text);
}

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
