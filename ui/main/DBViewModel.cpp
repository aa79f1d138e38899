#include "ui/main/DBViewModel.h"

#include "model/LangProjectDB.h"
#include "model/ParagraphText.h"
#include "ui/controls/QMGradient.h"

#include <QFont>

namespace {

constexpr quint32 kDontTranslateTop = 13948159; // light red
constexpr quint32 kDontTranslateBottom = 12632319;
constexpr quint32 kProVersionTop = 16766164; // light blue
constexpr quint32 kProVersionBottom = 16761024;
constexpr quint32 kNewValueTop = 13959124; // light green
constexpr quint32 kNewValueBottom = 12648384;

const QString& HeaderText(int Section) {
    static const QString texts[TQMDBViewModel::kColumnCount] = {
        QStringLiteral("Group/String"), QStringLiteral("Type"), QStringLiteral("Native Text"),
        QStringLiteral("Translated Text"), QStringLiteral("Comment")};
    return texts[Section];
}

// A font that changes only the style of the view's font: QFont::resolve keeps the family and
// size the view has and takes just the attributes set here.
QFont StyleOnly(bool Bold, bool Italic) {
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
    QString html = Text.toHtmlEscaped();
    html.replace(QStringLiteral("\r\n"), QStringLiteral("<br>"));
    html.replace(QChar(u'\r'), QStringLiteral("<br>"));
    html.replace(QChar(u'\n'), QStringLiteral("<br>"));
    return QStringLiteral("<p style=\"white-space:pre-wrap\">") + html + QStringLiteral("</p>");
}

QString TypeText(quint32 OwnerCRC) {
    if (OwnerCRC == kOwnerText)
        return QStringLiteral("Text");
    if (OwnerCRC == kOwnerPreset)
        return QStringLiteral("Preset");
    return QStringLiteral("Control");
}

} // namespace

TQMDBViewModel::TQMDBViewModel(const TQMLangProjectDB& DB, QObject* Parent) : QAbstractItemModel(Parent), FDB(DB) {}

void TQMDBViewModel::SetImages(const QIcon& Complete, const QIcon& NotComplete) {
    FImages[0] = Complete;
    FImages[1] = NotComplete;
}

void TQMDBViewModel::SetMarkers(TQMMarkerSource Source, const QIcon& Error, const QIcon& Warning) {
    FMarkers = std::move(Source);
    FMarkerImages[0] = Error;
    FMarkerImages[1] = Warning;
}

TQMDBViewModel::TQMMarker TQMDBViewModel::MarkerOf(const QModelIndex& Index) const {
    if (!FMarkers)
        return TQMMarker::None;
    const qint32 global = FDB.GlobalIndexOf(int(Index.internalId() - 1), Index.row());
    return global < 0 ? TQMMarker::None : FMarkers(global);
}

void TQMDBViewModel::ShowProject() {
    const int count = FDB.GroupCount();
    if (FShowsProject && count == FRootCount)
        return;
    // Rows of another shape would map to other groups than the ones the view still shows
    // expanded, so a new count means a new tree.
    beginResetModel();
    FShowsProject = true;
    FRootCount = count;
    endResetModel();
}

void TQMDBViewModel::Clear() {
    beginResetModel();
    FShowsProject = false;
    FRootCount = 0;
    endResetModel();
}

void TQMDBViewModel::NodeChanged(const QModelIndex& Index) {
    if (!Index.isValid())
        return;
    emit dataChanged(Index.siblingAtColumn(ColumnName), Index.siblingAtColumn(kColumnCount - 1));
}

void TQMDBViewModel::AllStringsChanged() {
    for (int group = 0; group < FRootCount; ++group) {
        const QModelIndex parent = GroupNode(group);
        if (const int rows = rowCount(parent); rows > 0)
            emit dataChanged(index(0, ColumnName, parent), index(rows - 1, kColumnCount - 1, parent));
    }
}

QModelIndex TQMDBViewModel::GroupNode(int Group, int Column) const {
    return index(Group, Column);
}

QModelIndex TQMDBViewModel::ItemNode(int Group, int Item, int Column) const {
    return index(Item, Column, GroupNode(Group));
}

TQMLangItem* TQMDBViewModel::ItemOf(const QModelIndex& Index) const {
    if (!IsItemNode(Index) || Index.model() != this)
        return nullptr;
    const quintptr group = Index.internalId() - 1;
    if (group >= quintptr(FDB.GroupCount()))
        return nullptr;
    const auto& items = FDB.GetValue(quint32(group))->Items;
    if (Index.row() < 0 || std::size_t(Index.row()) >= items.size())
        return nullptr;
    return items[std::size_t(Index.row())];
}

QModelIndex TQMDBViewModel::index(int Row, int Column, const QModelIndex& Parent) const {
    if (Row < 0 || Column < 0 || Column >= kColumnCount)
        return {};
    if (!Parent.isValid())
        return Row < FRootCount ? createIndex(Row, Column, quintptr(0)) : QModelIndex();
    if (!IsGroupNode(Parent) || Row >= rowCount(Parent))
        return {};
    return createIndex(Row, Column, quintptr(Parent.row()) + 1);
}

QModelIndex TQMDBViewModel::parent(const QModelIndex& Child) const {
    if (!IsItemNode(Child))
        return {};
    return createIndex(int(Child.internalId() - 1), 0, quintptr(0));
}

int TQMDBViewModel::rowCount(const QModelIndex& Parent) const {
    if (!Parent.isValid())
        return FRootCount;
    if (!IsGroupNode(Parent) || Parent.column() != 0 || !FShowsProject || Parent.row() >= FDB.GroupCount())
        return 0;
    return int(FDB.GetValue(quint32(Parent.row()))->Items.size());
}

int TQMDBViewModel::columnCount(const QModelIndex&) const {
    return kColumnCount;
}

bool TQMDBViewModel::hasChildren(const QModelIndex& Parent) const {
    return rowCount(Parent) > 0;
}

QVariant TQMDBViewModel::data(const QModelIndex& Index, int Role) const {
    if (!Index.isValid() || Index.model() != this)
        return {};
    if (Role == Qt::BackgroundRole)
        return Index.column() == ColumnName ? QVariant(ColorFromBGR(kFirstColumnColor)) : QVariant();
    if (!FShowsProject)
        return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (IsGroupNode(Index))
        return Index.row() < FDB.GroupCount() ? GroupData(Index.row(), Index.column(), Role) : QVariant();
    const TQMLangItem* item = ItemOf(Index);
    if (!item)
        return {};
    if (Role == MarkerRole)
        return int(MarkerOf(Index));
    if (Role == Qt::DecorationRole && Index.column() == ColumnTranslation) {
        const TQMMarker marker = MarkerOf(Index);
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
        return QString();
    case GradientRole:
        // Group rows are grey whatever the preferences say.
        return QVariantList{kGroupTopColor, kGroupBottomColor};
    default:
        return {};
    }
}

QString TQMDBViewModel::StringCaption(const TQMLangProjectDB& DB, const TQMLangItem& Item) {
    return QStringLiteral("String-") + QString::number(DB.ValueIndex(Item.OValueCRC) + 1);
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
        if (!FHighlightStrings || !Item.Flags)
            return {};
        QVariantList colours;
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
    Qt::ItemFlags result = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    if (IsItemNode(Index))
        result |= Qt::ItemNeverHasChildren;
    return result;
}
