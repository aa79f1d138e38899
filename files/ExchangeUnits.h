#pragma once

// What the XLIFF and PO readers and writers share: the units' names, the texts as they travel,
// the flag words, and the one place that decides what a unit read back does to its string.

#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"
#include "model/StringNames.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

// The words that carry the flags (an XLIFF note from kFlagNoteFrom, a PO comment line after
// kPoFlagPrefix). Do-not-translate also goes as XLIFF's translate="no".
inline constexpr QStringView kFlagDontTranslate = u"do-not-translate";
inline constexpr QStringView kFlagProVersion = u"pro-version";
inline constexpr QStringView kFlagNew = u"new";
inline constexpr QStringView kFlagNoteFrom = u"quillmark";
inline constexpr QStringView kPoFlagPrefix = u"quillmark:";

// The language of the native texts, which a project does not record.
inline constexpr QStringView kSourceLanguage = u"en";

QStringList FlagWords(TQMLangFlags Flags);

// A stored text as it travels: paragraph breaks (CR) become line feeds, and the characters that
// neither XML nor PO can carry (other control characters, lone surrogates, U+FFFE, U+FFFF)
// become U+FFFD. The length never changes.
QString ExchangeText(const QString& Stored);
// A travelled text as stored: every line end (CR LF, LF or CR) becomes a paragraph break.
QString StoredText(const QString& Exchanged);

// The id of each string in global order: its two hashes in hexadecimal, "1A2B3C4D-00000000", and
// for the second and later strings with the same two hashes "-2", "-3", ..., so that ids are
// unique in the file as XLIFF asks.
std::vector<QString> UnitIds(const TQMLangProjectDB& ProjectDB);
QString UnitId(quint32 ValueCRC, quint32 OwnerCRC, int Occurrence);

// How a unit is named in messages and PO contexts: "Group|1A2B3C4D-00000000".
QString UnitName(const QString& Group, const QString& Id);

// How many characters of a name or text from the file a report line shows.
inline constexpr qsizetype kShownNameLength = 80;

// The LCID of a language tag as exchange tools write it: a tag of the table in any letter case,
// with "_" or "-"; or a bare language ("de", "fr", "pt"), which stands for the language's default
// form: Windows' default sublanguage (de -> de-DE 1031, fr -> fr-FR 1036, en -> en-US 1033,
// pt -> pt-BR 1046), except zh -> zh-CN (2052) and es -> es-ES (3082), and for a language
// without a default sublanguage its lowest identifier (sr -> sr-Latn-CS 2074).
bool ExchangeLanguageToLangID(const QString& Tag, qint32& LangID);

// One unit as a reader found it.
struct TQMReadUnit {
    QString Group; // as in the file
    QString Id;
    QString Source;
    // The target; none when the unit carries no translation.
    std::optional<QString> Target;
    // The completion the unit states; none when it says nothing of it.
    std::optional<bool> Complete;
    // A PO message with an empty msgstr and no fuzzy mark: untranslated, except for a string
    // that the project holds as complete with an empty translation (which is how it went out).
    bool EmptyPoMessage = false;
    // An XLIFF target with no text: no translation offered (Target is then none).
    bool EmptyTarget = false;
    // Why the target cannot be stored (an inline code, an entity never expanded); empty when it can.
    QString Unstorable;
    bool New = false;
    qint64 Line = 0;
};

// A string's identity: its group's index, its two hashes and which string with those hashes it is.
struct TQMUnitKey {
    int Group = 0;
    quint32 ValueCRC = 0;
    quint32 OwnerCRC = 0;
    int Occurrence = 1;
    friend bool operator==(const TQMUnitKey&, const TQMUnitKey&) = default;
};
size_t qHash(const TQMUnitKey& Key, size_t Seed = 0);

// Matches units to strings and collects what they change. A fault that makes the file unusable
// (a unit twice, a target too long for a project file) ends the import.
class TQMImportCollector {
public:
    TQMImportCollector(const TQMLangProjectDB& ProjectDB, QString FileName, TQMImportOptions Options = {});

    // False on a fault; Error() then says what and where.
    bool Add(const TQMReadUnit& Unit);
    // A unit that cannot name a string (no context, a plural message), named by Name; Why says
    // what is wrong with it ("names no string of the project" when empty).
    void AddUnknown(const QString& Name, qint64 Line, const QString& Why = {});
    // The target language named at Line; empty when the file names none. It becomes the project's
    // only when a unit of the file names a string of the project.
    void SetLanguage(const QString& Tag, qint64 Line);
    const QString& Error() const { return FError; }
    QString Where(qint64 Line) const;
    TQMImportResult Finish();

private:
    // The global index of the string a unit names.
    std::optional<qint32> Find(const QString& Group, const QString& Id);

    const TQMLangProjectDB& FDB;
    TQMStringNames FNames; // made by the first refused unit's message
    const QString FFileName;
    const TQMImportOptions FOptions;
    bool FBelongs = false; // a unit named a string of the project
    std::optional<qint32> FLangCode;
    QStringList FLanguageLines;
    std::vector<pQMLangItem> FItems;
    QHash<QString, int> FGroupByKey;
    QHash<TQMUnitKey, qint32> FIndexByKey;
    // Units come group by group: the latest group's index, -2 before the first.
    QString FLastGroup;
    int FLastGroupIndex = -2;
    std::vector<qint64> FLineOf; // the line of the unit that named each string; 0: none
    TQMImportResult FResult;
    QString FError;
};
