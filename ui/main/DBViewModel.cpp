/*
 * Presents the project database as a two-level Qt tree, group rows over string rows, reading every
 * cell from the database when the view asks. ShowProject runs Recount, which gives each string a
 * membership bit mask and totals the counts. It then runs MatchTexts for the text filter and
 * BuildRows, which lays out the rows the filter shows; without a filter, rows map one to one onto
 * the database. SetFilter redoes the matching and rebuilds the rows as one layout change, carrying
 * persistent indexes over by database position. StringChanged updates one string's bits and counts
 * by difference and queues it in FUnsettled, and Settle later shows or hides its row through
 * ShowItem and HideItem.
 */
#include "ui/main/DBViewModel.h"

#include "model/LangProjectDB.h"
#include "model/ParagraphText.h"
#include "ui/controls/QMGradient.h"
#include "ui/session/ProjectSession.h"

#include <QFont>

#include <algorithm>

namespace {

constexpr quint32 kDontTranslateTop = 13948159; // light red
constexpr quint32 kDontTranslateBottom = 12632319;
constexpr quint32 kProVersionTop = 16766164; // light blue
constexpr quint32 kProVersionBottom = 16761024;
constexpr quint32 kNewValueTop = 13959124; // light green
constexpr quint32 kNewValueBottom = 12648384;

// Section is not range-checked here; headerData checks it against kColumnCount before calling.
const QString& HeaderText(int Section) {
    static const QString texts[TQMDBViewModel::kColumnCount] = {
        QStringLiteral("Group/String"), QStringLiteral("Type"), QStringLiteral("Native Text"),
        QStringLiteral("Translated Text"), QStringLiteral("Comment")};
    return texts[Section];
}

// A font that changes only the style of the view's font: QFont::resolve keeps the family and
// size the view has and takes just the attributes set here.
QFont StyleOnly(bool Bold, bool Italic) {
    // Setting underline and strike-out to false marks them as set too, so resolving against the
    // view's font also turns those off rather than inheriting them.
    QFont font;
    font.setBold(Bold);
    font.setItalic(Italic);
    font.setUnderline(false);
    font.setStrikeOut(false);
    return font;
}

// The whole text of a cell, for its tool tip: as rich text, so that a long text wraps and its
// paragraph breaks and line feeds show as line breaks, with the text's own characters (markup and
// runs of spaces included) shown as they are.
QString ToolTipText(const QString& Text) {
    if (Text.isEmpty())
        return {};
    // Escaping comes first so the <br> tags added below are not escaped themselves. "\r\n" is
    // replaced before the lone characters, so "a\r\nb" becomes "a<br>b" with one break, not two.
    QString html = Text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QChar(u'\r'), QStringLiteral("<br>"));
    html.replace(QChar(u'\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + html + QStringLiteral("</p>");
}

// Any owner that is neither the text nor the preset owner reads as Control.
QString TypeText(quint32 OwnerCRC) {
    if (OwnerCRC == kOwnerText)
        return QStringLiteral("Text");
    if (OwnerCRC == kOwnerPreset)
        return QStringLiteral("Preset");
    return QStringLiteral("Control");
}

} // namespace

// One zero count per default state filter, so FStateCounts and FStateFilters start with the same
// size.
TQMDBViewModel::TQMDBViewModel(const TQMLangProjectDB& DB, QObject* Parent)
    : QAbstractItemModel(Parent), FDB(DB), FStateFilters(DefaultStateFilters()), FStateCounts(FStateFilters.size(), 0) {
}

void TQMDBViewModel::SetImages(const QIcon& Complete, const QIcon& NotComplete) {
    FImages[0] = Complete;
    FImages[1] = NotComplete;
}

void TQMDBViewModel::SetMarkers(TQMMarkerSource Source, const QIcon& Error, const QIcon& Warning) {
    FMarkers = std::move(Source);
    FMarkerImages[0] = Error;
    FMarkerImages[1] = Warning;
}

// For a string row the internal id minus one is the database group. A row whose position the
// database no longer has gives a negative global index and no marker.
TQMDBViewModel::TQMMarker TQMDBViewModel::MarkerOf(const QModelIndex& Index) const {
    if (!FMarkers)
        return TQMMarker::None;
    const qint32 global = FDB.GlobalIndexOf(int(Index.internalId() - 1), Index.row());
    return global < 0 ? TQMMarker::None : FMarkers(global);
}

void TQMDBViewModel::ShowProject() {
    const int count = FDB.GroupCount();
    // Example: a project reloaded with the same 12 groups keeps the view's rows and expansion; 13
    // groups reset the model.
    const bool sameShape = FShowsProject && count == FRootCount;
    // The texts and marks may all be new: every count and answer is taken again.
    FTextAnswers.clear();
    Recount();
    // No previous filter is passed: the text is searched in every string afresh.
    MatchTexts(nullptr);
    // Every row below comes from fresh answers, so nothing waits for Settle any more.
    FUnsettled.clear();
    if (sameShape) {
        // Unfiltered rows map one to one, so with the same group count there is nothing to
        // rebuild.
        if (FFiltered)
            RebuildRows();
        emit CountsChanged();
        return;
    }
    // Rows of another shape would map to other groups than the ones the view still shows
    // expanded, so a new count means a new tree.
    beginResetModel();
    // These are set between begin and end of the reset, so the view's queries at endResetModel see
    // the new shape.
    FShowsProject = true;
    FRootCount = count;
    BuildRows();
    endResetModel();
    emit CountsChanged();
}

void TQMDBViewModel::Clear() {
    // Everything is dropped inside the reset, so the view asks again and gets no rows.
    beginResetModel();
    FShowsProject = false;
    FRootCount = 0;
    FFiltered = false;
    FShownGroups.clear();
    FGroupRow.clear();
    FShownItems.clear();
    FUnsettled.clear();
    FMembership.clear();
    FTextMatch.clear();
    FGroupNameMatch.clear();
    FTextAnswers.clear();
    FGroupDone.clear();
    FStatistic = {};
    std::fill(FStateCounts.begin(), FStateCounts.end(), 0);
    endResetModel();
    emit CountsChanged();
}

void TQMDBViewModel::NodeChanged(const QModelIndex& Index) {
    if (!Index.isValid())
        return;
    // One notice spanning every column of the row.
    emit dataChanged(Index.siblingAtColumn(ColumnName), Index.siblingAtColumn(kColumnCount - 1));
}

void TQMDBViewModel::AllStringsChanged() {
    // One notice over the group rows: the tree repaints all it shows, asking each string row
    // shown anew. A notice per group would make it look each group up among every row it shows,
    // which at thousands of open groups takes seconds.
    if (const int shown = rowCount(); shown > 0)
        emit dataChanged(index(0, ColumnName), index(shown - 1, kColumnCount - 1));
}

// ---- Counts ----

quint32 TQMDBViewModel::MembershipOf(const TQMLangItem& Item, qint32 Index) const {
    // Bits 0 to 2 are the fixed counts, and filter f takes bit 3 + f. Example: a translated string
    // that filters 0 and 2 accept gets 1 | 8 | 32 = 41.
    quint32 bits = 0;
    if (Item.IsTranslated)
        bits |= kTranslatedBit;
    if (Item.Flags.testFlag(lfNewValue))
        bits |= kNewBit;
    if (!StringToDo(Item))
        bits |= kDoneBit;
    for (std::size_t f = 0; f < FStateFilters.size(); ++f)
        if (FStateFilters[f].Accepts(Item, Index))
            bits |= 1u << (kFirstFilterBit + f);
    return bits;
}

void TQMDBViewModel::Recount() {
    FStatistic = {};
    std::fill(FStateCounts.begin(), FStateCounts.end(), 0);
    FMembership.assign(std::size_t(FDB.ValueCount()), 0);
    FGroupDone.assign(std::size_t(FDB.GroupCount()), 0);
    // Global indexes run string by string in database group order. StringChanged indexes
    // FMembership with GlobalIndexOf, so the two numberings must agree.
    qint32 index = 0;
    for (int g = 0; g < FDB.GroupCount(); ++g) {
        int done = 0;
        for (const pQMLangItem item : FDB.GetValue(quint32(g))->Items) {
            const quint32 bits = MembershipOf(*item, index);
            FMembership[std::size_t(index)] = bits;
            // A group's done count is taken here once and later changed only by StringChanged's
            // differences.
            done += (bits & kDoneBit) ? 1 : 0;
            FStatistic.Translated += (bits & kTranslatedBit) ? 1 : 0;
            FStatistic.New += (bits & kNewBit) ? 1 : 0;
            for (std::size_t f = 0; f < FStateCounts.size(); ++f)
                FStateCounts[f] += (bits >> (kFirstFilterBit + f)) & 1u;
            ++index;
        }
        FGroupDone[std::size_t(g)] = done;
    }
    FStatistic.Total = index;
}

void TQMDBViewModel::RecountFilter(std::size_t Filter) {
    // Only this filter's bit is rewritten; the other bits of each string stay.
    const quint32 bit = 1u << (kFirstFilterBit + Filter);
    int count = 0;
    qint32 index = 0;
    // The loop also stops when FMembership holds fewer strings than the database, so it never
    // writes past the end.
    for (int g = 0; g < FDB.GroupCount() && std::size_t(index) < FMembership.size(); ++g) {
        for (const pQMLangItem item : FDB.GetValue(quint32(g))->Items) {
            quint32& bits = FMembership[std::size_t(index)];
            bits = FStateFilters[Filter].Accepts(*item, index) ? bits | bit : bits & ~bit;
            count += (bits & bit) ? 1 : 0;
            ++index;
        }
    }
    FStateCounts[Filter] = count;
}

void TQMDBViewModel::AddStateFilter(TQMStateFilter Filter) {
    // One bit per filter in a string's membership.
    Q_ASSERT(FStateFilters.size() + kFirstFilterBit < 32);
    FStateFilters.push_back(std::move(Filter));
    FStateCounts.push_back(0);
    // Without a project the counts are taken by the next ShowProject's Recount.
    if (FShowsProject)
        RecountFilter(FStateFilters.size() - 1);
    emit CountsChanged();
}

void TQMDBViewModel::StateAnswersChanged() {
    if (!FShowsProject)
        return;
    // Filters answering from the string alone cannot have changed, so only the others are counted
    // again. Rows are not rebuilt here.
    for (std::size_t f = 0; f < FStateFilters.size(); ++f)
        if (!FStateFilters[f].ItemAlone)
            RecountFilter(f);
    emit CountsChanged();
}

int TQMDBViewModel::GroupDone(int Group) const {
    // Out of range, and also before any Recount or after Clear, the answer is 0.
    return Group >= 0 && std::size_t(Group) < FGroupDone.size() ? FGroupDone[std::size_t(Group)] : 0;
}

int TQMDBViewModel::GroupTotal(int Group) const {
    return FShowsProject && Group >= 0 && Group < FDB.GroupCount() ? int(FDB.GetValue(quint32(Group))->Items.size())
                                                                   : 0;
}

void TQMDBViewModel::StringChanged(int Group, int Item) {
    // Returns before touching anything when the position is unknown or the model shows no project.
    const qint32 index = FDB.GlobalIndexOf(Group, Item);
    if (!FShowsProject || index < 0 || std::size_t(index) >= FMembership.size())
        return;
    const TQMLangItem& item = *FDB.GetValue(quint32(Group), quint32(Item));
    const quint32 before = FMembership[std::size_t(index)];
    const quint32 now = MembershipOf(item, index);
    FMembership[std::size_t(index)] = now;
    // The change of one bit as -1, 0 or +1. Example: a string that becomes done has the done bit 0
    // before and 1 now, so its group's done count rises by one.
    const auto delta = [&](quint32 Bit) { return int((now & Bit) != 0) - int((before & Bit) != 0); };
    FStatistic.Translated += delta(kTranslatedBit);
    FStatistic.New += delta(kNewBit);
    FGroupDone[std::size_t(Group)] += delta(kDoneBit);
    for (std::size_t f = 0; f < FStateCounts.size(); ++f)
        FStateCounts[f] += delta(1u << (kFirstFilterBit + f));
    // Only this string's text answer is refreshed. The cached answers of earlier texts may now be
    // wrong for it, so all of them are dropped.
    if (!FText.Empty())
        FTextMatch[std::size_t(index)] = FText.Matches(item);
    FTextAnswers.clear();
    // Under a filter the row is not moved now; Settle or the next filter change puts it in line.
    if (FFiltered)
        FUnsettled.push_back(index);

    NodeChanged(ItemNode(Group, Item));
    // The group row is repainted only when its done/total figure changed.
    if (delta(kDoneBit) != 0)
        NodeChanged(GroupNode(Group));
    emit CountsChanged();
}

// ---- Filter ----

bool TQMDBViewModel::Accepts(qint32 Index, int Group) const {
    // The current state filter's bit must be set. After that, an empty text, a matching group name
    // or a matching string text each lets the string through. The match vectors are sized whenever
    // the text is not empty.
    if (!(FMembership[std::size_t(Index)] & (1u << (kFirstFilterBit + FState))))
        return false;
    return FText.Empty() || FGroupNameMatch[std::size_t(Group)] || FTextMatch[std::size_t(Index)];
}

void TQMDBViewModel::MatchTexts(const TQMTextFilter* Previous) {
    if (FText.Empty() || !FShowsProject) {
        FTextMatch.clear();
        FGroupNameMatch.clear();
        return;
    }
    // A cached answer needs the same text and the same regular-expression setting.
    const auto known = std::find_if(FTextAnswers.begin(), FTextAnswers.end(), [&](const TQMTextAnswers& Answers) {
        return Answers.Text == FText.Text() && Answers.RegularExpression == FText.RegularExpression();
    });
    // Narrowing reuses FTextMatch only when it holds an answer for every string of the current
    // database.
    const bool narrowing = Previous && !Previous->Empty() && FText.Narrows(*Previous) &&
                           FTextMatch.size() == std::size_t(FDB.ValueCount());
    if (known != FTextAnswers.end())
        FTextMatch = known->Match;
    else if (!narrowing)
        FTextMatch.assign(std::size_t(FDB.ValueCount()), 1);
    // Group names are always matched again, even on a cached answer, because the cache keeps only
    // the string answers. An unnamed group is matched as "Misc", the name the tree shows.
    FGroupNameMatch.assign(std::size_t(FDB.GroupCount()), 0);
    qint32 index = 0;
    for (int g = 0; g < FDB.GroupCount(); ++g) {
        const pQMLangGroup group = FDB.GetValue(quint32(g));
        FGroupNameMatch[std::size_t(g)] =
            FText.Matches(group->GroupName.isEmpty() ? QStringLiteral("Misc") : group->GroupName);
        if (known != FTextAnswers.end()) {
            // The strings of a cached answer are already known, so the group's strings are
            // skipped.
            index += qint32(group->Items.size());
            continue;
        }
        for (const pQMLangItem item : group->Items) {
            char& match = FTextMatch[std::size_t(index++)];
            // A string the wider text did not match cannot match a narrower one.
            if (match)
                match = FText.Matches(*item);
        }
    }
    if (known == FTextAnswers.end()) {
        // At most eight texts are kept; the oldest goes first.
        constexpr std::size_t kTextsKept = 8;
        if (FTextAnswers.size() == kTextsKept)
            FTextAnswers.erase(FTextAnswers.begin());
        FTextAnswers.push_back({FText.Text(), FText.RegularExpression(), FTextMatch});
    }
}

void TQMDBViewModel::BuildRows() {
    FShownGroups.clear();
    FGroupRow.clear();
    FShownItems.clear();
    // Unfiltered, the three row vectors stay empty and every row function maps one to one.
    FFiltered = FShowsProject && (FState != 0 || !FText.Empty());
    if (!FFiltered)
        return;
    FGroupRow.assign(std::size_t(FDB.GroupCount()), -1);
    qint32 index = 0;
    std::vector<int> rows;
    // Groups are visited in database order, so FShownGroups is ascending. Each group's row list is
    // ascending too, which the binary searches of ShowItem, HideItem and RowOfItem rely on.
    for (int g = 0; g < FDB.GroupCount(); ++g) {
        const int count = int(FDB.GetValue(quint32(g))->Items.size());
        rows.clear();
        // The global index advances for every string, rejected ones included, to stay in step with
        // FMembership.
        for (int i = 0; i < count; ++i, ++index)
            if (Accepts(index, g))
                rows.push_back(i);
        if (rows.empty())
            continue;
        FGroupRow[std::size_t(g)] = int(FShownGroups.size());
        FShownGroups.push_back(g);
        FShownItems.push_back(rows);
    }
}

void TQMDBViewModel::RebuildRows() {
    emit layoutAboutToBeChanged();
    // The database position of each persistent index is read before BuildRows, while GroupOf and
    // ItemRowOf still use the old row maps.
    const QModelIndexList before = persistentIndexList();
    struct TQMPlace {
        int Group, Item, Column;
    };
    std::vector<TQMPlace> places;
    places.reserve(std::size_t(before.size()));
    for (const QModelIndex& index : before)
        places.push_back({GroupOf(index), ItemRowOf(index), index.column()});
    BuildRows();
    // The rebuild applied the filter to every string, so nothing is left waiting.
    FUnsettled.clear();
    QModelIndexList after;
    after.reserve(before.size());
    // Each index is found again by database position under the new rows. One whose group or string
    // is now hidden becomes invalid.
    for (const TQMPlace& place : places)
        after.append(place.Group < 0  ? QModelIndex()
                     : place.Item < 0 ? GroupNode(place.Group, place.Column)
                                      : ItemNode(place.Group, place.Item, place.Column));
    changePersistentIndexList(before, after);
    emit layoutChanged();
}

QString TQMDBViewModel::SetFilter(int State, const QString& Text, bool RegularExpression) {
    // An index outside StateFilters falls back to filter 0, "All".
    if (State < 0 || std::size_t(State) >= FStateFilters.size())
        State = 0;
    const TQMTextFilter previous = FText;
    if (QString error = FText.Set(Text, RegularExpression); !error.isEmpty())
        return error;
    const bool textChanged = previous.Text() != FText.Text() || previous.RegularExpression() != RegularExpression;
    // Nothing is rebuilt when neither filter changed and no string waits. Strings waiting for
    // Settle make even an unchanged filter rebuild, which puts their rows in line.
    if (!textChanged && State == FState && FUnsettled.empty())
        return {};
    FState = State;
    if (textChanged)
        MatchTexts(&previous);
    // Without a project the filter is only stored; ShowProject builds the rows from it.
    if (!FShowsProject) {
        FFiltered = false;
        return {};
    }
    RebuildRows();
    return {};
}

void TQMDBViewModel::ShowItem(int Group, int Item) {
    // Callers reach this only while filtered, so FGroupRow has a slot for every database group.
    int groupRow = RowOfGroup(Group);
    if (groupRow < 0) {
        // The group comes back with this one string, in its place among the shown groups.
        groupRow = int(std::lower_bound(FShownGroups.begin(), FShownGroups.end(), Group) - FShownGroups.begin());
        beginInsertRows(QModelIndex(), groupRow, groupRow);
        FShownGroups.insert(FShownGroups.begin() + groupRow, Group);
        FShownItems.insert(FShownItems.begin() + groupRow, std::vector<int>{Item});
        // Only groups after Group can sit at or below the new row, so the loop starts at Group.
        for (std::size_t g = std::size_t(Group); g < FGroupRow.size(); ++g)
            if (FGroupRow[g] >= groupRow)
                ++FGroupRow[g];
        FGroupRow[std::size_t(Group)] = groupRow;
        endInsertRows();
        return;
    }
    std::vector<int>& rows = FShownItems[std::size_t(groupRow)];
    const auto at = std::lower_bound(rows.begin(), rows.end(), Item);
    // A string already shown is left as it is.
    if (at != rows.end() && *at == Item)
        return;
    const int row = int(at - rows.begin());
    beginInsertRows(index(groupRow, 0), row, row);
    rows.insert(rows.begin() + row, Item);
    endInsertRows();
}

void TQMDBViewModel::HideItem(int Group, int Item) {
    const int groupRow = RowOfGroup(Group);
    if (groupRow < 0)
        return;
    std::vector<int>& rows = FShownItems[std::size_t(groupRow)];
    const auto at = std::lower_bound(rows.begin(), rows.end(), Item);
    if (at == rows.end() || *at != Item)
        return;
    // Removing the last shown string removes its group row instead, and the rows of later groups
    // move up one.
    if (rows.size() == 1) {
        // A group without a string shown goes with it.
        beginRemoveRows(QModelIndex(), groupRow, groupRow);
        FShownGroups.erase(FShownGroups.begin() + groupRow);
        FShownItems.erase(FShownItems.begin() + groupRow);
        FGroupRow[std::size_t(Group)] = -1;
        for (std::size_t g = std::size_t(Group) + 1; g < FGroupRow.size(); ++g)
            if (FGroupRow[g] > groupRow)
                --FGroupRow[g];
        endRemoveRows();
        return;
    }
    const int row = int(at - rows.begin());
    beginRemoveRows(index(groupRow, 0), row, row);
    rows.erase(at);
    endRemoveRows();
}

void TQMDBViewModel::Settle(int KeepGroup, int KeepItem) {
    if (FUnsettled.empty())
        return;
    const qint32 keep = FDB.GlobalIndexOf(KeepGroup, KeepItem);
    std::vector<qint32> unsettled;
    // Swapping empties FUnsettled, so the kept string can be queued again while the loop runs.
    unsettled.swap(FUnsettled);
    for (const qint32 index : unsettled) {
        // The kept string stays queued, so a later Settle, after focus has moved on, handles it.
        if (index == keep) {
            FUnsettled.push_back(index);
            continue;
        }
        qint32 group = 0;
        qint32 item = 0;
        // FindValue turns the global index back into group and item; a position the database no
        // longer has is dropped.
        if (!FFiltered || !FDB.FindValue(index, group, item))
            continue;
        if (Accepts(index, group))
            ShowItem(group, item);
        else
            HideItem(group, item);
    }
}

QModelIndex TQMDBViewModel::Reveal(int Group, int Item) {
    QModelIndex node = ItemNode(Group, Item);
    // The node is returned as it is when it is shown, when nothing is filtered, or when the
    // position is unknown (the node is then invalid).
    if (node.isValid() || !FFiltered || FDB.GlobalIndexOf(Group, Item) < 0)
        return node;
    ShowItem(Group, Item);
    // Queued, so the next Settle hides it again if the filter still rejects it.
    FUnsettled.push_back(FDB.GlobalIndexOf(Group, Item));
    return ItemNode(Group, Item);
}

// ---- Rows ----

int TQMDBViewModel::ShownStringCount() const {
    if (!FFiltered)
        return FShowsProject ? FDB.ValueCount() : 0;
    // Under a filter the count is summed over the shown groups each call.
    int count = 0;
    for (const std::vector<int>& rows : FShownItems)
        count += int(rows.size());
    return count;
}

int TQMDBViewModel::ShownGroupCount() const {
    return FFiltered ? int(FShownGroups.size()) : FRootCount;
}

int TQMDBViewModel::DBGroupAt(int Row) const {
    // No range check: callers keep Row below ShownGroupCount.
    return FFiltered ? FShownGroups[std::size_t(Row)] : Row;
}

int TQMDBViewModel::RowOfGroup(int Group) const {
    // Groups are checked against the row count the model last showed, not the database's current
    // group count.
    if (Group < 0 || Group >= FRootCount)
        return -1;
    return FFiltered ? FGroupRow[std::size_t(Group)] : Group;
}

int TQMDBViewModel::ShownItemCount(int Row) const {
    if (FFiltered)
        return int(FShownItems[std::size_t(Row)].size());
    return Row < FDB.GroupCount() ? int(FDB.GetValue(quint32(Row))->Items.size()) : 0;
}

int TQMDBViewModel::DBItemAt(int GroupRow, int Row) const {
    return FFiltered ? FShownItems[std::size_t(GroupRow)][std::size_t(Row)] : Row;
}

int TQMDBViewModel::RowOfItem(int GroupRow, int Item) const {
    if (!FFiltered)
        return Item;
    const std::vector<int>& rows = FShownItems[std::size_t(GroupRow)];
    const auto at = std::lower_bound(rows.begin(), rows.end(), Item);
    return at != rows.end() && *at == Item ? int(at - rows.begin()) : -1;
}

int TQMDBViewModel::GroupOf(const QModelIndex& Index) const {
    if (!Index.isValid() || Index.model() != this)
        return -1;
    // A string row carries its database group in its internal id; a group row is translated
    // through its view row.
    if (IsItemNode(Index))
        return int(Index.internalId() - 1);
    return Index.row() < ShownGroupCount() ? DBGroupAt(Index.row()) : -1;
}

int TQMDBViewModel::ItemRowOf(const QModelIndex& Index) const {
    if (!IsItemNode(Index) || Index.model() != this)
        return -1;
    const int groupRow = RowOfGroup(int(Index.internalId() - 1));
    // A string index whose group is now hidden, or whose row is beyond what the group shows, gives
    // -1.
    if (groupRow < 0 || Index.row() >= ShownItemCount(groupRow))
        return -1;
    return DBItemAt(groupRow, Index.row());
}

QModelIndex TQMDBViewModel::GroupNode(int Group, int Column) const {
    const int row = RowOfGroup(Group);
    return row < 0 ? QModelIndex() : index(row, Column);
}

QModelIndex TQMDBViewModel::ItemNode(int Group, int Item, int Column) const {
    const int groupRow = RowOfGroup(Group);
    if (groupRow < 0 || Item < 0)
        return {};
    const int row = RowOfItem(groupRow, Item);
    return row < 0 ? QModelIndex() : index(row, Column, index(groupRow, 0));
}

TQMLangItem* TQMDBViewModel::ItemOf(const QModelIndex& Index) const {
    if (!IsItemNode(Index) || Index.model() != this)
        return nullptr;
    const quintptr group = Index.internalId() - 1;
    // Checked against the database, so an index left over from larger contents answers nullptr.
    if (group >= quintptr(FDB.GroupCount()))
        return nullptr;
    const int item = ItemRowOf(Index);
    const auto& items = FDB.GetValue(quint32(group))->Items;
    if (item < 0 || std::size_t(item) >= items.size())
        return nullptr;
    return items[std::size_t(item)];
}

QModelIndex TQMDBViewModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (Row < 0 || Column < 0 || Column >= kColumnCount)
        return {};
    if (!Parent.isValid())
        return Row < ShownGroupCount() ? createIndex(Row, Column, quintptr(0)) : QModelIndex();
    if (!IsGroupNode(Parent) || Row >= rowCount(Parent))
        return {};
    // An item's internal id names its group by its place in the database, which no filter moves.
    return createIndex(Row, Column, quintptr(DBGroupAt(Parent.row())) + 1);
}

