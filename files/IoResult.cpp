/*
 * Turns load and write results into one-sentence messages for the user, each naming the file.
 */
#include "files/IoResult.h"

QString TQMLoadResult::Message() const {
    switch (status) {
    case Status::Loaded:
        return {};
    case Status::NotFound:
    case Status::CannotOpen:
        return QStringLiteral("Cannot open \"%1\": %2").arg(FileName, Reason);
    case Status::NotAProject:
        return QStringLiteral("\"%1\" is not a language project file").arg(FileName);
    case Status::Damaged:
        return QStringLiteral("\"%1\" is damaged: it ends inside a record after %2 complete %3")
            .arg(FileName)
            .arg(ItemsRead)
            .arg(ItemsRead == 1 ? QStringLiteral("string") : QStringLiteral("strings"));
    }
    // Reached only if status holds a value that no case above covers.
    return {};
}

QString TQMWriteResult::Message() const {
    if (Ok)
        return {};
    return QStringLiteral("Cannot write \"%1\": %2").arg(FileName, Reason);
}
