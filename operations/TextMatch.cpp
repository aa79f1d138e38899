#include "operations/TextMatch.h"

#include "model/ParagraphText.h"

#include <algorithm>

namespace {

// A text in MatchText form together with where each of its characters starts in the text as
// stored, so that what is found in the form can be shown in the text.
struct TQMFoldedText {
    QString Chars;
    std::vector<qsizetype> Start; // per character of Chars
    std::vector<qsizetype> End;   // one past its last stored code unit
};

bool IsBreak(QChar C) {
    return C.isSpace() || C == u'\r' || C == u'\n';
}

TQMFoldedText Fold(QStringView Text) {
    TQMFoldedText folded;
    folded.Chars.reserve(Text.size());
    folded.Start.reserve(std::size_t(Text.size()));
    folded.End.reserve(std::size_t(Text.size()));
    bool pendingSpace = false;
    qsizetype pendingAccelerator = -1; // a lone "&" belongs to the character after it
    const auto put = [&folded, &pendingSpace, &pendingAccelerator](QChar C, qsizetype From, qsizetype To) {
        if (pendingSpace && !folded.Chars.isEmpty()) {
            folded.Chars += u' ';
            folded.Start.push_back(From);
            folded.End.push_back(From);
        }
        pendingSpace = false;
        folded.Chars += QChar(QChar::toCaseFolded(C.unicode()));
        folded.Start.push_back(pendingAccelerator >= 0 ? pendingAccelerator : From);
        folded.End.push_back(To);
        pendingAccelerator = -1;
    };
    for (qsizetype i = 0; i < Text.size();) {
        const QChar c = Text[i];
        if (IsBreak(c)) {
            pendingSpace = true;
            pendingAccelerator = -1;
            ++i;
        } else if (c == u'#' && IsParagraphTokenAt(Text, i)) {
            pendingSpace = true;
            pendingAccelerator = -1;
            i += kParagraphToken.size();
        } else if (c == u'&' && i + 1 < Text.size() && Text[i + 1] == u'&') {
            put(c, i, i + 2);
            i += 2;
        } else if (c == u'&') {
            pendingAccelerator = i;
            ++i;
        } else {
            put(c, i, i + 1);
            ++i;
        }
    }
    return folded;
}

bool IsWordChar(QChar C) {
    return C.isLetterOrNumber() || C == u'_';
}

// The edit distance of A and B when it is at most MaxDistance; MaxDistance + 1 otherwise.
qsizetype BoundedDistance(QStringView A, QStringView B, qsizetype MaxDistance) {
    if (A.size() > B.size())
        std::swap(A, B);
    const qsizetype n = A.size();
    const qsizetype m = B.size();
    if (m - n > MaxDistance)
        return MaxDistance + 1;
    // Two rows of the usual table; a row whose smallest entry passes the bound ends the work.
    thread_local std::vector<qsizetype> previous;
    thread_local std::vector<qsizetype> current;
    previous.resize(std::size_t(n + 1));
    current.resize(std::size_t(n + 1));
    for (qsizetype i = 0; i <= n; ++i)
        previous[std::size_t(i)] = i;
    for (qsizetype j = 1; j <= m; ++j) {
        current[0] = j;
        qsizetype rowMin = j;
        const QChar b = B[j - 1];
        for (qsizetype i = 1; i <= n; ++i) {
            const qsizetype cost = A[i - 1] == b ? 0 : 1;
            const qsizetype value = std::min(
                {previous[std::size_t(i)] + 1, current[std::size_t(i - 1)] + 1, previous[std::size_t(i - 1)] + cost});
            current[std::size_t(i)] = value;
            rowMin = std::min(rowMin, value);
        }
        if (rowMin > MaxDistance)
            return MaxDistance + 1;
        std::swap(previous, current);
    }
    return previous[std::size_t(n)];
}

struct TQMWord {
    qsizetype Start = 0;
    qsizetype End = 0;
    QString Key;
};

// The words of Text as stored: runs between white space, paragraph breaks and #PARA markers.
std::vector<TQMWord> WordsOf(QStringView Text) {
    std::vector<TQMWord> words;
    qsizetype start = -1;
    const auto close = [&](qsizetype End) {
        if (start >= 0) {
            const QString key = MatchText(Text.sliced(start, End - start));
            if (!key.isEmpty())
                words.push_back({start, End, key});
        }
        start = -1;
    };
    for (qsizetype i = 0; i < Text.size();) {
        if (IsBreak(Text[i])) {
            close(i);
            ++i;
        } else if (Text[i] == u'#' && IsParagraphTokenAt(Text, i)) {
            close(i);
            i += kParagraphToken.size();
        } else {
            if (start < 0)
                start = i;
            ++i;
        }
    }
    close(Text.size());
    return words;
}

} // namespace

