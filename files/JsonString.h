#pragma once

#include <QByteArray>
#include <QString>

// Appends Text to Out as a JSON string, quotes included, in the one form every JSON file this
// program writes uses (the project's JSON form, the ignore file): UTF-8 for every character that
// UTF-8 can carry, a surrogate pair included; the short escapes \" \\ \b \f \n \r \t; \u00XX for
// the other control characters; and \uXXXX for a lone surrogate, which UTF-8 cannot carry, and
// for U+FEFF, which some JSON readers (Qt's among them) take for a byte-order mark and drop at the
// start of a text. QJsonDocument reads each of them back as the code units that were written.
void AppendJsonString(QByteArray& Out, const QString& Text);
