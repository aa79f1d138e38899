// The checks of the strings in the window: the checker kept current with every change, the
// findings of the focused string under the translation editor, the tree's markers, the Warnings
// pane, and silencing a finding in the ignore file beside the project.
#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformImages.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/WaitCursor.h"
#include "ui/main/WarningsModel.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTextEdit>

#include <algorithm>
#include <utility>

namespace {

// Above this share of the project, a change of many strings is checked anew as a whole: checking
// them one by one would look at their groups over and over.
constexpr std::size_t kRecheckAllShare = 8;

QString FindingLine(const TQMCheckFinding& Finding) {
    return QStringLiteral("%1: %2").arg(QString(Finding.Id), Finding.Message);
}

} // namespace

void TMainform::CreateChecksControls() {
    // The filter bar's "Warnings": the strings the checks found fault with.
    DBViewModel->AddStateFilter(
        {QStringLiteral("Warnings"), [this](const TQMLangItem&, qint32 Index) { return StringHasFindings(Index); }});
    const QIcon error = FindingImage(TQMFindingGlyph::Error);
    const QIcon warning = FindingImage(TQMFindingGlyph::Warning);
    DBViewModel->SetMarkers(
        [this](qint32 Index) {
            if (!FChecker)
                return TQMDBViewModel::TQMMarker::None;
            const std::span<const TQMCheckFinding> findings = FChecker->FindingsOf(quint32(Index));
            if (findings.empty())
                return TQMDBViewModel::TQMMarker::None;
            return std::any_of(findings.begin(), findings.end(),
                               [](const TQMCheckFinding& F) { return F.Severity == TQMCheckSeverity::Error; })
                       ? TQMDBViewModel::TQMMarker::Error
                       : TQMDBViewModel::TQMMarker::Warning;
        },
        error, warning);

    WarningsPane = new QDockWidget(QStringLiteral("Warnings"), this);
    WarningsPane->setObjectName(QStringLiteral("WarningsPane"));
    WarningsPane->setFeatures(QDockWidget::DockWidgetClosable | QDockWidget::DockWidgetMovable |
                              QDockWidget::DockWidgetFloatable);
    WarningsModel = new TQMWarningsModel(*FDB, this);
    WarningsModel->setObjectName(QStringLiteral("WarningsModel"));
    WarningsModel->SetImages(error, warning);
    WarningsView = new TQMRowTreeView(WarningsPane);
    WarningsView->setObjectName(QStringLiteral("WarningsView"));
    WarningsView->setModel(WarningsModel);
    WarningsView->setUniformRowHeights(true);
    WarningsView->setSelectionBehavior(QAbstractItemView::SelectRows);
    WarningsView->setEditTriggers(QAbstractItemView::NoEditTriggers);
    WarningsView->setAllColumnsShowFocus(true);
    WarningsView->setExpandsOnDoubleClick(false);
    WarningsView->header()->resizeSection(TQMWarningsModel::ColumnString, 140);
    WarningsView->header()->resizeSection(TQMWarningsModel::ColumnCheck, 110);
    WarningsView->header()->setStretchLastSection(true);
    WarningsPane->setWidget(WarningsView);
    WarningsPane->setFocusProxy(WarningsView);
    addDockWidget(Qt::BottomDockWidgetArea, WarningsPane);
    WarningsPane->hide();
    // A group's findings open with it: the pane is there to be read.
    connect(WarningsModel, &QAbstractItemModel::rowsInserted, WarningsView, [this](const QModelIndex& Parent) {
        if (!Parent.isValid())
            WarningsView->expandAll();
    });
    connect(WarningsModel, &QAbstractItemModel::modelReset, WarningsView, &QTreeView::expandAll);
    connect(WarningsView, &TQMRowTreeView::RowActivated, this, &TMainform::WarningsViewActivated);
    connect(WarningsView, &TQMRowTreeView::RowMenuRequested, this,
            [this](const QModelIndex& Index, const QPoint& GlobalPos) {
                if (const std::optional<TQMCheckFinding> finding = WarningsModel->FindingOf(Index))
                    ShowFindingPopup(*finding, GlobalPos);
            });

    MenuWarnings = WarningsPane->toggleViewAction();
    MenuWarnings->setObjectName(QStringLiteral("MenuWarnings"));
    MenuWarnings->setText(QStringLiteral("&Warnings"));
    MenuView->addAction(MenuWarnings);
    // Shown from the menu, the pane takes the keys, so that Enter can go to a finding at once.
    connect(MenuWarnings, &QAction::triggered, this, [this](bool Shown) {
        if (Shown)
            WarningsView->setFocus(Qt::ShortcutFocusReason);
    });

    connect(FindingsList, &TQMRowListWidget::RowMenuRequested, this, [this](int Row, const QPoint& GlobalPos) {
        if (Row >= 0 && std::size_t(Row) < FFocusedFindings.size())
            ShowFindingPopup(FFocusedFindings[std::size_t(Row)], GlobalPos);
    });

    FindingPopup = new QMenu(this);
    FindingPopup->setObjectName(QStringLiteral("FindingPopup"));
    FindingPopupIgnore = FindingPopup->addAction(QStringLiteral("&Ignore this warning"));
    FindingPopupIgnore->setObjectName(QStringLiteral("FindingPopupIgnore"));
    connect(FindingPopupIgnore, &QAction::triggered, this, [this] {
        RunCommand([this] {
            if (const std::optional<TQMCheckFinding> finding = std::exchange(FPopupFinding, std::nullopt))
                IgnoreFinding(*finding);
        });
    });
}

