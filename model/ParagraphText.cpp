/*
 * Converts between stored text, where a carriage return breaks paragraphs, and one-line text
 * spelled with #PARA markers, and tests for the token in any letter case.
 */
#include "model/ParagraphText.h"

namespace {

const QString kParagraphMarker = QStringLiteral(" #PARA ");

} // namespace

bool IsParagraphTokenAt(QStringView Text, qsizetype Pos) {
    if (Pos < 0 || Text.size() - Pos < kParagraphToken.size())
        return false;
    for (qsizetype k = 0; k < kParagraphToken.size(); ++k) {
        // The token is already upper case, so only the text side needs upper-casing.
        if (QChar::toUpper(Text[Pos + k].unicode()) != kParagraphToken[k].unicode())
            return false;
    }
    return true;
}

QString ParagraphsToMarkers(const QString& Text) {
    QString result = Text;
    result.replace(QChar(u'\r'), kParagraphMarker);
    return result;
}

QString MarkersToParagraphs(const QString& Text) {
    QString result = Text;
    // Carriage returns already in the text are dropped, so only markers become breaks.
    result.remove(QChar(u'\r'));
    result.remove(QChar(u'\n'));
    // Longest forms first, so that at most one space on each side goes with the marker.
    result.replace(QStringLiteral(" #PARA "), QStringLiteral("\r"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#PARA "), QStringLiteral("\r"), Qt::CaseInsensitive);
    result.replace(QStringLiteral(" #PARA"), QStringLiteral("\r"), Qt::CaseInsensitive);
    result.replace(QStringLiteral("#PARA"), QStringLiteral("\r"), Qt::CaseInsensitive);
    return result;
}
