/*
 * Converts a language project between the model and its JSON text. ProjectDBToJson walks groups
 * and items in model order and writes them through TQMJsonWriter, one member per line at four
 * spaces per level. ProjectDBFromJson empties the model, drops a leading byte-order mark and
 * rewrites in-string U+FEFF bytes as escapes so the parser keeps them. It then parses and maps any
 * parse error offset back to a line and column of the user's text. TQMJsonProjectBuilder checks
 * every key and value and adds items through AddValue, stopping at the first problem with a dotted
 * path such as "Groups[2].Items[5].Flags[1]".
 */
#include "files/ProjectJson.h"

#include "files/JsonString.h"
#include "files/MessageText.h"
#include "model/LangProjectDB.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

namespace {

// ---- Writing -----------------------------------------------------------------------------

constexpr struct {
    // Pairs each model flag with its JSON spelling; the same table drives writing and reading, so
    // its order is the order names appear in a written Flags array.
    TQMLangFlag flag;
    const char* name;
} kFlagNames[] = {{lfDontTranslate, "lfDontTranslate"}, {lfProVersion, "lfProVersion"}, {lfNewValue, "lfNewValue"}};

// Each call writes whole lines into Out. The caller passes Last for the final member of an object
// or array so End leaves out the comma, since JSON does not allow a trailing one.
class TQMJsonWriter {
public:
    QByteArray Out;

    // Name goes in unescaped; every caller passes a fixed identifier.
    void Key(int Depth, const char* Name) {
        Out.append(Depth * 4, ' ');
        Out += '"';
        Out += Name;
        Out += "\": ";
    }
    // The value's escaping is left to AppendJsonString.
    void Text(int Depth, const char* Name, const QString& Value, bool Last = false) {
        Key(Depth, Name);
        AppendJsonString(Out, Value);
        End(Last);
    }
    void Number(int Depth, const char* Name, qint64 Value, bool Last = false) {
        Key(Depth, Name);
        Out += QByteArray::number(Value);
        End(Last);
    }
    void Bool(int Depth, const char* Name, bool Value, bool Last = false) {
        Key(Depth, Name);
        Out += Value ? "true" : "false";
        End(Last);
    }
    // A negative Depth means the bracket follows a Key on the same line, as in "Groups": [, so no
    // indentation is added.
    void Open(int Depth, char Bracket) {
        if (Depth >= 0)
            Out.append(Depth * 4, ' ');
        Out += Bracket;
        Out += '\n';
    }
    void Close(int Depth, char Bracket, bool Last) {
        Out.append(Depth * 4, ' ');
        Out += Bracket;
        End(Last);
    }
    void End(bool Last) { Out += Last ? "\n" : ",\n"; }
};

QString VersionText(const TQMLangVersion& Version) {
    return QStringLiteral("%1.%2.%3.%4").arg(Version.Major).arg(Version.Minor).arg(Version.High).arg(Version.Low);
}

// ---- Reading -----------------------------------------------------------------------------

// How much of a key from the file a message shows.
constexpr qsizetype kShownKeyLength = 80;

// Builds the error path: KeyPath("Groups[2]", "Items") gives "Groups[2].Items"; at top level the
// empty path gives just the key.
QString KeyPath(const QString& Path, const char* Key) {
    const QString key = QString::fromLatin1(Key);
    return Path.isEmpty() ? key : Path + u'.' + key;
}

// For example IndexPath("Groups[2]", "Items", 5) gives "Groups[2].Items[5]".
QString IndexPath(const QString& Path, const char* Key, qsizetype Index) {
    return KeyPath(Path, Key) + QStringLiteral("[%1]").arg(Index);
}

// Every check returns false on failure after Fail has set Error, and each caller returns at once,
// so only the first problem is reported and nothing after it is read. Values are stored into FDB
// as soon as each passes.
class TQMJsonProjectBuilder {
public:
    explicit TQMJsonProjectBuilder(TQMLangProjectDB& ProjectDB) : FDB(ProjectDB) {}

