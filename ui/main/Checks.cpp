// The checks of the strings in the window (the session keeps the checker current): the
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
#include "ui/main/WarningsPane.h"

#include <QAction>
#include <QDockWidget>
#include <QFileInfo>
#include <QHeaderView>
#include <QMenu>
#include <QTextEdit>

#include <algorithm>
#include <functional>
#include <utility>

void TMainform::CreateChecksControls() {
    // The filter bar's "Warnings": the strings the checks found fault with.
    DBViewModel->AddStateFilter({QStringLiteral("Warnings"),
                                 [this](const TQMLangItem&, qint32 Index) { return StringHasFindings(Index); },
                                 [this] { return FSession->ChecksPending(); }});
    DBViewModel->SetMarkers(
        [this](qint32 Index) {
            const TQMProjectChecker* checker = FSession->Checker();
            if (!checker)
                return TQMDBViewModel::TQMMarker::None;
            const std::span<const TQMCheckFinding> findings = checker->FindingsOf(quint32(Index));
            if (findings.empty())
                return TQMDBViewModel::TQMMarker::None;
            return std::any_of(findings.begin(), findings.end(),
                               [](const TQMCheckFinding& F) { return F.Severity == TQMCheckSeverity::Error; })
                       ? TQMDBViewModel::TQMMarker::Error
                       : TQMDBViewModel::TQMMarker::Warning;
        },
        FindingImage(TQMFindingGlyph::Error), FindingImage(TQMFindingGlyph::Warning));

    auto* pane = new TQMWarningsPane(*FSession, this);
    WarningsPane = pane;
    WarningsView = pane->WarningsView;
    WarningsModel = pane->WarningsModel;
    addDockWidget(Qt::BottomDockWidgetArea, WarningsPane);
    WarningsPane->hide();
    connect(pane, &TQMWarningsPane::FindingActivated, this, [this](const TQMCheckFinding& Finding) {
        SelectString(qint32(Finding.String));
        // The translator goes to the string to mend it.
        if (FSession->FocusedIndex() == qint32(Finding.String))
            TranslationEdit->setFocus(Qt::OtherFocusReason);
    });
    // Only the pane offers the group's "one menu": under the editor the group is in sight anyway.
    connect(
        pane, &TQMWarningsPane::FindingMenuRequested, this,
        [this](const TQMCheckFinding& Finding, const QPoint& GlobalPos) { ShowFindingMenu(Finding, GlobalPos, true); });
    connect(pane, &TQMWarningsPane::OneMenuToggled, this,
            [this](const QString& Group, bool OneMenu) { RunCommand([&] { SetOneMenu(Group, OneMenu); }); });

    MenuWarnings = WarningsPane->toggleViewAction();
    MenuWarnings->setObjectName(QStringLiteral("MenuWarnings"));
    MenuWarnings->setText(QStringLiteral("&Warnings"));
    MenuView->addAction(MenuWarnings);
    // Shown from the menu, the pane takes the keys, so that Enter can go to a finding at once.
    connect(MenuWarnings, &QAction::triggered, this, [this](bool Shown) {
        if (Shown) {
            PlaceWarningsPane();
            WarningsView->setFocus(Qt::ShortcutFocusReason);
        }
    });

    FindingPopup = new QMenu(this);
    FindingPopup->setObjectName(QStringLiteral("FindingPopup"));
    FindingPopupIgnore = FindingPopup->addAction(QStringLiteral("&Ignore this warning"));
    FindingPopupIgnore->setObjectName(QStringLiteral("FindingPopupIgnore"));
    FindingPopup->addAction(pane->OneMenuAction);
    connect(FindingPopupIgnore, &QAction::triggered, this, [this] {
        RunCommand([this] {
            if (const std::optional<TQMCheckFinding> finding = std::exchange(FPopupFinding, std::nullopt))
                IgnoreFinding(*finding);
        });
    });
}

void TMainform::ShowFindingPopup(const TQMCheckFinding& Finding, const QPoint& GlobalPos) {
    ShowFindingMenu(Finding, GlobalPos, false);
}

void TMainform::ShowFindingMenu(const TQMCheckFinding& Finding, const QPoint& GlobalPos, bool FromPane) {
    FPopupFinding = Finding;
    static_cast<TQMWarningsPane*>(WarningsPane)->OneMenuAction->setVisible(FromPane);
    FindingPopup->popup(GlobalPos);
}

void TMainform::IgnoreFinding(const TQMCheckFinding& Finding) {
    if (!FSession->Checker())
        return;
    const pQMLangItem item = ItemAt(qint32(Finding.String));
    if (!item)
        return;
    ChangeCheckIgnores([&](TQMCheckIgnores& Ignores) { Ignores.AddIgnore(*item, Finding.Id); },
                       QStringLiteral("keeps this warning ignored"), QStringLiteral("The warning was not ignored."),
                       qint32(Finding.String));
}

void TMainform::SetOneMenu(const QString& Group, bool OneMenu) {
    if (!FSession->Checker())
        return;
    ChangeCheckIgnores([&](TQMCheckIgnores& Ignores) { Ignores.SetOneMenu(Group, OneMenu); },
                       OneMenu ? QStringLiteral("keeps these strings as one menu")
                               : QStringLiteral("no longer keeps these strings as one menu"),
                       OneMenu ? QStringLiteral("The strings were not marked as one menu.")
                               : QStringLiteral("The strings are still marked as one menu."),
                       -1);
}

void TMainform::ChangeCheckIgnores(const std::function<void(TQMCheckIgnores&)>& Change, const QString& Keeps,
                                   const QString& NotDone, qint32 SameString) {
    if (FileName().isEmpty()) {
        FPrompts->ShowInformation(this, QStringLiteral("The project has no file name yet. Save it first: ignored "
                                                       "warnings are kept in a file beside the project."));
        return;
    }
    const QString fileName = CheckIgnoresPath(FileName());
    // Read again: another editor may have added ignores to the same file since it was read here.
    TQMCheckIgnores ignores;
    QString fault;
    bool overwrite = false;
    if (!ignores.Load(fileName, fault)) {
        if (FPrompts->Ask(this,
                          fault + QStringLiteral(".\nReplace it with a new file that ") + Keeps +
                              QStringLiteral("? What the file holds now is lost."),
                          TQMPrompts::TQMButtons::YesNo) != TQMPrompts::TQMAnswer::Yes)
            return;
        overwrite = true;
        ignores = FSession->CheckIgnores();
    }
    const bool sameAsShown = ignores == FSession->CheckIgnores();
    Change(ignores);
    std::optional<TQMWaitCursor> cursor(std::in_place);
    if (const TQMWriteResult written = ignores.Save(fileName, overwrite); !written) {
        cursor.reset();
        FPrompts->ShowError(this, written.Message() + QStringLiteral(".\n") + NotDone);
        return;
    }
    // When only one string's ignores differ from those in use, only it is checked again.
    FSession->SetCheckIgnores(std::move(ignores), fileName, sameAsShown ? SameString : -1);
}

QString TMainform::CheckErrorsNote() const {
    // The count of errors is told whole: a check still running ends here.
    FSession->FinishChecks();
    const int errors = FSession->Checker() ? FSession->Checker()->ErrorCount() : 0;
    if (errors == 0)
        return {};
    return errors == 1 ? QStringLiteral("Saved with 1 error found by the checks (View > Warnings).")
                       : QStringLiteral("Saved with %1 errors found by the checks (View > Warnings).").arg(errors);
}
