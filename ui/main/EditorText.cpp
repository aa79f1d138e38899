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
