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
    constexpr int kUnits = kTextFieldSize / 2;
    qsizetype length = 0;
    while (length < kUnits && (Field[2 * length] != 0 || Field[2 * length + 1] != 0))
        ++length;
    if (length == 0)
        return {};
    QString out(length, Qt::Uninitialized);
    qFromLittleEndian<quint16>(Field, length, out.data());
    return out;
}

namespace {

QString TooLong(const QString& What, qsizetype Length) {
    return QStringLiteral("%1 is longer than %2 characters (%3)").arg(What).arg(kMaxTextLength).arg(Length);
}

} // namespace

QString CheckTextFieldLengths(const TQMLangProjectDB& ProjectDB, TQMTextFieldSet Set) {
    const struct {
        const QString& text;
        const char* name;
    } properties[] = {{ProjectDB.LangAuthor, "The author"},
                      {ProjectDB.LangName, "The language name"},
                      {ProjectDB.LangComment, "The project comment"}};
    for (const auto& property : properties) {
        if (property.text.size() > kMaxTextLength)
            return TooLong(QString::fromLatin1(property.name), property.text.size());
    }
    const bool projectFile = Set == TQMTextFieldSet::ProjectFile;
    qint32 globalIndex = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        if (projectFile && group->GroupName.size() > kMaxTextLength)
            return QStringLiteral("Group %1: ").arg(g + 1) +
                   TooLong(QStringLiteral("the group name"), group->GroupName.size());
        for (const pQMLangItem item : group->Items) {
            ++globalIndex;
            const auto fail = [&](const char* what, const QString& text) {
                return QStringLiteral("String-%1: ").arg(globalIndex) + TooLong(QString::fromLatin1(what), text.size());
            };
            if (projectFile && item->OValue.size() > kMaxTextLength)
                return fail("the native text", item->OValue);
            if (item->TValue.size() > kMaxTextLength)
                return fail("the translation", item->TValue);
            if (projectFile && item->Comment.size() > kMaxTextLength)
                return fail("the comment", item->Comment);
        }
    }
    return {};
}
