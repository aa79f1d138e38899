#include "ui/session/TranslationHistory.h"

#include <QSet>

#include <algorithm>

void TQMSameTextIndex::Build(const TQMLangProjectDB& ProjectDB) {
    if (FBuilt)
        return;
    FEntries.clear();
    FEntries.reserve(std::size_t(ProjectDB.ValueCount()));
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g)
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items)
            FEntries.push_back({qHash(item->OValue), index++, item});
    std::sort(FEntries.begin(), FEntries.end(), [](const TQMEntry& A, const TQMEntry& B) {
        return A.Hash != B.Hash ? A.Hash < B.Hash : A.Index < B.Index;
    });
    FBuilt = true;
}

std::vector<TQMSameTextIndex::TQMEntry> TQMSameTextIndex::Find(const TQMLangProjectDB& ProjectDB, const QString& Text) {
    Build(ProjectDB);
    const size_t hash = qHash(Text);
    const auto [first, last] = std::equal_range(FEntries.begin(), FEntries.end(), TQMEntry{hash, 0, nullptr},
                                                [](const TQMEntry& A, const TQMEntry& B) { return A.Hash < B.Hash; });
    std::vector<TQMEntry> result;
    for (auto it = first; it != last; ++it)
        if (it->Item->OValue == Text)
            result.push_back(*it);
    return result;
}

QList<TQMHistoryEntry> BuildHistory(const TQMLangProjectDB& ProjectDB, const TQMLangItem* Current,
                                    TQMSameTextIndex* SameText) {
    QList<TQMHistoryEntry> entries;
    if (!Current)
        return entries;
    QSet<QString> offered;
    const auto offer = [&](qint32 Index, const TQMLangItem* Item) {
        if (Item == Current || Item->OValue != Current->OValue || Item->OValue == Item->TValue)
            return;
        if (offered.contains(Item->TValue))
            return;
        offered.insert(Item->TValue);
        entries.append({Index, HistoryCaption(int(entries.size()) + 1, Item->TValue)});
    };
    if (SameText) {
        for (const TQMSameTextIndex::TQMEntry& entry : SameText->Find(ProjectDB, Current->OValue))
            offer(entry.Index, entry.Item);
        return entries;
    }
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g)
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items)
            offer(index++, item);
    return entries;
}

QString HistoryCaption(int Number, const QString& TValue) {
    QString caption = QString::number(Number) + QStringLiteral(": ") + TValue.left(kHistoryCaptionLength);
    if (TValue.size() > kHistoryCaptionLength)
        caption += QStringLiteral("...");
    return caption;
}

QString HistoryMenuText(const QString& Caption) {
    QString text = Caption;
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

namespace {

// Start moved as little as needed for [Start, Start + Size) to lie in [Low, Low + Room); false
// when it does not fit.
bool KeepInside(int& Start, int Size, int Low, int Room) {
    if (Size > Room)
        return false;
    Start = std::clamp(Start, Low, Low + Room - Size);
    return true;
}

} // namespace

QPoint HistoryPopupPosition(const QSize& Popup, const QPoint& Anchor, const QRect& Window, const QRect& Screen) {
    int x = Anchor.x();
    int y = Anchor.y();
    KeepInside(x, Popup.width(), Window.left(), Window.width());
    KeepInside(y, Popup.height(), Window.top(), Window.height());
    if (!Screen.isEmpty()) {
        // Larger than the screen: its top left corner at least stays on it.
        if (!KeepInside(x, Popup.width(), Screen.left(), Screen.width()))
            x = Screen.left();
        if (!KeepInside(y, Popup.height(), Screen.top(), Screen.height()))
            y = Screen.top();
    }
    return {x, y};
}
