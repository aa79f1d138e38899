/*
 * Turns clipboard data into paste text without NUL characters; no plain-text format gives nothing.
 */
#include "ui/main/ClipboardText.h"

#include <QMimeData>

std::optional<QString> PastedText(const QMimeData* Data) {
    if (!Data || !Data->hasFormat(QStringLiteral("text/plain")))
        return std::nullopt;
    QString text = Data->text();
    text.remove(QChar(u'\0'));
    return text;
}
