#pragma once

#include <QString>

class TQMLangProjectDB;

// The fixed text slot of project and language files: UTF-16LE, at most 511 code units, a
// terminating zero code unit, zero fill to 1024 bytes.
inline constexpr int kTextFieldSize = 1024;
inline constexpr int kMaxTextLength = kTextFieldSize / 2 - 1;

// Fills all 1024 bytes at Field. Text must hold at most kMaxTextLength code units; callers check
// with the functions below before they write anything.
void WriteTextField(char* Field, const QString& Text);
// The code units before the first zero code unit; all 512 when the field holds no zero.
QString ReadTextField(const char* Field);

// Which texts an output is about to store in text fields.
enum class TQMTextFieldSet {
    ProjectFile,  // properties, group names, native texts, translations, comments
    LanguageFile, // properties and translations
};

// An empty string when every text fits its field; else a message naming the first text that
// does not, e.g. "String-12: the translation is longer than 511 characters (530)". A text with
// a zero character does not fit either: the field would end it there and lose the rest.
QString CheckTextFields(const TQMLangProjectDB& ProjectDB, TQMTextFieldSet Set);
