/*
 * Undo commands that change a project session. A string command performs its change through the
 * session on the first redo and records the string's state before and after. Later redos and undos
 * apply those recorded states instead of repeating the change. Project-wide commands swap their
 * stored data with the session's, so one call serves both undo and redo. Every step opens a
 * TQMAutosave kind scope that labels its journal step Change, Redo or Undo.
 */
#include "ui/session/UndoCommands.h"

#include "ui/session/Autosave.h"
#include "ui/session/ProjectSession.h"

#include <utility>

// ---- One string ----

TQMStringCommand::TQMStringCommand(TQMProjectSession& Session, qint32 Index, const QString& Text)
    : FSession(Session), FIndex(Index) {
    // Only the translation is set here; the first redo replaces the whole of FAfter with the
    // session's state.
    FAfter.TValue = Text;
}

QString TQMStringCommand::Name() const {
    return NamePattern().arg(FSession.StringCaption(FIndex));
}

void TQMStringCommand::redo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(),
                                         FDone ? TQMJournalStep::TQMKind::Redo : TQMJournalStep::TQMKind::Change);
    if (!FDone) {
        // Change performs the subclass's edit and returns the state before it. If either state is
        // missing, the command becomes obsolete, and QUndoStack discards an obsolete command after
        // pushing it.
        const std::optional<TQMStringState> before = Change();
        const std::optional<TQMStringState> after = FSession.StringState(FIndex);
        if (!before || !after) {
            setObsolete(true);
            return;
        }
        FBefore = *before;
        FAfter = *after;
        FDone = true;
    } else {
        // A later redo shows the string and applies the recorded state rather than running Change
        // again.
        FSession.RequestShowString(FIndex);
        FSession.ApplyStringState(FIndex, FAfter);
    }
    // Runs after both the first and later redos, never on undo; TQMContinueCommand uses it to move
    // on.
    Changed();
}

void TQMStringCommand::undo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), TQMJournalStep::TQMKind::Undo);
    FSession.RequestShowString(FIndex);
    FSession.ApplyStringState(FIndex, FBefore);
}

TQMTypingCommand::TQMTypingCommand(TQMProjectSession& Session, qint32 Index, const QString& TValue, quint32 Typing)
    : TQMStringCommand(Session, Index, TValue), FTyping(Typing) {}

std::optional<TQMStringState> TQMTypingCommand::Change() {
    return FSession.StoreTranslation(FIndex, Text());
}

bool TQMTypingCommand::mergeWith(const QUndoCommand* Other) {
    // The stack offers only commands of the same id.
    const auto& next = static_cast<const TQMTypingCommand&>(*Other);
    // Merges only a completed command for the same string with the same Typing value. FBefore
    // stays and FAfter is taken over, so a run of typing undoes in one step, and a run that ends
    // where it began becomes obsolete.
    if (!next.FDone || next.FIndex != FIndex || next.FTyping != FTyping)
        return false;
    FAfter = next.FAfter;
    setObsolete(FAfter == FBefore);
    return true;
}

TQMCompletionCommand::TQMCompletionCommand(TQMProjectSession& Session, qint32 Index, bool Complete)
    : TQMStringCommand(Session, Index), FComplete(Complete) {}

QString TQMCompletionCommand::NamePattern() const {
    return FComplete ? QStringLiteral("Mark %1 Completed") : QStringLiteral("Mark %1 Not Completed");
}

std::optional<TQMStringState> TQMCompletionCommand::Change() {
    return FSession.SetCompletion(FIndex, FComplete);
}

TQMContinueCommand::TQMContinueCommand(TQMProjectSession& Session, qint32 Index) : TQMStringCommand(Session, Index) {}

// Redoing a continue both marks the string completed and, through Changed, requests the next step
// again.
std::optional<TQMStringState> TQMContinueCommand::Change() {
    return FSession.SetCompletion(FIndex, true);
}

void TQMContinueCommand::Changed() {
    FSession.RequestStep();
}

