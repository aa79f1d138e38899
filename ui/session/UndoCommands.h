#pragma once

#include "files/TranslationExchange.h"
#include "model/ProjectProperties.h"
#include "model/StringState.h"

#include <QUndoCommand>

#include <memory>
#include <optional>
#include <vector>

class TQMProjectSession;
class TQMLangProjectDB;

// The changes the translator can take back, one small class per kind. Each makes its change
// through the session operation the handler called before there was undo, and takes it back
// through ApplyStringState or the operation itself with what the operation handed back: there
// is no second way to change the project.
//
// Commands name strings by global index. That holds for as long as the stack keeps them: the
// stack is emptied whenever the project is replaced other than by a command, and commands run in
// stack order, so each finds the project exactly as it left it.
//
// A long session makes thousands of steps, so a step keeps no more than it must: the texts it
// changed, and not even its name, which the menu asks for (Name) only of the steps next to undo
// and redo.
class TQMProjectCommand : public QUndoCommand {
public:
    // The step's name in the menu ("Typing in String-12"). Asked only while the project is as
    // the step left it (before its undo) or as it found it (before its redo).
    virtual QString Name() const = 0;
};

// A change to one string. The first run makes it through Change(); undo puts the state before
// back and redo the state after, both after focusing the string so that the translator sees
// what changed. A string that does not exist makes the command obsolete, and the stack drops it.
class TQMStringCommand : public TQMProjectCommand {
public:
    void undo() override;
    void redo() override;
    QString Name() const override;
    qint32 Index() const { return FIndex; }

protected:
    // Text: the text the change puts in (typing, a replacing command), if any.
    TQMStringCommand(TQMProjectSession& Session, qint32 Index, const QString& Text = {});
    // The step's name with %1 where the string's caption goes.
    virtual QString NamePattern() const = 0;
    // The change, through one of the session's string operations; the state it replaced. Text()
    // is the text given to the constructor.
    virtual std::optional<TQMStringState> Change() = 0;
    const QString& Text() const { return FAfter.TValue; }
    // After each change forward: the first run and every redo.
    virtual void Changed() {}

    TQMProjectSession& FSession;
    const qint32 FIndex;
    bool FDone = false;
    TQMStringState FBefore;
    // Before the first run only the text to put in.
    TQMStringState FAfter;
};

// Typing in the translation editor. Keystrokes in one string while it keeps the focus make one
// step (Typing tells one focus from the next); typing that ends where the step began, as the
// editor's own undo does, leaves no step behind.
class TQMTypingCommand final : public TQMStringCommand {
public:
    static constexpr int kId = 1;
    // TValue: the editor's text as stored.
    TQMTypingCommand(TQMProjectSession& Session, qint32 Index, const QString& TValue, quint32 Typing);
    int id() const override { return kId; }
    bool mergeWith(const QUndoCommand* Other) override;

protected:
    QString NamePattern() const override { return QStringLiteral("Typing in %1"); }
    std::optional<TQMStringState> Change() override;

private:
    const quint32 FTyping;
};

// The "Translation Complete" box.
class TQMCompletionCommand final : public TQMStringCommand {
public:
    TQMCompletionCommand(TQMProjectSession& Session, qint32 Index, bool Complete);

protected:
    QString NamePattern() const override;
    std::optional<TQMStringState> Change() override;

private:
    const bool FComplete;
};

// Continue Translation: the mark, then the move to the next node. Undo takes the mark back and
// returns to the string; redo marks it and moves on again.
class TQMContinueCommand final : public TQMStringCommand {
public:
    TQMContinueCommand(TQMProjectSession& Session, qint32 Index);

protected:
    QString NamePattern() const override { return QStringLiteral("Continue Translation at %1"); }
    std::optional<TQMStringState> Change() override;
    void Changed() override;
};

// A command that replaces the whole translation by a text: Revert, Cut, Paste, a history pick.
class TQMReplaceTranslationCommand final : public TQMStringCommand {
public:
    enum class TQMKind { Revert, Cut, Paste, HistoryPick };
    // Text: a stored text, as ReplaceTranslation takes it.
    TQMReplaceTranslationCommand(TQMProjectSession& Session, qint32 Index, const QString& Text, TQMKind Kind);

protected:
    QString NamePattern() const override;
    std::optional<TQMStringState> Change() override;

private:
    const TQMKind FKind;
};

// Mark All Completed, one step for the whole project. It keeps the marks of the strings it
// changed, nothing of the others and no text.
class TQMMarkAllCompletedCommand final : public TQMProjectCommand {
public:
    explicit TQMMarkAllCompletedCommand(TQMProjectSession& Session);
    void undo() override;
    void redo() override;
    QString Name() const override { return QStringLiteral("Mark All Completed"); }

private:
    TQMProjectSession& FSession;
    // Undo returns to the string focused when the command was given (-1: none).
    const qint32 FFocused;
    // Before the first run nothing; then the marks to put back by the next undo or redo, which
    // hands back the marks it replaced.
    std::vector<TQMStringMark> FMarks;
    bool FDone = false;
};

// Import Translations, one step for the whole file: the states of the strings it changed and,
// when the file names another language, the properties; undo and redo exchange them with the
// project's.
class TQMImportCommand final : public TQMProjectCommand {
public:
    // FileName: the imported file, for the menu.
    // Properties: the project's with the file's language, when that is another.
    TQMImportCommand(TQMProjectSession& Session, std::vector<TQMImportedString> States,
                     std::optional<TQMProjectProperties> Properties, const QString& FileName);
    void undo() override;
    void redo() override;
    QString Name() const override { return QStringLiteral("Import Translations from ") + FFileName; }

private:
    void Exchange();

    TQMProjectSession& FSession;
    const QString FFileName;
    const qint32 FFocused;
    // The states, and properties, the next undo or redo writes.
    std::vector<TQMImportedString> FStates;
    std::optional<TQMProjectProperties> FProperties;
    // Run once: a redo from now on, for the journal's mark.
    bool FDone = false;
};

// The properties dialog's Ok: all six properties in one step.
class TQMPropertiesCommand final : public TQMProjectCommand {
public:
    TQMPropertiesCommand(TQMProjectSession& Session, const TQMProjectProperties& Properties);
    void undo() override;
    void redo() override;
    QString Name() const override { return QStringLiteral("Project Properties"); }

private:
    void Exchange();

    TQMProjectSession& FSession;
    // The properties the next undo or redo writes.
    TQMProjectProperties FOther;
    bool FDone = false;
};

// Merge: the merged project takes the place of the project shown, which the step keeps, so that
// undo gives it back whole; undo and redo exchange the two.
class TQMMergeCommand final : public TQMProjectCommand {
public:
    // Merged: the project built by the merge. MasterName: the master's file name, for the menu.
    TQMMergeCommand(TQMProjectSession& Session, std::unique_ptr<TQMLangProjectDB> Merged, const QString& MasterName);
    void undo() override;
    void redo() override;
    QString Name() const override { return QStringLiteral("Merge with ") + FMasterName; }

private:
    TQMProjectSession& FSession;
    const QString FMasterName;
    // The project the next undo or redo puts in the session; it holds the other one afterwards.
    std::unique_ptr<TQMLangProjectDB> FOther;
    // Undo returns to the string focused in the project before the merge (-1: none).
    const qint32 FFocused;
    bool FDone = false;
};
