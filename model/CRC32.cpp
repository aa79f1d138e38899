/*
 * Hashes a byte buffer in one pass: each four-byte block mixes two little-endian 16-bit halves
 * into a running value, one to three tail bytes get their own mix, and a final avalanche spreads
 * the bits. StringCRC applies it to a byte array.
 */
#include "model/CRC32.h"

namespace {

inline quint32 Read16(const unsigned char* p) {
    return quint32(p[0]) | (quint32(p[1]) << 8);
}

// The tail bytes are read through a signed char in the reference implementation; a byte of 0x80
// or more therefore enters the hash sign-extended.
inline quint32 SignedByte(unsigned char b) {
    return quint32(qint32(static_cast<signed char>(b)));
}

} // namespace

quint32 BufferCRC(const void* Data, qint32 Length) {
    // A null buffer or a length of zero or less hashes to 0, so an empty QByteArray gives 0 rather
    // than an avalanched value.
    if (Data == nullptr || Length <= 0)
        return 0;
    const auto* p = static_cast<const unsigned char*>(Data);
    quint32 h = quint32(Length);
    // For Length 7, the loop runs one block and the three tail bytes take case 3.
    const qint32 rem = Length & 3;
    for (qint32 blocks = Length >> 2; blocks > 0; --blocks, p += 4) {
        h += Read16(p);
        const quint32 t = (Read16(p + 2) << 11) ^ h;
        h = (h << 16) ^ t;
        h += h >> 11;
    }
    switch (rem) {
    case 3:
        h += Read16(p);
        h ^= h << 16;
        h ^= SignedByte(p[2]) << 18;
        h += h >> 11;
        break;
    case 2:
        h += Read16(p);
        h ^= h << 11;
        h += h >> 17;
        break;
    case 1:
        h += SignedByte(p[0]);
        h ^= h << 10;
        h += h >> 1;
        break;
    default:
        break;
    }
    h ^= h << 3;
    h += h >> 5;
    h ^= h << 4;
    h += h >> 17;
    h ^= h << 25;
    h += h >> 6;
    return h;
}

// CRC is overwritten; its previous value is not used as a seed.
void StringCRC(const QByteArray& Text, quint32& CRC) {
    CRC = BufferCRC(Text.constData(), qint32(Text.size()));
}

quint32 StringCRC(const QByteArray& Text) {
    quint32 crc = 0;
    StringCRC(Text, crc);
    return crc;
}
