/*
 * Links the project's strings to the units of PO and XLIFF exchange files. A unit is named by its
 * group and an id made of the string's two hashes in hex, plus an occurrence number for repeats;
 * the repeats are counted in project order across all groups. Export (UnitIds) and import
 * (TQMImportCollector) must therefore walk groups and items in the same order. The collector
 * indexes every string when it is built, takes units one at a time through Add, AddUnknown and
 * SetLanguage while counting the outcomes, and Finish hands back the changes, which ApplyImport
 * writes into the project. Texts are converted between the stored form, with CR line breaks, and
 * the exchanged form, with LF.
 */
#include "files/ExchangeUnits.h"

#include "files/MessageText.h"
#include "files/TextField.h"
#include "model/LangIDTable.h"

#include <QFileInfo>

#include <algorithm>

// The words come in a fixed order: don't-translate, pro version, new.
QStringList FlagWords(TQMLangFlags Flags) {
    QStringList words;
    if (Flags.testFlag(lfDontTranslate))
        words << kFlagDontTranslate.toString();
    if (Flags.testFlag(lfProVersion))
        words << kFlagProVersion.toString();
    if (Flags.testFlag(lfNewValue))
        words << kFlagNew.toString();
    return words;
}

// Each CR becomes LF. Code units a file cannot carry become U+FFFD: controls other than tab and
// LF, FFFE and FFFF, and unpaired surrogates. The length never changes, so the indices of Stored
// and out match, and CR LF becomes two LFs.
QString ExchangeText(const QString& Stored) {
    QString out = Stored;
    QChar* data = nullptr;
    const qsizetype size = out.size();
    for (qsizetype i = 0; i < size; ++i) {
        const char16_t c = Stored[i].unicode();
        char16_t replacement = 0;
        if (c == u'\r') {
            replacement = u'\n';
        } else if (c < 0x20 && c != u'\t' && c != u'\n') {
            replacement = 0xFFFD;
        } else if (c == 0xFFFE || c == 0xFFFF) {
            replacement = 0xFFFD;
        } else if (QChar::isHighSurrogate(c)) {
            // A valid pair is stepped over whole, so its low half is not then taken as an unpaired
            // surrogate.
            if (i + 1 < size && QChar::isLowSurrogate(Stored[i + 1].unicode()))
                ++i;
            else
                replacement = 0xFFFD;
        } else if (QChar::isLowSurrogate(c)) {
            replacement = 0xFFFD;
        }
        if (replacement != 0) {
            if (data == nullptr)
                data = out.data(); // detaches only for a text that needs a change
            data[i] = QChar(replacement);
        }
    }
    return out;
}

// Turns every line break, whether CR LF, a lone CR or a lone LF, into one CR: "a\r\nb\nc" becomes
// "a\rb\rc". A text with no break is returned as it is, without a copy.
QString StoredText(const QString& Exchanged) {
    if (!Exchanged.contains(u'\n') && !Exchanged.contains(u'\r'))
        return Exchanged;
    QString out;
    out.reserve(Exchanged.size());
    for (qsizetype i = 0; i < Exchanged.size(); ++i) {
        const QChar c = Exchanged[i];
        if (c == u'\r') {
            if (i + 1 < Exchanged.size() && Exchanged[i + 1] == u'\n')
                ++i;
            out += u'\r';
        } else if (c == u'\n') {
            out += u'\r';
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// Always writes 8 uppercase digits with leading zeros kept, so 0x1A gives "0000001A".
void AppendHex(QString& Out, quint32 Value) {
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    for (int shift = 28; shift >= 0; shift -= 4)
        Out += QChar(kDigits[(Value >> shift) & 0xF]);
}

quint64 HashPair(quint32 ValueCRC, quint32 OwnerCRC) {
    return (quint64(ValueCRC) << 32) | OwnerCRC;
}

} // namespace

// For example, ValueCRC 0x1A, OwnerCRC 0 and Occurrence 2 give "0000001A-00000000-2". The first
// occurrence carries no suffix.
QString UnitId(quint32 ValueCRC, quint32 OwnerCRC, int Occurrence) {
    QString id;
    id.reserve(20);
    AppendHex(id, ValueCRC);
    id += u'-';
    AppendHex(id, OwnerCRC);
    if (Occurrence > 1)
        id += u'-' + QString::number(Occurrence);
    return id;
}

// seen counts each hash pair over the whole project, not per group, so the n-th string with the
// same pair gets n wherever it stands. The collector's constructor counts the same way, and the
// two must stay in step.
std::vector<QString> UnitIds(const TQMLangProjectDB& ProjectDB) {
    std::vector<QString> ids;
    ids.reserve(std::size_t(ProjectDB.ValueCount()));
    QHash<quint64, int> seen;
    seen.reserve(ProjectDB.ValueCount());
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items)
            ids.push_back(UnitId(item->OValueCRC, item->OwnerCRC, ++seen[HashPair(item->OValueCRC, item->OwnerCRC)]));
    }
    return ids;
}

