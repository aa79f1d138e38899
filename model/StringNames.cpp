#include "model/StringNames.h"

#include "model/FirstIndex.h"
#include "model/LangProjectDB.h"

#include <algorithm>

namespace {

// Appends N in decimal digits: a check names thousands of strings in its messages, and a
// number of its own for each piece would cost an allocation apiece.
void AppendNumber(QString& Text, qint32 N) {
    char16_t digits[12];
    char16_t* end = digits + 12;
    char16_t* at = end;
    // Counted down in the negative range, which holds every qint32.
    qint32 rest = N < 0 ? N : -N;
    do {
        *--at = char16_t(u'0' - rest % 10);
        rest /= 10;
    } while (rest != 0);
    if (N < 0)
        *--at = u'-';
    Text.append(reinterpret_cast<const QChar*>(at), end - at);
}

const char* OrdinalSuffix(qint32 N) {
    const qint32 lastTwo = N % 100;
    const qint32 last = N % 10;
    if (lastTwo >= 11 && lastTwo <= 13)
        return "th";
    return last == 1 ? "st" : last == 2 ? "nd" : last == 3 ? "rd" : "th";
}

} // namespace

QString OrdinalNumber(qint32 N) {
    QString text;
    AppendNumber(text, N);
    text += QLatin1StringView(OrdinalSuffix(N));
    return text;
}

QString FormatStringName(qint32 Number, QStringView GroupName, qint32 Nth, qint32 Of) {
    // Appended piece by piece into one buffer: a check names thousands of strings in its messages.
    QString name;
    name.reserve(Of > 1 ? 40 + GroupName.size() : 18);
    name += u"String-";
    AppendNumber(name, Number);
    if (Of > 1) {
        name += u" in ";
        name += GroupName.isEmpty() ? u"Misc" : GroupName;
        name += u" (";
        AppendNumber(name, Nth);
        name += QLatin1StringView(OrdinalSuffix(Nth));
        name += u" of ";
        AppendNumber(name, Of);
        name += u')';
    }
    return name;
}

void TQMStringNames::Build() const {
    const auto count = std::size_t(FDB.ValueCount());
    FFirst.assign(count, 0);
    FNth.assign(count, 0);
    // The first string of each hash, as the database's own index answers ValueIndex; a table of
    // our own spares building the database's index by owner as well.
    TQMFirstIndex<quint32, qint32, -1> first;
    first.Reserve(count);
    FGroupStart.clear();
    // The slots are random: asking for one a few strings early overlaps the misses.
    constexpr std::size_t kAhead = 8;
    qint32 i = 0;
    for (int g = 0; g < FDB.GroupCount(); ++g) {
        FGroupStart.push_back(i);
        const std::vector<pQMLangItem>& items = FDB.GetValue(quint32(g))->Items;
        for (std::size_t k = 0; k < items.size(); ++k, ++i) {
            if (k + kAhead < items.size())
                first.Prefetch(items[k + kAhead]->OValueCRC);
            const qint32 f = first.FindOrInsert(items[k]->OValueCRC, i);
            FFirst[std::size_t(i)] = f;
            // The first one's place is 1 by definition: it holds the count, negated, instead.
            const qint32 seen = -(--FNth[std::size_t(f)]);
            if (f != i)
                FNth[std::size_t(i)] = seen;
        }
    }
    FBuilt = true;
}

qint32 TQMStringNames::Number(qint32 GlobalIndex) const {
    if (GlobalIndex < 0 || GlobalIndex >= FDB.ValueCount())
        return 0;
    if (!FBuilt)
        Build();
    return FFirst[std::size_t(GlobalIndex)] + 1;
}

TQMStringNames::TQMShare TQMStringNames::ShareOf(qint32 GlobalIndex) const {
    if (GlobalIndex < 0 || GlobalIndex >= FDB.ValueCount())
        return {};
    if (!FBuilt)
        Build();
    const auto i = std::size_t(GlobalIndex);
    const auto f = std::size_t(FFirst[i]);
    return {f == i ? 1 : FNth[i], -FNth[f]};
}

QString TQMStringNames::Name(qint32 GlobalIndex) const {
    const qint32 number = Number(GlobalIndex);
    if (number == 0)
        return {};
    const TQMShare share = ShareOf(GlobalIndex);
    if (share.Of < 2)
        return FormatStringName(number, {}, 1, 1);
    // The group from our own starts: the database's index would be built for this alone.
    const auto group = std::upper_bound(FGroupStart.begin(), FGroupStart.end(), GlobalIndex) - FGroupStart.begin() - 1;
    return FormatStringName(number, FDB.GetValue(quint32(group))->GroupName, share.Nth, share.Of);
}

qint32 TQMStringNames::Find(qint32 Number, qint32 Nth) const {
    const qint32 first = Number - 1;
    if (first < 0 || first >= FDB.ValueCount() || Nth < 1)
        return -1;
    if (!FBuilt)
        Build();
    if (FFirst[std::size_t(first)] != first || Nth > -FNth[std::size_t(first)])
        return -1;
    if (Nth == 1)
        return first;
    // The others follow the first; a Go To is rare enough for a walk.
    for (auto i = std::size_t(first); i < FFirst.size(); ++i) {
        if (FFirst[i] == first && FNth[i] == Nth)
            return qint32(i);
    }
    return -1;
}

QString StringName(const TQMLangProjectDB& DB, qint32 GlobalIndex) {
    return TQMStringNames(DB).Name(GlobalIndex);
}
