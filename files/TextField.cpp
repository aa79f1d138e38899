#include "files/TextField.h"

#include "model/LangProjectDB.h"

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

// Why Text cannot be stored in a text field, or an empty string.
QString Unfit(const QString& What, const QString& Text) {
    if (Text.size() > kMaxTextLength)
        return QStringLiteral("%1 is longer than %2 characters (%3)").arg(What).arg(kMaxTextLength).arg(Text.size());
    if (Text.contains(QChar(0)))
        return QStringLiteral("%1 contains a zero character").arg(What);
    return {};
}

} // namespace

QString CheckTextFields(const TQMLangProjectDB& ProjectDB, TQMTextFieldSet Set) {
    const struct {
        const QString& text;
        const char* name;
    } properties[] = {{ProjectDB.LangAuthor, "The author"},
                      {ProjectDB.LangName, "The language name"},
                      {ProjectDB.LangComment, "The project comment"}};
    for (const auto& property : properties) {
        QString why = Unfit(QString::fromLatin1(property.name), property.text);
        if (!why.isEmpty())
            return why;
    }
    const bool projectFile = Set == TQMTextFieldSet::ProjectFile;
    qint32 globalIndex = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        if (projectFile) {
            const QString why = Unfit(QStringLiteral("the group name"), group->GroupName);
            if (!why.isEmpty())
                return QStringLiteral("Group %1: ").arg(g + 1) + why;
        }
        for (const pQMLangItem item : group->Items) {
            ++globalIndex;
            QString why;
            if (projectFile)
                why = Unfit(QStringLiteral("the native text"), item->OValue);
            if (why.isEmpty())
                why = Unfit(QStringLiteral("the translation"), item->TValue);
            if (why.isEmpty() && projectFile)
                why = Unfit(QStringLiteral("the comment"), item->Comment);
            if (!why.isEmpty())
                return QStringLiteral("String-%1: ").arg(globalIndex) + why;
        }
    }
    return {};
}
