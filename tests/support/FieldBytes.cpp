/*
 * Builds expected bytes by hand: zero-padded little-endian UTF-16 text fields, little-endian
 * 32-bit numbers and filler texts.
 */
#include "tests/support/FieldBytes.h"

#include <QtEndian>

QByteArray TextFieldBytes(const QString& Text) {
    QByteArray field(1024, '\0');
    // At most 512 units of two bytes each fill the 1024; any further units are dropped.
    for (qsizetype i = 0; i < Text.size() && i < 512; ++i)
        qToLittleEndian<quint16>(Text.at(i).unicode(), field.data() + 2 * i);
    return field;
}

QByteArray Le32(quint32 Value) {
    QByteArray b(4, '\0');
    qToLittleEndian<quint32>(Value, b.data());
    return b;
}

QString TextOfLength(int Length, char16_t Unit) {
    return QString(Length, QChar(Unit));
}
