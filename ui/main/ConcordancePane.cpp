/*
 * Builds the concordance dock: a search field, a three-column hit list and a summary line. Search
 * clears the list and fills it at once from the project in memory. It then asks the memory service
 * for its hits and appends them when the callback runs. Each search and each project replacement
 * bumps FGeneration, and a callback from an older generation is dropped, so a late memory answer
 * never lands in a newer list. Rows stay in FHits order, so a row number is an index into FHits.
 */
#include "ui/main/ConcordancePane.h"

#include "model/LangProjectDB.h"
#include "ui/main/EditorPane.h"
#include "ui/main/MemoryService.h"
#include "ui/session/ProjectSession.h"

#include <QAbstractTextDocumentLayout>
#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Item data roles: kHtmlRole holds a cell's marked rich text, kHitRole the row's index into FHits.
constexpr int kHtmlRole = Qt::UserRole + 1;
constexpr int kHitRole = Qt::UserRole + 2;

// Paints a cell's rich text (kHtmlRole) in place of its plain text, which stays the item's text
// for screen readers and for searching the list by typing.
class TQMMarkedTextDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Cells without HTML are painted the ordinary way.
    void paint(QPainter* Painter, const QStyleOptionViewItem& Option, const QModelIndex& Index) const override {
        const QString html = Index.data(kHtmlRole).toString();
        if (html.isEmpty()) {
            QStyledItemDelegate::paint(Painter, Option, Index);
            return;
        }
        QStyleOptionViewItem option = Option;
        initStyleOption(&option, Index);
        // Drawn without its text, the style still paints the selection, focus and background; the
        // text comes from the document below.
        option.text.clear();
        const QStyle* style = option.widget ? option.widget->style() : QApplication::style();
        style->drawControl(QStyle::CE_ItemViewItem, &option, Painter, option.widget);
        QTextDocument document;
        document.setDefaultFont(option.font);
        document.setDocumentMargin(1);
        document.setHtml(html);
        // The style's own text rectangle, so the rich text sits where plain text would.
        const QRect place = style->subElementRect(QStyle::SE_ItemViewItemText, &option, option.widget);
        QAbstractTextDocumentLayout::PaintContext context;
        context.palette = option.palette;
        // On a selected row the text takes the highlighted-text colour, so it stays readable on
        // the selection.
        if (option.state & QStyle::State_Selected)
            context.palette.setColor(QPalette::Text, option.palette.color(QPalette::HighlightedText));
        Painter->save();
        // The layout draws from the origin, so the painter is moved to the cell, and the clip
        // keeps long text inside it.
        Painter->translate(place.topLeft());
        Painter->setClipRect(QRect(QPoint(), place.size()));
        document.documentLayout()->draw(Painter, context);
        Painter->restore();
    }
};

// Escaped first, so text like "<b>" shows as written; each carriage return becomes a pilcrow
// between spaces, so a multi-line string fits one row.
QString Shown(const QString& Text) {
    QString shown = Text.toHtmlEscaped();
    shown.replace(QLatin1Char('\r'), QStringLiteral(" \u00b6 "));
    return shown;
}

// The same line break marks without escaping, for item text and tooltips.
QString PlainShown(QString Text) {
    return Text.replace(QLatin1Char('\r'), QStringLiteral(" \u00b6 "));
}

} // namespace

TQMConcordancePane::TQMConcordancePane(TQMProjectSession& Session, TQMEditorPane& Editor, TQMMemoryService& Memory,
                                       QWidget* Parent)
    : QDockWidget(QStringLiteral("Concordance"), Parent), FSession(Session), FEditor(Editor), FMemory(Memory) {
    setObjectName(QStringLiteral("ConcordancePane"));
    auto* body = new QWidget(this);
    auto* layout = new QVBoxLayout(body);
    layout->setContentsMargins(2, 2, 2, 2);
    layout->setSpacing(2);
    SearchEdit = new QLineEdit(body);
    SearchEdit->setObjectName(QStringLiteral("ConcordanceSearch"));
    SearchEdit->setPlaceholderText(QStringLiteral("Word or phrase, then Enter"));
    SearchEdit->setClearButtonEnabled(true);
    // The filter catches Down and Esc in the field; see eventFilter.
    SearchEdit->installEventFilter(this);
    connect(SearchEdit, &QLineEdit::returnPressed, this, &TQMConcordancePane::Search);
    layout->addWidget(SearchEdit);
    HitList = new QTreeWidget(body);
    HitList->setObjectName(QStringLiteral("ConcordanceHits"));
    HitList->setColumnCount(3);
    HitList->setHeaderLabels({QStringLiteral("Native Text"), QStringLiteral("Translation"), QStringLiteral("From")});
    HitList->setRootIsDecorated(false);
    HitList->setUniformRowHeights(true);
    HitList->setAllColumnsShowFocus(true);
    HitList->setItemDelegate(new TQMMarkedTextDelegate(HitList));
    // Native text and translation share the spare width; the source column takes only what it
    // needs.
    HitList->header()->setStretchLastSection(false);
    HitList->header()->setSectionResizeMode(0, QHeaderView::Stretch);
    HitList->header()->setSectionResizeMode(1, QHeaderView::Stretch);
    HitList->header()->setSectionResizeMode(2, QHeaderView::ResizeToContents);
    HitList->installEventFilter(this);
    connect(HitList, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* Item) { OpenHit(HitList->indexOfTopLevelItem(Item)); });
    layout->addWidget(HitList, 1);
    Summary = new QLabel(body);
    Summary->setObjectName(QStringLiteral("ConcordanceSummary"));
    layout->addWidget(Summary);
    setWidget(body);
    // Focusing the dock puts the keys in the search field.
    setFocusProxy(SearchEdit);

    // Hits name strings by global index, which mean other strings in another project.
    connect(&FSession, &TQMProjectSession::ProjectAboutToBeReplaced, this, [this] {
        // Bumping the generation makes any memory answer still pending for the old project be
        // ignored.
        ++FGeneration;
        FHits.clear();
        FProjectHits = 0;
        HitList->clear();
        Summary->clear();
    });
}

