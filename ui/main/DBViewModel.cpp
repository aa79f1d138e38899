#include "ui/main/DBViewModel.h"

#include "model/LangProjectDB.h"
#include "ui/controls/QMGradient.h"
#include "ui/main/MainformUnit.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>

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

TQMDBViewModel::TQMDBViewModel(const TQMLangProjectDB& DB, const bool& DBValid, const bool& HighlightStrings,
                               QObject* Parent)
    : QAbstractItemModel(Parent), FDB(DB), FDBValid(DBValid), FHighlightStrings(HighlightStrings) {}

void TQMDBViewModel::SetImages(const QIcon& Complete, const QIcon& NotComplete) {
    FImages[0] = Complete;
    FImages[1] = NotComplete;
}

void TQMDBViewModel::SetRootNodeCount(int Count) {
    if (Count == FRootCount)
        return;
    // Rows of another shape would map to other groups than the ones the view still shows
    // expanded, so a new count means a new tree.
    beginResetModel();
    FRootCount = std::max(Count, 0);
    endResetModel();
}

void TQMDBViewModel::Clear() {
    beginResetModel();
    FRootCount = 0;
    endResetModel();
}

void TQMDBViewModel::NodeChanged(const QModelIndex& Index) {
    if (!Index.isValid())
        return;
    emit dataChanged(Index.siblingAtColumn(0), Index.siblingAtColumn(kColumnCount - 1));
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
    if (!IsGroupNode(Parent) || Parent.column() != 0 || !FDBValid || Parent.row() >= FDB.GroupCount())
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
        return Index.column() == 0 ? QVariant(ColorFromBGR(kFirstColumnColor)) : QVariant();
    if (!FDBValid)
        return Role == Qt::DisplayRole ? QVariant(QString()) : QVariant();
    if (IsGroupNode(Index))
        return Index.row() < FDB.GroupCount() ? GroupData(Index.row(), Index.column(), Role) : QVariant();
    const TQMLangItem* item = ItemOf(Index);
    return item ? ItemData(*item, Index.column(), Role) : QVariant();
}

