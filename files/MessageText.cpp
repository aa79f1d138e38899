/*
 * Makes text from a user's file fit safely in a one-line message. OneLine escapes each character
 * in one pass and stops once the character limit is reached.
 */
#include "files/MessageText.h"

QString OneLine(const QString& Text, qsizetype MaxLength) {
    QString out;
    out.reserve(Text.size());
    qsizetype shown = 0;
    for (const QChar c : Text) {
        // The limit counts input characters, not escaped output. "abcdef" with MaxLength 3 gives
        // "abc...". A text of exactly MaxLength characters gets no "...", and with MaxLength 0 any
        // non-empty text becomes just "...".
        if (MaxLength >= 0 && shown >= MaxLength) {
            out += QStringLiteral("...");
            break;
        }
        ++shown;
        const char16_t u = c.unicode();
        if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7F)
            out += QStringLiteral("\\x%1").arg(unsigned(u), 2, 16, QChar(u'0')).toUpper().replace(u'X', u'x');
        else if ((u >= 0x80 && u <= 0x9F) || u == 0x2028 || u == 0x2029)
            out += QStringLiteral("\\u%1").arg(unsigned(u), 4, 16, QChar(u'0')).toUpper().replace(u'U', u'u');
        else
            out += c;
    }
    return out;
}
