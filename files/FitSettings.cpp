/*
 * Holds a project-wide fit ratio and per-group overrides, and reads and writes them as JSON. A
 * ratio or width of 0 means unset, and group names match in any letter case. LimitFor falls back
 * from the group's ratio to the project's ratio and then to kDefaultFitRatio. FromJson clears
 * before reading and again on any failure, so a refused object leaves no settings at all.
 */
#include "files/FitSettings.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>

#include <algorithm>

namespace {

// Zero stands for "unset"; any other ratio must lie between 1 and 10.
bool ValidRatio(double Ratio) {
    return Ratio == 0 || (Ratio >= 1 && Ratio <= 10);
}

bool ValidWidth(int Width) {
    return Width >= 0 && Width <= 100000;
}

// Six significant digits: 1.25 gives "1.25" and 1.234567 gives "1.23457".
QByteArray Number(double Value) {
    return QByteArray::number(Value, 'g', 6);
}

QByteArray JsonText(const QString& Text) {
    // A one-element array is serialized compactly as ["..."], and its brackets are cut off,
    // leaving the quoted, escaped string: a"b becomes "a\"b".
    const QByteArray array = QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact);
    return array.sliced(1, array.size() - 2);
}

bool OnlyKeys(const QJsonObject& Object, std::initializer_list<QLatin1StringView> Keys, const QString& Place,
              QString& Error) {
    for (auto it = Object.begin(); it != Object.end(); ++it) {
        if (std::find(Keys.begin(), Keys.end(), it.key()) == Keys.end()) {
            Error = QStringLiteral("%1: unknown key \"%2\"").arg(Place, it.key());
            return false;
        }
    }
    return true;
}

// An absent Ratio leaves the target untouched, while a Ratio of 0 in the file is refused even
// though SetRatio accepts 0.
bool ReadRatio(const QJsonObject& Object, const QString& Place, double& Ratio, QString& Error) {
    const QJsonValue v = Object.value(QLatin1StringView("Ratio"));
    if (v.isUndefined())
        return true;
    if (!v.isDouble() || v.toDouble() < 1 || v.toDouble() > 10) {
        Error = QStringLiteral("%1.Ratio: expected a number from 1 to 10").arg(Place);
        return false;
    }
    Ratio = v.toDouble();
    return true;
}

} // namespace

bool TQMFitSettings::SetRatio(double Ratio) {
    if (!ValidRatio(Ratio))
        return false;
    FRatio = Ratio;
    return true;
}

TQMFitGroupSetting TQMFitSettings::GroupSetting(const QString& Group) const {
    const auto it = std::find_if(FGroups.begin(), FGroups.end(), [&](const TQMFitGroupSetting& S) {
        return S.Group.compare(Group, Qt::CaseInsensitive) == 0;
    });
    // An unknown group comes back with zeros, under the name that was asked for.
    return it == FGroups.end() ? TQMFitGroupSetting{Group, 0, 0} : *it;
}

TQMFitLimit TQMFitSettings::LimitFor(const QString& Group) const {
    const TQMFitGroupSetting group = GroupSetting(Group);
    // For example, a group ratio of 0 with a project ratio of 2 gives 2, and both 0 gives
    // kDefaultFitRatio; MaxWidth is passed through, 0 when unset.
    return {group.Ratio > 0 ? group.Ratio : FRatio > 0 ? FRatio : kDefaultFitRatio, group.MaxWidth};
}

bool TQMFitSettings::SetGroup(const QString& Group, double Ratio, int MaxWidth) {
    if (Group.isEmpty() || !ValidRatio(Ratio) || !ValidWidth(MaxWidth))
        return false;
    const auto it = std::find_if(FGroups.begin(), FGroups.end(), [&](const TQMFitGroupSetting& S) {
        return S.Group.compare(Group, Qt::CaseInsensitive) == 0;
    });
    // Setting both values to zero removes the entry; an update keeps the stored spelling of the
    // group name.
    if (Ratio == 0 && MaxWidth == 0) {
        if (it != FGroups.end())
            FGroups.erase(it);
    } else if (it != FGroups.end()) {
        it->Ratio = Ratio;
        it->MaxWidth = MaxWidth;
    } else {
        FGroups.push_back({Group, Ratio, MaxWidth});
    }
    return true;
}

