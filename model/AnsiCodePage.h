#pragma once

#include <QByteArray>
#include <QString>

// The system ANSI code page that string hashes are computed in. On Windows this is the real
// CP_ACP conversion. Elsewhere Windows-1252 stands in for it: the five bytes it leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) stand for the code points of the same value, as on Windows, and
// every other character it cannot represent becomes '?'. Windows, called with its default flags,
// first tries a best-fit table (U+0100, A with macron, becomes "A") and substitutes '?' only for
// what that table lacks. The table is not reproduced here, so texts with such characters hash
// differently on the two builds.
QByteArray ToAnsiCodePage(const QString& Text);

// The text hash of a UTF-16 text: its ANSI bytes hashed with StringCRC.
quint32 TextCRC(const QString& Text);