QString MatchText(QStringView Text) {
    return Fold(Text).Chars;
}

int MatchTextSimilarity(QStringView A, QStringView B, int MinScore) {
    const qsizetype n = std::max(A.size(), B.size());
    if (n == 0)
        return 100;
    MinScore = std::clamp(MinScore, 0, 100);
    const qsizetype maxDistance = n * (100 - MinScore) / 100;
    const qsizetype distance = BoundedDistance(A, B, maxDistance);
    if (distance > maxDistance)
        return -1;
    return int(100 * (n - distance) / n);
}

int Similarity(QStringView A, QStringView B) {
    return std::max(0, MatchTextSimilarity(MatchText(A), MatchText(B), 0));
}

std::vector<TQMTextRange> DifferingWords(QStringView Query, QStringView Candidate) {
    const std::vector<TQMWord> query = WordsOf(Query);
    const std::vector<TQMWord> candidate = WordsOf(Candidate);
    const std::size_t n = query.size();
    const std::size_t m = candidate.size();
    std::vector<TQMTextRange> ranges;
    // Interface strings have a few dozen words; a text far longer is shown without marks rather
    // than making the table grow with the square of its length.
    constexpr std::size_t kMaxWords = 400;
    if (n > kMaxWords || m > kMaxWords)
        return ranges;
    // Longest common subsequence of the words; what it leaves out of Candidate differs.
    std::vector<std::vector<quint16>> table(n + 1, std::vector<quint16>(m + 1, 0));
    for (std::size_t i = n; i-- > 0;) {
        for (std::size_t j = m; j-- > 0;) {
            table[i][j] = query[i].Key == candidate[j].Key ? quint16(table[i + 1][j + 1] + 1)
                                                           : std::max(table[i + 1][j], table[i][j + 1]);
        }
    }
    std::vector<bool> matched(m, false);
    for (std::size_t i = 0, j = 0; i < n && j < m;) {
        if (query[i].Key == candidate[j].Key) {
            matched[j] = true;
            ++i;
            ++j;
        } else if (table[i + 1][j] >= table[i][j + 1]) {
            ++i;
        } else {
            ++j;
        }
    }
    for (std::size_t j = 0; j < m; ++j) {
        if (matched[j])
            continue;
        // Neighbouring differing words make one mark.
        if (!ranges.empty() && j > 0 && !matched[j - 1]) {
            ranges.back().Length = candidate[j].End - ranges.back().Start;
            continue;
        }
        ranges.push_back({candidate[j].Start, candidate[j].End - candidate[j].Start});
    }
    return ranges;
}

std::vector<TQMTextRange> FindPhrase(QStringView Text, QStringView Phrase, bool WholeWords) {
    std::vector<TQMTextRange> ranges;
    const QString phrase = MatchText(Phrase);
    if (phrase.isEmpty())
        return ranges;
    const TQMFoldedText text = Fold(Text);
    const bool wordStart = WholeWords && IsWordChar(phrase.front());
    const bool wordEnd = WholeWords && IsWordChar(phrase.back());
    for (qsizetype from = 0;;) {
        const qsizetype at = text.Chars.indexOf(phrase, from);
        if (at < 0)
            break;
        const qsizetype last = at + phrase.size() - 1;
        const bool startsWord = !wordStart || at == 0 || !IsWordChar(text.Chars[at - 1]);
        const bool endsWord = !wordEnd || last + 1 == text.Chars.size() || !IsWordChar(text.Chars[last + 1]);
        if (startsWord && endsWord) {
            const qsizetype start = text.Start[std::size_t(at)];
            ranges.push_back({start, text.End[std::size_t(last)] - start});
            from = last + 1;
        } else {
            from = at + 1;
        }
    }
    return ranges;
}
