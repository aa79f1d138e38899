#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class Hunspell;
class QStringDecoder;
class QStringEncoder;

// The Hunspell dictionary of one language: a NAME.aff and a NAME.dic side by side, as Debian's
// hunspell-* packages install them. Hunspell is used directly rather than through Enchant: a
// dictionary is named by its path (the preference, `qmlang --dictionary`, the tests' own small
// dictionary), and nothing outside the project (a personal word list in the user's home, a
// provider order) may change what a check finds, so the editor and a build server agree.

// The folders searched for dictionaries, in order: those in $DICPATH, the user's
// ~/.local/share/hunspell, then the system's (/usr/share/hunspell, /usr/share/myspell, ...).
QStringList SpellDictionaryFolders();

// The dictionary name of a project language: the LangID's tag with "_" ("de_DE", "fr_FR");
// empty for a LangID outside the language table.
QString SpellLocaleOf(qint32 LangID);

// The .dic file for Locale in Folders: Locale itself ("de_DE"), then without a script
// ("az_Latn_AZ" as "az_AZ"), then the bare language ("de"), then the language's main country
// ("de_DE" for "de_AT"), then any other country of the language ("de_CH"), first by name. Empty
// when none is installed. A name counts only with its .aff beside it.
QString FindSpellDictionary(const QString& Locale, const QStringList& Folders = SpellDictionaryFolders());

// The dictionaries installed in Folders, one .dic path each (with its .aff beside), a name found
// in an earlier folder hiding the same name in a later one, sorted by name. What the preferences
// offer in place of the language's.
QStringList ListSpellDictionaries(const QStringList& Folders = SpellDictionaryFolders());

// Which dictionary a project uses: the one named (a preference, --dictionary) or else the one of
// its language. What the properties dialog shows and qmlang reports.
struct TQMSpellDictionaryChoice {
    QString Locale;   // of the project's language ("de_DE"); empty for a LangID outside the table
    QString FileName; // the .dic to open; empty when none is installed
    // One line for the user: "de_DE (/usr/share/hunspell/de_DE.dic)", "/home/me/my.dic (named)",
    // "no dictionary installed for de_DE (German)" or "no dictionary for the language (LangID 99999)".
    QString Description;
};
TQMSpellDictionaryChoice ChooseSpellDictionary(qint32 LangID, const QString& Named = {},
                                               const QStringList& Folders = SpellDictionaryFolders());

class TQMSpellDictionary {
public:
    ~TQMSpellDictionary();
    TQMSpellDictionary(const TQMSpellDictionary&) = delete;
    TQMSpellDictionary& operator=(const TQMSpellDictionary&) = delete;

    // Opens the dictionary at Path: the .dic, the .aff, or the common name without either. Returns
    // nullptr with Error ("\"/x/de_DE.aff\" is missing") when a part is missing, is not a regular
    // file, is larger than 64 MiB, or its encoding is one this program cannot convert.
    static std::unique_ptr<TQMSpellDictionary> Open(const QString& Path, QString& Error);

    // Whether the dictionary knows Word as it stands (Hunspell's own rules for case, compounds and
    // the "-" and "." breaks apply).
    bool IsKnown(QStringView Word) const;
    // Up to Max corrections for Word, best first.
    QStringList Suggestions(QStringView Word, int Max = 8) const;

    // The .dic file it was opened from, and its name ("de_DE").
    const QString& FileName() const { return FFileName; }
    QString Name() const;

private:
    TQMSpellDictionary() = default;
    bool Encode(QStringView Word, std::string& Out) const;
    QString Decode(const std::string& Word) const;

    QString FFileName;
    // Hunspell's calls are not const; lookups change nothing a caller can see.
    std::unique_ptr<Hunspell> FHunspell;
    bool FUtf8 = true;
    // For a dictionary in an 8-bit encoding (ISO8859-x, KOI8-R, ...).
    std::unique_ptr<QStringEncoder> FEncoder;
    std::unique_ptr<QStringDecoder> FDecoder;
};