    QString Error;

    // Keys are checked before any value, so an unknown key is reported ahead of a bad value
    // elsewhere in the same object.
    bool Build(const QJsonObject& Root) {
        if (!CheckKeys(Root, {},
                       {"LangAuthor", "LangName", "LangComment", "LangCode", "LangVersion", "LangType", "Groups"}, {}))
            return false;
        if (!Text(Root, {}, "LangAuthor", FDB.LangAuthor) || !Text(Root, {}, "LangName", FDB.LangName) ||
            !Text(Root, {}, "LangComment", FDB.LangComment) || !LangCode(Root) || !LangVersion(Root) || !LangType(Root))
            return false;
        const QJsonValue groups = Root.value(QStringLiteral("Groups"));
        if (!groups.isArray())
            return Fail(QStringLiteral("Groups"), QStringLiteral("expected an array"));
        const QJsonArray groupArray = groups.toArray();
        for (qsizetype g = 0; g < groupArray.size(); ++g) {
            if (!Group(groupArray.at(g), IndexPath({}, "Groups", g)))
                return false;
        }
        return true;
    }

private:
    // Always false, so a check can end with "return Fail(...)".
    bool Fail(const QString& Path, const QString& Message) {
        Error = Path.isEmpty() ? Message : Path + QStringLiteral(": ") + Message;
        return false;
    }

    // A name is known if it is in either list; QJsonObject already keeps a single value per key,
    // so duplicates are not seen here.
    bool CheckKeys(const QJsonObject& Object, const QString& Path, std::initializer_list<const char*> Required,
                   std::initializer_list<const char*> Optional) {
        // Unknown keys first: a misspelt key is also a missing one, and its own name is the better hint.
        for (auto it = Object.begin(); it != Object.end(); ++it) {
            const QString key = it.key();
            bool known = false;
            for (const auto& list : {Required, Optional}) {
                for (const char* name : list)
                    known = known || key == QLatin1StringView(name);
            }
            if (!known)
                return Fail(Path, QStringLiteral("unknown key \"%1\"").arg(OneLine(key, kShownKeyLength)));
        }
        for (const char* key : Required) {
            if (!Object.contains(QLatin1StringView(key)))
                return Fail(Path, QStringLiteral("missing \"%1\"").arg(QLatin1StringView(key)));
        }
        return true;
    }

    // A missing key yields an undefined value, which is not a string and fails the same way as a
    // wrong type.
    bool Text(const QJsonObject& Object, const QString& Path, const char* Key, QString& Out) {
        const QJsonValue value = Object.value(QLatin1StringView(Key));
        if (!value.isString())
            return Fail(KeyPath(Path, Key), QStringLiteral("expected a string"));
        Out = value.toString();
        // A text field ends at its first zero, so such a text would be cut without a word on saving.
        if (Out.contains(QChar(u'\0')))
            return Fail(KeyPath(Path, Key), QStringLiteral("a text cannot hold the character U+0000"));
        return true;
    }

    // JSON numbers arrive as doubles: 3.0 passes, 3.5 fails the floor test, and a string or
    // missing value fails isDouble. Both bounds are inclusive, and every 32-bit integer is exact
    // in a double, so the cast loses nothing.
    bool Integer(const QJsonObject& Object, const QString& Path, const char* Key, double Min, double Max,
                 const QString& Expected, qint64& Out) {
        const QJsonValue value = Object.value(QLatin1StringView(Key));
        const double d = value.toDouble();
        if (!value.isDouble() || std::floor(d) != d || d < Min || d > Max)
            return Fail(KeyPath(Path, Key), QStringLiteral("expected ") + Expected);
        Out = qint64(d);
        return true;
    }

    bool Hash(const QJsonObject& Object, const QString& Path, const char* Key, quint32& Out) {
        qint64 value = 0;
        if (!Integer(Object, Path, Key, 0.0, 4294967295.0, QStringLiteral("an unsigned 32-bit integer"), value))
            return false;
        Out = quint32(value);
        return true;
    }

