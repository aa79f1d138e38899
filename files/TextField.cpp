#include "files/TextField.h"

#include "model/LangProjectDB.h"
#include "model/StringNames.h"

#include <QtEndian>

#include <cstring>

void WriteTextField(char* Field, const QString& Text) {
    Q_ASSERT(Text.size() <= kMaxTextLength);
    std::memset(Field, 0, kTextFieldSize);
    const qsizetype n = std::min<qsizetype>(Text.size(), kMaxTextLength);
    qToLittleEndian<quint16>(Text.utf16(), n, Field);
}

QString ReadTextField(const char* Field) {
    // Find the terminator on the raw bytes first, so the string is allocated at its real length:
    // a project's memory follows its texts, not its 1 KiB fields.
    // Four code units per step. A word has a zero unit exactly when this expression is non-zero;
    // borrows can only mark units above a true zero, so the lowest marked unit is the first zero.
    constexpr qsizetype kUnits = kTextFieldSize / 2;
    static_assert(kUnits % 4 == 0);
    qsizetype length = kUnits; // no terminator: the field is all text
    for (qsizetype at = 0; at < kUnits; at += 4) {
        quint64 word;
        std::memcpy(&word, Field + 2 * at, sizeof word);
        const quint64 zero = (word - 0x0001000100010001ULL) & ~word & 0x8000800080008000ULL;
        if (zero == 0)
            continue;
        if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
            length = at + qCountTrailingZeroBits(zero) / 16;
        } else {
            length = at;
            while (Field[2 * length] != 0 || Field[2 * length + 1] != 0)
                ++length;
        }
        break;
    }
    if (length == 0)
        return {};
    QString out(length, Qt::Uninitialized);
    // A plain copy where the bytes already are in host order: the library's copy is faster on
    // texts of a few dozen characters than the inlined element loop.
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN)
        std::memcpy(out.data(), Field, std::size_t(length) * 2);
    else
        qFromLittleEndian<quint16>(Field, length, out.data());
    return out;
}

namespace {

// Place makes the "String-12" of the message; most texts fit, so it runs only for one that does not.
template <typename TPlace>
void CheckText(const TPlace& Place, const char* What, const QString& Text, std::vector<TQMUnfitText>& Found) {
    if (Text.size() > kMaxTextLength)
        Found.push_back({TQMUnfitText::TQMKind::TooLong, Place(), What, Text.size()});
    else if (Text.contains(QChar(0)))
        Found.push_back({TQMUnfitText::TQMKind::ZeroCharacter, Place(), What, Text.size()});
}

} // namespace

QString TQMUnfitText::Problem() const {
    if (Kind == TQMKind::ZeroCharacter)
        return QStringLiteral("%1 contains a zero character").arg(QLatin1StringView(What));
    return QStringLiteral("%1 is longer than %2 characters (%3)")
        .arg(QLatin1StringView(What))
        .arg(kMaxTextLength)
        .arg(Length);
}

QString TQMUnfitText::Message() const {
    return Place + QStringLiteral(": ") + Problem();
}

void FindUnfitProperties(const TQMLangProjectDB& ProjectDB, std::vector<TQMUnfitText>& Found) {
    const auto place = [] { return QStringLiteral("Properties"); };
    CheckText(place, "the author", ProjectDB.LangAuthor, Found);
    CheckText(place, "the language name", ProjectDB.LangName, Found);
    CheckText(place, "the project comment", ProjectDB.LangComment, Found);
}

void FindUnfitGroupName(const TQMLangGroup& Group, int GroupNumber, TQMTextFieldSet Set,
                        std::vector<TQMUnfitText>& Found) {
    if (Set == TQMTextFieldSet::ProjectFile)
        CheckText([GroupNumber] { return QStringLiteral("Group %1").arg(GroupNumber); }, "the group name",
                  Group.GroupName, Found);
}

void FindUnfitItemTexts(const TQMLangItem& Item, qint32 StringNumber, TQMTextFieldSet Set,
                        std::vector<TQMUnfitText>& Found) {
    const auto place = [StringNumber] { return QStringLiteral("String-%1").arg(StringNumber); };
    const bool projectFile = Set == TQMTextFieldSet::ProjectFile;
    if (projectFile)
        CheckText(place, "the native text", Item.OValue, Found);
    CheckText(place, "the translation", Item.TValue, Found);
    if (projectFile)
        CheckText(place, "the comment", Item.Comment, Found);
}

QString CheckTextFields(const TQMLangProjectDB& ProjectDB, TQMTextFieldSet Set) {
    std::vector<TQMUnfitText> found;
    FindUnfitProperties(ProjectDB, found);
    if (!found.empty()) {
        // A property stands alone in the message, as the subject of its sentence.
        QString message = found.front().Problem();
        message[0] = message[0].toUpper();
        return message;
    }
    qint32 number = 0;
    for (int g = 0; g < ProjectDB.GroupCount() && found.empty(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        FindUnfitGroupName(*group, g + 1, Set, found);
        for (auto item = group->Items.begin(); item != group->Items.end() && found.empty(); ++item) {
            FindUnfitItemTexts(**item, ++number, Set, found);
            // The string as the tree and the Warnings pane name it.
            if (!found.empty())
                found.front().Place = StringName(ProjectDB, number - 1);
        }
    }
    return found.empty() ? QString() : found.front().Message();
}