bool TMainform::StringHasFindings(qint32 Index) const {
    return FChecker && Index >= 0 && !FChecker->FindingsOf(quint32(Index)).empty();
}

void TMainform::EnsureChecks() {
    if (FChecker || !FDBValid)
        return;
    FChecker = std::make_unique<TQMProjectChecker>(*FDB, TQMCheckSelection::All(), &FCheckIgnores);
    FChecker->CheckAll();
    WarningsModel->Reset(FChecker->AllFindings());
}

void TMainform::DropChecks() {
    FChecker.reset();
    WarningsModel->Clear();
    FFocusedFindings.clear();
    FPopupFinding.reset();
    FindingsList->clear();
}

void TMainform::RecheckString(qint32 Index) {
    // Before the string's row is repainted, which shows its own new marker.
    if (FChecker)
        ShowChangedFindings(FChecker->StringChanged(quint32(Index)), Index);
}

void TMainform::RecheckStrings(const std::vector<qint32>& Indices) {
    if (!FChecker || Indices.empty())
        return;
    if (Indices.size() > FChecker->StringCount() / kRecheckAllShare) {
        RecheckAll();
        return;
    }
    std::vector<quint32> changed;
    for (const qint32 index : Indices) {
        const std::vector<quint32> more = FChecker->StringChanged(quint32(index));
        changed.insert(changed.end(), more.begin(), more.end());
    }
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    ShowChangedFindings(changed);
}

void TMainform::RecheckAll() {
    if (!FChecker)
        return;
    FChecker->CheckAll();
    WarningsModel->Reset(FChecker->AllFindings());
    // Whatever filters, counts or paints the rows by their markers learns of the new ones.
    DBViewModel->StateAnswersChanged();
    DBViewModel->AllStringsChanged();
    ShowFocusedFindings();
}

void TMainform::ShowChangedFindings(const std::vector<quint32>& Changed, qint32 Repainted) {
    const qint32 focused = FocusedIndex();
    bool focusedChanged = false;
    for (const quint32 index : Changed) {
        WarningsModel->StringChanged(index, FChecker->FindingsOf(index));
        qint32 group = 0;
        qint32 value = 0;
        // Through the model's own change of a string, so that the "Warnings" count and filter
        // follow a finding that came or went with another string's change.
        if (qint32(index) != Repainted && FDB->FindValue(qint32(index), group, value))
            DBViewModel->StringChanged(group, value);
        focusedChanged = focusedChanged || qint32(index) == focused;
    }
    if (focusedChanged)
        ShowFocusedFindings();
}

void TMainform::ShowFocusedFindings() {
    FindingsList->clear();
    FFocusedFindings.clear();
    const qint32 index = FocusedIndex();
    if (!FChecker || index < 0)
        return;
    const std::span<const TQMCheckFinding> findings = FChecker->FindingsOf(quint32(index));
    FFocusedFindings.assign(findings.begin(), findings.end());
    for (const TQMCheckFinding& finding : FFocusedFindings) {
        auto* row =
            new QListWidgetItem(FindingImage(finding.Severity == TQMCheckSeverity::Error ? TQMFindingGlyph::Error
                                                                                         : TQMFindingGlyph::Warning),
                                FindingLine(finding));
        row->setToolTip(FindingLine(finding));
        FindingsList->addItem(row);
    }
}

