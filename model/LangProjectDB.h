#pragma once

#include "model/FirstIndex.h"

#include <QFlags>
#include <QHash>
#include <QString>

#include <vector>

enum TQMLangFlag : quint8 {
    lfDontTranslate = 0x01,
    lfProVersion = 0x02,
    lfNewValue = 0x04,
};
Q_DECLARE_FLAGS(TQMLangFlags, TQMLangFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(TQMLangFlags)

enum TQMLangType : quint8 {
    ltMaster = 0,
    ltChild = 1,
};

struct TQMLangVersion {
    quint8 Major = 0;
    quint8 Minor = 0;
    quint8 High = 0;
    quint8 Low = 0;
    friend bool operator==(const TQMLangVersion&, const TQMLangVersion&) = default;
};

// Owner hash values with a meaning of their own; any other value is the hash of a control's name.
inline constexpr quint32 kOwnerText = 0;
inline constexpr quint32 kOwnerPreset = 0xFFFFFFFFu;

// One interface string. Callers edit TValue, IsTranslated and Flags in place; the two hashes and
// the native text are fixed once the item exists (the database's lookup indexes rely on that).
struct TQMLangItem {
    quint32 OValueCRC = 0;
    quint32 OwnerCRC = 0;
    QString OValue;
    QString TValue;
    bool IsTranslated = false;
    TQMLangFlags Flags;
    QString Comment;

    friend bool operator==(const TQMLangItem&, const TQMLangItem&) = default;
};
using pQMLangItem = TQMLangItem*;

// Copying or releasing a text writes its reference count: a cache miss per text once a project
// outgrows the cache. Bulk walks ask for those lines a few items early, so the misses overlap.
inline void PrefetchTexts(const TQMLangItem* Item) {
    for (const QString* text : {&Item->OValue, &Item->TValue})
        __builtin_prefetch(const_cast<QString*>(text)->data_ptr().d_ptr(), 1);
}

struct TQMLangGroup {
    QString GroupName;
    std::vector<pQMLangItem> Items;
};
using pQMLangGroup = TQMLangGroup*;

// The in-memory language project. Group and item records live at fixed addresses until ClearDB
// or destruction, so a caller can keep pQMLangItem pointers across any number of AddValue calls.
// Swap moves the records, addresses unchanged, to the other database along with the rest of the
// contents: a pointer kept across a Swap points into the other database's contents.
class TQMLangProjectDB {
public:
    TQMLangProjectDB() = default;
    ~TQMLangProjectDB() = default;
    TQMLangProjectDB(const TQMLangProjectDB&) = delete;
    TQMLangProjectDB& operator=(const TQMLangProjectDB&) = delete;

    void ClearDB();
    // Deep copy of groups, items and the six properties. Assigning a database to itself changes nothing.
    // The copy has records and indexes of its own and shares only the texts' storage, which QString
    // shares with atomic counts and copies before a change: a worker thread may read the copy (an
    // autosave snapshot) while this thread goes on changing the source.
    void Assign(const TQMLangProjectDB& Source);
    // Exchanges the whole contents (groups, items, the six properties and the lookup indexes) of
    // the two databases in constant time, without copying a record.
    void Swap(TQMLangProjectDB& Other) noexcept;

    pQMLangItem AddValue(const QString& Group, const QString& Value);
    pQMLangItem AddValue(const QString& Group, const QString& Value, TQMLangFlags Flags, const QString& Comment);
    pQMLangItem AddValue(const QString& Group, const QString& OValue, const QString& TValue, const QString& Comment,
                         quint32 OValueCRC, quint32 OwnerCRC, bool IsTranslated, TQMLangFlags Flags);
    pQMLangItem AddValue(const QString& Group, const QString& Value, const QString& Owner, TQMLangFlags Flags,
                         const QString& Comment);
    pQMLangItem AddValue(const QString& Group, const QString& Value, quint32 OwnerCRC, TQMLangFlags Flags,
                         const QString& Comment);

    // The full form for a record built by the caller (a reader): the same as overload 3, without
    // copying the texts once more.
    pQMLangItem AppendItem(const QString& Group, TQMLangItem&& Item);

    // Both throw std::out_of_range for an index outside the lists.
    pQMLangItem GetValue(quint32 GroupIndex, quint32 ValueIndex) const;
    pQMLangGroup GetValue(quint32 GroupIndex) const;

    int GroupCount() const { return int(FGroups.size()); }
    int ValueCount() const { return FValueCount; }

    pQMLangItem FindValue(quint32 CRC) const { return FindValue(CRC, 0); }
    pQMLangItem FindValue(quint32 ValueCRC, quint32 OwnerCRC) const;
    // A hint for a caller about to look up many hashes: starts loading the index entry of this
    // one, so that its FindValue a little later does not wait for memory.
    void PrefetchValue(quint32 ValueCRC, quint32 OwnerCRC) const;
    bool FindValue(const QString& TValue, qint32 StartPos, qint32& GroupIndex, qint32& ValueIndex,
                   qint32& LastPos) const;
    bool FindValue(const QString& TValue, qint32& GroupIndex, qint32& ValueIndex) const;
    bool FindValue(qint32 GlobalIndex, qint32& GroupIndex, qint32& ValueIndex) const;
    qint32 ValueIndex(quint32 CRC) const;

    // The global index of an item given by position; -1 when the position does not exist.
    qint32 GlobalIndexOf(qint32 GroupIndex, qint32 ValueIndex) const;

    QString LangAuthor;
    QString LangName;
    QString LangComment;
    qint32 LangCode = 0;
    TQMLangVersion LangVersion;
    TQMLangType LangType = ltMaster;

private:
    int IndexOfGroup(const QString& Name) const;
    void RebuildIndexes() const;
    void EnsureIndexes() const {
        if (FIndexDirty)
            RebuildIndexes();
    }
    // The index by native text and owner answers merges and recovery only: it is built at their
    // first question, not with the others, which a window that has just read a project waits for.
    void RebuildHashIndex() const;
    void EnsureHashIndex() const {
        EnsureIndexes();
        if (FHashesDirty)
            RebuildHashIndex();
    }

    // Records are stored in chunks that never reallocate, which is what keeps item pointers
    // valid; a chunk of many records also spares an allocation per record. Clearing keeps the
    // chunks, as a cleared vector keeps its capacity: a database is mostly cleared to be filled
    // again by the next load or merge, which then writes into memory it already owns.
    template <typename T, std::size_t ChunkSize>
    class TQMStableStore {
    public:
        T* Append(T&& Value) {
            if (FChunks.empty() || FChunks[FCurrent].size() == ChunkSize) {
                if (!FChunks.empty())
                    ++FCurrent;
                if (FCurrent == FChunks.size()) {
                    FChunks.emplace_back();
                    FChunks.back().reserve(ChunkSize);
                }
            }
            return &FChunks[FCurrent].emplace_back(std::move(Value));
        }
        // Keeps the chunks the cleared content used and frees any beyond them, so what stays
        // allocated is bounded by the latest content, not by the largest there ever was.
        void Clear() {
            if (!FChunks.empty())
                FChunks.resize(FCurrent + 1);
            for (std::vector<T>& chunk : FChunks)
                chunk.clear();
            FCurrent = 0;
        }

    private:
        std::vector<std::vector<T>> FChunks;
        std::size_t FCurrent = 0; // the chunk being filled
    };

    std::vector<pQMLangGroup> FGroups;
    TQMStableStore<TQMLangGroup, 64> FGroupStore;
    TQMStableStore<TQMLangItem, 1024> FItemStore;
    int FValueCount = 0;

    QHash<QString, int> FGroupIndex; // upper-cased name -> group index
    int FLastGroup = -1;             // group that received the latest item

    // Lookup indexes with the answers of the linear definitions ("first in global order"). They
    // are built by the first query after a ClearDB (a load or a copy pays nothing for them until
    // then). Once built, appending to the last group keeps them current; appending anywhere else
    // shifts global indexes, so they are rebuilt on the next query instead.
    mutable bool FIndexDirty = true;
    mutable bool FHashesDirty = true;
    mutable TQMFirstIndex<quint32, qint32, -1> FFirstByValueCRC;
    mutable TQMFirstIndex<quint64, pQMLangItem, nullptr> FFirstByHashes;
    mutable std::vector<qint32> FGroupStart; // global index of each group's first item
};

// Where two projects differ (properties, group names and order, all seven fields of every item),
// in a few words; empty when their content is the same.
QString ProjectDifference(const TQMLangProjectDB& A, const TQMLangProjectDB& B);

// Simple per-code-unit upper-casing: the length never changes.
QString UpperCaseCodeUnits(const QString& Text);
