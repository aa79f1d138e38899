#pragma once

#include "model/LangProjectDB.h"

#include <QRegularExpression>
#include <QString>

#include <functional>
#include <string>
#include <vector>

// One entry of the tree's state filter: its caption and which strings it shows. Index is the
// string's global index, for filters whose answer is kept outside the string (a check's findings).
struct TQMStateFilter {
    QString Caption;
    std::function<bool(const TQMLangItem& Item, qint32 Index)> Accepts;
    // While true, the answers are not all known yet (the checks still run): no count is shown.
    std::function<bool()> Pending = nullptr;
    // Answers from the string itself alone (its state, flags, comment): only a change of that
    // string changes the answer, so new answers of the checks leave its count as it is (a pass
    // over every string per filter, which at 200,000 strings holds a key up).
    bool ItemAlone = false;
};

// Whether a string is still to be done: not complete and not marked do-not-translate.
inline bool StringToDo(const TQMLangItem& Item) {
    return !Item.IsTranslated && !Item.Flags.testFlag(lfDontTranslate);
}

// The places of the built-in filters in DefaultStateFilters.
enum TQMStateFilterIndex : int {
    kFilterAll,
    kFilterToDo,
    kFilterNew,
    kFilterProVersion,
    kFilterDontTranslate,
    kFilterWithComment
};

// "All", "To do", "New", "Pro version", "Do not translate", "With comment", in that order; a
// filter that needs outside knowledge is appended to this table by its owner.
std::vector<TQMStateFilter> DefaultStateFilters();

// The text half of the filter: a case-insensitive search in the native text, the translation and
// the comment, where an accelerator "&" before a letter or digit is ignored on both sides ("Open"
// finds "&Open"); or, as an option, a regular expression (case-insensitive, on the texts as
// stored, so that it can look for the ampersands themselves).
class TQMTextFilter {
public:
    // Empty when Text is accepted; otherwise why not ("missing closing parenthesis at
    // position 4"), and the filter is left as it was.
    QString Set(const QString& Text, bool RegularExpression);
    bool Empty() const { return FText.isEmpty(); }
    const QString& Text() const { return FText; }
    bool RegularExpression() const { return FRegex; }
    // Every string this filter matches is matched by Other as well: a search text that grew at
    // either end. A narrower filter needs to test only the strings the wider one matched.
    bool Narrows(const TQMTextFilter& Other) const;

    bool Matches(const TQMLangItem& Item) const;
    bool Matches(const QString& Text) const;

private:
    bool Contains(QStringView Text) const;

    QString FText;
    QString FNeedle; // FText without accelerators
    // FNeedle case-folded, when all of it is ASCII: the search then looks for its first letter
    // with the fast search for one character and compares the rest folded.
    std::string FAscii;
    bool FRegex = false;
    QRegularExpression FExpression;
};

// Text without the accelerator ampersands: "&" before a letter or digit goes, "&&" becomes "&".
QString WithoutAccelerators(const QString& Text);
