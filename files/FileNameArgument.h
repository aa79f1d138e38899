#pragma once

#include <QByteArray>
#include <QString>

// A command-line argument is bytes; file names are read as UTF-8. A name in any other encoding
// would come out with replacement characters and name a file that does not exist (or, worse,
// another one), so both programs refuse it by name instead.

// Bytes for a message: valid UTF-8 as it is, any other byte (and a control character) as \xNN.
QString ShowBytes(const QByteArray& Bytes);

// Argument as a file name in Name; false, with Fault saying that the bytes (shown) are not
// valid UTF-8. The caller adds what that means for its command.
bool DecodeFileNameArgument(const QByteArray& Argument, QString& Name, QString& Fault);
