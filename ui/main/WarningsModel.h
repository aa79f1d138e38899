#pragma once

#include "operations/StringChecks.h"

#include <QAbstractItemModel>
#include <QIcon>

#include <functional>
#include <optional>
#include <span>
#include <vector>

class TQMLangProjectDB;

// The Warnings pane's model: the findings of the project by group. A top-level row is a group
// that has findings (internal id 0), a child row is one finding of that group (internal id: the
// group's index in the project + 1, which does not move when other groups come and go).
//
// It holds copies of the findings it shows, in project order, and is told of every change one
// string at a time (StringChanged), so that typing never rebuilds the list; Reset shows a whole
// new set of findings. Names and texts are read from the database when the view asks.
class TQMWarningsModel : public QAbstractItemModel {
    Q_OBJECT
public:
    enum TQMColumn : int {
        ColumnString,  // the string's name ("String-80", "String-80 in Layers (2nd of 2)"), or the group's
                       // name and how many findings it has
        ColumnCheck,   // the check's id
        ColumnMessage, // what differs
        kColumnCount
    };
    enum TQMRole : int {
        // The global index of the finding's string (finding rows only).
        StringRole = Qt::UserRole + 1,
        // The finding's TQMCheckSeverity as an int (finding rows only).
        SeverityRole,
    };

    // The name a finding row gives its string (model/StringNames.h), from its global index.
    using TQMStringNamer = std::function<QString(quint32)>;
    // DB must outlive the model. It starts empty. Without Namer, a row shows the tree's label.
    explicit TQMWarningsModel(const TQMLangProjectDB& DB, QObject* Parent = nullptr, TQMStringNamer Namer = {});

    void SetImages(const QIcon& Error, const QIcon& Warning);
    // Shows All, the findings of the whole project in project order.
    void Reset(std::span<const TQMCheckFinding> All);
    // Shows nothing; call it before the database's contents are replaced.
    void Clear();
    // String's findings are now Findings (all of them about String): its rows are replaced,
    // inserted or removed, and its group row comes or goes with them.
    void StringChanged(quint32 String, std::span<const TQMCheckFinding> Findings);

    // The number of findings shown.
    qsizetype FindingCount() const { return FCount; }
    // The first row of String's findings, or an invalid index when it has none.
    QModelIndex FindingNode(quint32 String, int Column = 0) const;
    // The finding a row stands for; nothing for a group row or an invalid index.
    std::optional<TQMCheckFinding> FindingOf(const QModelIndex& Index) const;

    QModelIndex index(int Row, int Column, const QModelIndex& Parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex& Child) const override;
    int rowCount(const QModelIndex& Parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& Parent = QModelIndex()) const override;
    bool hasChildren(const QModelIndex& Parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& Index, int Role = Qt::DisplayRole) const override;
    QVariant headerData(int Section, Qt::Orientation Orientation, int Role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& Index) const override;

private:
    struct TQMGroupRows {
        quint32 Group = 0;                     // the group's index in the project
        std::vector<TQMCheckFinding> Findings; // ordered by string, each string's in check order
    };

    // The position of Group among FGroups, or where it would go.
    std::size_t GroupPosition(quint32 Group) const;
    const TQMGroupRows* RowsOf(const QModelIndex& Index) const;
    QVariant GroupData(const TQMGroupRows& Rows, int Column, int Role) const;
    QVariant FindingData(const TQMCheckFinding& Finding, int Column, int Role) const;

    const TQMLangProjectDB& FDB;
    TQMStringNamer FNamer;
    std::vector<TQMGroupRows> FGroups; // ordered by group index
    qsizetype FCount = 0;
    QIcon FImages[2];
};
