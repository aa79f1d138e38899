#pragma once

#include <QString>

#include <functional>
#include <optional>
#include <vector>

class TQMLangProjectDB;

// Fills empty translations from exact matches found elsewhere (earlier projects, the memory).

// Where translations come from: Name is what the report calls it; Lookup gives the translation of
// a native text in the given group (the project's group names ignore letter case) or, with no
// Group, in any group.
struct TQMPretranslateSource {
    QString Name;
    std::function<std::optional<QString>(const QString& Native, const std::optional<QString>& Group)> Lookup;
};

struct TQMPretranslateReport {
    qint64 Filled = 0;
    std::vector<qint64> FilledFrom; // per source, in the order given
};

// Every string without a translation (empty, or still its native text and not complete) that is
// not do-not-translate gets the first match:
// native text and group in each source in turn, then native text alone in each source in turn.
// A filled string is marked complete only with Complete; its new flag stays.
TQMPretranslateReport Pretranslate(TQMLangProjectDB& ProjectDB, const std::vector<TQMPretranslateSource>& Sources,
                                   bool Complete);

// A source made of a project: its complete, non-empty translations that are not do-not-translate.
// The source keeps what it needs; the project may go after the call.
TQMPretranslateSource ProjectSource(const QString& Name, const TQMLangProjectDB& ProjectDB);
