#pragma once

#include <QString>
#include <QStringView>

#include <vector>

// How native texts are compared when the translator looks for what was translated before: the
// accelerator "&" and the paragraph breaks (stored as CR, typed as "#PARA") are not part of what a
// text says, so they are left out, as are letter case and runs of white space.

// A stretch of a text as shown to the translator, in UTF-16 code units of the text as stored.
struct TQMTextRange {
    qsizetype Start = 0;
    qsizetype Length = 0;
    friend bool operator==(const TQMTextRange&, const TQMTextRange&) = default;
};

// The text as compared: "&" dropped ("&&" stays one "&"), paragraph breaks (CR, LF or the #PARA
// marker in any case) and runs of white space one space, no space at either end, case-folded.
QString MatchText(QStringView Text);

// How alike two native texts are, in percent: 100 * (1 - d / n), where d is the character-level
// edit distance (Levenshtein) of their MatchText forms and n the length of the longer. 100 only
// when the forms are equal; 0 when one is empty and the other not.
int Similarity(QStringView A, QStringView B);
// The same on texts already in MatchText form. Returns -1 as soon as the score cannot reach
// MinScore, which spares most of the work on a poor candidate.
int MatchTextSimilarity(QStringView A, QStringView B, int MinScore = 0);

// The words of Candidate that a word-level alignment with Query leaves unmatched (replaced or
// added), as ranges in Candidate: what a suggestion highlights. Words are compared in MatchText
// form; "#PARA" and paragraph breaks are no words.
std::vector<TQMTextRange> DifferingWords(QStringView Query, QStringView Candidate);

// Where Phrase occurs in Text as whole words: case-insensitive, "&" ignored on both sides,
// paragraph breaks and white space matching any run of white space. Ranges in Text as stored.
// With WholeWords false, a match may begin and end inside a word (a compound of the
// translation that holds a glossary term's translation, say).
std::vector<TQMTextRange> FindPhrase(QStringView Text, QStringView Phrase, bool WholeWords = true);