void TQMFitSettings::Clear() {
    FRatio = 0;
    FGroups.clear();
}

bool TQMFitSettings::FromJson(const QJsonValue& Value, QString& Error) {
    Clear();
    const auto fail = [&](const QString& Why) {
        Clear();
        Error = Why;
        return false;
    };
    if (!Value.isObject())
        return fail(QStringLiteral("Fit: expected an object"));
    const QJsonObject root = Value.toObject();
    QString why;
    if (!OnlyKeys(root, {QLatin1StringView("Ratio"), QLatin1StringView("Groups")}, QStringLiteral("Fit"), why) ||
        !ReadRatio(root, QStringLiteral("Fit"), FRatio, why))
        return fail(why);
    const QJsonValue groups = root.value(QLatin1StringView("Groups"));
    // An absent Groups key turns into an empty array below, so there are no groups.
    if (!groups.isUndefined() && !groups.isArray())
        return fail(QStringLiteral("Fit.Groups: expected a list of groups"));
    const QJsonArray list = groups.toArray();
    for (qsizetype i = 0; i < list.size(); ++i) {
        const QString place = QStringLiteral("Fit.Groups[%1]").arg(i);
        if (!list[i].isObject())
            return fail(place + QStringLiteral(": expected an object"));
        const QJsonObject entry = list[i].toObject();
        TQMFitGroupSetting setting;
        if (!OnlyKeys(entry, {QLatin1StringView("Group"), QLatin1StringView("Ratio"), QLatin1StringView("MaxWidth")},
                      place, why) ||
            !ReadRatio(entry, place, setting.Ratio, why))
            return fail(why);
        const QJsonValue name = entry.value(QLatin1StringView("Group"));
        if (!name.isString() || name.toString().isEmpty())
            return fail(place + QStringLiteral(".Group: expected a group name"));
        setting.Group = name.toString();
        if (const QJsonValue width = entry.value(QLatin1StringView("MaxWidth")); !width.isUndefined()) {
            const double d = width.toDouble(-1);
            // The range test runs before int(d), so the cast only sees values from 1 to 100000;
            // 12.5 and 0 are refused.
            if (!width.isDouble() || d < 1 || d > 100000 || d != double(int(d)))
                return fail(place + QStringLiteral(".MaxWidth: expected a whole number of pixels from 1 to 100000"));
            setting.MaxWidth = int(d);
        }
        // The duplicate test goes through GroupSetting, so names differing only in letter case
        // clash.
        if (GroupSetting(setting.Group).Ratio != 0 || GroupSetting(setting.Group).MaxWidth != 0)
            return fail(place + QStringLiteral(".Group: \"%1\" is set twice").arg(setting.Group));
        FGroups.push_back(std::move(setting));
    }
    return true;
}

// The JSON is built by hand so that Ratio comes before Groups and zero values are left out. For
// example, {"Ratio": 1.5, "Groups": [{"Group": "Menu", "MaxWidth": 200}]}, while empty settings
// give {}.
QByteArray TQMFitSettings::ToJson() const {
    QByteArrayList parts;
    if (FRatio > 0)
        parts << "\"Ratio\": " + Number(FRatio);
    if (!FGroups.empty()) {
        QByteArrayList groups;
        for (const TQMFitGroupSetting& group : FGroups) {
            QByteArray entry = "{\"Group\": " + JsonText(group.Group);
            if (group.Ratio > 0)
                entry += ", \"Ratio\": " + Number(group.Ratio);
            if (group.MaxWidth > 0)
                entry += ", \"MaxWidth\": " + QByteArray::number(group.MaxWidth);
            groups << entry + '}';
        }
        parts << "\"Groups\": [" + groups.join(", ") + ']';
    }
    return '{' + parts.join(", ") + '}';
}
