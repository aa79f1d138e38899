#include "ui/main/FindGoTo.h"

#include <algorithm>
#include <limits>

std::optional<TQMItemPlace> TQMFindPosition::FindNext(const TQMLangProjectDB& ProjectDB, const QString& Text) {
    TQMItemPlace place;
    qint32 lastPos = 0;
    if (!ProjectDB.FindValue(Text, FSearchPos, place.GroupIndex, place.ValueIndex, lastPos))
        return std::nullopt;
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

std::optional<TQMItemPlace> GoToTarget(const TQMLangProjectDB& ProjectDB, QStringView Entry) {
    const std::optional<qint32> number = ParseGoToEntry(Entry);
    if (!number || ProjectDB.ValueCount() < 1)
        return std::nullopt;
    const qint32 n = std::clamp<qint32>(*number, 1, ProjectDB.ValueCount());
    TQMItemPlace place;
    if (!ProjectDB.FindValue(n - 1, place.GroupIndex, place.ValueIndex))
        return std::nullopt;
    return place;
}
