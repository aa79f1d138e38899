/*
 * Decodes a command-line argument as a file name, and refuses it when decoding and re-encoding do
 * not give back the same bytes. A refused name is reported through ShowBytes, which escapes what
 * it cannot show.
 */
#include "files/FileNameArgument.h"

#include <QFile>

QString ShowBytes(const QByteArray& Bytes) {
    QString out;
    for (qsizetype i = 0; i < Bytes.size();) {
        const auto lead = uchar(Bytes[i]);
        // The lead byte sets the sequence length; continuation bytes, 0xC0, 0xC1 and 0xF5 to 0xFF
        // get 0 and are escaped. So "a" 0xFF "b" shows as a\xFFb.
        const qsizetype length = lead < 0x80                    ? 1
                                 : lead >= 0xC2 && lead <= 0xDF ? 2
                                 : lead >= 0xE0 && lead <= 0xEF ? 3
                                 : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                                : 0;
        const QByteArray piece = Bytes.mid(i, length);
        const bool printable = length > 1 || (lead >= 0x20 && lead != 0x7F);
        // A piece is kept only if it decodes and re-encodes to itself, so a short or malformed
        // sequence is escaped one byte at a time.
        if (length > 0 && printable && QString::fromUtf8(piece).toUtf8() == piece) {
            out += QString::fromUtf8(piece);
            i += length;
        } else {
            out += QStringLiteral("\\x") + QString::number(lead, 16).toUpper().rightJustified(2, u'0');
            ++i;
        }
    }
    return out;
}

bool DecodeFileNameArgument(const QByteArray& Argument, QString& Name, QString& Fault) {
    Name = QFile::decodeName(Argument);
    if (QFile::encodeName(Name) == Argument)
        return true;
    Fault = QStringLiteral("\"%1\" is not valid UTF-8").arg(ShowBytes(Argument));
    return false;
}
