#pragma once

#include <QString>

#include <vector>

class TQMLangProjectDB;
struct TQMLangGroup;
struct TQMLangItem;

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

// A text that its field cannot hold: longer than kMaxTextLength, or holding a zero character,
// at which the field would end it and lose the rest.
struct TQMUnfitText {
    enum class TQMKind { TooLong, ZeroCharacter };
    TQMKind Kind = TQMKind::TooLong;
    QString Place;         // "Properties", "Group 2" or "String-12" (FindUnfitItemTexts: global index + 1;
                           // CheckTextFields: the name of model/StringNames.h)
    const char* What = ""; // "the author", "the group name", "the native text", "the translation", ...
    qsizetype Length = 0;

    // "the translation is longer than 511 characters (530)", "the comment contains a zero character"
    QString Problem() const;
    // Place and problem: "String-12: the translation is longer than 511 characters (530)"
    QString Message() const;
};

// The one rule for what fits, walked part by part so that a caller can report other findings
// of a string beside these. Each appends the unfit texts of its part to Found, in file order.
void FindUnfitProperties(const TQMLangProjectDB& ProjectDB, std::vector<TQMUnfitText>& Found);
// GroupNumber is the group's index + 1. Only a project file stores group names.
void FindUnfitGroupName(const TQMLangGroup& Group, int GroupNumber, TQMTextFieldSet Set,
                        std::vector<TQMUnfitText>& Found);
// StringNumber is the string's global index + 1.
void FindUnfitItemTexts(const TQMLangItem& Item, qint32 StringNumber, TQMTextFieldSet Set,
                        std::vector<TQMUnfitText>& Found);

// An empty string when every text fits its field; else a message naming the first text that
// does not, e.g. "String-12: the translation is longer than 511 characters (530)", or for a
// property "The author is longer than 511 characters (530)".
QString CheckTextFields(const TQMLangProjectDB& ProjectDB, TQMTextFieldSet Set);