QModelIndex TQMDBViewModel::parent(const QModelIndex& Child) const {
    if (!IsItemNode(Child))
        return {};
    // The group's row is found from the id on each call, so parents follow filter changes.
    const int row = RowOfGroup(int(Child.internalId() - 1));
    return row < 0 ? QModelIndex() : createIndex(row, 0, quintptr(0));
}

int TQMDBViewModel::rowCount(const QModelIndex& Parent) const {
    if (!Parent.isValid())
        return ShownGroupCount();
    // Only column 0 of a group row has children.
    if (!IsGroupNode(Parent) || Parent.column() != 0 || !FShowsProject || Parent.row() >= ShownGroupCount())
        return 0;
    return ShownItemCount(Parent.row());
}

int TQMDBViewModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

bool TQMDBViewModel::hasChildren(const QModelIndex& Parent) const {
    // Going through rowCount means an unfiltered group without strings shows no expander.
    return rowCount(Parent) > 0;
}

QVariant TQMDBViewModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.model() != this)
        return {};
    // The background is answered before the project check, so the first column keeps its colour
    // even when the model shows nothing.
    if (Role == Qt::BackgroundRole)
        return Index.column() == ColumnName ? QVariant(ColorFromBGR(kFirstColumnColor)) : QVariant();
    if (!FShowsProject)
        return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (IsGroupNode(Index)) {
        const int group = GroupOf(Index);
        return group >= 0 && group < FDB.GroupCount() ? GroupData(group, Index.column(), Role) : QVariant();
    }
    const TQMLangItem* item = ItemOf(Index);
    if (!item)
        return {};
    // The marker needs the index's database position, which ItemData does not get, so it is
    // answered here.
    if (Role == MarkerRole)
        return int(MarkerOf(Index));
    if (Role == Qt::DecorationRole && Index.column() == ColumnTranslation) {
        const TQMMarker marker = MarkerOf(Index);
        // An error shows image 0 and a warning image 1.
        return marker == TQMMarker::None ? QVariant() : QVariant(FMarkerImages[marker == TQMMarker::Error ? 0 : 1]);
    }
    return ItemData(*item, Index.column(), Role);
}

