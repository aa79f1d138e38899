/*
 * Reads, queries and writes the set of check findings silenced in one project. The ignores live in
 * a vector in file order, and a multi-hash maps the two string hashes, packed into one 64-bit key,
 * to positions in that vector, so a lookup visits only the entries of one string. Every change to
 * the vector either appends and inserts the new position, or erases and rebuilds the whole index.
 * FromJson checks the whole document into locals and assigns the members only once all of it is
 * valid. Load goes through a size-bounded read, and Save will not replace a file on disk that does
 * not parse unless it is told to.
 */
#include "files/CheckIgnores.h"

#include "files/AtomicWrite.h"
#include "files/BoundedFile.h"
#include "files/JsonString.h"
#include "files/MessageText.h"
#include "model/LangProjectDB.h"

#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <algorithm>

namespace {

// Accepts only a JSON number that is a whole value in 0..4294967295. The range tests come first in
// the chain, so an out-of-range double such as 1e20 is never converted. The round trip through
// quint32 then rejects fractions: 3.5 becomes 3, which compares unequal.
bool ReadHash(const QJsonObject& Entry, const char* Key, const QString& Place, quint32& Value, QString& Error) {
    const QJsonValue v = Entry.value(QLatin1StringView(Key));
    const double d = v.toDouble(-1);
    if (!v.isDouble() || d < 0 || d > 4294967295.0 || d != double(quint32(d))) {
        Error = QStringLiteral("%1.%2: expected an unsigned 32-bit integer").arg(Place, QLatin1StringView(Key));
        return false;
    }
    Value = quint32(d);
    return true;
}

// An absent key passes only when it is not Required, and Value then keeps what it held. A key that
// is present but null, or of another type, fails even when it is optional.
bool ReadText(const QJsonObject& Entry, const char* Key, const QString& Place, bool Required, QString& Value,
              QString& Error) {
    const QJsonValue v = Entry.value(QLatin1StringView(Key));
    if (v.isUndefined() && !Required)
        return true;
    if (!v.isString()) {
        Error = QStringLiteral("%1.%2: expected a string").arg(Place, QLatin1StringView(Key));
        return false;
    }
    Value = v.toString();
    return true;
}

// Fails on the first key of Object that is not in Keys, quoting it cut to 80 characters by
// OneLine. With an empty Place the message starts with the key itself, as it does for the top
// level.
bool OnlyKeys(const QJsonObject& Object, std::initializer_list<const char*> Keys, const QString& Place,
              QString& Error) {
    for (auto it = Object.begin(); it != Object.end(); ++it) {
        if (std::none_of(Keys.begin(), Keys.end(), [&](const char* k) { return it.key() == QLatin1StringView(k); })) {
            Error = QStringLiteral("%1unknown key \"%2\"")
                        .arg(Place.isEmpty() ? QString() : Place + QStringLiteral(": "), OneLine(it.key(), 80));
            return false;
        }
    }
    return true;
}

} // namespace

// Appends to the whole path, so "a/NAME.qlp" gives "a/NAME.qlp.checks.json".
QString CheckIgnoresPath(const QString& ProjectPath) {
    return ProjectPath + QStringLiteral(".checks.json");
}

void TQMCheckIgnores::Clear() {
    FIgnores.clear();
    FSwitchedOff.clear();
    FOneMenu.clear();
    FIndex.clear();
}

// Needed after every erase: an erase shifts each later position in FIgnores, and the stored
// indices would then point one entry too far.
void TQMCheckIgnores::RebuildIndex() {
    FIndex.clear();
    for (qsizetype i = 0; i < qsizetype(FIgnores.size()); ++i)
        FIndex.insert(Key(FIgnores[std::size_t(i)].OValueCRC, FIgnores[std::size_t(i)].OwnerCRC), i);
}

// A QMultiHash keeps the values of one key next to each other, so the walk from constFind stops at
// the first iterator with another key. One string can have several ignored checks, each a separate
// entry under the same key.
bool TQMCheckIgnores::IsIgnored(quint32 OValueCRC, quint32 OwnerCRC, QAnyStringView Id) const {
    for (auto it = FIndex.constFind(Key(OValueCRC, OwnerCRC));
         it != FIndex.cend() && it.key() == Key(OValueCRC, OwnerCRC); ++it) {
        if (QAnyStringView::equal(FIgnores[std::size_t(it.value())].Check, Id))
            return true;
    }
    return false;
}

// Returns at once for a project with no ignores, without building a key.
bool TQMCheckIgnores::IsIgnored(const TQMLangItem& Item, QAnyStringView Id) const {
    return !FIndex.isEmpty() && IsIgnored(Item.OValueCRC, Item.OwnerCRC, Id);
}

bool TQMCheckIgnores::IsSwitchedOff(QAnyStringView Id) const {
    return std::any_of(FSwitchedOff.begin(), FSwitchedOff.end(),
                       [&](const QString& Off) { return QAnyStringView::equal(Off, Id); });
}

bool TQMCheckIgnores::IsOneMenu(QStringView Group) const {
    return FOneMenu.contains(Group);
}

