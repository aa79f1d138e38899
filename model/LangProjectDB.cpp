/*
 * Keeps a language project as groups of interface strings in append-only record stores, with
 * lookups by group name, by native-text and owner hashes, by global position, and by a search of
 * translated text. Every AddValue overload ends in AppendItem, and global indexes number all items
 * group after group in list order. The position and hash indexes are built lazily by the first
 * query that needs them. Appends to the last group keep them current. ClearDB, Assign and Swap
 * reset, refill or exchange the whole state.
 */
#include "model/LangProjectDB.h"

#include "model/AnsiCodePage.h"

#include <algorithm>
#include <stdexcept>

namespace {

// Packs the pair into one key, the value hash in the upper 32 bits and the owner hash in the
// lower, so distinct pairs never collide: 0x12 and 0x34 give 0x0000001200000034.
quint64 HashKey(quint32 ValueCRC, quint32 OwnerCRC) {
    return (quint64(ValueCRC) << 32) | OwnerCRC;
}

} // namespace

QString UpperCaseCodeUnits(const QString& Text) {
    QString out(Text.size(), Qt::Uninitialized);
    const auto* src = reinterpret_cast<const char16_t*>(Text.utf16());
    auto* dst = reinterpret_cast<char16_t*>(out.data());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const char16_t u = src[i];
        // ASCII takes a fast path where only a to z change, by subtracting 0x20 ('a', 0x61,
        // becomes 'A', 0x41).
        if (u < 0x80) {
            dst[i] = (u >= 'a' && u <= 'z') ? char16_t(u - 0x20) : u;
            continue;
        }
        // Surrogates map to themselves; a BMP letter whose capital lies outside the BMP stays as it is.
        const char32_t up = QChar::toUpper(char32_t(u));
        dst[i] = up <= 0xFFFF ? char16_t(up) : u;
    }
    return out;
}

void TQMLangProjectDB::ClearDB() {
    // The texts are released in order before the records go, with their lines asked for ahead.
    constexpr std::size_t kAhead = 8;
    for (const pQMLangGroup group : FGroups) {
        const std::vector<pQMLangItem>& items = group->Items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kAhead < items.size())
                PrefetchTexts(items[i + kAhead]);
            items[i]->OValue.clear();
            items[i]->TValue.clear();
            items[i]->Comment.clear();
        }
    }
    FGroups.clear();
    FGroupStore.Clear();
    FItemStore.Clear();
    FGroupIndex.clear();
    // Must go with the cleared group list: IndexOfGroup reads FGroups at FLastGroup, which would
    // lie past the end of the empty list.
    FLastGroup = -1;
    FValueCount = 0;
    // The lookup indexes are only marked stale: the next query rebuilds them in the memory they
    // already have.
    FIndexDirty = true;
    FHashesDirty = true;
}

void TQMLangProjectDB::Assign(const TQMLangProjectDB& Source) {
    // Without this, the ClearDB below would also erase the source being copied.
    if (&Source == this)
        return;
    // Clearing leaves the indexes stale, so the AddValue calls below skip index upkeep and the
    // copy builds its indexes at its first query.
    ClearDB();
    // Groups and items are added in source order, so the copy keeps the same group order and
    // global indexes, and each item's hashes, flags and translated state are passed through as
    // they are.
    for (const pQMLangGroup group : Source.FGroups) {
        for (const pQMLangItem item : group->Items)
            AddValue(group->GroupName, item->OValue, item->TValue, item->Comment, item->OValueCRC, item->OwnerCRC,
                     item->IsTranslated, item->Flags);
    }
    LangAuthor = Source.LangAuthor;
    LangName = Source.LangName;
    LangComment = Source.LangComment;
    LangCode = Source.LangCode;
    LangVersion = Source.LangVersion;
    LangType = Source.LangType;
}

