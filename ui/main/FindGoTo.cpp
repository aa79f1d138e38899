/*
 * Turns the find dialog's Find Next and the Go To box's entry into a string's place, its group and
 * its index within the group. FindNext keeps a running global search position that the project's
 * FindValue advances past each match. Go To is parsed in two layers: ParseGoToName strips an
 * optional "String-" prefix and splits off a "/Nth" part, and ParseGoToEntry reads each number.
 * GoToTarget then clamps the number into range and, for a later string of a shared label, asks
 * TQMStringNames for its index.
 */
#include "ui/main/FindGoTo.h"

#include "model/StringNames.h"

#include <algorithm>
#include <limits>

std::optional<TQMItemPlace> TQMFindPosition::FindNext(const TQMLangProjectDB& ProjectDB, const QString& Text) {
    TQMItemPlace place;
    qint32 lastPos = 0;
    if (!ProjectDB.FindValue(Text, FSearchPos, place.GroupIndex, place.ValueIndex, lastPos))
        return std::nullopt;
    // FindValue reports the match's global index in lastPos; starting one past it skips that
    // match, so a match at 41 makes the next search start at 42.
    FSearchPos = lastPos + 1;
    return place;
}

std::optional<qint32> ParseGoToEntry(QStringView Entry) {
    const QStringView text = Entry.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    if (i == text.size())
        return std::nullopt;
    // Accumulated as a negative number, whose range holds the smallest qint32 as well.
    constexpr qint64 lowest = std::numeric_limits<qint32>::min();
    qint64 value = 0;
    for (; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // For "-2147483648" the sum reaches exactly the lowest qint32 and is kept; for
        // "2147483648" it reaches the same value but, negated below, exceeds the maximum and is
        // refused.
        value = value * 10 - (c - u'0');
        if (value < lowest)
            return std::nullopt;
    }
    if (!negative) {
        value = -value;
        if (value > std::numeric_limits<qint32>::max())
            return std::nullopt;
    }
    return qint32(value);
}

std::optional<TQMGoToEntry> ParseGoToName(QStringView Entry) {
    QStringView text = Entry.trimmed();
    constexpr QStringView prefix = u"String-";
    if (text.startsWith(prefix, Qt::CaseInsensitive))
        text = text.sliced(prefix.size());
    const qsizetype slash = text.indexOf(u'/');
    TQMGoToEntry entry;
    const std::optional<qint32> number = ParseGoToEntry(slash < 0 ? text : text.first(slash));
    if (!number)
        return std::nullopt;
    entry.Number = *number;
    if (slash >= 0) {
        const QStringView nth = text.sliced(slash + 1).trimmed();
        const std::optional<qint32> n =
            nth.startsWith(u'+') || nth.startsWith(u'-') ? std::nullopt : ParseGoToEntry(nth);
        if (!n || *n < 1)
            return std::nullopt;
        entry.Nth = *n;
    }
    return entry;
}

std::optional<TQMItemPlace> GoToTarget(const TQMLangProjectDB& ProjectDB, QStringView Entry) {
    const std::optional<TQMGoToEntry> entry = ParseGoToName(Entry);
    if (!entry || ProjectDB.ValueCount() < 1)
        return std::nullopt;
    // With 50 strings, "0" reaches index 0 and "80" index 49.
    const qint32 n = std::clamp<qint32>(entry->Number, 1, ProjectDB.ValueCount());
    qint32 index = n - 1;
    if (entry->Nth > 1) {
        // Only a later one of a shared label needs the names; a plain number is a place.
        const TQMStringNames names(ProjectDB);
        // The names are used only when the n-th string really carries the label String-n; Nth is
        // capped at the number sharing it, so "80/5" with three sharing reaches the third.
        if (names.Number(index) == n)
            index = names.Find(n, std::min(entry->Nth, names.ShareOf(index).Of));
    }
    TQMItemPlace place;
    if (!ProjectDB.FindValue(index, place.GroupIndex, place.ValueIndex))
        return std::nullopt;
    return place;
}