TQMReplaceTranslationCommand::TQMReplaceTranslationCommand(TQMProjectSession& Session, qint32 Index,
                                                           const QString& Text, TQMKind Kind)
    : TQMStringCommand(Session, Index, Text), FKind(Kind) {}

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
    // Reached only for a kind the switch does not name.
    return QStringLiteral("Change of %1");
}

std::optional<TQMStringState> TQMReplaceTranslationCommand::Change() {
    return FSession.ReplaceTranslation(FIndex, Text());
}

// ---- The whole project ----

TQMMarkAllCompletedCommand::TQMMarkAllCompletedCommand(TQMProjectSession& Session)
    : FSession(Session), FFocused(Session.FocusedIndex()) {}

void TQMMarkAllCompletedCommand::redo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(),
                                         FDone ? TQMJournalStep::TQMKind::Redo : TQMJournalStep::TQMKind::Change);
    // The first redo completes all strings and keeps the marks it returns. Later redos and undos
    // pass the stored marks to ApplyStringMarks and keep what it returns, so each call swaps the
    // marks.
    FMarks = FDone ? FSession.ApplyStringMarks(FMarks) : FSession.CompleteAllStrings();
    FDone = true;
}

void TQMMarkAllCompletedCommand::undo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), TQMJournalStep::TQMKind::Undo);
    FMarks = FSession.ApplyStringMarks(FMarks);
    // Focus goes back to the string that was focused when the command was made.
    FSession.RequestShowString(FFocused);
}

TQMImportCommand::TQMImportCommand(TQMProjectSession& Session, std::vector<TQMImportedString> States,
                                   std::optional<TQMProjectProperties> Properties, const QString& FileName)
    : FSession(Session), FFileName(FileName), FFocused(Session.FocusedIndex()), FStates(std::move(States)),
      FProperties(std::move(Properties)) {}

void TQMImportCommand::Exchange() {
    // Each call keeps the states ApplyStringStates returns, so calling it again applies the other
    // set. Properties absent from the import are left untouched.
    FStates = FSession.ApplyStringStates(FStates);
    if (FProperties)
        FProperties = FSession.ApplyProjectProperties(*FProperties);
}

void TQMImportCommand::redo() {
    // std::exchange returns the old FDone and sets it to true, so only the first redo is labelled
    // Change.
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), std::exchange(FDone, true)
                                                                  ? TQMJournalStep::TQMKind::Redo
                                                                  : TQMJournalStep::TQMKind::Change);
    Exchange();
}

void TQMImportCommand::undo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), TQMJournalStep::TQMKind::Undo);
    Exchange();
    FSession.RequestShowString(FFocused);
}

TQMPropertiesCommand::TQMPropertiesCommand(TQMProjectSession& Session, const TQMProjectProperties& Properties)
    : FSession(Session), FOther(Properties) {}

void TQMPropertiesCommand::redo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), std::exchange(FDone, true)
                                                                  ? TQMJournalStep::TQMKind::Redo
                                                                  : TQMJournalStep::TQMKind::Change);
    Exchange();
}

void TQMPropertiesCommand::undo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), TQMJournalStep::TQMKind::Undo);
    Exchange();
}

void TQMPropertiesCommand::Exchange() {
    // Keeps the properties the session returns, so the next call applies them back.
    FOther = FSession.ApplyProjectProperties(FOther);
}

TQMMergeCommand::TQMMergeCommand(TQMProjectSession& Session, std::unique_ptr<TQMLangProjectDB> Merged,
                                 const QString& MasterName)
    : FSession(Session), FMasterName(MasterName), FOther(std::move(Merged)), FFocused(Session.FocusedIndex()) {}

void TQMMergeCommand::redo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), std::exchange(FDone, true)
                                                                  ? TQMJournalStep::TQMKind::Redo
                                                                  : TQMJournalStep::TQMKind::Change);
    // Redo and undo make the same ExchangeProject call with FOther; undo then also shows the
    // string focused at construction.
    FSession.ExchangeProject(*FOther);
}

void TQMMergeCommand::undo() {
    const TQMAutosave::TQMKindScope kind(FSession.Autosave(), TQMJournalStep::TQMKind::Undo);
    FSession.ExchangeProject(*FOther);
    FSession.RequestShowString(FFocused);
}