void TQMLangProjectDB::Swap(TQMLangProjectDB& Other) noexcept {
    using std::swap;
    swap(FGroups, Other.FGroups);
    swap(FGroupStore, Other.FGroupStore);
    swap(FItemStore, Other.FItemStore);
    swap(FValueCount, Other.FValueCount);
    FGroupIndex.swap(Other.FGroupIndex);
    swap(FLastGroup, Other.FLastGroup);
    swap(FIndexDirty, Other.FIndexDirty);
    swap(FHashesDirty, Other.FHashesDirty);
    // The indexes go with the stores: the hash index holds item pointers, which belong with the
    // records they point at.
    swap(FFirstByValueCRC, Other.FFirstByValueCRC);
    swap(FFirstByHashes, Other.FFirstByHashes);
    swap(FGroupStart, Other.FGroupStart);
    LangAuthor.swap(Other.LangAuthor);
    LangName.swap(Other.LangName);
    LangComment.swap(Other.LangComment);
    swap(LangCode, Other.LangCode);
    swap(LangVersion, Other.LangVersion);
    swap(LangType, Other.LangType);
}

pQMLangItem TQMLangProjectDB::AddValue(const QString& Group, const QString& Value) {
    return AddValue(Group, Value, TQMLangFlags(), QString());
}

pQMLangItem TQMLangProjectDB::AddValue(const QString& Group, const QString& Value, TQMLangFlags Flags,
                                       const QString& Comment) {
    // A new value starts with its translation equal to the native text, owned by no control
    // (kOwnerText) and not translated.
    return AddValue(Group, Value, Value, Comment, TextCRC(Value), kOwnerText, false, Flags);
}

pQMLangItem TQMLangProjectDB::AddValue(const QString& Group, const QString& Value, const QString& Owner,
                                       TQMLangFlags Flags, const QString& Comment) {
    return AddValue(Group, Value, Value, Comment, TextCRC(Value), TextCRC(Owner), false, Flags);
}

pQMLangItem TQMLangProjectDB::AddValue(const QString& Group, const QString& Value, quint32 OwnerCRC, TQMLangFlags Flags,
                                       const QString& Comment) {
    return AddValue(Group, Value, Value, Comment, TextCRC(Value), OwnerCRC, false, Flags);
}

pQMLangItem TQMLangProjectDB::AddValue(const QString& Group, const QString& OValue, const QString& TValue,
                                       const QString& Comment, quint32 OValueCRC, quint32 OwnerCRC, bool IsTranslated,
                                       TQMLangFlags Flags) {
    return AppendItem(Group, TQMLangItem{OValueCRC, OwnerCRC, OValue, TValue, IsTranslated, Flags, Comment});
}

pQMLangItem TQMLangProjectDB::AppendItem(const QString& Group, TQMLangItem&& Item) {
    // -1 means no group of that name in any letter case; one is then created at the end.
    int groupIndex = IndexOfGroup(Group);
    if (groupIndex < 0) {
        groupIndex = int(FGroups.size());
        FGroups.push_back(FGroupStore.Append(TQMLangGroup{Group, {}}));
        FGroupIndex.insert(UpperCaseCodeUnits(Group), groupIndex);
        // While the indexes are current, the new group starts at the global index its first item
        // is about to get, which is FValueCount.
        if (!FIndexDirty)
            FGroupStart.push_back(FValueCount);
    }
    const pQMLangItem item = FItemStore.Append(std::move(Item));
    FGroups[std::size_t(groupIndex)]->Items.push_back(item);
    FLastGroup = groupIndex;
    // Post-increment: the new item's global index is the count before it was added.
    const qint32 globalIndex = FValueCount++;

    // Adding to a group other than the last shifts every later item. With groups of 3 and 2 items,
    // an item added to group 0 moves group 1's items from 3 and 4 to 4 and 5, so both indexes go
    // stale.
    if (groupIndex + 1 != int(FGroups.size())) {
        FIndexDirty = true;
        FHashesDirty = true;
    } else if (!FIndexDirty) {
        // In the last group the item has the highest global index, so it never comes before an
        // item already indexed under the same hash. A stale hash index stays stale for its
        // rebuild.
        FFirstByValueCRC.InsertFirst(item->OValueCRC, globalIndex);
        if (!FHashesDirty)
            FFirstByHashes.InsertFirst(HashKey(item->OValueCRC, item->OwnerCRC), item);
    }
    return item;
}

