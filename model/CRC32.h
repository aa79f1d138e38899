#pragma once

#include <QByteArray>

#include <cstdint>

// The text hash that identifies strings in project and language files. Despite the historical
// name it is not a CRC: it is SuperFastHash, bit for bit, including the signed reading of the
// single tail byte that the original implementation does. Files in the field depend on it.
quint32 BufferCRC(const void* Data, qint32 Length);

void StringCRC(const QByteArray& Text, quint32& CRC);
quint32 StringCRC(const QByteArray& Text);
