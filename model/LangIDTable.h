#pragma once

#include <QString>

#include <array>

inline constexpr int kLanguageCount = 171;

// The Windows language identifier (LCID) behind each name of the language list, index 0 to 170.
// 1072 stands twice, for "Sesotho" (123) and "Sutu" (148); every other LCID once.
extern const std::array<qint32, kLanguageCount> LanguageIDs;
// The language list's names in the same order, exactly as shown to the user.
extern const std::array<const char16_t*, kLanguageCount> LanguageNames;

// The BCP 47 language tag of each entry, in the same order.
extern const std::array<const char*, kLanguageCount> LanguageTags;

QString LanguageName(int Index);

// The BCP 47 tag of an LCID of the table; empty for any other LCID.
QString LangIDToLanguageTag(qint32 LangID);
// The LCID of a tag of the table, in any letter case and with "_" for "-"; false for any other tag.
bool LanguageTagToLangID(const QString& Tag, qint32& LangID);

// The first index whose LCID equals LangID, 0 ("Afrikaans") when none does; so 1072 always gives
// "Sesotho".
int LangIDToIndex(qint32 LangID);
// The LCID of a list index. The list always has an entry selected; an index outside the table
// gives the LCID of entry 0 rather than reading past it.
qint32 IndexToLangID(int Index);
