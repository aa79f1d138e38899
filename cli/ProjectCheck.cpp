/*
 * Runs the built-in review of a project: texts too long for their fields, and, for each string,
 * whether paragraph breaks, percent signs and ampersands occur as often in the translation as in
 * the native text. CheckProjectDB walks the properties, then each group's name and items in order,
 * numbering the items from 1 across all groups. It gathers the findings into a TQMCheckReport,
 * whose Count and Summary tally them by kind.
 */
#include "cli/ProjectCheck.h"

#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <algorithm>

namespace {

using Kind = TQMCheckFinding::Kind;

// A text its field cannot hold becomes a finding; a zero character cannot come out of a project
// file, so the check reports lengths only.
void AddTooLong(TQMCheckReport& Report, const std::vector<TQMUnfitText>& Unfit) {
    // Only the TooLong kind becomes a finding; any other kind the Find functions give is dropped.
    for (const TQMUnfitText& text : Unfit) {
        if (text.Kind == TQMUnfitText::TQMKind::TooLong)
            Report.Findings.push_back({Kind::TooLong, text.Message()});
    }
}

} // namespace

int TQMCheckReport::Count(TQMCheckFinding::Kind Kind) const {
    return int(std::count_if(Findings.begin(), Findings.end(), [Kind](const auto& f) { return f.kind == Kind; }));
}

QString TQMCheckReport::Summary() const {
    // Findings.size() is the total, and it equals the sum of the four per-kind counts because Kind
    // has exactly these four values.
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

    std::vector<TQMUnfitText> unfit;
    // Properties first, so the report follows project order.
    FindUnfitProperties(ProjectDB, unfit);
    AddTooLong(report, unfit);

    qint32 number = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        // unfit is reused for every call, so it is cleared each time; otherwise earlier texts
        // would be reported again.
        unfit.clear();
        // g + 1 makes the group number 1-based.
        FindUnfitGroupName(*group, g + 1, TQMTextFieldSet::ProjectFile, unfit);
        AddTooLong(report, unfit);
        for (const pQMLangItem item : group->Items) {
            // number is increased before use, so the first item of the first group is String-1 and
            // numbering goes on across groups.
            const QString where = QStringLiteral("String-%1").arg(++number);
            unfit.clear();
            FindUnfitItemTexts(*item, number, TQMTextFieldSet::ProjectFile, unfit);
            AddTooLong(report, unfit);

            const struct {
                Kind kind;
                QChar ch;
                const char* label;
            } counted[] = {{Kind::ParagraphBreaks, QChar(u'\r'), "paragraph breaks"},
                           {Kind::Percent, QChar(u'%'), "\"%\""},
                           {Kind::Ampersand, QChar(u'&'), "\"&\""}};
            for (const auto& c : counted) {
                // Only the counts are compared, not the positions; e.g. native "a\rb\rc" has 2 and
                // translation "a\rbc" has 1, giving "String-3: paragraph breaks: 2 in the native
                // text, 1 in the translation".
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
    // Only items count as strings; group names and properties are checked but not counted.
    report.Strings = number;
    return report;
}