QVariant TQMDBViewModel::GroupData(int Group, int Column, int Role) const {
    switch (Role) {
    case Qt::DisplayRole:
        if (Column == 0) {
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

QVariant TQMDBViewModel::ItemData(const TQMLangItem& Item, int Column, int Role) const {
    switch (Role) {
    case Qt::DisplayRole:
        switch (Column) {
        case 0:
            return QStringLiteral("String-") + QString::number(FDB.ValueIndex(Item.OValueCRC) + 1);
        case 1:
            return TypeText(Item.OwnerCRC);
        case 2:
            return TMainform::DBTextToEditText(Item.OValue);
        case 3:
            return TMainform::DBTextToEditText(Item.TValue);
        case 4:
            return Item.Comment;
        default:
            return {};
        }
    case Qt::ToolTipRole:
        // The columns too narrow for long texts; the texts as stored, breaks and all.
        switch (Column) {
        case 2:
            return ToolTipText(Item.OValue);
        case 3:
            return ToolTipText(Item.TValue);
        case 4:
            return ToolTipText(Item.Comment);
        default:
            return {};
        }
    case Qt::FontRole:
        if (Column == 1)
            return StyleOnly(true, false);
        if (Column == 4 && !Item.Comment.isEmpty())
            return StyleOnly(false, true);
        return {};
    case Qt::DecorationRole:
        if (Column == 0)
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

QSize TQMDBViewDelegate::sizeHint(const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    QSize size = QStyledItemDelegate::sizeHint(Option, Index);
    size.setHeight(TQMDBView::kRowHeight);
    return size;
}

void TQMDBViewDelegate::initStyleOption(QStyleOptionViewItem* Option, const QModelIndex& Index) const {
    QStyledItemDelegate::initStyleOption(Option, Index);
    Option->backgroundBrush = Qt::NoBrush;
}

void PaintDBViewCellBackground(QPainter& Painter, const QRect& Rect, const QVariant& Background,
                               const QVariant& Gradients) {
    if (Background.isValid())
        Painter.fillRect(Rect, Background.value<QColor>());
    const QVariantList colours = Gradients.toList();
    for (qsizetype i = 0; i + 1 < colours.size(); i += 2)
        DrawVerticalGradient(Painter, Rect, colours[i].toUInt(), colours[i + 1].toUInt());
}

TQMDBView::TQMDBView(QWidget* Parent) : QTreeView(Parent) {
    setItemDelegate(new TQMDBViewDelegate(this));
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setAllColumnsShowFocus(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSortingEnabled(false);
    setExpandsOnDoubleClick(true);
    setDragDropMode(QAbstractItemView::NoDragDrop);
    setRootIsDecorated(true);
    setIndentation(18);
    setIconSize(QSize(16, 16));
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setSortIndicatorShown(false);
    header()->setHighlightSections(false);
    // A column the user widens or narrows moves the room left for the last one.
    connect(header(), &QHeaderView::sectionResized, this, [this](int Column) {
        if (Column != header()->logicalIndex(header()->count() - 1))
            FitLastColumn();
    });
}

void TQMDBView::SetLastColumnMinimum(int Width) {
    FLastColumnMinimum = Width;
    FitLastColumn();
}

void TQMDBView::FitLastColumn() {
    QHeaderView* head = header();
    if (head->count() == 0 || FFitting)
        return;
    const int last = head->logicalIndex(head->count() - 1);
    int others = 0;
    for (int visual = 0; visual + 1 < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (!head->isSectionHidden(column))
            others += head->sectionSize(column);
    }
    const int width = std::max(FLastColumnMinimum, viewport()->width() - others);
    if (head->sectionSize(last) == width)
        return;
    FFitting = true;
    head->resizeSection(last, width);
    FFitting = false;
}

bool TQMDBView::viewportEvent(QEvent* Event) {
    const bool handled = QTreeView::viewportEvent(Event);
    // The viewport changes size with the view and whenever the scroll area lays it out anew.
    if (Event->type() == QEvent::Resize)
        FitLastColumn();
    return handled;
}

void TQMDBView::PaintCellBackground(QPainter& Painter, const QRect& Rect, const QModelIndex& Cell) const {
    PaintDBViewCellBackground(Painter, Rect, Cell.data(Qt::BackgroundRole), Cell.data(TQMDBViewModel::GradientRole));
}

void TQMDBView::drawRow(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const {
    const QHeaderView* head = header();
    const int top = Option.rect.top();
    const int height = Option.rect.height();
    int right = 0;
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const QRect cell(columnViewportPosition(column), top, columnWidth(column), height);
        PaintCellBackground(*Painter, cell, Index.siblingAtColumn(column));
        right = std::max(right, cell.right() + 1);
    }

    QTreeView::drawRow(Painter, Option, Index);

    Painter->save();
    Painter->setPen(palette().color(QPalette::Midlight).darker(110));
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        Painter->drawLine(x, top, x, top + height - 1);
    }
    Painter->drawLine(0, top + height - 1, right - 1, top + height - 1);
    Painter->restore();
}

void TQMDBView::paintEvent(QPaintEvent* Event) {
    QTreeView::paintEvent(Event);
    // The column lines go on below the last row down to the bottom of the tree.
    const QAbstractItemModel* source = model();
    if (!source)
        return;
    int bottom = 0;
    const int groups = source->rowCount();
    if (groups > 0) {
        QModelIndex last = source->index(groups - 1, 0);
        while (isExpanded(last) && source->rowCount(last) > 0)
            last = source->index(source->rowCount(last) - 1, 0, last);
        bottom = visualRect(last).bottom() + 1;
    }
    const int viewportBottom = viewport()->height();
    if (bottom >= viewportBottom)
        return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Midlight).darker(110));
    const QHeaderView* head = header();
    for (int visual = 0; visual < head->count(); ++visual) {
        const int column = head->logicalIndex(visual);
        if (head->isSectionHidden(column))
            continue;
        const int x = columnViewportPosition(column) + columnWidth(column) - 1;
        painter.drawLine(x, std::max(bottom, 0), x, viewportBottom - 1);
    }
}