// Ranges are taken in order and must not overlap: one that starts before the end of the last
// marked range, is empty, or runs past the text is skipped. For "open file" with {0,4} then {5,4},
// both words are marked with the space between them plain; with {5,4} then {0,4}, the second range
// is skipped.
QString TQMConcordancePane::MarkedHtml(const QString& Text, const std::vector<TQMTextRange>& Ranges) {
    QString html;
    qsizetype at = 0;
    for (const TQMTextRange& range : Ranges) {
        if (range.Start < at || range.Length <= 0 || range.Start + range.Length > Text.size())
            continue;
        html += Shown(Text.mid(at, range.Start - at));
        html += QStringLiteral("<span style=\"background-color:#ffe08a\"><b>") +
                Shown(Text.mid(range.Start, range.Length)) + QStringLiteral("</b></span>");
        at = range.Start + range.Length;
    }
    html += Shown(Text.mid(at));
    return html;
}

void TQMConcordancePane::ShowAndSearch(const QString& Phrase) {
    show();
    raise();
    // A dock starts as narrow as its widest control; the texts of a hit need room.
    if (!FSized) {
        FSized = true;
        if (auto* shell = qobject_cast<QMainWindow*>(parentWidget()); shell && !isFloating())
            shell->resizeDocks({this}, {460}, Qt::Horizontal);
    }
    // The phrase is trimmed; a blank one leaves the field and the last results as they are.
    if (!Phrase.trimmed().isEmpty()) {
        SearchEdit->setText(Phrase.trimmed());
        Search();
    }
    SearchEdit->setFocus(Qt::ShortcutFocusReason);
    SearchEdit->selectAll();
}

void TQMConcordancePane::Search() {
    // The generation is taken first, so a pending callback from an earlier search sees a mismatch
    // and does nothing.
    const quint64 generation = ++FGeneration;
    FHits.clear();
    FProjectHits = 0;
    HitList->clear();
    const QString phrase = SearchEdit->text().trimmed();
    // No phrase clears the summary; no open project says why. SearchFinished is still emitted,
    // because no memory answer will follow.
    if (phrase.isEmpty() || !FSession.DBValid()) {
        Summary->setText(phrase.isEmpty() ? QString() : QStringLiteral("Open a project to search its language."));
        emit SearchFinished();
        return;
    }
    // The project is in memory and searched at once; the memory waits on its worker.
    FHits = ProjectConcordance(FSession.DB(), phrase, kMaxProjectHits);
    FProjectHits = FHits.size();
    AddRows(0);
    // The first hit is made current, so Enter opens it right away.
    if (!FHits.empty())
        HitList->setCurrentItem(HitList->topLevelItem(0));
    ShowSummary(false);
    // The memory is searched in the project's language, up to kMaxMemoryHits hits.
    FMemory.Concordance(phrase, FSession.DB().LangCode, kMaxMemoryHits, this,
                        [this, generation](std::vector<TQMConcordanceHit> Hits) {
                            if (generation != FGeneration)
                                return;
                            // Memory hits go after the project's; with 12 project hits the first
                            // memory hit becomes row 12.
                            const size_t from = FHits.size();
                            for (TQMConcordanceHit& hit : Hits)
                                FHits.push_back(std::move(hit));
                            AddRows(from);
                            // A memory hit becomes current only when nothing is current yet, as
                            // when the project gave no hits; a row the user has already chosen is
                            // kept.
                            if (!HitList->currentItem() && HitList->topLevelItemCount() > 0)
                                HitList->setCurrentItem(HitList->topLevelItem(0));
                            ShowSummary(true);
                            emit SearchFinished();
                        });
}

