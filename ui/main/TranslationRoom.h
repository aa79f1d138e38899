#pragma once

#include <QString>

// The sign of a translation's length in the editor panel's status. A text field of the project and
// language files holds at most kMaxTextLength code units; Save, the exports and Exit refuse a
// longer translation, so the translator is told while typing.
inline constexpr qsizetype kRoomShownAbove = 400;

// Nothing up to kRoomShownAbove code units; then the room left ("110 of 511 characters left");
// past the limit, that it cannot be saved ("Too long to save: 530 of at most 511 characters").
QString TranslationRoomText(qsizetype Length);
bool TranslationTooLong(qsizetype Length);
