#pragma once

#include <QDate>
#include <QString>

#include <ostream>

// Texts and dates in failure messages as a reader wants them; the quotes show an empty text and
// spaces at either end.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}
inline void PrintTo(const QDate& Date, std::ostream* Out) {
    *Out << Date.toString(Qt::ISODate).toStdString();
}
