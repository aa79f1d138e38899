/*
 * Keeps the Warnings pane's two-level tree of check findings, grouped by project group, behind
 * QAbstractItemModel. FGroups is sorted by group index, each entry holding its findings sorted by
 * string, and FCount tracks their total; GroupPosition's binary search over it serves every
 * lookup. Reset rebuilds everything from a project-ordered list, while StringChanged patches one
 * string's rows with the matching insert, remove and dataChanged calls, so views keep selection
 * and expansion. Internal ids tell rows apart: 0 for a group row, the group index + 1 for a
 * finding row, which index, parent and RowsOf decode.
 */
#include "ui/main/WarningsModel.h"

#include "model/LangProjectDB.h"
#include "ui/main/DBViewModel.h"

#include <QFont>

#include <algorithm>

namespace {

// The group of a string; false when the project has no such string.
bool GroupOf(const TQMLangProjectDB& DB, quint32 String, quint32& Group) {
    // FindValue maps a global string index to its group and its position inside the group.
    qint32 group = 0;
    qint32 value = 0;
    if (!DB.FindValue(qint32(String), group, value))
        return false;
    Group = quint32(group);
    return true;
}

// Comparator for lower_bound over findings sorted by string index.
bool ByString(const TQMCheckFinding& Finding, quint32 String) {
    return Finding.String < String;
}

} // namespace

TQMWarningsModel::TQMWarningsModel(const TQMLangProjectDB& DB, QObject* Parent, TQMStringNamer Namer)
    : QAbstractItemModel(Parent), FDB(DB), FNamer(std::move(Namer)) {}

void TQMWarningsModel::SetImages(const QIcon& Error, const QIcon& Warning) {
    // Slot 0 is for errors, slot 1 for every other severity, as FindingData picks them.
    FImages[0] = Error;
    FImages[1] = Warning;
}

// All must come in project order: a new group row starts whenever a finding's group differs from
// the previous one's. Findings whose string is not in the project are left out and not counted.
void TQMWarningsModel::Reset(std::span<const TQMCheckFinding> All) {
    beginResetModel();
    FGroups.clear();
    FCount = 0;
    for (const TQMCheckFinding& finding : All) {
        quint32 group = 0;
        if (!GroupOf(FDB, finding.String, group))
            continue;
        if (FGroups.empty() || FGroups.back().Group != group)
            FGroups.push_back({group, {}});
        FGroups.back().Findings.push_back(finding);
        ++FCount;
    }
    endResetModel();
}

void TQMWarningsModel::Clear() {
    beginResetModel();
    FGroups.clear();
    FCount = 0;
    endResetModel();
}

// Needs FGroups sorted by group; e.g. groups 1, 4, 7 and Group 5 give position 2, where group 5
// would be inserted.
std::size_t TQMWarningsModel::GroupPosition(quint32 Group) const {
    return std::size_t(std::lower_bound(FGroups.begin(), FGroups.end(), Group,
                                        [](const TQMGroupRows& Rows, quint32 G) { return Rows.Group < G; }) -
                       FGroups.begin());
}