void TQMLangProjectDB::RebuildIndexes() const {
    FFirstByValueCRC.Clear();
    FFirstByValueCRC.Reserve(std::size_t(FValueCount));
    FGroupStart.clear();
    FGroupStart.reserve(FGroups.size());
    // The inserts land on random slots; asking for a slot a few items early overlaps the misses
    // of a large project instead of paying them one after the other.
    constexpr std::size_t kAhead = 8;
    // Numbers items in the same group-after-group order that AppendItem and the text search use.
    qint32 globalIndex = 0;
    for (const pQMLangGroup group : FGroups) {
        FGroupStart.push_back(globalIndex);
        const std::vector<pQMLangItem>& items = group->Items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kAhead < items.size())
                FFirstByValueCRC.Prefetch(items[i + kAhead]->OValueCRC);
            FFirstByValueCRC.InsertFirst(items[i]->OValueCRC, globalIndex);
            ++globalIndex;
        }
    }
    // The hash index is marked stale too, so EnsureHashIndex, which calls this first, rebuilds it
    // afterwards against the same contents.
    FIndexDirty = false;
    FHashesDirty = true;
}

void TQMLangProjectDB::RebuildHashIndex() const {
    FFirstByHashes.Clear();
    FFirstByHashes.Reserve(std::size_t(FValueCount));
    constexpr std::size_t kAhead = 8;
    // Walks in global order, so for a repeated pair of hashes the earliest item is the one
    // indexed.
    for (const pQMLangGroup group : FGroups) {
        const std::vector<pQMLangItem>& items = group->Items;
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (i + kAhead < items.size()) {
                const TQMLangItem& next = *items[i + kAhead];
                FFirstByHashes.Prefetch(HashKey(next.OValueCRC, next.OwnerCRC));
            }
            const pQMLangItem item = items[i];
            FFirstByHashes.InsertFirst(HashKey(item->OValueCRC, item->OwnerCRC), item);
        }
    }
    FHashesDirty = false;
}

pQMLangItem TQMLangProjectDB::GetValue(quint32 GroupIndex, quint32 ValueIndex) const {
    const pQMLangGroup group = GetValue(GroupIndex);
    if (ValueIndex >= group->Items.size())
        throw std::out_of_range("item index out of bounds");
    return group->Items[ValueIndex];
}

pQMLangGroup TQMLangProjectDB::GetValue(quint32 GroupIndex) const {
    if (GroupIndex >= FGroups.size())
        throw std::out_of_range("group index out of bounds");
    return FGroups[GroupIndex];
}

pQMLangItem TQMLangProjectDB::FindValue(quint32 ValueCRC, quint32 OwnerCRC) const {
    // A stale value index is rebuilt first as well, because EnsureHashIndex runs EnsureIndexes
    // before its own rebuild.
    EnsureHashIndex();
    return FFirstByHashes.Find(HashKey(ValueCRC, OwnerCRC));
}

void TQMLangProjectDB::PrefetchValue(quint32 ValueCRC, quint32 OwnerCRC) const {
    // Builds a stale index now, so the prefetched entry belongs to the index that the later
    // FindValue reads.
    EnsureHashIndex();
    FFirstByHashes.Prefetch(HashKey(ValueCRC, OwnerCRC));
}

bool TQMLangProjectDB::FindValue(const QString& TValue, qint32 StartPos, qint32& GroupIndex, qint32& ValueIndex,
                                 qint32& LastPos) const {
    // An empty text, or a start at or past the last item, finds nothing. A negative start searches
    // from item 0.
    if (TValue.isEmpty() || StartPos >= FValueCount)
        return false;
    // Upper-casing both sides makes the match ignore letter case. Only translated texts are
    // searched, item by item, without an index.
    const QString needle = UpperCaseCodeUnits(TValue);
    qint32 globalIndex = 0;
    for (std::size_t g = 0; g < FGroups.size(); ++g) {
        const auto& items = FGroups[g]->Items;
        const qint32 count = qint32(items.size());
        // Skips whole groups that end before StartPos. With groups of 3 and 2 items and StartPos
        // 4, group 0 is skipped and group 1 is searched from its item 1.
        if (globalIndex + count <= StartPos) {
            globalIndex += count;
            continue;
        }
        for (qint32 v = std::max<qint32>(0, StartPos - globalIndex); v < count; ++v) {
            const QString& text = items[std::size_t(v)]->TValue;
            // Upper-casing keeps the length, so a text shorter than the needle cannot hold it and
            // is never upper-cased.
            if (text.size() >= needle.size() && UpperCaseCodeUnits(text).contains(needle)) {
                GroupIndex = qint32(g);
                ValueIndex = v;
                LastPos = globalIndex + v;
                return true;
            }
        }
        globalIndex += count;
    }
    return false;
}

