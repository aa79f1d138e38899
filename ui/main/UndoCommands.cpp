/*
 * Runs the undoable changes as QUndoCommand subclasses. A string command makes its change once
 * through a window operation, records the string's state before and after, and on later undo or
 * redo focuses the string and writes the recorded state back through ApplyStringState. The
 * project-wide commands each keep what the window handed back on the last run and hand it in on
 * the next one, so undo and redo are the same exchange. Commands that return focus keep the index
 * focused when they were made.
 */
#include "ui/main/UndoCommands.h"

#include "ui/main/MainformUnit.h"

// ---- One string ----

TQMStringCommand::TQMStringCommand(TMainform& Form, qint32 Index, const QString& Text) : FForm(Form), FIndex(Index) {
    // The text waits in FAfter until the first run replaces FAfter with the state the window
    // reports.
    FAfter.TValue = Text;
}

QString TQMStringCommand::Name() const {
    return NamePattern().arg(FForm.StringCaption(FIndex));
}

void TQMStringCommand::redo() {
    // First run: Change makes the change and returns the replaced state, then the window reports
    // the new state. If either is missing, the string does not exist, and the obsolete command is
    // dropped by the stack without Changed running.
    if (!FDone) {
        const std::optional<TQMStringState> before = Change();
        const std::optional<TQMStringState> after = FForm.StringState(FIndex);
        if (!before || !after) {
            setObsolete(true);
            return;
        }
        FBefore = *before;
        FAfter = *after;
        FDone = true;
    } else {
        // Later redos focus the string first, so the translator sees what comes back.
        FForm.SelectString(FIndex);
        FForm.ApplyStringState(FIndex, FAfter);
    }
    // Runs after the first run and after every redo, never after undo.
    Changed();
}

void TQMStringCommand::undo() {
    FForm.SelectString(FIndex);
    FForm.ApplyStringState(FIndex, FBefore);
}

TQMTypingCommand::TQMTypingCommand(TMainform& Form, qint32 Index, const QString& TValue, quint32 Session)
    : TQMStringCommand(Form, Index, TValue), FSession(Session) {}

std::optional<TQMStringState> TQMTypingCommand::Change() {
    return FForm.StoreTranslation(FIndex, Text());
}

bool TQMTypingCommand::mergeWith(const QUndoCommand* Other) {
    // The stack offers only commands of the same id.
    const auto& next = static_cast<const TQMTypingCommand&>(*Other);
    // Only a step that ran, on the same string, in the same typing session joins this one; the
    // joined step keeps this FBefore and takes the newer FAfter.
    if (!next.FDone || next.FIndex != FIndex || next.FSession != FSession)
        return false;
    FAfter = next.FAfter;
    // Typing that ends where it began, e.g. "a" typed then deleted, leaves FAfter equal to
    // FBefore, and the stack drops the step.
    setObsolete(FAfter == FBefore);
    return true;
}

TQMCompletionCommand::TQMCompletionCommand(TMainform& Form, qint32 Index, bool Complete)
    : TQMStringCommand(Form, Index), FComplete(Complete) {}

QString TQMCompletionCommand::NamePattern() const {
    return FComplete ? QStringLiteral("Mark %1 Completed") : QStringLiteral("Mark %1 Not Completed");
}

std::optional<TQMStringState> TQMCompletionCommand::Change() {
    return FForm.SetCompletion(FIndex, FComplete);
}

TQMContinueCommand::TQMContinueCommand(TMainform& Form, qint32 Index) : TQMStringCommand(Form, Index) {}

std::optional<TQMStringState> TQMContinueCommand::Change() {
    return FForm.SetCompletion(FIndex, true);
}

// The move to the next node follows the mark on the first run and on each redo; undo only restores
// the mark and refocuses the string.
void TQMContinueCommand::Changed() {
    FForm.StepToNextNode();
}

TQMReplaceTranslationCommand::TQMReplaceTranslationCommand(TMainform& Form, qint32 Index, const QString& Text,
                                                           TQMKind Kind)
    : TQMStringCommand(Form, Index, Text), FKind(Kind) {}

QString TQMReplaceTranslationCommand::NamePattern() const {
    switch (FKind) {
    case TQMKind::Revert:
        return QStringLiteral("Revert Translation of %1");
    case TQMKind::Cut:
        return QStringLiteral("Cut Translation of %1");
    case TQMKind::Paste:
        return QStringLiteral("Paste into %1");
    case TQMKind::HistoryPick:
        return QStringLiteral("Pick from History in %1");
    }
    // Reached only for a value outside the four named kinds.
    return QStringLiteral("Change of %1");
}

std::optional<TQMStringState> TQMReplaceTranslationCommand::Change() {
    return FForm.ReplaceTranslation(FIndex, Text());
}

// ---- The whole project ----

TQMMarkAllCompletedCommand::TQMMarkAllCompletedCommand(TMainform& Form) : FForm(Form), FFocused(Form.FocusedIndex()) {}

void TQMMarkAllCompletedCommand::redo() {
    // The first run completes all strings and keeps the marks they had; each later run writes the
    // kept marks and keeps the ones it replaced, so FMarks alternates between before and after.
    FMarks = FDone ? FForm.ApplyStringMarks(FMarks) : FForm.CompleteAllStrings();
    FDone = true;
}

void TQMMarkAllCompletedCommand::undo() {
    FMarks = FForm.ApplyStringMarks(FMarks);
    FForm.SelectString(FFocused);
}

TQMImportCommand::TQMImportCommand(TMainform& Form, std::vector<TQMImportedString> States,
                                   std::optional<TQMProjectProperties> Properties, const QString& FileName)
    : FForm(Form), FFileName(FileName), FFocused(Form.FocusedIndex()), FStates(std::move(States)),
      FProperties(std::move(Properties)) {}

void TQMImportCommand::Exchange() {
    // ApplyStringStates returns the states it replaced, so one call serves both directions;
    // properties take part only when the import carried them.
    FStates = FForm.ApplyStringStates(FStates);
    if (FProperties)
        FProperties = FForm.ApplyProjectProperties(*FProperties);
}

void TQMImportCommand::redo() {
    Exchange();
}

void TQMImportCommand::undo() {
    Exchange();
    FForm.SelectString(FFocused);
}

TQMPropertiesCommand::TQMPropertiesCommand(TMainform& Form, const TQMProjectProperties& Properties)
    : FForm(Form), FOther(Properties) {}

void TQMPropertiesCommand::Exchange() {
    // Same exchange as the import: the properties written now are replaced by the ones they
    // displaced.
    FOther = FForm.ApplyProjectProperties(FOther);
}

TQMMergeCommand::TQMMergeCommand(TMainform& Form, std::unique_ptr<TQMLangProjectDB> Merged, const QString& MasterName)
    : FForm(Form), FMasterName(MasterName), FOther(std::move(Merged)), FFocused(Form.FocusedIndex()) {}

void TQMMergeCommand::redo() {
    // The window's project and FOther trade places, so FOther then holds the project that undo
    // gives back.
    FForm.ExchangeProject(*FOther);
}

void TQMMergeCommand::undo() {
    FForm.ExchangeProject(*FOther);
    FForm.SelectString(FFocused);
}
