/*
 * Produces JSON string literals as raw UTF-8 bytes. AppendJsonString walks the UTF-16 code units,
 * uses the short escapes where JSON has them, and hands each remaining unit or surrogate pair to
 * either AppendUtf8 or AppendUnicodeEscape.
 */
#include "files/JsonString.h"

namespace {

// Encodes one code point in one to four bytes, split by the range limits. For example, U+1F600
// becomes F0 9F 98 80.
void AppendUtf8(QByteArray& Out, char32_t CodePoint) {
    if (CodePoint < 0x80) {
        Out += char(CodePoint);
    } else if (CodePoint < 0x800) {
        Out += char(0xC0 | (CodePoint >> 6));
        Out += char(0x80 | (CodePoint & 0x3F));
    } else if (CodePoint < 0x10000) {
        Out += char(0xE0 | (CodePoint >> 12));
        Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += char(0x80 | (CodePoint & 0x3F));
    } else {
        Out += char(0xF0 | (CodePoint >> 18));
        Out += char(0x80 | ((CodePoint >> 12) & 0x3F));
        Out += char(0x80 | ((CodePoint >> 6) & 0x3F));
        Out += char(0x80 | (CodePoint & 0x3F));
    }
}

void AppendUnicodeEscape(QByteArray& Out, char16_t Unit) {
    static const char kHex[] = "0123456789abcdef";
    Out += "\\u";
    for (int shift = 12; shift >= 0; shift -= 4)
        Out += kHex[(Unit >> shift) & 0xF];
}

} // namespace

void AppendJsonString(QByteArray& Out, const QString& Text) {
    Out += '"';
    // Reads the raw UTF-16 units so that surrogates can be handled one by one.
    const auto* units = reinterpret_cast<const char16_t*>(Text.utf16());
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t u = units[i];
        switch (u) {
        case u'"':
            Out += "\\\"";
            continue;
        case u'\\':
            Out += "\\\\";
            continue;
        case u'\b':
            Out += "\\b";
            continue;
        case u'\f':
            Out += "\\f";
            continue;
        case u'\n':
            Out += "\\n";
            continue;
        case u'\r':
            Out += "\\r";
            continue;
        case u'\t':
            Out += "\\t";
            continue;
        default:
            break;
        }
        if (u < 0x20) {
            AppendUnicodeEscape(Out, u);
        } else if (QChar::isHighSurrogate(u) && i + 1 < n && QChar::isLowSurrogate(units[i + 1])) {
            AppendUtf8(Out, QChar::surrogateToUcs4(u, units[i + 1]));
            ++i;
        } else if (QChar::isSurrogate(u) || u == 0xFEFF) {
            AppendUnicodeEscape(Out, u);
        } else {
            AppendUtf8(Out, u);
        }
    }
    Out += '"';
}