void TQMWarningsModel::StringChanged(quint32 String, std::span<const TQMCheckFinding> Findings) {
    quint32 group = 0;
    if (!GroupOf(FDB, String, group))
        return;
    const std::size_t position = GroupPosition(group);
    const bool known = position < FGroups.size() && FGroups[position].Group == group;
    // A group not shown yet: with no findings nothing changes; otherwise a new group row is
    // inserted at its sorted position with all the string's findings.
    if (!known) {
        if (Findings.empty())
            return;
        beginInsertRows(QModelIndex(), int(position), int(position));
        FGroups.insert(FGroups.begin() + qsizetype(position),
                       TQMGroupRows{group, std::vector<TQMCheckFinding>(Findings.begin(), Findings.end())});
        FCount += qsizetype(Findings.size());
        endInsertRows();
        return;
    }

    TQMGroupRows& rows = FGroups[position];
    // When the string has no findings left and every finding of the group was this string's, the
    // whole group row goes rather than its children one by one.
    if (Findings.empty() && std::all_of(rows.Findings.begin(), rows.Findings.end(),
                                        [String](const TQMCheckFinding& F) { return F.String == String; })) {
        // The string's findings were the group's last ones.
        beginRemoveRows(QModelIndex(), int(position), int(position));
        FCount -= qsizetype(rows.Findings.size());
        FGroups.erase(FGroups.begin() + qsizetype(position));
        endRemoveRows();
        return;
    }

    // The group row's index, with internal id 0, is the parent of the rows changed below.
    const QModelIndex parent = createIndex(int(position), 0, quintptr(0));
    // from is the first row of the string's old findings, or where they would go; had counts them.
    const auto first = std::lower_bound(rows.Findings.begin(), rows.Findings.end(), String, ByString);
    const int from = int(first - rows.Findings.begin());
    const int had = int(
        std::find_if(first, rows.Findings.end(), [String](const TQMCheckFinding& F) { return F.String != String; }) -
        first);
    const int has = int(Findings.size());
    // The rows both have are rewritten in place, so that the selection stays on them; the rest
    // come or go after them.
    const int kept = std::min(had, has);
    // Worked example: had 3, has 1 gives kept 1, so row from is rewritten and rows from+1 to
    // from+2 are removed; had 1, has 3 rewrites one row and inserts two at from+1.
    std::copy_n(Findings.begin(), kept, rows.Findings.begin() + from);
    if (kept > 0)
        emit dataChanged(index(from, 0, parent), index(from + kept - 1, kColumnCount - 1, parent));
    if (has < had) {
        beginRemoveRows(parent, from + kept, from + had - 1);
        rows.Findings.erase(rows.Findings.begin() + from + kept, rows.Findings.begin() + from + had);
        FCount -= had - has;
        endRemoveRows();
    } else if (has > had) {
        beginInsertRows(parent, from + kept, from + has - 1);
        rows.Findings.insert(rows.Findings.begin() + from + kept, Findings.begin() + kept, Findings.end());
        FCount += has - had;
        endInsertRows();
    }
    // The group row shows how many findings it holds.
    if (had != has)
        emit dataChanged(parent, parent.siblingAtColumn(kColumnCount - 1));
}

// Finds the group's rows, then the first finding of String within them by binary search.
QModelIndex TQMWarningsModel::FindingNode(quint32 String, int Column) const {
    quint32 group = 0;
    if (!GroupOf(FDB, String, group))
        return {};
    const std::size_t position = GroupPosition(group);
    if (position >= FGroups.size() || FGroups[position].Group != group)
        return {};
    const auto& findings = FGroups[position].Findings;
    const auto first = std::lower_bound(findings.begin(), findings.end(), String, ByString);
    if (first == findings.end() || first->String != String)
        return {};
    // The child's internal id is the group index + 1, matching what index() gives the same row.
    return createIndex(int(first - findings.begin()), Column, quintptr(group) + 1);
}

// Decodes the group from the internal id and checks that the group is still shown and the row is
// in range, so an index into a group that has gone yields nullptr.
const TQMWarningsModel::TQMGroupRows* TQMWarningsModel::RowsOf(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.model() != this || Index.internalId() == 0)
        return nullptr;
    const std::size_t position = GroupPosition(quint32(Index.internalId() - 1));
    if (position >= FGroups.size() || FGroups[position].Group != Index.internalId() - 1)
        return nullptr;
    const TQMGroupRows& rows = FGroups[position];
    return Index.row() >= 0 && std::size_t(Index.row()) < rows.Findings.size() ? &rows : nullptr;
}

std::optional<TQMCheckFinding> TQMWarningsModel::FindingOf(const QModelIndex& Index) const {
    const TQMGroupRows* rows = RowsOf(Index);
    if (!rows)
        return std::nullopt;
    return rows->Findings[std::size_t(Index.row())];
}

QModelIndex TQMWarningsModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (Row < 0 || Column < 0 || Column >= kColumnCount)
        return {};
    if (!Parent.isValid())
        return std::size_t(Row) < FGroups.size() ? createIndex(Row, Column, quintptr(0)) : QModelIndex();
    // Only column 0 of a group row has children; finding rows, whose id is not 0, have none.
    if (Parent.internalId() != 0 || Parent.column() != 0 || std::size_t(Parent.row()) >= FGroups.size())
        return {};
    const TQMGroupRows& rows = FGroups[std::size_t(Parent.row())];
    if (std::size_t(Row) >= rows.Findings.size())
        return {};
    // The id carries the group, not its position, so it stays right when groups before it are
    // inserted or removed.
    return createIndex(Row, Column, quintptr(rows.Group) + 1);
}

