#pragma once

#include "model/StringState.h"

#include <QDate>
#include <QString>

#include <ostream>

// Texts, dates and string states in failure messages as a reader wants them; the quotes show an empty text and
// spaces at either end.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}
inline void PrintTo(const QDate& Date, std::ostream* Out) {
    *Out << Date.toString(Qt::ISODate).toStdString();
}
inline void PrintTo(const TQMStringState& State, std::ostream* Out) {
    PrintTo(State.TValue, Out);
    *Out << (State.IsTranslated ? ", complete" : ", not complete") << ", flags " << int(State.Flags);
}