// Comparing with the current state first keeps FOneMenu free of duplicates. The false return lets
// the caller skip a save when nothing changed.
bool TQMCheckIgnores::SetOneMenu(const QString& Group, bool OneMenu) {
    if (IsOneMenu(Group) == OneMenu)
        return false;
    if (OneMenu)
        FOneMenu << Group;
    else
        FOneMenu.removeAll(Group);
    return true;
}

// The duplicate test keeps each pair of hashes and check to one entry added here. After push_back
// the new position is size - 1, so the index takes it without a rebuild.
bool TQMCheckIgnores::AddIgnore(const TQMLangItem& Item, QAnyStringView Id, const QString& Note) {
    if (IsIgnored(Item, Id))
        return false;
    FIgnores.push_back({Item.OValueCRC, Item.OwnerCRC, Id.toString(), Item.OValue, Note});
    FIndex.insert(Key(Item.OValueCRC, Item.OwnerCRC), qsizetype(FIgnores.size()) - 1);
    return true;
}

// Removes only the first match. Entries read by FromJson are not made unique, so a second equal
// entry from a file would stay.
bool TQMCheckIgnores::RemoveIgnore(const TQMLangItem& Item, QAnyStringView Id) {
    const auto it = std::find_if(FIgnores.begin(), FIgnores.end(), [&](const TQMCheckIgnore& Ignore) {
        return Ignore.OValueCRC == Item.OValueCRC && Ignore.OwnerCRC == Item.OwnerCRC &&
               QAnyStringView::equal(Ignore.Check, Id);
    });
    if (it == FIgnores.end())
        return false;
    FIgnores.erase(it);
    RebuildIndex();
    return true;
}

// removeIf drops every equal id, including duplicates a caller might have added some other way.
bool TQMCheckIgnores::SetSwitchedOff(QAnyStringView Id, bool Off) {
    if (IsSwitchedOff(Id) == Off)
        return false;
    if (Off)
        FSwitchedOff << Id.toString();
    else
        FSwitchedOff.removeIf([&](const QString& S) { return QAnyStringView::equal(S, Id); });
    return true;
}

// Builds the text by hand so that the keys come in a fixed order and each ignore stays on one
// line. "SwitchedOff" is always written, even when empty. "OneMenu" is written only when it names
// a group, and optional fields only when they are not empty.
QByteArray TQMCheckIgnores::ToJson() const {
    QByteArray out = "{\n    \"SwitchedOff\": [";
    for (qsizetype i = 0; i < FSwitchedOff.size(); ++i) {
        if (i > 0)
            out += ", ";
        AppendJsonString(out, FSwitchedOff[i]);
    }
    out += "],\n";
    if (!FOneMenu.isEmpty()) {
        out += "    \"OneMenu\": [";
        for (qsizetype i = 0; i < FOneMenu.size(); ++i) {
            if (i > 0)
                out += ", ";
            AppendJsonString(out, FOneMenu[i]);
        }
        out += "],\n";
    }
    out += "    \"Ignored\": [";
    for (std::size_t i = 0; i < FIgnores.size(); ++i) {
        const TQMCheckIgnore& ignore = FIgnores[i];
        // The comma goes before every entry but the first, so no trailing comma is left for the
        // parser to reject.
        out += i == 0 ? "\n" : ",\n";
        out += "        {\"OValueCRC\": " + QByteArray::number(ignore.OValueCRC) +
               ", \"OwnerCRC\": " + QByteArray::number(ignore.OwnerCRC) + ", \"Check\": ";
        AppendJsonString(out, ignore.Check);
        if (!ignore.OValue.isEmpty()) {
            out += ", \"OValue\": ";
            AppendJsonString(out, ignore.OValue);
        }
        if (!ignore.Note.isEmpty()) {
            out += ", \"Note\": ";
            AppendJsonString(out, ignore.Note);
        }
        out += "}";
    }
    // With no entries the list closes on the same line, as "Ignored": []. Otherwise the bracket
    // gets its own indented line.
    out += FIgnores.empty() ? "]\n}\n" : "\n    ]\n}\n";
    return out;
}

