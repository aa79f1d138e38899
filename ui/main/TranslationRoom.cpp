/*
 * Turns a translation's length into the editor's status text and tells whether that length exceeds
 * kMaxTextLength.
 */
#include "ui/main/TranslationRoom.h"

#include "files/TextField.h"

bool TranslationTooLong(qsizetype Length) {
    return Length > kMaxTextLength;
}

QString TranslationRoomText(qsizetype Length) {
    // Lengths up to kRoomShownAbove show nothing at all.
    if (Length <= kRoomShownAbove)
        return {};
    if (TranslationTooLong(Length))
        return QStringLiteral("Too long to save: %1 of at most %2 characters").arg(Length).arg(kMaxTextLength);
    return QStringLiteral("%1 of %2 characters left").arg(kMaxTextLength - Length).arg(kMaxTextLength);
}