QString UnitName(const QString& Group, const QString& Id) {
    return Group + u'|' + Id;
}

namespace {

// Group names are told apart without regard to case in a project, and so they are here.
QString GroupKey(const QString& Group) {
    // ExchangeText comes first, so that a group name as it travelled in a file, with LF for CR,
    // still finds its group.
    return UpperCaseCodeUnits(ExchangeText(Group));
}

// Exactly 8 digits are required. toUInt with base 16 also takes lowercase digits, so "0000001a"
// names the same string as "0000001A".
bool ParseHex(QStringView Text, quint32& Value) {
    if (Text.size() != 8)
        return false;
    bool ok = false;
    Value = Text.toUInt(&ok, 16);
    return ok;
}

// The two hashes and the occurrence an id names; false for an id that is none of ours.
bool ParseUnitId(QStringView Id, quint32& ValueCRC, quint32& OwnerCRC, int& Occurrence) {
    // At least 17 code units are needed: 8 hex digits, '-', and 8 hex digits.
    if (Id.size() < 17 || Id[8] != u'-' || !ParseHex(Id.first(8), ValueCRC) || !ParseHex(Id.sliced(9, 8), OwnerCRC))
        return false;
    Occurrence = 1;
    if (Id.size() == 17)
        return true;
    if (Id[17] != u'-')
        return false;
    bool ok = false;
    // The re-spelling test rejects forms such as "02", "+2" or "1", which toInt would accept.
    Occurrence = Id.sliced(18).toInt(&ok);
    // Spelt exactly as written, so that one string has one id.
    return ok && Occurrence > 1 && QString::number(Occurrence) == Id.sliced(18);
}

} // namespace

// Hashes all four fields, so equal hash pairs in different groups or occurrences fall into
// different buckets.
size_t qHash(const TQMUnitKey& Key, size_t Seed) {
    return qHashMulti(Seed, Key.Group, Key.ValueCRC, Key.OwnerCRC, Key.Occurrence);
}

// Walks the groups and items in the same order, and with the same project-wide occurrence count,
// as UnitIds, so an exported id maps back to its item. Positions in FItems are the indices that
// Changes carry, and FLineOf holds one slot per item, 0 meaning no unit has been seen for it.
TQMImportCollector::TQMImportCollector(const TQMLangProjectDB& ProjectDB, QString FileName, TQMImportOptions Options)
    : FDB(ProjectDB), FNames(ProjectDB), FFileName(std::move(FileName)), FOptions(Options) {
    FItems.reserve(std::size_t(ProjectDB.ValueCount()));
    FIndexByKey.reserve(ProjectDB.ValueCount());
    QHash<quint64, int> seen;
    seen.reserve(ProjectDB.ValueCount());
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        FGroupByKey.insert(GroupKey(group.GroupName), g);
        for (const pQMLangItem item : group.Items) {
            const int occurrence = ++seen[HashPair(item->OValueCRC, item->OwnerCRC)];
            FIndexByKey.insert({g, item->OValueCRC, item->OwnerCRC, occurrence}, qint32(FItems.size()));
            FItems.push_back(item);
        }
    }
    FLineOf.assign(FItems.size(), 0);
}