    bool LangCode(const QJsonObject& Root) {
        qint64 value = 0;
        if (!Integer(Root, {}, "LangCode", -2147483648.0, 2147483647.0, QStringLiteral("a signed 32-bit integer"),
                     value))
            return false;
        FDB.LangCode = qint32(value);
        return true;
    }

    bool LangVersion(const QJsonObject& Root) {
        static const QRegularExpression pattern(
            QStringLiteral("^([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})\\.([0-9]{1,3})$"));
        const QJsonValue value = Root.value(QStringLiteral("LangVersion"));
        const QRegularExpressionMatch match = pattern.match(value.toString());
        int parts[4] = {};
        bool ok = value.isString() && match.hasMatch();
        for (int i = 0; ok && i < 4; ++i) {
            parts[i] = match.captured(i + 1).toInt();
            ok = parts[i] <= 255;
        }
        if (!ok)
            return Fail(QStringLiteral("LangVersion"),
                        QStringLiteral("expected a version \"a.b.c.d\" with each part from 0 to 255"));
        FDB.LangVersion = {quint8(parts[0]), quint8(parts[1]), quint8(parts[2]), quint8(parts[3])};
        return true;
    }

    // Case matters: only the exact spellings "ltMaster" and "ltChild" are taken.
    bool LangType(const QJsonObject& Root) {
        const QString type = Root.value(QStringLiteral("LangType")).toString();
        if (type == QStringLiteral("ltMaster"))
            FDB.LangType = ltMaster;
        else if (type == QStringLiteral("ltChild"))
            FDB.LangType = ltChild;
        else
            return Fail(QStringLiteral("LangType"), QStringLiteral("expected \"ltMaster\" or \"ltChild\""));
        return true;
    }

    // The group name is read before its items because each item is added under it; an empty Items
    // array adds nothing for that group.
    bool Group(const QJsonValue& Value, const QString& Path) {
        if (!Value.isObject())
            return Fail(Path, QStringLiteral("expected an object"));
        const QJsonObject group = Value.toObject();
        if (!CheckKeys(group, Path, {"GroupName", "Items"}, {}))
            return false;
        QString name;
        if (!Text(group, Path, "GroupName", name))
            return false;
        const QJsonValue items = group.value(QStringLiteral("Items"));
        if (!items.isArray())
            return Fail(KeyPath(Path, "Items"), QStringLiteral("expected an array"));
        const QJsonArray itemArray = items.toArray();
        for (qsizetype i = 0; i < itemArray.size(); ++i) {
            if (!Item(name, itemArray.at(i), IndexPath(Path, "Items", i)))
                return false;
        }
        return true;
    }

    // Left-out keys take defaults: an empty comment, not translated, no flags. The item is added
    // at once, so on a later failure the earlier items stay in FDB.
    bool Item(const QString& GroupName, const QJsonValue& Value, const QString& Path) {
        if (!Value.isObject())
            return Fail(Path, QStringLiteral("expected an object"));
        const QJsonObject item = Value.toObject();
        if (!CheckKeys(item, Path, {"OValueCRC", "OwnerCRC", "OValue", "TValue"}, {"Comment", "IsTranslated", "Flags"}))
            return false;
        quint32 valueCRC = 0;
        quint32 ownerCRC = 0;
        QString oValue;
        QString tValue;
        QString comment;
        if (!Hash(item, Path, "OValueCRC", valueCRC) || !Hash(item, Path, "OwnerCRC", ownerCRC) ||
            !Text(item, Path, "OValue", oValue) || !Text(item, Path, "TValue", tValue))
            return false;
        if (item.contains(QStringLiteral("Comment")) && !Text(item, Path, "Comment", comment))
            return false;
        bool translated = false;
        if (item.contains(QStringLiteral("IsTranslated"))) {
            const QJsonValue value = item.value(QStringLiteral("IsTranslated"));
            if (!value.isBool())
                return Fail(KeyPath(Path, "IsTranslated"), QStringLiteral("expected true or false"));
            translated = value.toBool();
        }
        TQMLangFlags flags;
        if (item.contains(QStringLiteral("Flags")) && !Flags(item.value(QStringLiteral("Flags")), Path, flags))
            return false;
        FDB.AddValue(GroupName, oValue, tValue, comment, valueCRC, ownerCRC, translated, flags);
        return true;
    }

