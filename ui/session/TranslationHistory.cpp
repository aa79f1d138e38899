/*
 * Finds the strings that share a native text, either by walking the project or through a hash
 * index that can be built in time-budgeted steps. BuildSome keeps its progress in members, so
 * repeated calls resume where the last one stopped. BuildHistory turns the matches into distinct
 * translations with numbered captions. HistoryMenuText adapts a caption for a menu, and
 * HistoryPopupPosition places the popup inside the window and the screen.
 */
#include "ui/session/TranslationHistory.h"

#include <QSet>

#include <algorithm>

void TQMSameTextIndex::Build(const TQMLangProjectDB& ProjectDB) {
    // The maximum duration counts as endless in BuildSome, so the build never stops early.
    BuildSome(ProjectDB, std::chrono::steady_clock::duration::max());
}

// The entries are hashed in project order, sorted in runs, and the runs merged two by two: each
// of those is a step of at most a few thousand entries (a whole sort of 200,000 takes tens of
// milliseconds). The order is total (the index breaks ties), so it is the order of one sort.
bool TQMSameTextIndex::BuildSome(const TQMLangProjectDB& ProjectDB, std::chrono::steady_clock::duration Budget) {
    if (FBuilt)
        return true;
    const auto start = std::chrono::steady_clock::now();
    const bool endless = Budget == std::chrono::steady_clock::duration::max();
    unsigned steps = 0;
    // The clock is read only on every Every-th step. With a 5 ms budget, hashing looks every 256
    // entries and returns false once 5 ms have passed; the members hold the progress for the next
    // call.
    const auto late = [&](unsigned Every) {
        return !endless && ++steps % Every == 0 && std::chrono::steady_clock::now() - start >= Budget;
    };
    const auto less = [](const TQMEntry& A, const TQMEntry& B) {
        return A.Hash != B.Hash ? A.Hash < B.Hash : A.Index < B.Index;
    };
    // The reserve is made only on the very first call, before anything has been hashed.
    if (FGroup == 0 && FItem == 0)
        FEntries.reserve(std::size_t(ProjectDB.ValueCount()));
    for (; FGroup < ProjectDB.GroupCount(); ++FGroup, FItem = 0) {
        const auto& items = ProjectDB.GetValue(quint32(FGroup))->Items;
        while (FItem < items.size()) {
            const pQMLangItem item = items[FItem++];
            // The position in FEntries is the string's global index, because items are appended in
            // group order.
            FEntries.push_back({qHash(item->OValue), qint32(FEntries.size()), item});
            if (late(256))
                return false;
        }
    }
    // Sorting runs: for 10,000 entries these are [0,4096), [4096,8192) and [8192,10000).
    constexpr std::size_t kRun = 4096;
    const std::size_t count = FEntries.size();
    const auto at = [this](std::size_t I) { return FEntries.begin() + std::ptrdiff_t(I); };
    while (FSortedUpTo < count) {
        const std::size_t end = std::min(count, FSortedUpTo + kRun);
        std::sort(at(FSortedUpTo), at(end), less);
        FSortedUpTo = end;
        if (late(1))
            return false;
    }
    if (FWidth == 0)
        FWidth = kRun;
    // For 10,000 entries, width 4096 merges the first two runs into [0,8192). Width 8192 merges
    // that with [8192,10000), and width 16384 ends the loop. FMergeAt restarts at 0 for each pass.
    for (; FWidth < count; FWidth *= 2, FMergeAt = 0) {
        // A trailing run without a partner is already sorted and is left for a later, wider pass.
        while (FMergeAt + FWidth < count) {
            const std::size_t end = std::min(count, FMergeAt + 2 * FWidth);
            std::inplace_merge(at(FMergeAt), at(FMergeAt + FWidth), at(end), less);
            FMergeAt = end;
            if (late(1))
                return false;
        }
    }
    FBuilt = true;
    return true;
}

std::vector<TQMSameTextIndex::TQMEntry> TQMSameTextIndex::Find(const TQMLangProjectDB& ProjectDB, const QString& Text) {
    // Finishes a partial build before searching.
    Build(ProjectDB);
    const size_t hash = qHash(Text);
    // The range compares hashes only. Because equal hashes sit in index order, the matches come
    // out in project order; the text comparison below drops hash collisions.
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
        // Rejects Current itself, items with another native text, and items whose translation
        // equals their native text.
        if (Item == Current || Item->OValue != Current->OValue || Item->OValue == Item->TValue)
            return;
        // Each translation is taken once, from its first carrier in project order.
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
    // Counts every item across all groups, which gives the same global index the index's entries
    // carry.
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g)
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items)
            offer(index++, item);
    return entries;
}

QString HistoryCaption(int Number, const QString& TValue) {
    // Number 3 with a 30-unit translation gives "3: " followed by the first 25 units and then
    // "...".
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
    // With Start 900, Size 200, Low 0 and Room 1000, the clamp bound is 800, so Start becomes 800.
    Start = std::clamp(Start, Low, Low + Room - Size);
    return true;
}

} // namespace

QPoint HistoryPopupPosition(const QSize& Popup, const QPoint& Anchor, const QRect& Window, const QRect& Screen) {
    int x = Anchor.x();
    int y = Anchor.y();
    // The result is ignored: on an axis where the popup is larger than the window, the anchor
    // coordinate stays.
    KeepInside(x, Popup.width(), Window.left(), Window.width());
    KeepInside(y, Popup.height(), Window.top(), Window.height());
    // The screen is applied after the window, so it wins where the two disagree.
    if (!Screen.isEmpty()) {
        // Larger than the screen: its top left corner at least stays on it.
        if (!KeepInside(x, Popup.width(), Screen.left(), Screen.width()))
            x = Screen.left();
        if (!KeepInside(y, Popup.height(), Screen.top(), Screen.height()))
            y = Screen.top();
    }
    return {x, y};
}
