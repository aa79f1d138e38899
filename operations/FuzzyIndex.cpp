/*
 * Builds and searches the index of native texts. Add stores each new MatchText form once in FChars
 * and ends it in FOffsets. It files the id under the form's hash in FByForm and under each of its
 * keys from KeysOf in FPostings. Lookup gathers the query's posting lists and counts shared keys
 * per id in thread-local counters. It then drops texts of impossible length, keeps the
 * best-sharing few and scores them with MatchTextSimilarity.
 */
#include "operations/FuzzyIndex.h"

#include "operations/TextMatch.h"

#include <QHash>

#include <algorithm>

namespace {

// Postings a lookup reads at most: about a millisecond of counting.
constexpr std::size_t kPostingBudget = 400'000;
// Texts whose edit distance a lookup measures at most.
constexpr std::size_t kVerifyLimit = 400;
// Word beginnings and endings of this length are what texts are found by.
constexpr qsizetype kAffix = 4;

// The tag enters the seed, so a short whole word (1), a word beginning (2), a word ending (3) and
// a sign-only text (4) made of the same characters give different keys.
quint32 KeyHash(QStringView Part, uint Tag) {
    return quint32(qHash(Part, size_t(Tag) * 0x9E3779B9u + 1));
}

} // namespace

std::vector<quint32> TQMFuzzyIndex::KeysOf(QStringView Key) const {
    std::vector<quint32> keys;
    qsizetype start = -1;
    // Ends the word begun at start, if any. A word of four characters or fewer gives one key, a
    // longer one two: for "Unlock all", "Unlo" and "lock" for the first word and "all" whole.
    const auto close = [&](qsizetype End) {
        if (start < 0)
            return;
        const QStringView word = Key.sliced(start, End - start);
        if (word.size() <= kAffix) {
            keys.push_back(KeyHash(word, 1));
        } else {
            keys.push_back(KeyHash(word.first(kAffix), 2));
            keys.push_back(KeyHash(word.last(kAffix), 3));
        }
        start = -1;
    };
    for (qsizetype i = 0; i < Key.size(); ++i) {
        if (Key[i].isLetterOrNumber()) {
            if (start < 0)
                start = i;
        } else {
            close(i);
        }
    }
    close(Key.size());
    // A text of signs alone ("...", "%d") is found by itself.
    if (keys.empty() && !Key.isEmpty())
        keys.push_back(KeyHash(Key, 4));
    // Sorted and without duplicates, so a word repeated in the text counts only once against each
    // posting list.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    return keys;
}

QStringView TQMFuzzyIndex::Key(quint32 Id) const {
    const qsizetype from = FOffsets[Id];
    return QStringView(FChars.data() + from, FOffsets[Id + 1] - from);
}

qint64 TQMFuzzyIndex::Find(QStringView Key) const {
    // Different forms may share a hash, so each candidate's stored text is compared.
    const auto [first, last] = FByForm.equal_range(qHash(Key));
    for (auto it = first; it != last; ++it) {
        if (this->Key(it->second) == Key)
            return it->second;
    }
    return -1;
}

quint32 TQMFuzzyIndex::Add(QStringView NativeText) {
    return AddMatchText(MatchText(NativeText));
}

quint32 TQMFuzzyIndex::AddMatchText(const QString& Key) {
    if (const qint64 existing = Find(Key); existing >= 0)
        return quint32(existing);
    // Ids are handed out in increasing order, so appending alone keeps each posting list
    // ascending.
    const quint32 id = quint32(Size());
    FChars.insert(FChars.end(), Key.utf16(), Key.utf16() + Key.size());
    FOffsets.push_back(qsizetype(FChars.size()));
    FByForm.emplace(qHash(QStringView(Key)), id);
    for (const quint32 key : KeysOf(Key))
        FPostings[key].push_back(id);
    return id;
}

void TQMFuzzyIndex::Clear() {
    FChars.clear();
    // The leading 0 stays, so Size() is 0 and the next form starts at FChars[0].
    FOffsets.assign(1, 0);
    FPostings.clear();
    FByForm.clear();
}