    // Out must start empty, as the caller's default does. A non-string entry reads as an empty
    // text and is reported as unknown. A name listed twice fails, so ["lfNewValue", "lfNewValue"]
    // is an error rather than a single flag.
    bool Flags(const QJsonValue& Value, const QString& ItemPath, TQMLangFlags& Out) {
        const QString path = KeyPath(ItemPath, "Flags");
        if (!Value.isArray())
            return Fail(path, QStringLiteral("expected an array"));
        const QJsonArray names = Value.toArray();
        for (qsizetype i = 0; i < names.size(); ++i) {
            const QString name = names.at(i).toString();
            bool known = false;
            for (const auto& flag : kFlagNames) {
                if (name != QLatin1StringView(flag.name))
                    continue;
                if (Out.testFlag(flag.flag))
                    return Fail(path, QStringLiteral("\"%1\" is listed twice").arg(OneLine(name, kShownKeyLength)));
                Out |= flag.flag;
                known = true;
            }
            if (!known)
                return Fail(QStringLiteral("%1[%2]").arg(path).arg(i),
                            QStringLiteral("expected \"lfDontTranslate\", \"lfProVersion\" or \"lfNewValue\""));
        }
        return true;
    }

    TQMLangProjectDB& FDB;
};

// The three UTF-8 bytes of U+FEFF.
constexpr char kByteOrderMark[] = "\xEF\xBB\xBF";
constexpr qsizetype kEscapeLength = 6; // "\ufeff", where U+FEFF takes three bytes

// QJsonDocument drops a U+FEFF that starts a string, so each one written as it is inside a string
// (by hand, or by an older to-json) becomes the escape, which it keeps. Replaced lists where each
// stood in Json, so that error positions still count in the text the user has.
QByteArray EscapeByteOrderMarks(const QByteArray& Json, std::vector<qsizetype>& Replaced) {
    // With no mark anywhere the input comes back unchanged and Replaced stays empty.
    if (!Json.contains(kByteOrderMark))
        return Json;
    QByteArray out;
    out.reserve(Json.size() + 64);
    // Quotes toggle inString. A backslash inside a string is copied together with the next byte,
    // so an escaped quote does not end the string. Mark bytes outside strings are copied as they
    // are, for the parser to report.
    bool inString = false;
    for (qsizetype i = 0; i < Json.size(); ++i) {
        const char c = Json[i];
        if (inString && c == '\\' && i + 1 < Json.size()) {
            out += c;
            out += Json[++i];
            continue;
        }
        if (inString && QByteArrayView(Json).sliced(i).startsWith(kByteOrderMark)) {
            Replaced.push_back(i);
            out += "\\ufeff";
            // With the loop's own increment this skips all three bytes of the mark.
            i += 2;
            continue;
        }
        if (c == '"')
            inString = !inString;
        out += c;
    }
    return out;
}

// The offset in the original text of Offset in the text EscapeByteOrderMarks returned.
qsizetype OriginalOffset(qsizetype Offset, const std::vector<qsizetype>& Replaced) {
    qsizetype shift = 0;
    for (const qsizetype at : Replaced) {
        if (Offset < at + shift + kEscapeLength)
            return std::min(Offset - shift, at);
        shift += kEscapeLength - 3;
    }
    return Offset - shift;
}

// "line 3, column 17" for a byte offset into the UTF-8 text; the column counts characters.
QString Position(const QByteArray& Json, qsizetype Offset) {
    Offset = qBound<qsizetype>(0, Offset, Json.size());
    const QByteArray before = Json.left(Offset);
    const qsizetype lineStart = before.lastIndexOf('\n') + 1;
    const qsizetype line = before.count('\n') + 1;
    const qsizetype column = QString::fromUtf8(before.mid(lineStart)).size() + 1;
    return QStringLiteral("line %1, column %2").arg(line).arg(column);
}

} // namespace

