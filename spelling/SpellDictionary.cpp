/*
 * Finds Hunspell dictionaries on disk and opens one for lookups. SpellDictionaryFolders gives the
 * search order, which FindSpellDictionary, ListSpellDictionaries and ChooseSpellDictionary walk,
 * counting a name only when its .dic and .aff lie side by side. Open checks both files, hands them
 * to Hunspell and, for a dictionary that is not UTF-8, builds an encoder and decoder pair for its
 * 8-bit encoding. IsKnown and Suggestions pass every word through Encode, and Suggestions passes
 * each answer back through Decode.
 */
#include "spelling/SpellDictionary.h"

#include "model/LangIDTable.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QMap>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell/hunspell.hxx>

namespace {

// Debian's largest dictionaries have about 10 MiB; Hunspell reads the whole file into memory.
constexpr qint64 kMaxDictionaryBytes = qint64(64) << 20;

// Hunspell cuts words longer than this; longer ones are unknown without asking it.
constexpr qsizetype kMaxWordLength = 100;

// A part of a dictionary that Hunspell may read: a regular file (a link to one counts) of bounded
// size. Hunspell opens the file itself, so this is asked before.
bool UsablePart(const QString& File, QString& Error) {
    // QFileInfo follows links, so a link to a regular file passes isFile. Existence is tested
    // first so that a missing part gets its own message rather than "is not a file".
    const QFileInfo info(File);
    if (!info.exists())
        Error = QStringLiteral("\"%1\" is missing").arg(File);
    else if (!info.isFile())
        Error = QStringLiteral("\"%1\" is not a file").arg(File);
    else if (info.size() > kMaxDictionaryBytes)
        Error = QStringLiteral("\"%1\" has %2 bytes, more than a dictionary can have").arg(File).arg(info.size());
    else if (!info.isReadable())
        Error = QStringLiteral("\"%1\" cannot be read").arg(File);
    else
        return true;
    return false;
}

bool HasDictionary(const QString& Folder, const QString& Name) {
    // Only the presence of both parts as files is tested here. UsablePart applies the size and
    // readability tests later, when Open is called.
    return QFileInfo(Folder + u'/' + Name + QStringLiteral(".dic")).isFile() &&
           QFileInfo(Folder + u'/' + Name + QStringLiteral(".aff")).isFile();
}

// The main country of a language when it differs from the language code in capitals.
QString MainCountry(const QString& Language) {
    // Built once, on the first call. A language missing from the table falls back to its code in
    // capitals: "de" gives "DE", while "en" gives "US".
    static const QHash<QString, QString> kMain{
        {QStringLiteral("en"), QStringLiteral("US")}, {QStringLiteral("da"), QStringLiteral("DK")},
        {QStringLiteral("sv"), QStringLiteral("SE")}, {QStringLiteral("cs"), QStringLiteral("CZ")},
        {QStringLiteral("el"), QStringLiteral("GR")}, {QStringLiteral("uk"), QStringLiteral("UA")},
        {QStringLiteral("sl"), QStringLiteral("SI")}, {QStringLiteral("et"), QStringLiteral("EE")},
        {QStringLiteral("ca"), QStringLiteral("ES")}, {QStringLiteral("eu"), QStringLiteral("ES")},
        {QStringLiteral("gl"), QStringLiteral("ES")}, {QStringLiteral("nb"), QStringLiteral("NO")},
        {QStringLiteral("nn"), QStringLiteral("NO")}, {QStringLiteral("ko"), QStringLiteral("KR")},
        {QStringLiteral("he"), QStringLiteral("IL")}, {QStringLiteral("vi"), QStringLiteral("VN")},
        {QStringLiteral("be"), QStringLiteral("BY")}, {QStringLiteral("sr"), QStringLiteral("RS")},
        {QStringLiteral("hy"), QStringLiteral("AM")}, {QStringLiteral("ka"), QStringLiteral("GE")},
        {QStringLiteral("af"), QStringLiteral("ZA")}, {QStringLiteral("sq"), QStringLiteral("AL")},
    };
    return kMain.value(Language, Language.toUpper());
}

} // namespace

