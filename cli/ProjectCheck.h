#pragma once

#include <QString>

#include <vector>

class TQMLangProjectDB;

// What a reviewer wants to know before a language file goes out: texts that a text field cannot
// hold, and translations that lost or gained a paragraph break, a "%" placeholder or an "&"
// accelerator against their native text.
struct TQMCheckFinding {
    enum class Kind { TooLong, ParagraphBreaks, Percent, Ampersand };
    Kind kind;
    QString Text; // one line, "String-N: ..." for an item (N = global index + 1)
};

struct TQMCheckReport {
    int Strings = 0;
    std::vector<TQMCheckFinding> Findings;

    int Count(TQMCheckFinding::Kind Kind) const;
    // One line with the number of strings checked and the findings of each kind.
    QString Summary() const;
};

TQMCheckReport CheckProjectDB(const TQMLangProjectDB& ProjectDB);