// Comment, IsTranslated and Flags are always written, even when empty or false, though the reader
// treats them as optional. The Flags array stays on one line and is each item's last member.
QByteArray ProjectDBToJson(const TQMLangProjectDB& ProjectDB) {
    TQMJsonWriter w;
    w.Open(0, '{');
    w.Text(1, "LangAuthor", ProjectDB.LangAuthor);
    w.Text(1, "LangName", ProjectDB.LangName);
    w.Text(1, "LangComment", ProjectDB.LangComment);
    w.Number(1, "LangCode", ProjectDB.LangCode);
    w.Text(1, "LangVersion", VersionText(ProjectDB.LangVersion));
    // Any type other than ltChild is written as ltMaster.
    w.Text(1, "LangType", ProjectDB.LangType == ltChild ? QStringLiteral("ltChild") : QStringLiteral("ltMaster"));
    w.Key(1, "Groups");
    // An empty group list is written as [] on the key's own line, where the loop below would have
    // left an opening bracket with nothing inside.
    if (ProjectDB.GroupCount() == 0) {
        w.Out += "[]\n";
    } else {
        w.Open(-1, '[');
        for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
            const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
            w.Open(2, '{');
            w.Text(3, "GroupName", group->GroupName);
            w.Key(3, "Items");
            w.Open(-1, '[');
            for (std::size_t i = 0; i < group->Items.size(); ++i) {
                const pQMLangItem item = group->Items[i];
                w.Open(4, '{');
                w.Number(5, "OValueCRC", item->OValueCRC);
                w.Number(5, "OwnerCRC", item->OwnerCRC);
                w.Text(5, "OValue", item->OValue);
                w.Text(5, "TValue", item->TValue);
                w.Text(5, "Comment", item->Comment);
                w.Bool(5, "IsTranslated", item->IsTranslated);
                w.Key(5, "Flags");
                w.Out += '[';
                bool first = true;
                for (const auto& flag : kFlagNames) {
                    if (!item->Flags.testFlag(flag.flag))
                        continue;
                    w.Out += first ? "\"" : ", \"";
                    w.Out += flag.name;
                    w.Out += '"';
                    first = false;
                }
                w.Out += "]\n";
                // The comma after an item's closing brace is left out only for the group's last
                // item; the same rule applies to groups below.
                w.Close(4, '}', i + 1 == group->Items.size());
            }
            w.Close(3, ']', true);
            w.Close(2, '}', g + 1 == ProjectDB.GroupCount());
        }
        w.Close(1, ']', true);
    }
    w.Close(0, '}', true);
    return w.Out;
}

// The model is cleared first, so on any failure it holds only what was added before the error.
// Error positions count in the text after a leading mark is removed.
bool ProjectDBFromJson(const QByteArray& Json, TQMLangProjectDB& ProjectDB, QString& Error) {
    ProjectDB.ClearDB();
    // Editors on Windows like to start UTF-8 files with a byte-order mark; it carries no meaning here.
    const QByteArray text = Json.startsWith(kByteOrderMark) ? Json.mid(3) : Json;
    std::vector<qsizetype> replaced;
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(EscapeByteOrderMarks(text, replaced), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        Error = Position(text, OriginalOffset(parseError.offset, replaced)) + QStringLiteral(": ") +
                parseError.errorString();
        return false;
    }
    // A valid JSON array or scalar at the top level is still rejected.
    if (!document.isObject()) {
        Error = QStringLiteral("expected an object at the top level");
        return false;
    }
    TQMJsonProjectBuilder builder(ProjectDB);
    if (!builder.Build(document.object())) {
        Error = builder.Error;
        return false;
    }
    return true;
}