void TQMConcordancePane::AddRows(size_t From) {
    QList<QTreeWidgetItem*> rows;
    for (size_t i = From; i < FHits.size(); ++i) {
        const TQMConcordanceHit& hit = FHits[i];
        auto* row = new QTreeWidgetItem;
        row->setText(0, PlainShown(hit.Native));
        row->setData(0, kHtmlRole, MarkedHtml(hit.Native, hit.NativeRanges));
        row->setText(1, PlainShown(hit.Translation));
        row->setData(1, kHtmlRole, MarkedHtml(hit.Translation, hit.TranslationRanges));
        // A project hit names its string by caption; a memory hit (String < 0) names the project
        // it came from.
        row->setText(2, hit.String >= 0 ? FSession.StringCaption(hit.String)
                                        : QStringLiteral("memory: %1").arg(hit.Project));
        row->setData(0, kHitRole, qulonglong(i));
        row->setToolTip(0, PlainShown(hit.Native));
        row->setToolTip(1, PlainShown(hit.Translation));
        rows << row;
    }
    HitList->addTopLevelItems(rows);
}

void TQMConcordancePane::ShowSummary(bool MemoryDone) {
    // FHits holds the project hits first, so the rest came from the memory: 15 hits with 12 from
    // the project leaves 3.
    const size_t memory = FHits.size() - FProjectHits;
    Summary->setText(MemoryDone ? QStringLiteral("%1 in this project, %2 in the memory").arg(FProjectHits).arg(memory)
                                : QStringLiteral("%1 in this project; searching the memory\u2026").arg(FProjectHits));
}

// Memory hits, rows out of range and strings the session no longer has give false.
bool TQMConcordancePane::OpenHit(int Row) {
    if (Row < 0 || size_t(Row) >= FHits.size() || FHits[size_t(Row)].String < 0)
        return false;
    const qint32 index = FHits[size_t(Row)].String;
    if (!FSession.ItemAt(index))
        return false;
    FSession.RequestShowString(index);
    // If the session did not end up focused on the string, the keys stay where they were and the
    // result is false.
    if (FSession.FocusedIndex() != index)
        return false;
    // Found to be changed: the keys go where the translation is typed.
    FEditor.TranslationEdit->setFocus(Qt::OtherFocusReason);
    return true;
}

void TQMConcordancePane::AddSearchAction(QMenu& Menu, const QTextEdit& Edit, int Position) {
    QTextCursor cursor = Edit.textCursor();
    QString phrase = cursor.selectedText();
    // With no selection beyond whitespace, the word at Position, a document position, is taken
    // instead.
    if (phrase.trimmed().isEmpty()) {
        cursor.setPosition(Position);
        cursor.select(QTextCursor::WordUnderCursor);
        phrase = cursor.selectedText();
    }
    // A selection over a paragraph break reads U+2029; the phrase is searched as one line.
    phrase.replace(QChar::ParagraphSeparator, QLatin1Char(' '));
    phrase = phrase.trimmed();
    Menu.addSeparator();
    QAction* search = Menu.addAction(QStringLiteral("Search in Concordance"));
    search->setObjectName(QStringLiteral("SearchInConcordance"));
    search->setEnabled(!phrase.isEmpty());
    // The phrase is captured by value, so the action searches what was selected when the menu was
    // built.
    connect(search, &QAction::triggered, this, [this, phrase] { ShowAndSearch(phrase); });
}

bool TQMConcordancePane::eventFilter(QObject* Watched, QEvent* Event) {
    if (Event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(Event);
        // From the field down into the hits, and from the hits' top back up; Esc gives the keys
        // back to the translation.
        if (Watched == SearchEdit && key->key() == Qt::Key_Down && HitList->topLevelItemCount() > 0) {
            HitList->setFocus(Qt::TabFocusReason);
            if (!HitList->currentItem())
                HitList->setCurrentItem(HitList->topLevelItem(0));
            return true;
        }
        // Up leaves the list only from its first row; anywhere else it moves within the list as
        // usual.
        if (Watched == HitList && key->key() == Qt::Key_Up && HitList->currentItem() == HitList->topLevelItem(0)) {
            SearchEdit->setFocus(Qt::TabFocusReason);
            return true;
        }
        // Returning true consumes the key, so neither control acts on it as well.
        if (key->key() == Qt::Key_Escape && (Watched == SearchEdit || Watched == HitList)) {
            FEditor.TranslationEdit->setFocus(Qt::OtherFocusReason);
            return true;
        }
    }
    return QDockWidget::eventFilter(Watched, Event);
}