std::optional<qint32> TQMImportCollector::Find(const QString& Group, const QString& Id) {
    // Consecutive calls with the same group reuse the cached index, including a cached -1 for a
    // group the project does not have.
    if (Group != FLastGroup || FLastGroupIndex < -1) {
        FLastGroup = Group;
        FLastGroupIndex = FGroupByKey.value(GroupKey(Group), -1);
    }
    TQMUnitKey key{FLastGroupIndex, 0, 0, 0};
    // An unknown group or an id in another form gives nullopt, which Add counts as a unit not in
    // the project.
    if (FLastGroupIndex < 0 || !ParseUnitId(Id, key.ValueCRC, key.OwnerCRC, key.Occurrence))
        return std::nullopt;
    const auto found = FIndexByKey.constFind(key);
    if (found == FIndexByKey.cend())
        return std::nullopt;
    return *found;
}

QString TQMImportCollector::Where(qint64 Line) const {
    return Line > 0 ? QStringLiteral("%1:%2").arg(FFileName).arg(Line) : FFileName;
}

// Returns false only for an error that stops the whole import: a unit seen twice, or a target too
// long or holding a zero character. Every other outcome is counted in the report and returns true.
bool TQMImportCollector::Add(const TQMReadUnit& Unit) {
    TQMImportReport& report = FResult.Report;
    ++report.Units;
    const QString name = OneLine(UnitName(Unit.Group, Unit.Id), kShownNameLength);
    // A unit that is not ours is only counted, whatever it holds: files from other projects and
    // tools hold many such units, and their ids are unique only within their own file or context.
    const std::optional<qint32> found = Find(Unit.Group, Unit.Id);
    if (!found) {
        ++report.Unknown;
        report.Lines
            << QStringLiteral("%1: unit \"%2\" is not in the project; not applied").arg(Where(Unit.Line), name);
        return true;
    }
    FBelongs = true;
    const qint32 index = *found;
    // Two units for one string of ours: which one the translator meant nobody can say.
    qint64& firstLine = FLineOf[std::size_t(index)];
    if (firstLine != 0) {
        FError = QStringLiteral("%1: unit \"%2\" appears twice (first at line %3)")
                     .arg(Where(Unit.Line), name)
                     .arg(firstLine);
        return false;
    }
    // Set before the source and storability tests, so a refused unit still counts as seen. A
    // second unit for the string is then still an error, and Finish does not count the string
    // untouched. A unit without a line stores -1, which differs from 0.
    firstLine = Unit.Line > 0 ? Unit.Line : -1;

    const TQMLangItem& item = *FItems[std::size_t(index)];
    // The source is compared in exchanged form, since that is the form the export wrote.
    if (Unit.Source != ExchangeText(item.OValue)) {
        ++report.Refused;
        report.Lines << QStringLiteral("%1: unit \"%2\" refused: its source is no longer the native text of %3 "
                                       "(the project changed since the export)")
                            .arg(Where(Unit.Line), name, FNames.Name(index));
        return true;
    }
    if (!Unit.Unstorable.isEmpty()) {
        ++report.Unstorable;
        report.Lines << QStringLiteral("%1: unit \"%2\" refused: %3; not applied")
                            .arg(Where(Unit.Line), name, OneLine(Unit.Unstorable, kShownNameLength));
        return true;
    }
    if (Unit.Target) {
        const QString stored = StoredText(*Unit.Target);
        // The length is measured on the stored form, since StoredText can shorten each CR LF to
        // one CR.
        if (stored.size() > kMaxTextLength) {
            FError = QStringLiteral("%1: the target of unit \"%2\" is longer than %3 characters (%4), more than a "
                                    "project file holds")
                         .arg(Where(Unit.Line), name)
                         .arg(kMaxTextLength)
                         .arg(stored.size());
            return false;
        }
        if (stored.contains(QChar(0))) {
            FError = QStringLiteral("%1: the target of unit \"%2\" contains a zero character, which a project file "
                                    "cannot hold")
                         .arg(Where(Unit.Line), name);
            return false;
        }
    }
    if (Unit.EmptyTarget)
        ++report.EmptyTargets;

    const TQMStringState now = TQMStringState::Of(item);
    TQMStringState next = now;
    // A target as it went out leaves the translation exactly as it is: a text can hold a line
    // feed of its own, which travels as the line break that a paragraph break becomes.
    if (Unit.Target && *Unit.Target != ExchangeText(item.TValue))
        next.TValue = StoredText(*Unit.Target);
    // The first case that applies decides. An empty PO message keeps the string translated only if
    // it was translated with an empty text; a completeness mark in the file comes next; and only
    // then does the option mark a changed text complete.
    if (Unit.EmptyPoMessage)
        next.IsTranslated = item.IsTranslated && item.TValue.isEmpty();
    else if (Unit.Complete)
        next.IsTranslated = *Unit.Complete;
    else if (FOptions.CompleteChanged && next.TValue != now.TValue)
        next.IsTranslated = true;
    // The file's new mark replaces the string's own, then is cleared when the text or its
    // completeness changed.
    next.Flags.setFlag(lfNewValue, Unit.New);
    // A string the translator changed has been looked at, as in the editor.
    if (next.TValue != now.TValue || next.IsTranslated != now.IsTranslated)
        next.Flags.setFlag(lfNewValue, false);
    // Only real changes are collected, each with its position in FItems.
    if (next == now) {
        ++report.Unchanged;
    } else {
        ++report.Changed;
        FResult.Changes.push_back({index, std::move(next)});
    }
    return true;
}

