#pragma once

#include <QByteArray>
#include <QString>

// The system ANSI code page that string hashes are computed in. On Windows this is the real
// CP_ACP conversion; elsewhere Windows-1252 stands in for it, with '?' for every code unit it
// cannot represent (which is also what the Windows conversion substitutes by default).
QByteArray ToAnsiCodePage(const QString& Text);

// The text hash of a UTF-16 text: its ANSI bytes hashed with StringCRC.
quint32 TextCRC(const QString& Text);
