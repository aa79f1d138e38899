#pragma once

#include <QString>
#include <QStringView>

#include <unordered_map>
#include <vector>

// Finds, among many native texts, those most like a given one (see Similarity), without
// comparing it with every one of them.
//
// Each text is kept once in MatchText form and indexed by its words' beginnings and endings (the
// first and the last four characters of each word), so that "Brush" finds "Brushes" and "Lock"
// finds "Unlock". A lookup counts, for every text, how many of the query's keys it shares, taking
// the keys' lists from the rarest up to a fixed budget of entries, then measures the edit
// distance of the best-sharing texts of a plausible length only. The budget bounds a lookup's
// cost whatever the size of the index; the price is that in a very large index a text that shares
// only the commonest words with the query may be missed.
//
// Lookups are const and keep their scratch space per thread: any number of threads may look up
// at once, provided no thread adds meanwhile.
class TQMFuzzyIndex {
public:
    struct TQMHit {
        quint32 Id = 0;
        int Score = 0; // 100 * similarity; 100: the same MatchText form
        friend bool operator==(const TQMHit&, const TQMHit&) = default;
    };

    // Adds a native text and returns its id: the id it got before when its MatchText form is
    // already in the index, the next free one (0, 1, 2, ...) otherwise.
    quint32 Add(QStringView NativeText);
    // The same for a text already in MatchText form.
    quint32 AddMatchText(const QString& Key);

    qsizetype Size() const { return qsizetype(FOffsets.size()) - 1; }
    // The MatchText form of text Id.
    QStringView Key(quint32 Id) const;
    // The id of a text with this MatchText form; -1 when there is none.
    qint64 Find(QStringView Key) const;

    // Up to MaxResults texts at least MinScore percent like NativeText, best first; equal scores
    // in the order the texts were added.
    std::vector<TQMHit> Lookup(QStringView NativeText, int MinScore = 60, int MaxResults = 9) const;

    void Clear();

private:
    std::vector<quint32> KeysOf(QStringView Key) const;

    std::vector<char16_t> FChars{};                              // every form, one after the other
    std::vector<qsizetype> FOffsets{0};                          // form I is FChars[FOffsets[I] .. FOffsets[I+1])
    std::unordered_map<quint32, std::vector<quint32>> FPostings; // key hash -> ids, ascending
    std::unordered_multimap<size_t, quint32> FByForm;            // form hash -> id
};