// Counts as read and not applied an entry that never reached Add. Why, when given, replaces the
// default wording.
void TQMImportCollector::AddUnknown(const QString& Name, qint64 Line, const QString& Why) {
    ++FResult.Report.Units;
    ++FResult.Report.Unknown;
    FResult.Report.Lines << QStringLiteral("%1: \"%2\" %3; not applied")
                                .arg(Where(Line), OneLine(Name, kShownNameLength),
                                     Why.isEmpty() ? QStringLiteral("names no string of the project") : Why);
}

// A blank tag is ignored. An unknown tag only adds a line to FLanguageLines, which Finish shows
// only for a file that belongs to the project. Of several known tags, the last one wins.
void TQMImportCollector::SetLanguage(const QString& Tag, qint64 Line) {
    if (Tag.trimmed().isEmpty())
        return;
    qint32 langId = 0;
    if (!ExchangeLanguageToLangID(Tag, langId)) {
        FLanguageLines << QStringLiteral("%1: the language \"%2\" is none the project can name; the project's "
                                         "language stays")
                              .arg(Where(Line), OneLine(Tag, kShownNameLength));
        return;
    }
    // LCIDs that share a tag (1072) are one language: the project keeps its own.
    if (LangIDToLanguageTag(FDB.LangCode) == LangIDToLanguageTag(langId))
        return;
    FLangCode = langId;
}

TQMImportResult TQMImportCollector::Finish() {
    TQMImportReport& report = FResult.Report;
    // Slots still at 0 are strings that no unit named.
    for (const qint64 line : FLineOf) {
        if (line == 0)
            ++report.Untouched;
    }
    // The language of a file that names none of our strings is some other project's.
    if (!FBelongs) {
        report.NothingBelongs = FFileName;
    } else {
        report.Lines << FLanguageLines;
        if (FLangCode) {
            FResult.LangCode = FLangCode;
            report.NewLanguage =
                QStringLiteral("%1 (language identifier %2)").arg(LangIDToLanguageTag(*FLangCode)).arg(*FLangCode);
        }
    }
    // The result is moved out, so the collector holds no result after this.
    return std::move(FResult);
}

