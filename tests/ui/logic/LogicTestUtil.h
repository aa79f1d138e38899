#pragma once

#include <QString>

#include <ostream>

// Lets the test framework print texts readably in failure messages.
inline void PrintTo(const QString& Text, std::ostream* Out) {
    *Out << '"' << Text.toStdString() << '"';
}