bool TQMLangProjectDB::FindValue(const QString& TValue, qint32& GroupIndex, qint32& ValueIndex) const {
    // Searches from the first item and discards the match's global index.
    qint32 lastPos = 0;
    return FindValue(TValue, 0, GroupIndex, ValueIndex, lastPos);
}

bool TQMLangProjectDB::FindValue(qint32 GlobalIndex, qint32& GroupIndex, qint32& ValueIndex) const {
    // The range check comes before any rebuild, and a valid index always finds a group, because
    // the first group starts at 0.
    if (GlobalIndex < 0 || GlobalIndex >= FValueCount)
        return false;
    EnsureIndexes();
    // The last group whose first item is at or before the index; groups are never empty.
    const auto it = std::upper_bound(FGroupStart.begin(), FGroupStart.end(), GlobalIndex);
    // With starts {0, 3}, index 4 puts upper_bound at the end, giving g 1 and ValueIndex 4 - 3 =
    // 1. Index 3 gives group 1, item 0.
    const auto g = qint32(std::distance(FGroupStart.begin(), it)) - 1;
    GroupIndex = g;
    ValueIndex = GlobalIndex - FGroupStart[std::size_t(g)];
    return true;
}

qint32 TQMLangProjectDB::ValueIndex(quint32 CRC) const {
    EnsureIndexes();
    // Matches the native-text hash alone, whatever the owner; the first item in global order wins.
    const qint32 index = FFirstByValueCRC.Find(CRC);
    // A miss gives FValueCount, one past the last global index, which no item has.
    return index >= 0 ? index : FValueCount;
}

qint32 TQMLangProjectDB::GlobalIndexOf(qint32 GroupIndex, qint32 ValueIndex) const {
    // The position is checked against the group's own list, which needs no index, so a bad
    // position never causes a rebuild.
    if (GroupIndex < 0 || GroupIndex >= GroupCount() || ValueIndex < 0 ||
        ValueIndex >= qint32(FGroups[std::size_t(GroupIndex)]->Items.size()))
        return -1;
    EnsureIndexes();
    // With starts {0, 3}, group 1 item 1 gives 3 + 1 = 4.
    return FGroupStart[std::size_t(GroupIndex)] + ValueIndex;
}

int TQMLangProjectDB::IndexOfGroup(const QString& Name) const {
    // Loads and merges add group after group, so most calls name the group added to last; an
    // exact match there spares the upper-casing (no two groups are equal ignoring case).
    if (FLastGroup >= 0 && FGroups[std::size_t(FLastGroup)]->GroupName == Name)
        return FLastGroup;
    return FGroupIndex.value(UpperCaseCodeUnits(Name), -1);
}

QString ProjectDifference(const TQMLangProjectDB& A, const TQMLangProjectDB& B) {
    // LangVersion is compared with ! and == because its struct defines only equality.
    if (A.LangAuthor != B.LangAuthor || A.LangName != B.LangName || A.LangComment != B.LangComment ||
        A.LangCode != B.LangCode || !(A.LangVersion == B.LangVersion) || A.LangType != B.LangType)
        return QStringLiteral("the properties differ");
    if (A.GroupCount() != B.GroupCount())
        return QStringLiteral("%1 groups against %2").arg(A.GroupCount()).arg(B.GroupCount());
    for (int g = 0; g < A.GroupCount(); ++g) {
        const pQMLangGroup ga = A.GetValue(quint32(g));
        const pQMLangGroup gb = B.GetValue(quint32(g));
        // Group names compare exactly, letter case included.
        if (ga->GroupName != gb->GroupName || ga->Items.size() != gb->Items.size())
            return QStringLiteral("group %1 differs").arg(g);
        for (std::size_t v = 0; v < ga->Items.size(); ++v) {
            // Items use the defaulted equality over every field. The first difference found is
            // reported, with indexes counted from 0.
            if (!(*ga->Items[v] == *gb->Items[v]))
                return QStringLiteral("item %1 of group %2 differs").arg(v).arg(g);
        }
    }
    return {};
}