QStringList SpellDictionaryFolders() {
    QStringList folders;
    // $DICPATH comes first and is split on ':' with empty entries dropped, so "::/a" yields only
    // "/a".
    for (const QString& folder : qEnvironmentVariable("DICPATH").split(u':', Qt::SkipEmptyParts))
        folders << folder;
    const QString home = QDir::homePath();
    if (!home.isEmpty())
        folders << home + QStringLiteral("/.local/share/hunspell");
    folders << QStringLiteral("/usr/share/hunspell") << QStringLiteral("/usr/share/myspell")
            << QStringLiteral("/usr/share/myspell/dicts") << QStringLiteral("/usr/local/share/hunspell")
            << QStringLiteral("/usr/local/share/myspell") << QStringLiteral("/Library/Spelling");
    return folders;
}

QStringList ListSpellDictionaries(const QStringList& Folders) {
    // Later folders skip a name already seen, so the earlier folder wins. QMap keeps its keys
    // sorted, so values() returns the paths in name order.
    QMap<QString, QString> byName; // sorted by name
    for (const QString& folder : Folders) {
        // Only the names in the folder itself: a dictionary folder is flat, and a link loop or a
        // deep tree must not make the preferences slow to open.
        const QStringList files = QDir(folder).entryList({QStringLiteral("*.dic")}, QDir::Files | QDir::Readable);
        for (const QString& file : files) {
            // Strips ".dic" to get the name, for example "de_DE.dic" becomes "de_DE".
            const QString name = file.chopped(4);
            if (!byName.contains(name) && HasDictionary(folder, name))
                byName.insert(name, QDir(folder).filePath(file));
        }
    }
    return byName.values();
}

QString SpellLocaleOf(qint32 LangID) {
    QString tag = LangIDToLanguageTag(LangID);
    // A tag such as "de-DE" becomes "de_DE". An empty tag stays empty, and callers treat that as a
    // language outside the table.
    tag.replace(u'-', u'_');
    return tag;
}

QString FindSpellDictionary(const QString& Locale, const QStringList& Folders) {
    if (Locale.isEmpty())
        return {};
    // The copy is needed because replace changes its string. For example, "de-AT" splits into
    // ["de", "AT"] and "az_Latn_AZ" into three parts.
    QStringList parts = QString(Locale).replace(u'-', u'_').split(u'_', Qt::SkipEmptyParts);
    if (parts.isEmpty())
        return {};
    const QString language = parts.front().toLower();
    // The candidates for "de_AT" are "de_AT", "de", then "de_DE". For "az_Latn_AZ" they are
    // "az_Latn_AZ", "az_AZ", "az", then "az_AZ" again, since "az" is not in the table. Only the
    // first name keeps the caller's case.
    QStringList names{parts.join(u'_')};
    if (parts.size() == 3)
        names << language + u'_' + parts[2];
    names << language << language + u'_' + MainCountry(language);
    // Names form the outer loop, so a closer name in a later folder beats a looser name in an
    // earlier one.
    for (const QString& name : names) {
        for (const QString& folder : Folders) {
            if (HasDictionary(folder, name))
                return folder + u'/' + name + QStringLiteral(".dic");
        }
    }
    for (const QString& folder : Folders) {
        // This is the last resort: any country of the language, with folders in order and names
        // sorted within each folder.
        QStringList others = QDir(folder).entryList({language + QStringLiteral("_*.dic")}, QDir::Files, QDir::Name);
        for (const QString& other : others) {
            const QString name = other.chopped(4);
            if (HasDictionary(folder, name))
                return folder + u'/' + other;
        }
    }
    return {};
}

TQMSpellDictionaryChoice ChooseSpellDictionary(qint32 LangID, const QString& Named, const QStringList& Folders) {
    TQMSpellDictionaryChoice choice;
    choice.Locale = SpellLocaleOf(LangID);
    // A named dictionary is passed on unchecked, and Open reports it if it is unusable. Locale is
    // still filled in so the user sees the project's language.
    if (!Named.isEmpty()) {
        choice.FileName = Named;
        choice.Description = QStringLiteral("%1 (named)").arg(Named);
    } else if (choice.Locale.isEmpty()) {
        choice.Description = QStringLiteral("no dictionary for the language (LangID %1)").arg(LangID);
    } else if (choice.FileName = FindSpellDictionary(choice.Locale, Folders); choice.FileName.isEmpty()) {
        choice.Description = QStringLiteral("no dictionary installed for %1 (%2)")
                                 .arg(choice.Locale, LanguageName(LangIDToIndex(LangID)).trimmed());
    } else {
        choice.Description =
            QStringLiteral("%1 (%2)").arg(QFileInfo(choice.FileName).completeBaseName(), choice.FileName);
    }
    return choice;
}