void TMainform::WarningsViewActivated(const QModelIndex& Index) {
    const std::optional<TQMCheckFinding> finding = WarningsModel->FindingOf(Index);
    if (!finding) {
        WarningsView->setExpanded(Index.siblingAtColumn(0), !WarningsView->isExpanded(Index.siblingAtColumn(0)));
        return;
    }
    SelectString(qint32(finding->String));
    // The translator goes to the string to mend it.
    if (FocusedIndex() == qint32(finding->String))
        TranslationEdit->setFocus(Qt::OtherFocusReason);
}

void TMainform::ShowFindingPopup(const TQMCheckFinding& Finding, const QPoint& GlobalPos) {
    FPopupFinding = Finding;
    FindingPopup->popup(GlobalPos);
}

void TMainform::IgnoreFinding(const TQMCheckFinding& Finding) {
    if (!FChecker)
        return;
    const pQMLangItem item = ItemAt(qint32(Finding.String));
    if (!item)
        return;
    if (FFileName.isEmpty()) {
        FPrompts->ShowInformation(this, QStringLiteral("The project has no file name yet. Save it first: ignored "
                                                       "warnings are kept in a file beside the project."));
        return;
    }
    const QString fileName = CheckIgnoresPath(FFileName);
    // Read again: another editor may have added ignores to the same file since it was read here.
    TQMCheckIgnores ignores;
    QString fault;
    bool overwrite = false;
    if (!ignores.Load(fileName, fault)) {
        if (FPrompts->Ask(this,
                          fault + QStringLiteral(".\nReplace it with a new file that keeps this warning ignored? "
                                                 "What the file holds now is lost."),
                          TQMPrompts::TQMButtons::YesNo) != TQMPrompts::TQMAnswer::Yes)
            return;
        overwrite = true;
        ignores = FCheckIgnores;
    }
    const bool sameAsShown = ignores == FCheckIgnores;
    ignores.AddIgnore(*item, Finding.Id);
    std::optional<TQMWaitCursor> cursor(std::in_place);
    if (const TQMWriteResult written = ignores.Save(fileName, overwrite); !written) {
        cursor.reset();
        FPrompts->ShowError(this, written.Message() + QStringLiteral(".\nThe warning was not ignored."));
        return;
    }
    FCheckIgnores = std::move(ignores);
    FCheckIgnoresFile = fileName;
    FCheckIgnoresFault.clear();
    if (sameAsShown)
        ShowChangedFindings(FChecker->StringChanged(Finding.String));
    else
        ShowChangedFindings(FChecker->SetIgnores(&FCheckIgnores));
}

void TMainform::LoadCheckIgnores() {
    FCheckIgnoresFile = FFileName.isEmpty() ? QString() : CheckIgnoresPath(FFileName);
    FCheckIgnoresFault.clear();
    TQMCheckIgnores ignores;
    if (!FCheckIgnoresFile.isEmpty() && !ignores.Load(FCheckIgnoresFile, FCheckIgnoresFault)) {
        FPrompts->ShowError(this, FCheckIgnoresFault +
                                      QStringLiteral(".\nEvery warning is shown. The file is left as it is; it is "
                                                     "replaced only if you agree when you next ignore a warning."));
    }
    if (ignores == FCheckIgnores)
        return;
    FCheckIgnores = std::move(ignores);
    if (FChecker)
        ShowChangedFindings(FChecker->SetIgnores(&FCheckIgnores));
}

void TMainform::CarryCheckIgnores(const QString& NewFileName) {
    if (FCheckIgnores.IsEmpty() || !FCheckIgnoresFault.isEmpty())
        return;
    const QString target = CheckIgnoresPath(NewFileName);
    if (target == FCheckIgnoresFile || QFileInfo::exists(target))
        return;
    if (const TQMWriteResult written = FCheckIgnores.Save(target); !written)
        ShowStatusMessage(written.Message() + QStringLiteral("; the ignored warnings show again."));
}

QString TMainform::CheckErrorsNote() const {
    const int errors = FChecker ? FChecker->ErrorCount() : 0;
    if (errors == 0)
        return {};
    return errors == 1 ? QStringLiteral("Saved with 1 error found by the checks (View > Warnings).")
                       : QStringLiteral("Saved with %1 errors found by the checks (View > Warnings).").arg(errors);
}
