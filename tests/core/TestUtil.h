#pragma once

#include "model/LangProjectDB.h"

#include <QByteArray>
#include <QDate>
#include <QString>

#include <gtest/gtest.h>
#include <ostream>

// A small project touching every field: three groups, flags, owners, comments, paragraph breaks.
void FillSampleProject(TQMLangProjectDB& DB);

// Equal groups (names, order) and items (all seven fields) and the six properties.
::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B);

QByteArray ReadAll(const QString& FileName);
void WriteBytes(const QString& FileName, const QByteArray& Bytes);

// A 1024-byte text field holding Text (any length up to 512 code units, no terminator check).
QByteArray TextFieldBytes(const QString& Text);
QByteArray Le32(quint32 Value);

// A text of Length code units.
QString TextOfLength(int Length, char16_t Unit = u'x');

inline void PrintTo(const QString& s, std::ostream* os) {
    *os << s.toStdString();
}
inline void PrintTo(const QDate& d, std::ostream* os) {
    *os << d.toString(Qt::ISODate).toStdString();
}
