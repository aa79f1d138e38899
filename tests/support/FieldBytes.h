#pragma once

#include <QByteArray>
#include <QString>

// Pieces of the fixed file layouts, written by hand so that a test does not trust the writer it
// checks.

// A 1024-byte text field holding Text (any length up to 512 code units, no terminator check).
QByteArray TextFieldBytes(const QString& Text);
QByteArray Le32(quint32 Value);
// A text of Length code units.
QString TextOfLength(int Length, char16_t Unit = u'x');