TQMSpellDictionary::~TQMSpellDictionary() = default;

std::unique_ptr<TQMSpellDictionary> TQMSpellDictionary::Open(const QString& Path, QString& Error) {
    QString base = Path;
    // "x.dic", "x.aff" and "x" all lead to the base "x".
    if (base.endsWith(QStringLiteral(".dic")) || base.endsWith(QStringLiteral(".aff")))
        base.chop(4);
    const QString dic = base + QStringLiteral(".dic");
    const QString aff = base + QStringLiteral(".aff");
    QString why;
    // The || short-circuits, so Error names the first failing part, and the .dic is tested before
    // the .aff.
    if (!UsablePart(dic, why) || !UsablePart(aff, why)) {
        Error = why;
        return nullptr;
    }
    // The constructor is private, which make_unique cannot reach, so plain new is used.
    std::unique_ptr<TQMSpellDictionary> dictionary(new TQMSpellDictionary);
    dictionary->FFileName = dic;
    dictionary->FHunspell =
        std::make_unique<Hunspell>(QFile::encodeName(aff).constData(), QFile::encodeName(dic).constData());
    const QString encoding = QString::fromStdString(dictionary->FHunspell->get_dict_encoding());
    // This is the encoding declared by the .aff, compared without regard to case.
    dictionary->FUtf8 = encoding.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) == 0;
    if (!dictionary->FUtf8) {
        // Hunspell names the ISO encodings without the hyphen ICU wants.
        QString name = encoding;
        // For example, "ISO8859-15" becomes "ISO-8859-15". Other names, such as "KOI8-R", are
        // passed through unchanged.
        if (name.startsWith(QStringLiteral("ISO8859"), Qt::CaseInsensitive))
            name.insert(3, u'-');
        const QByteArray codec = name.toLatin1();
        dictionary->FEncoder = std::make_unique<QStringEncoder>(codec.constData());
        dictionary->FDecoder = std::make_unique<QStringDecoder>(codec.constData());
        // If the codec name is unknown, the partly built dictionary is freed when it goes out of
        // scope.
        if (!dictionary->FEncoder->isValid() || !dictionary->FDecoder->isValid()) {
            Error = QStringLiteral("\"%1\" is in %2, an encoding this program cannot read").arg(dic, encoding);
            return nullptr;
        }
    }
    return dictionary;
}

QString TQMSpellDictionary::Name() const {
    return QFileInfo(FFileName).completeBaseName();
}

bool TQMSpellDictionary::Encode(QStringView Word, std::string& Out) const {
    if (FUtf8) {
        const QByteArray bytes = Word.toUtf8();
        Out.assign(bytes.constData(), std::size_t(bytes.size()));
        return true;
    }
    const QByteArray bytes = FEncoder->encode(Word);
    // A character the 8-bit encoding lacks cannot be in its dictionary.
    if (FEncoder->hasError() || QString(FDecoder->decode(bytes)) != Word) {
        // A word that fails to encode is reported as unknown rather than being looked up with
        // changed letters.
        FEncoder->resetState();
        return false;
    }
    Out.assign(bytes.constData(), std::size_t(bytes.size()));
    return true;
}

QString TQMSpellDictionary::Decode(const std::string& Word) const {
    if (FUtf8)
        return QString::fromUtf8(Word.data(), qsizetype(Word.size()));
    return QString(FDecoder->decode(QByteArrayView(Word.data(), qsizetype(Word.size()))));
}

bool TQMSpellDictionary::IsKnown(QStringView Word) const {
    // Words over 100 characters are answered without asking Hunspell, since it would cut them
    // anyway.
    if (Word.size() > kMaxWordLength)
        return false;
    // The buffer is kept per thread, so its capacity is reused across the many lookups of one
    // check.
    thread_local std::string encoded;
    return Encode(Word, encoded) && FHunspell->spell(encoded);
}

QStringList TQMSpellDictionary::Suggestions(QStringView Word, int Max) const {
    QStringList result;
    std::string encoded;
    // An over-long or unencodable word gets no suggestions.
    if (Word.size() > kMaxWordLength || !Encode(Word, encoded))
        return result;
    // Hunspell returns its full list, which is cut after Max entries, so a Max of 0 or less gives
    // an empty result. Each suggestion is converted back from the dictionary's encoding.
    for (const std::string& suggestion : FHunspell->suggest(encoded)) {
        if (result.size() >= Max)
            break;
        result << Decode(suggestion);
    }
    return result;
}