bool TQMCheckIgnores::FromJson(const QByteArray& Json, QString& Error) {
    // Cleared first so that every early return, including the parse errors below that do not go
    // through fail, leaves the lists empty.
    Clear();
    const QByteArray text = Json.startsWith("\xEF\xBB\xBF") ? Json.mid(3) : Json;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(text, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        const QByteArray before = text.left(parseError.offset);
        Error = QStringLiteral("line %1: %2").arg(before.count('\n') + 1).arg(parseError.errorString());
        return false;
    }
    if (!document.isObject()) {
        Error = QStringLiteral("expected an object at the top level");
        return false;
    }
    const QJsonObject root = document.object();
    // The result is collected in these locals and moved into the members only at the end, so no
    // half-read file ever becomes the set.
    std::vector<TQMCheckIgnore> ignores;
    QStringList off;
    const auto fail = [this, &Error](const QString& Why) {
        Clear();
        Error = Why;
        return false;
    };
    if (!OnlyKeys(root, {"SwitchedOff", "OneMenu", "Ignored"}, {}, Error))
        return fail(Error);
    QStringList oneMenu;
    const QJsonValue oneMenuValue = root.value(QLatin1StringView("OneMenu"));
    if (!oneMenuValue.isUndefined() && !oneMenuValue.isArray())
        return fail(QStringLiteral("OneMenu: expected a list of group names"));
    const QJsonArray oneMenuList = oneMenuValue.toArray();
    for (qsizetype i = 0; i < oneMenuList.size(); ++i) {
        if (!oneMenuList[i].isString())
            return fail(QStringLiteral("OneMenu[%1]: expected a group name").arg(i));
        // A repeated group name is dropped and the first one kept, so a re-saved file lists each
        // group once.
        if (!oneMenu.contains(oneMenuList[i].toString()))
            oneMenu << oneMenuList[i].toString();
    }
    const QJsonValue offValue = root.value(QLatin1StringView("SwitchedOff"));
    if (!offValue.isUndefined() && !offValue.isArray())
        return fail(QStringLiteral("SwitchedOff: expected a list of check ids"));
    const QJsonArray offList = offValue.toArray();
    for (qsizetype i = 0; i < offList.size(); ++i) {
        // An empty check id is refused here, while an empty OneMenu group name is accepted.
        if (!offList[i].isString() || offList[i].toString().isEmpty())
            return fail(QStringLiteral("SwitchedOff[%1]: expected a check id").arg(i));
        if (!off.contains(offList[i].toString()))
            off << offList[i].toString();
    }
    const QJsonValue ignoredValue = root.value(QLatin1StringView("Ignored"));
    if (!ignoredValue.isUndefined() && !ignoredValue.isArray())
        return fail(QStringLiteral("Ignored: expected a list of entries"));
    const QJsonArray ignoredList = ignoredValue.toArray();
    for (qsizetype i = 0; i < ignoredList.size(); ++i) {
        const QString place = QStringLiteral("Ignored[%1]").arg(i);
        if (!ignoredList[i].isObject())
            return fail(place + QStringLiteral(": expected an object"));
        const QJsonObject entry = ignoredList[i].toObject();
        TQMCheckIgnore ignore;
        // The readers run in this order and stop at the first failure, so Error names the first
        // bad key of the entry.
        if (!OnlyKeys(entry, {"OValueCRC", "OwnerCRC", "Check", "OValue", "Note"}, place, Error) ||
            !ReadHash(entry, "OValueCRC", place, ignore.OValueCRC, Error) ||
            !ReadHash(entry, "OwnerCRC", place, ignore.OwnerCRC, Error) ||
            !ReadText(entry, "Check", place, true, ignore.Check, Error) ||
            !ReadText(entry, "OValue", place, false, ignore.OValue, Error) ||
            !ReadText(entry, "Note", place, false, ignore.Note, Error))
            return fail(Error);
        // ReadText accepts "" for the required Check, so an empty id is refused separately.
        if (ignore.Check.isEmpty())
            return fail(place + QStringLiteral(".Check: expected a check id"));
        ignores.push_back(std::move(ignore));
    }
    FIgnores = std::move(ignores);
    FSwitchedOff = std::move(off);
    FOneMenu = std::move(oneMenu);
    RebuildIndex();
    return true;
}

bool TQMCheckIgnores::Load(const QString& FileName, QString& Error) {
    // Cleared first so that a failed or missing file leaves nothing behind from a set loaded
    // before.
    Clear();
    // A missing file, or a link to one, is a project nobody silenced anything in yet.
    if (!QFileInfo::exists(FileName))
        return true;
    // A pipe or /dev/zero put there would hang the check and the editor's opening of the project.
    QByteArray json;
    if (const TQMLoadResult read = ReadBoundedFile(FileName, kIgnoreFileBound, json); !read) {
        Error = read.Message();
        return false;
    }
    QString why;
    // why holds the place and the reason; Error adds the file name in front of them.
    if (!FromJson(json, why)) {
        Error = QStringLiteral("\"%1\" is not a valid ignore file: %2").arg(FileName, why);
        return false;
    }
    return true;
}

TQMWriteResult TQMCheckIgnores::Save(const QString& FileName, bool OverwriteDamaged) const {
    // The file on disk is loaded into a separate object, so this set is untouched by the test. A
    // file that parses is then replaced whole, even if it holds other ignores; a missing file
    // skips the test.
    if (!OverwriteDamaged && QFileInfo::exists(FileName)) {
        TQMCheckIgnores onDisk;
        QString error;
        if (!onDisk.Load(FileName, error))
            return TQMWriteResult::Failure(
                FileName,
                QStringLiteral("the file there is not a valid ignore file and was left as it is (%1)").arg(error));
    }
    const QByteArray json = ToJson();
    return WriteFileAtomically(FileName, [&json](QIODevice& Device, QString& Error) {
        return WriteAll(Device, json.constData(), json.size(), Error);
    });
}
