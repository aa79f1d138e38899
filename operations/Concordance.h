#pragma once

#include "operations/TextMatch.h"

#include <QString>

#include <vector>

class TQMLangProjectDB;

// Where a word or phrase was used before: in the native texts and the translations of the
// project and of the memory. A hit lists the ranges of the phrase in each text (FindPhrase: whole
// words, case and "&" ignored); at least one of the two lists is not empty.
struct TQMConcordanceHit {
    qint32 String = -1; // a project hit: the string's global index; a memory hit: -1
    qint64 Entry = -1;  // a memory hit: the entry's id
    QString Native;
    QString Translation;
    QString Group;
    QString Project;
    std::vector<TQMTextRange> NativeRanges;
    std::vector<TQMTextRange> TranslationRanges;
};

// The hits in the project, in project order, at most Max. Every string counts, whatever its state.
std::vector<TQMConcordanceHit> ProjectConcordance(const TQMLangProjectDB& ProjectDB, const QString& Phrase,
                                                  int Max = 500);

// Fills the ranges of a hit whose texts are set; false when the phrase is in neither.
bool MarkConcordanceHit(TQMConcordanceHit& Hit, const QString& Phrase);
