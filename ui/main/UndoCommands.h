#pragma once

#include "model/ProjectProperties.h"
#include "model/StringState.h"

#include <QUndoCommand>

#include <memory>
#include <optional>
#include <vector>

class TMainform;

// The changes the translator can take back, one small class per kind. Each makes its change
// through the window operation the handler called before there was undo, and takes it back
// through ApplyStringState or the operation itself with what the operation handed back: there
// is no second way to change the project.
//
// Commands name strings by global index. That holds for as long as the stack keeps them: the
// stack is emptied whenever the project is replaced other than by a command, and commands run in
// stack order, so each finds the project exactly as it left it.

// A change to one string. The first run makes it through Change(); undo puts the state before
// back and redo the state after, both after focusing the string so that the translator sees
// what changed. A string that does not exist makes the command obsolete, and the stack drops it.
class TQMStringCommand : public QUndoCommand {
public:
    void undo() override;
    void redo() override;
    qint32 Index() const { return FIndex; }

protected:
    // Name: the command's name in the menu, with %1 where the string's caption goes.
    TQMStringCommand(TMainform& Form, qint32 Index, const QString& Name);
    // The change, through one of the window's string operations; the state it replaced.
    virtual std::optional<TQMStringState> Change() = 0;
    // After each change forward: the first run and every redo.
    virtual void Changed() {}

    TMainform& FForm;
    const qint32 FIndex;
    TQMStringState FBefore;
    TQMStringState FAfter;
    bool FDone = false;
};

// Typing in the translation editor. Keystrokes in one string while it keeps the focus make one
// step (Session tells one focus from the next); typing that ends where the step began, as the
// editor's own undo does, leaves no step behind.
class TQMTypingCommand final : public TQMStringCommand {
public:
    static constexpr int kId = 1;
    // TValue: the editor's text as stored.
    TQMTypingCommand(TMainform& Form, qint32 Index, const QString& TValue, quint32 Session);
    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand* Other) override;

protected:
    std::optional<TQMStringState> Change() override;

private:
    QString FTValue; // until the first run
    const quint32 FSession;
};

// The "Translation Complete" box.
class TQMCompletionCommand final : public TQMStringCommand {
public:
    TQMCompletionCommand(TMainform& Form, qint32 Index, bool Complete);

protected:
    std::optional<TQMStringState> Change() override;

private:
    const bool FComplete;
};

// Continue Translation: the mark, then the move to the next node. Undo takes the mark back and
// returns to the string; redo marks it and moves on again.
class TQMContinueCommand final : public TQMStringCommand {
public:
    TQMContinueCommand(TMainform& Form, qint32 Index);

protected:
    std::optional<TQMStringState> Change() override;
    void Changed() override;
};

// A command that replaces the whole translation by a text: Revert, Cut, Paste, a history pick.
class TQMReplaceTranslationCommand final : public TQMStringCommand {
public:
    enum class TQMKind { Revert, Cut, Paste, HistoryPick };
    // Text: a stored text, as ReplaceTranslation takes it.
    TQMReplaceTranslationCommand(TMainform& Form, qint32 Index, const QString& Text, TQMKind Kind);

protected:
    std::optional<TQMStringState> Change() override;

private:
    QString FText; // until the first run
};

// Mark All Completed, one step for the whole project. It keeps the marks of the strings it
// changed, nothing of the others and no text.
class TQMMarkAllCompletedCommand final : public QUndoCommand {
public:
    explicit TQMMarkAllCompletedCommand(TMainform& Form);
    void undo() override;
    void redo() override;

private:
    TMainform& FForm;
    // Undo returns to the string focused when the command was given (-1: none).
    const qint32 FFocused;
    // Before the first run nothing; then the marks to put back by the next undo or redo, which
    // hands back the marks it replaced.
    std::vector<TQMStringMark> FMarks;
    bool FDone = false;
};

// The properties dialog's Ok: all six properties in one step.
class TQMPropertiesCommand final : public QUndoCommand {
public:
    TQMPropertiesCommand(TMainform& Form, const TQMProjectProperties& Properties);
    void undo() override { Exchange(); }
    void redo() override { Exchange(); }

private:
    void Exchange();

    TMainform& FForm;
    // The properties the next undo or redo writes.
    TQMProjectProperties FOther;
};

// Merge: the merged project takes the place of the project shown, which the step keeps, so that
// undo gives it back whole; undo and redo exchange the two.
class TQMMergeCommand final : public QUndoCommand {
public:
    // Merged: the project built by the merge. MasterName: the master's file name, for the menu.
    TQMMergeCommand(TMainform& Form, std::unique_ptr<TQMLangProjectDB> Merged, const QString& MasterName);
    void undo() override;
    void redo() override;

private:
    TMainform& FForm;
    // The project the next undo or redo puts in the window; it holds the other one afterwards.
    std::unique_ptr<TQMLangProjectDB> FOther;
    // Undo returns to the string focused in the project before the merge (-1: none).
    const qint32 FFocused;
};
