#include "cli/ProjectCheck.h"

#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <algorithm>

namespace {

using Kind = TQMCheckFinding::Kind;

QString TooLong(const QString& Where, const char* What, const QString& Text) {
    return QStringLiteral("%1: %2 is longer than %3 characters (%4)")
        .arg(Where, QLatin1StringView(What))
        .arg(kMaxTextLength)
        .arg(Text.size());
}

} // namespace

int TQMCheckReport::Count(TQMCheckFinding::Kind Kind) const {
    return int(std::count_if(Findings.begin(), Findings.end(), [Kind](const auto& f) { return f.kind == Kind; }));
}

QString TQMCheckReport::Summary() const {
    return QStringLiteral("%1 strings checked, %2 findings: %3 too long, %4 paragraph breaks, %5 \"%\", %6 \"&\"")
        .arg(Strings)
        .arg(Findings.size())
        .arg(Count(Kind::TooLong))
        .arg(Count(Kind::ParagraphBreaks))
        .arg(Count(Kind::Percent))
        .arg(Count(Kind::Ampersand));
}

TQMCheckReport CheckProjectDB(const TQMLangProjectDB& ProjectDB) {
    TQMCheckReport report;
    const auto add = [&report](Kind K, const QString& Text) { report.Findings.push_back({K, Text}); };

    const struct {
        const QString& text;
        const char* name;
    } properties[] = {{ProjectDB.LangAuthor, "the author"},
                      {ProjectDB.LangName, "the language name"},
                      {ProjectDB.LangComment, "the project comment"}};
    for (const auto& property : properties) {
        if (property.text.size() > kMaxTextLength)
            add(Kind::TooLong, TooLong(QStringLiteral("Properties"), property.name, property.text));
    }

    qint32 number = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        if (group->GroupName.size() > kMaxTextLength)
            add(Kind::TooLong, TooLong(QStringLiteral("Group %1").arg(g + 1), "the group name", group->GroupName));
        for (const pQMLangItem item : group->Items) {
            const QString where = QStringLiteral("String-%1").arg(++number);
            if (item->OValue.size() > kMaxTextLength)
                add(Kind::TooLong, TooLong(where, "the native text", item->OValue));
            if (item->TValue.size() > kMaxTextLength)
                add(Kind::TooLong, TooLong(where, "the translation", item->TValue));
            if (item->Comment.size() > kMaxTextLength)
                add(Kind::TooLong, TooLong(where, "the comment", item->Comment));

            const struct {
                Kind kind;
                QChar ch;
                const char* label;
            } counted[] = {{Kind::ParagraphBreaks, QChar(u'\r'), "paragraph breaks"},
                           {Kind::Percent, QChar(u'%'), "\"%\""},
                           {Kind::Ampersand, QChar(u'&'), "\"&\""}};
            for (const auto& c : counted) {
                const qsizetype native = item->OValue.count(c.ch);
                const qsizetype translated = item->TValue.count(c.ch);
                if (native != translated)
                    add(c.kind, QStringLiteral("%1: %2: %3 in the native text, %4 in the translation")
                                    .arg(where, QLatin1StringView(c.label))
                                    .arg(native)
                                    .arg(translated));
            }
        }
    }
    report.Strings = number;
    return report;
}