QModelIndex TQMWarningsModel::parent(const QModelIndex& Child) const {
    if (!Child.isValid() || Child.internalId() == 0)
        return {};
    // The parent row is the group's current position in FGroups.
    const std::size_t position = GroupPosition(quint32(Child.internalId() - 1));
    if (position >= FGroups.size())
        return {};
    return createIndex(int(position), 0, quintptr(0));
}

int TQMWarningsModel::rowCount(const QModelIndex& Parent) const {
    if (!Parent.isValid())
        return int(FGroups.size());
    if (Parent.internalId() != 0 || Parent.column() != 0 || std::size_t(Parent.row()) >= FGroups.size())
        return 0;
    return int(FGroups[std::size_t(Parent.row())].Findings.size());
}

int TQMWarningsModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

// Goes through rowCount, so finding rows and columns other than 0 report no children.
bool TQMWarningsModel::hasChildren(const QModelIndex& Parent) const {
    return rowCount(Parent) > 0;
}

QVariant TQMWarningsModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.model() != this)
        return {};
    // Group rows are read from FGroups by row, finding rows through RowsOf.
    if (Index.internalId() == 0)
        return std::size_t(Index.row()) < FGroups.size()
                   ? GroupData(FGroups[std::size_t(Index.row())], Index.column(), Role)
                   : QVariant();
    const TQMGroupRows* rows = RowsOf(Index);
    return rows ? FindingData(rows->Findings[std::size_t(Index.row())], Index.column(), Role) : QVariant();
}

QVariant TQMWarningsModel::GroupData(const TQMGroupRows& Rows, int Column, int Role) const {
    // A group row shows only in the String column, e.g. "Layers (3)", with "Misc" for a group
    // without a name.
    if (Column != ColumnString || Rows.Group >= quint32(FDB.GroupCount()))
        return {};
    if (Role == Qt::DisplayRole) {
        const QString& name = FDB.GetValue(Rows.Group)->GroupName;
        return QStringLiteral("%1 (%2)").arg(name.isEmpty() ? QStringLiteral("Misc") : name).arg(Rows.Findings.size());
    }
    if (Role == Qt::FontRole) {
        QFont font;
        font.setBold(true);
        return font;
    }
    return {};
}

QVariant TQMWarningsModel::FindingData(const TQMCheckFinding& Finding, int Column, int Role) const {
    const bool error = Finding.Severity == TQMCheckSeverity::Error;
    switch (Role) {
    case Qt::DisplayRole:
        switch (Column) {
        case ColumnString: {
            // The namer, when given, names the string; otherwise the caption comes from the tree's
            // own StringCaption.
            if (FNamer)
                return FNamer(Finding.String);
            qint32 group = 0;
            qint32 value = 0;
            if (!FDB.FindValue(qint32(Finding.String), group, value))
                return {};
            return TQMDBViewModel::StringCaption(FDB, *FDB.GetValue(quint32(group), quint32(value)));
        }
        case ColumnCheck:
            return QString(Finding.Id);
        case ColumnMessage:
            return Finding.Message;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // In the String column the tooltip is the display text, in the Message column the message,
        // elsewhere nothing.
        if (Column == ColumnString)
            return FindingData(Finding, Column, Qt::DisplayRole);
        return Column == ColumnMessage ? QVariant(Finding.Message) : QVariant();
    case Qt::DecorationRole:
        // The icon shows only in the String column; every severity other than Error gets the
        // warning image.
        return Column == ColumnString ? QVariant(FImages[error ? 0 : 1]) : QVariant();
    case StringRole:
        return Finding.String;
    case SeverityRole:
        return int(Finding.Severity);
    default:
        return {};
    }
}

QVariant TQMWarningsModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Role != Qt::DisplayRole)
        return {};
    switch (Section) {
    case ColumnString:
        return QStringLiteral("String");
    case ColumnCheck:
        return QStringLiteral("Check");
    case ColumnMessage:
        return QStringLiteral("Message");
    default:
        return {};
    }
}

Qt::ItemFlags TQMWarningsModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    // Finding rows are marked as never having children, so views need not ask for them.
    if (Index.internalId() != 0)
        result |= Qt::ItemNeverHasChildren;
    return result;
}
