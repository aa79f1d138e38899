#pragma once

#include <QString>
#include <QStringView>

#include <vector>

class TQMLangProjectDB;

// How the editor and qmlang name a string, in the tree's terms. The tree labels a string
// "String-<number>" with the number of the first string that shares its native-text hash (one
// more than that string's global index), so a label may stand on several rows. A name is the
// label alone when one string carries it, and the label with the group and the string's place
// among those that carry it when several do: "String-80 in Layers (2nd of 2)", counted in project
// order. Every message that names a string names it so, so that a name always reads as a row
// the translator can find.
//
// The index is made by the first question and answers each later one in constant time. It holds
// the database's strings as they were then: make a new one when strings are added, removed or
// reordered (translations may change at will).
class TQMStringNames {
public:
    // DB must outlive the index.
    explicit TQMStringNames(const TQMLangProjectDB& DB) : FDB(DB) {}

    // The number of the string's tree label; 0 for an index outside the project.
    qint32 Number(qint32 GlobalIndex) const;
    // The string's place among those that carry its label (1 for the first) and how many do.
    struct TQMShare {
        qint32 Nth = 0;
        qint32 Of = 0;
    };
    TQMShare ShareOf(qint32 GlobalIndex) const;
    // "String-80", or "String-80 in Layers (2nd of 2)"; empty for an index outside the project.
    QString Name(qint32 GlobalIndex) const;
    // The global index of the Nth (from 1) string labelled Number; -1 when no string carries the
    // label or fewer than Nth do.
    qint32 Find(qint32 Number, qint32 Nth = 1) const;

private:
    void Build() const;

    const TQMLangProjectDB& FDB;
    mutable bool FBuilt = false;
    // By global index: the global index of the first string with the same native-text hash, and
    // the string's place among them (from 2); the first one's entry holds how many, negated.
    mutable std::vector<qint32> FFirst;
    mutable std::vector<qint32> FNth;
    mutable std::vector<qint32> FGroupStart; // the global index of each group's first string
};

// The one form of a name, for callers that know its parts: "String-80", or with Of > 1,
// "String-80 in Layers (2nd of 2)". An empty group name reads "Misc", as in the tree.
QString FormatStringName(qint32 Number, QStringView GroupName, qint32 Nth, qint32 Of);

// The name of one string, for a message made once: the same as TQMStringNames(DB).Name(Index).
QString StringName(const TQMLangProjectDB& DB, qint32 GlobalIndex);

// "1st", "2nd", "3rd", "4th", "11th", "22nd".
QString OrdinalNumber(qint32 N);
