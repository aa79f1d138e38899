#pragma once

#include "operations/FuzzyIndex.h"
#include "operations/TextMatch.h"

#include <QString>

#include <vector>

class TQMLangProjectDB;

// What was translated before and is offered for the focused string: matches from the translation
// memory and from the open project, exact ones first.

inline constexpr int kDefaultMinScore = 60;
inline constexpr int kMaxSuggestions = 9;

enum class TQMMatchOrigin { Project, Memory };

struct TQMSuggestion {
    TQMMatchOrigin Origin = TQMMatchOrigin::Project;
    int Score = 0; // 100 for the same native text (accelerators, case and breaks aside)
    QString Native;
    QString Translation;
    QString Group;
    QString Project;    // the memory's entries: the project it came from
    qint32 String = -1; // the project's matches: the string's global index
    // The words of Native that differ from the focused native text, for highlighting.
    std::vector<TQMTextRange> Differences;
};

// The project's own translations as suggestions: an index over the native texts of the strings
// that are complete, translated and not do-not-translate. It reads the project when made and
// copies what it needs, so it may be used from another thread while the project changes; it does
// not see changes made after it was built (build a new one when it matters).
class TQMProjectMatcher {
public:
    explicit TQMProjectMatcher(const TQMLangProjectDB& ProjectDB);

    // Up to Max suggestions for NativeText, leaving out string Exclude (the focused one).
    std::vector<TQMSuggestion> Suggest(const QString& NativeText, qint32 Exclude = -1, int MinScore = kDefaultMinScore,
                                       int Max = kMaxSuggestions) const;

private:
    struct TQMSource {
        qint32 String;
        QString Native;
        QString Translation;
        QString Group;
    };
    TQMFuzzyIndex FIndex;
    std::vector<std::vector<TQMSource>> FSources; // by index id
};

// One list from several: exact matches first, then by score; for equal scores the project's
// before the memory's, each in the order given. A translation already offered for the same native
// text is not offered twice. At most Max.
std::vector<TQMSuggestion> MergeSuggestions(std::vector<TQMSuggestion> ProjectMatches,
                                            std::vector<TQMSuggestion> MemoryMatches, int Max = kMaxSuggestions);
