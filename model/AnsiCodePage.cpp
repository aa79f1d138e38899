#include "model/AnsiCodePage.h"

#include "model/CRC32.h"

#ifdef Q_OS_WIN
#include <windows.h>
#endif

#include <array>

#ifndef Q_OS_WIN
namespace {

// What the bytes 0x80..0x9F stand for. The code page leaves five of them undefined; Windows maps
// those to the code points of the same value, and so do we.
constexpr std::array<char16_t, 32> kHighControls = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                                    0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0x008D, 0x017D, 0x008F,
                                                    0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                                    0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

char ToCp1252(char16_t u) {
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF))
        return char(u);
    for (std::size_t i = 0; i < kHighControls.size(); ++i) {
        if (kHighControls[i] == u)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace
#endif

QByteArray ToAnsiCodePage(const QString& Text) {
#ifdef Q_OS_WIN
    if (Text.isEmpty())
        return {};
    const auto* src = reinterpret_cast<const wchar_t*>(Text.utf16());
    const int needed = WideCharToMultiByte(CP_ACP, 0, src, int(Text.size()), nullptr, 0, nullptr, nullptr);
    QByteArray out(needed, Qt::Uninitialized);
    WideCharToMultiByte(CP_ACP, 0, src, int(Text.size()), out.data(), needed, nullptr, nullptr);
    return out;
#else
    QByteArray out;
    out.reserve(Text.size());
    const auto* src = reinterpret_cast<const char16_t*>(Text.utf16());
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        // A surrogate pair is one character, so it becomes one substitute byte.
        if (QChar::isHighSurrogate(src[i]) && i + 1 < n && QChar::isLowSurrogate(src[i + 1]))
            ++i;
        out.append(ToCp1252(src[i]));
    }
    return out;
#endif
}

quint32 TextCRC(const QString& Text) {
    return StringCRC(ToAnsiCodePage(Text));
}
