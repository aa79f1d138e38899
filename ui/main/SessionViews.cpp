// How the window follows its session: each change the session tells reaches the tree here; the
// editor panel (EditorPane.h) and the Warnings pane (WarningsPane.h) listen for themselves.
#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/EditorText.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/UpdateGuard.h"
#include "ui/main/WarningsModel.h"

#include <QCheckBox>
#include <QLabel>
#include <QTextEdit>

#include <algorithm>

void TMainform::ConnectSession() {
    connect(FSession.get(), &TQMProjectSession::ProjectAboutToBeReplaced, this, &TMainform::ProjectAboutToBeReplaced);
    connect(FSession.get(), &TQMProjectSession::ProjectReplaced, this, &TMainform::ShowProjectContents);
    connect(FSession.get(), &TQMProjectSession::Changed, this, &TMainform::SessionChanged);
    connect(FSession.get(), &TQMProjectSession::Changed, this, &TMainform::ClearUnfinishedMessage);
    connect(FSession.get(), &TQMProjectSession::FocusedStringChanged, this, &TMainform::ClearUnfinishedMessage);
    connect(FSession.get(), &TQMProjectSession::ModifiedChanged, this, [this](bool Modified) {
        SetStatusPanelText(*StatusPanels[1], Modified ? QStringLiteral("Modified") : QString());
    });
    connect(FSession.get(), &TQMProjectSession::FileNameChanged, this, &TMainform::ShowFileName);
    connect(FSession.get(), &TQMProjectSession::CheckIgnoresFailed, this, [this](const QString& Fault) {
        FPrompts->ShowError(this, Fault + QStringLiteral(".\nEvery warning is shown. The file is left as it is; it is "
                                                         "replaced only if you agree when you next ignore a warning."));
    });
    connect(FSession.get(), &TQMProjectSession::ShowStringRequested, this, &TMainform::SelectString);
    connect(FSession.get(), &TQMProjectSession::StepRequested, this, &TMainform::StepToNextNode);
}

qint32 TMainform::NodeIndex(const QModelIndex& Node) const {
    if (!DBValid() || !TQMDBViewModel::IsItemNode(Node))
        return -1;
    return FSession->DB().GlobalIndexOf(DBViewModel->GroupOf(Node), DBViewModel->ItemRowOf(Node));
}

qint32 TMainform::FocusedIndex() const {
    return NodeIndex(FocusedNode());
}

void TMainform::SessionChanged(const TQMSessionChange& Change) {
    // The tree: the rows, their groups' progress, the counts and the filter.
    if (Change.AllFindings) {
        // Whatever filters, counts or paints the rows by their markers learns of the new ones.
        DBViewModel->StateAnswersChanged();
        DBViewModel->AllStringsChanged();
    }
    if (Change.ManyStrings) {
        // Rebuilt rather than repainted row by row; it shows the first group.
        ShowProjectContents();
        return;
    }
    const TQMLangProjectDB& db = FSession->DB();
    const auto rowChanged = [&](qint32 Index) {
        qint32 group = 0;
        qint32 value = 0;
        if (db.FindValue(Index, group, value))
            DBViewModel->StringChanged(group, value);
    };
    // Through the model's own change of a string, so that the "Warnings" count and filter follow
    // a finding that came or went with another string's change.
    if (!Change.AllFindings) {
        for (const quint32 index : Change.Findings) {
            if (!std::binary_search(Change.Strings.begin(), Change.Strings.end(), qint32(index)))
                rowChanged(qint32(index));
        }
    }
    for (const qint32 index : Change.Strings)
        rowChanged(index);
}

void TMainform::ProjectAboutToBeReplaced() {
    FPopupFinding.reset();
    const bool hadFocus = DBView->currentIndex().isValid();
    DBViewModel->Clear();
    // The panel must not go on showing a string of the contents just removed.
    if (hadFocus)
        LoadFocusedNode(QModelIndex());
}

int TMainform::UpdateCount() const {
    return EditorPane->UpdateCount();
}