// The first six lines always appear, the optional ones only when they are set, and the detail
// lines come last.
QStringList TQMImportReport::Text() const {
    QStringList text;
    text << QStringLiteral("Units read: %1").arg(Units);
    text << QStringLiteral("Strings changed: %1").arg(Changed);
    text << QStringLiteral("Units unchanged: %1").arg(Unchanged);
    text << QStringLiteral("Units refused (source changed): %1").arg(Refused);
    text << QStringLiteral("Units not in the project: %1").arg(Unknown);
    text << QStringLiteral("Strings without a unit, left as they were: %1").arg(Untouched);
    if (!NothingBelongs.isEmpty())
        text << QStringLiteral("Nothing in \"%1\" belongs to this project; nothing was changed").arg(NothingBelongs);
    if (!NewLanguage.isEmpty())
        text << QStringLiteral("Project language changed to %1").arg(NewLanguage);
    if (Unstorable > 0)
        text << QStringLiteral("Units refused (target cannot be stored): %1").arg(Unstorable);
    if (EmptyTargets > 0)
        text << QStringLiteral("Units with an empty target, translation kept: %1").arg(EmptyTargets);
    text << Lines;
    return text;
}

// Tries the tag as it stands first. Failing that, it takes a bare language of 2 or 3 letters, in
// any case, such as "EN", and picks a matching identifier by the rules below.
bool ExchangeLanguageToLangID(const QString& Tag, qint32& LangID) {
    if (LanguageTagToLangID(Tag, LangID))
        return true;
    const QString bare = Tag.trimmed().toLower();
    if (bare.size() < 2 || bare.size() > 3 ||
        !std::all_of(bare.begin(), bare.end(), [](QChar c) { return c >= u'a' && c <= u'z'; }))
        return false;
    // Where the language's usual form is not the one Windows numbers first.
    if (bare == u"zh")
        return LanguageTagToLangID(QStringLiteral("zh-CN"), LangID);
    if (bare == u"es")
        return LanguageTagToLangID(QStringLiteral("es-ES"), LangID);
    // Otherwise the language's default sublanguage (1), or failing that its lowest identifier.
    const QString prefix = bare + u'-';
    std::optional<qint32> lowest;
    for (int i = 0; i < kLanguageCount; ++i) {
        const qint32 id = LanguageIDs[std::size_t(i)];
        if (!QString::fromLatin1(LanguageTags[std::size_t(i)]).toLower().startsWith(prefix))
            continue;
        // The sublanguage is the bits above the lowest 10, so an id of 0x0407 gives 0x0407 >> 10 =
        // 1 and is taken at once.
        if ((id >> 10) == 1) {
            LangID = id;
            return true;
        }
        if (!lowest || id < *lowest)
            lowest = id;
    }
    if (lowest)
        LangID = *lowest;
    return lowest.has_value();
}

// Any suffix but po or pot, in any case, goes to XLIFF, including suffixes this code does not
// know.
TQMExchangeFormat ExchangeFormatOf(const QString& FileName) {
    const QString suffix = QFileInfo(FileName).suffix().toLower();
    return suffix == QStringLiteral("po") || suffix == QStringLiteral("pot") ? TQMExchangeFormat::Po
                                                                             : TQMExchangeFormat::Xliff;
}

TQMWriteResult ExportTranslations(const QString& FileName, const TQMLangProjectDB& ProjectDB,
                                  TQMExchangeFormat Format) {
    return Format == TQMExchangeFormat::Po ? ExportPo(FileName, ProjectDB) : ExportXliff(FileName, ProjectDB);
}

TQMImportResult ReadTranslations(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMExchangeFormat Format,
                                 TQMImportOptions Options) {
    return Format == TQMExchangeFormat::Po ? ReadPo(FileName, ProjectDB, Options)
                                           : ReadXliff(FileName, ProjectDB, Options);
}

// Nothing is applied unless Ok. Each change's index is resolved by FindValue into a group and a
// value, and a change whose index no longer resolves is skipped. The language is set last.
void ApplyImport(TQMLangProjectDB& ProjectDB, const TQMImportResult& Result) {
    if (!Result.Ok)
        return;
    for (const TQMImportedString& change : Result.Changes) {
        qint32 group = 0;
        qint32 value = 0;
        if (ProjectDB.FindValue(change.Index, group, value))
            change.State.ApplyTo(*ProjectDB.GetValue(quint32(group), quint32(value)));
    }
    if (Result.LangCode)
        ProjectDB.LangCode = *Result.LangCode;
}