QVariant TQMDBViewModel::GroupData(int Group, int Column, int Role) const {
    switch (Role) {
    case Qt::DisplayRole:
        if (Column == ColumnName) {
            const QString& name = FDB.GetValue(quint32(Group))->GroupName;
            return name.isEmpty() ? QStringLiteral("Misc") : name;
        }
        if (Column == ColumnType)
            return QStringLiteral("%1 / %2").arg(GroupDone(Group)).arg(GroupTotal(Group));
        return QString();
    case Qt::ToolTipRole:
        if (Column == ColumnType)
            return QStringLiteral("%1 of %2 strings done").arg(GroupDone(Group)).arg(GroupTotal(Group));
        return {};
    case GradientRole:
        // Group rows are grey whatever the preferences say; green once all their strings are done.
        if (GroupTotal(Group) > 0 && GroupDone(Group) == GroupTotal(Group))
            return QVariantList{kFinishedGroupTopColor, kFinishedGroupBottomColor};
        return QVariantList{kGroupTopColor, kGroupBottomColor};
    default:
        return {};
    }
}

QString TQMDBViewModel::StringCaption(const TQMLangProjectDB& DB, const TQMLangItem& Item) {
    return StringCaptionOf(DB, Item);
}

QVariant TQMDBViewModel::ItemData(const TQMLangItem& Item, int Column, int Role) const {
    switch (Role) {
    case Qt::DisplayRole:
        switch (Column) {
        case ColumnName:
            return StringCaption(FDB, Item);
        case ColumnType:
            return TypeText(Item.OwnerCRC);
        case ColumnNativeText:
            return ParagraphsToMarkers(Item.OValue);
        case ColumnTranslation:
            return ParagraphsToMarkers(Item.TValue);
        case ColumnComment:
            return Item.Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The columns too narrow for long texts; the texts as stored, breaks and all.
        switch (Column) {
        case ColumnNativeText:
            return ToolTipText(Item.OValue);
        case ColumnTranslation:
            return ToolTipText(Item.TValue);
        case ColumnComment:
            return ToolTipText(Item.Comment);
        default:
            return {};
        }
    case Qt::FontRole:
        if (Column == ColumnType)
            return StyleOnly(true, false);
        if (Column == ColumnComment && !Item.Comment.isEmpty())
            return StyleOnly(false, true);
        return {};
    case Qt::DecorationRole:
        if (Column == ColumnName)
            return FImages[Item.IsTranslated ? 0 : 1];
        return {};
    case GradientRole: {
        // A string without flags gets no gradient, and neither does any string while highlighting
        // is off.
        if (!FHighlightStrings || !Item.Flags)
            return {};
        QVariantList colours;
        // The pairs are in painting order, so for a do-not-translate string that is also new, the
        // new-value pair comes last and covers the other.
        if (Item.Flags.testFlag(lfDontTranslate))
            colours << kDontTranslateTop << kDontTranslateBottom;
        if (Item.Flags.testFlag(lfProVersion))
            colours << kProVersionTop << kProVersionBottom;
        if (Item.Flags.testFlag(lfNewValue))
            colours << kNewValueTop << kNewValueBottom;
        return colours;
    }
    default:
        return {};
    }
}

QVariant TQMDBViewModel::headerData(int Section, Qt::Orientation Orientation, int Role) const {
    if (Orientation != Qt::Horizontal || Section < 0 || Section >= kColumnCount)
        return {};
    if (Role == Qt::DisplayRole)
        return HeaderText(Section);
    if (Role == Qt::TextAlignmentRole)
        return QVariant::fromValue(Qt::Alignment(Qt::AlignLeft | Qt::AlignVCenter));
    return {};
}

Qt::ItemFlags TQMDBViewModel::flags(const QModelIndex& Index) const {
    if (!Index.isValid())
        return Qt::NoItemFlags;
    // Every valid node is enabled and selectable, and string rows say they never have children.
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsItemNode(Index))
        result |= Qt::ItemNeverHasChildren;
    return result;
}
