#pragma once

#include <QString>

// Text taken from a file the user gave (a key, a unit's name, a language tag, a message id) as it
// goes into a message: on one line, with nothing a terminal would act on. Control characters
// become \n, \r, \t or \xNN (C1 ones and U+2028/U+2029 \uXXXX), a backslash stays as it is. A
// MaxLength of 0 or more cuts the shown text to that many characters and ends it with "...".
QString OneLine(const QString& Text, qsizetype MaxLength = -1);
