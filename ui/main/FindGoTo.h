#pragma once

#include "model/LangProjectDB.h"

#include <QString>
#include <QStringView>

#include <optional>

// A string's place in the project: its group and its index within the group.
struct TQMItemPlace {
    qint32 GroupIndex = 0;
    qint32 ValueIndex = 0;
    friend bool operator==(const TQMItemPlace&, const TQMItemPlace&) = default;
};

// Where the find dialog's next search starts, as a global index. It starts at the first string
// when the dialog opens and goes on after each match; nothing else moves it, neither focusing
// another string nor opening another project.
class TQMFindPosition {
public:
    // The dialog was opened (not merely brought to the front).
    void Reset() { FSearchPos = 0; }
    qint32 SearchPos() const { return FSearchPos; }

    // One Find Next: the first string from the search position on whose translation contains
    // Text, ignoring letter case per code unit; native texts and comments are not searched. On a
    // match the search goes on after it next time; without one nothing changes, and the search
    // never wraps around to the start. An empty Text finds nothing.
    std::optional<TQMItemPlace> FindNext(const TQMLangProjectDB& ProjectDB, const QString& Text);

private:
    qint32 FSearchPos = 0;
};

// The Go To input box.
inline constexpr QStringView kGoToCaption = u"Go To";
inline constexpr QStringView kGoToPrompt = u"Item:";

// The entry of the Go To box as a whole number: decimal digits with an optional sign,
// surrounding blanks allowed. Nothing for an empty entry, letters, or a number outside 32 bits.
std::optional<qint32> ParseGoToEntry(QStringView Entry);

// A Go To entry in full: "80" or "80/2", optionally written as the name "String-80"; Nth is 0
// when no "/" part is given. Nothing for anything else, and for an Nth below 1.
struct TQMGoToEntry {
    qint32 Number = 0;
    qint32 Nth = 0;
    friend bool operator==(const TQMGoToEntry&, const TQMGoToEntry&) = default;
};
std::optional<TQMGoToEntry> ParseGoToName(QStringView Entry);

// The string that Go To with this entry reaches. A number N reaches the string whose tree label
// is String-N, which is the N-th string counted from 1 over all groups; where several strings
// carry that label it is the first of them, and "N/2" reaches the second, "N/3" the third (as
// their names say, "String-N in Layers (2nd of 3)"), an Nth beyond them the last. A number that
// no label carries reaches the N-th string all the same (it stands where String-N would, and
// shows the label of an earlier string with its native text). Numbers below 1 or above the
// number of strings reach the first or the last string. Nothing when the entry is none of these
// or the project has no strings.
std::optional<TQMItemPlace> GoToTarget(const TQMLangProjectDB& ProjectDB, QStringView Entry);
