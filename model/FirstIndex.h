#pragma once

#include <QHashFunctions>

#include <algorithm>
#include <cstdint>
#include <vector>

// An open-addressing table from an integer key to the first value inserted for it. The project's
// lookups are answered from here: one cache line per query where a node-based or two-level hash
// touches two or three, which is what decides a merge of a large project.
//
// Keys come from project files, so the hash is seeded per process: a crafted file cannot line
// its keys up into one long probe chain.
template <typename Key, typename Value, Value Empty>
class TQMFirstIndex {
public:
    // Empties the table but keeps its memory: an index is cleared to be rebuilt for a project of
    // about the same size, and fresh pages cost far more than overwriting the old ones.
    void Clear() {
        std::fill(FSlots.begin(), FSlots.end(), TSlot{});
        FCount = 0;
    }

    // Room for Count keys without growing; an empty table far too large for them is made smaller.
    void Reserve(std::size_t Count) {
        std::size_t capacity = 16;
        while (capacity < Count * 2)
            capacity *= 2;
        if (capacity > FSlots.size() || (FCount == 0 && FSlots.size() > capacity * 4))
            Rehash(capacity);
    }

    // Inserts Value unless Key is already present: the first value stays.
    void InsertFirst(Key K, Value V) { FindOrInsert(K, V); }

    // The value inserted first for Key; inserts V for it when there is none yet (and returns V).
    Value FindOrInsert(Key K, Value V) {
        if ((FCount + 1) * 2 > FSlots.size())
            Rehash(FSlots.empty() ? 16 : FSlots.size() * 2);
        for (std::size_t i = Home(K);; i = (i + 1) & FMask) {
            TSlot& slot = FSlots[i];
            if (slot.V == Empty) {
                slot = TSlot{K, V};
                ++FCount;
                return V;
            }
            if (slot.K == K)
                return slot.V;
        }
    }

    Value Find(Key K) const {
        if (FCount == 0)
            return Empty;
        for (std::size_t i = Home(K);; i = (i + 1) & FMask) {
            const TSlot& slot = FSlots[i];
            if (slot.V == Empty)
                return Empty;
            if (slot.K == K)
                return slot.V;
        }
    }

    // Lets a caller that knows its next keys start their cache misses early.
    void Prefetch(Key K) const {
        if (!FSlots.empty())
            __builtin_prefetch(&FSlots[Home(K)]);
    }

private:
    struct TSlot {
        Key K{};
        Value V = Empty;
    };

    // The finaliser of MurmurHash3 over the seeded key: every key bit reaches every slot bit.
    std::size_t Home(Key K) const {
        std::uint64_t h = std::uint64_t(K) ^ FSeed;
        h ^= h >> 33;
        h *= 0xff51afd7ed558ccdULL;
        h ^= h >> 33;
        h *= 0xc4ceb9fe1a85ec53ULL;
        h ^= h >> 33;
        return std::size_t(h) & FMask;
    }

    void Rehash(std::size_t Capacity) {
        std::vector<TSlot> old;
        old.swap(FSlots);
        FSlots = std::vector<TSlot>(Capacity);
        FMask = Capacity - 1;
        FCount = 0;
        for (const TSlot& slot : old) {
            if (slot.V != Empty) {
                std::size_t i = Home(slot.K);
                while (FSlots[i].V != Empty)
                    i = (i + 1) & FMask;
                FSlots[i] = slot;
                ++FCount;
            }
        }
    }

    std::vector<TSlot> FSlots;
    std::size_t FCount = 0;
    std::size_t FMask = 0;
    std::uint64_t FSeed = std::uint64_t(QHashSeed::globalSeed()) * 0x9E3779B97F4A7C15ULL;
};