std::vector<TQMFuzzyIndex::TQMHit> TQMFuzzyIndex::Lookup(QStringView NativeText, int MinScore, int MaxResults) const {
    std::vector<TQMHit> hits;
    if (MaxResults <= 0)
        return hits;
    MinScore = std::clamp(MinScore, 1, 100);
    const QString query = MatchText(NativeText);
    if (query.isEmpty())
        return hits;
    // A score of 100 means the same MatchText form, which the form hash answers without any
    // counting.
    if (MinScore == 100) {
        if (const qint64 id = Find(query); id >= 0)
            hits.push_back({quint32(id), 100});
        return hits;
    }

    // The query's keys, rarest first.
    std::vector<const std::vector<quint32>*> lists;
    for (const quint32 key : KeysOf(query)) {
        if (const auto it = FPostings.find(key); it != FPostings.end())
            lists.push_back(&it->second);
    }
    std::sort(lists.begin(), lists.end(), [](auto* A, auto* B) { return A->size() < B->size(); });

    // How many keys each text shares with the query; the counters are kept per thread and only
    // the touched ones are cleared again.
    thread_local std::vector<quint16> counts;
    thread_local std::vector<quint32> touched;
    // The counters only grow: entries past any id touched so far are still 0, and the touched ones
    // are reset below.
    if (counts.size() < std::size_t(Size()))
        counts.resize(std::size_t(Size()), 0);
    touched.clear();
    std::size_t budget = kPostingBudget;
    for (const std::vector<quint32>* list : lists) {
        if (budget == 0)
            break;
        // The newest texts of a list too long for what is left.
        const std::size_t take = std::min(budget, list->size());
        budget -= take;
        for (auto it = list->end() - std::ptrdiff_t(take); it != list->end(); ++it) {
            // Counters stop at 0xFFFF rather than wrap to 0, which would add the id to touched a
            // second time.
            quint16& count = counts[*it];
            if (count == 0)
                touched.push_back(*it);
            if (count < 0xFFFF)
                ++count;
        }
    }

    // A text can reach MinScore only when its length is within the bounds that score allows.
    const qsizetype length = query.size();
    struct TQMCandidate {
        quint32 Id;
        quint16 Shared;
        qsizetype LengthGap;
    };
    std::vector<TQMCandidate> candidates;
    candidates.reserve(touched.size());
    for (const quint32 id : touched) {
        const quint16 shared = counts[id];
        // Reset here for every touched id, before any filtering, so the next lookup on this thread
        // starts from zeros.
        counts[id] = 0;
        const qsizetype other = FOffsets[id + 1] - FOffsets[id];
        const qsizetype longer = std::max(length, other);
        // For a 10-character query at MinScore 60, a 6-character text passes (600 is not below
        // 600) and a 5-character one does not. The longest that passes has 16 characters (1000
        // against 960).
        if (100 * std::min(length, other) < qsizetype(MinScore) * longer)
            continue;
        candidates.push_back({id, shared, qAbs(other - length)});
    }
    const auto better = [](const TQMCandidate& A, const TQMCandidate& B) {
        if (A.Shared != B.Shared)
            return A.Shared > B.Shared;
        if (A.LengthGap != B.LengthGap)
            return A.LengthGap < B.LengthGap;
        return A.Id < B.Id;
    };
    // nth_element moves the kVerifyLimit best by better() to the front, in no particular order;
    // the rest are cut.
    if (candidates.size() > kVerifyLimit) {
        std::nth_element(candidates.begin(), candidates.begin() + std::ptrdiff_t(kVerifyLimit), candidates.end(),
                         better);
        candidates.resize(kVerifyLimit);
    }
    // An exact form is always among the hits, however common its words.
    const qint64 exact = Find(query);
    if (exact >= 0)
        hits.push_back({quint32(exact), 100});
    for (const TQMCandidate& candidate : candidates) {
        if (qint64(candidate.Id) == exact)
            continue;
        const int score = MatchTextSimilarity(query, Key(candidate.Id), MinScore);
        if (score >= MinScore)
            hits.push_back({candidate.Id, score});
    }
    std::sort(hits.begin(), hits.end(),
              [](const TQMHit& A, const TQMHit& B) { return A.Score != B.Score ? A.Score > B.Score : A.Id < B.Id; });
    if (hits.size() > std::size_t(MaxResults))
        hits.resize(std::size_t(MaxResults));
    return hits;
}
