#pragma once

#include "files/CheckIgnores.h"
#include "files/FileStamp.h"
#include "files/RecoveryJournal.h"
#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"
#include "model/ProjectProperties.h"
#include "model/StringState.h"
#include "ui/session/PlainText.h"
#include "ui/session/TranslationHistory.h"

#include <QObject>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class QTimer;
class QUndoStack;
class TQMAutosave;
class TQMProjectChecker;
class TQMSessionChecks;

// What one change of the session did, told once it has ended: the strings are stored, the
// checker has them, the project is marked modified and autosave knows.
struct TQMSessionChange {
    // The strings whose contents changed, by global index, ascending.
    std::vector<qint32> Strings;
    // The strings whose findings changed, ascending; the changed strings themselves may be among
    // them, and so may strings that did not change (the same native text, the same group).
    std::vector<quint32> Findings;
    // Every string was checked anew: any string's findings may have changed.
    bool AllFindings = false;
    // So many strings changed at once that a view rebuilds rather than updates row by row.
    bool ManyStrings = false;
    // A view that shows one of Strings takes its translation anew (a command replaced it, or it
    // differs from what was shown); false when the text came from the translation editor itself.
    bool ShowText = false;
    // The project's properties changed.
    bool Properties = false;
};

// The document the editor works on: the project, whether one is shown and modified, its file,
// the undo stack, the checks and their ignores, the recovery copies and the focused string. Every
// change to the project goes through the operations below and ends in one place, which checks
// the changed strings again, marks the project modified, tells autosave and then says what
// changed (Changed). The panes listen; none of them changes the project but through a command on
// the undo stack, and none calls another.
//
// A string is named by its global index, which stays valid for as long as the project is shown
// (strings are never added, removed or reordered but by replacing the whole project).
//
// It links QtCore, QtGui and the core only: no widget.
class TQMProjectSession : public QObject {
    Q_OBJECT
public:
    // DataFolder: where backups and recovery copies are kept; empty when the system has none.
    explicit TQMProjectSession(const QString& DataFolder, QObject* Parent = nullptr);
    ~TQMProjectSession() override;

    // How the translation editor follows a change of the focused string's translation.
    enum class TQMEditorRefresh {
        IfChanged, // it shows the new translation when that differs from the previous one
        Always,    // it shows it even when equal: a command replaced the whole translation
        Never,     // the new translation came from the translation editor itself
    };

    TQMLangProjectDB& DB() { return *FDB; }
    const TQMLangProjectDB& DB() const { return *FDB; }
    bool DBValid() const { return FDBValid; }
    bool Modified() const { return FModified; }
    QString FileName() const { return FFileName; }

    // ---- The contents shown ----
    // Puts Project's contents in place of the project shown, which Project holds afterwards:
    // DropContents, the exchange, TakeContents.
    void ReplaceProject(TQMLangProjectDB& Project);
    // The same for a project read from the file FileName (empty: none), which becomes the
    // session's file name as SetFileName makes it, before the checks are set up: they are set up
    // once, with the ignores, the dictionary and the glossary beside that file.
    void ReplaceProject(TQMLangProjectDB& Project, const QString& FileName);
    // The database's contents are about to be replaced (or were, from outside the session):
    // ProjectAboutToBeReplaced, then the checks and the index of native texts go and no string is
    // focused.
    void DropContents();
    // The database's contents are the ones to show: a project is shown when it has a string, its
    // checks are made when there are none; then ProjectReplaced. Asking again makes nothing anew.
    void TakeContents();

    // ---- The focused string ----
    // The global index of the string the editor shows, or -1. The window sets it where the
    // tree's focused row changes; FocusedStringChanged follows each time, also for the same
    // index (the string is loaded anew). Typing after it is a step of its own.
    qint32 FocusedIndex() const { return FFocused; }
    void SetFocusedIndex(qint32 Index);
    // The item of string Index, or nullptr when there is none.
    pQMLangItem ItemAt(qint32 Index) const;
    pQMLangItem FocusedItem() const { return ItemAt(FFocused); }
    std::optional<TQMStringState> StringState(qint32 Index) const;
    // "String-<number>" as the tree names string Index; empty when there is no such string.
    QString StringCaption(qint32 Index) const;
    // The name messages give string Index: its tree label, with its group and place among those
    // sharing the label when several do ("String-80 in Layers (2nd of 2)"); empty when there is
    // no such string.
    QString StringName(qint32 Index) const;
    // The strings by native text, for the history of the focused string.
    TQMSameTextIndex& SameText() { return FSameText; }
    // The same once it is built (it is built after the checks of a project just shown); nullptr
    // before, when a history walks the project instead.
    TQMSameTextIndex* SameTextIfBuilt() { return FSameText.Built() ? &FSameText : nullptr; }

    // ---- Changes to one string ----
    // Each returns the state the string had before, from which ApplyStringState restores it
    // exactly; nothing, and no change, when no project is shown or the index names no string.

    // Writes State into string Index and marks the project modified, even when the state is the
    // same. Refresh says whether a view showing the string takes its text anew (ShowText).
    std::optional<TQMStringState> ApplyStringState(qint32 Index, const TQMStringState& State,
                                                   TQMEditorRefresh Refresh = TQMEditorRefresh::IfChanged);
    // Typing: TValue, the translation editor's text as stored, becomes the translation. The
    // editor is left as it is; mark and flags stay.
    std::optional<TQMStringState> StoreTranslation(qint32 Index, const QString& TValue);
    // The completion mark set or cleared; either way the string loses lfNewValue.
    std::optional<TQMStringState> SetCompletion(qint32 Index, bool Complete);
    // A command (Revert, Cut, Paste, a history pick) replaces the whole translation by Text, a
    // stored text, as the translation editor gives it back once it shows it
    // (TranslationOfCommandText). Mark and flags stay.
    std::optional<TQMStringState> ReplaceTranslation(qint32 Index, const QString& Text);
    // The translation a command's Text becomes: Text shown in the translation editor, as the
    // editor's change event would store it (line feeds dropped, markers read as breaks).
    static QString TranslationOfCommandText(const QString& Text);

    // ---- Changes to the whole project ----
    // Mark All Completed: every string marked complete, by the rule of SetCompletion. Returns the
    // marks it replaced, of the strings it changed only.
    std::vector<TQMStringMark> CompleteAllStrings();
    // Puts Marks into their strings (translations stay) and returns the marks they replaced.
    std::vector<TQMStringMark> ApplyStringMarks(const std::vector<TQMStringMark>& Marks);
    // Puts the states of an import into their strings and returns the states they replaced.
    std::vector<TQMImportedString> ApplyStringStates(const std::vector<TQMImportedString>& States);
    // Writes the six properties and returns those they replaced.
    TQMProjectProperties ApplyProjectProperties(const TQMProjectProperties& Properties);
    // ReplaceProject as a change the translator made (Merge and taking it back): Project holds
    // the project shown before afterwards, and the project is modified.
    void ExchangeProject(TQMLangProjectDB& Project);

    // ---- Modified, file name, saving ----
    // Said from outside the undo stack, this also says which of the stack's states is the saved
    // one: not modified makes the present state the clean one; modified leaves none clean.
    void SetModified(bool Modified);
    // Reads the ignore file beside the new name (CheckIgnoresFailed when it is damaged).
    void SetFileName(const QString& FileName);
    // The file as it was opened or last saved, and as it was when a change was last reported.
    const TQMFileStamp& FileStamp() const { return FFileStamp; }
    void SetFileStamp(const TQMFileStamp& Stamp);
    const std::optional<TQMFileStamp>& ReportedStamp() const { return FReportedStamp; }
    void SetReportedStamp(const TQMFileStamp& Stamp) { FReportedStamp = Stamp; }
    // The project was written to its file: the new stamp, the clean state, Saved.
    void MarkSaved();
    // The file's identity as the load or save that gave its stamp computed it: the journal of
    // unsaved work begins over the file without reading it again.
    void SetFileIdentity(const TQMContentIdentity& Identity);

    // ---- Undo ----
    QUndoStack* UndoStack() const { return FUndoStack; }
    // How many steps the stack keeps (0: no limit). A stack that holds steps takes a new limit
    // when it is next emptied.
    void SetUndoLimit(int Limit);
    int UndoLimit() const { return FUndoLimit; }
    // Empties the stack for a project that replaced the one shown other than by a command.
    void ResetUndo();
    // Typing merges into one step while this stays the same.
    quint32 TypingSession() const { return FTypingSession; }
    void StartTypingSession() { ++FTypingSession; }
    // A command asks to show the string it changes (undo, redo): ShowStringRequested.
    void RequestShowString(qint32 Index) { emit ShowStringRequested(Index); }
    // Continue Translation's move to the next string: StepRequested.
    void RequestStep() { emit StepRequested(); }

    // ---- Checks ----
    // The findings of the project shown; nullptr while none is shown. While ChecksPending, only
    // the strings checked so far and those changed meanwhile have theirs.
    const TQMProjectChecker* Checker() const { return FChecker.get(); }
    // A project of at least this many strings is shown before it is checked: the whole check then
    // runs in slices of the event loop, each short enough not to hold up a key
    // (ChecksPendingChanged, ChecksProgress), and ends in a change of AllFindings. A smaller one
    // is checked at once, in less time than one slice.
    void SetBackgroundChecksFrom(qint32 Strings) { FBackgroundChecksFrom = Strings; }
    bool ChecksPending() const { return FChecksPending; }
    // The share of the pending check done, 0 to 1.
    double ChecksDone() const;
    // Ends a pending check at once (a command that needs every finding).
    void FinishChecks();
    bool StringHasFindings(qint32 Index) const;
    const TQMCheckIgnores& CheckIgnores() const { return FCheckIgnores; }
    // The ignore file read and written; empty while the project has no file name.
    QString CheckIgnoresFile() const { return FCheckIgnoresFile; }
    // Why CheckIgnoresFile could not be read; empty when it was read (or is missing).
    QString CheckIgnoresFault() const { return FCheckIgnoresFault; }
    // Ignores written to File take the place of those in use (the findings follow). SameString:
    // only the ignores of string Index differ from those in use.
    void SetCheckIgnores(TQMCheckIgnores Ignores, const QString& File, qint32 SameString = -1);
    // Save As: the ignores go on beside the project's new file. Says why they could not.
    QString CarryCheckIgnores(const QString& NewFileName) const;
    // The engines of spelling, glossary and fit (SessionChecks.h), set up anew when a project is
    // shown, its file name or its language changes.
    const TQMSessionChecks& ProvidedChecks() const { return *FProvidedChecks; }
    TQMSessionChecks& ProvidedChecks() { return *FProvidedChecks; }
    // The engines set up again (a preference changed) and everything checked anew.
    void RefreshProvidedChecks();
    // The editor's "Add to Project Dictionary": written beside the project, everything checked
    // anew. Says why the word list could not be written.
    QString AddToProjectDictionary(const QString& Word);
    // The editor's "Ignore": the word is not a finding until the session goes.
    void IgnoreSpelling(const QString& Word);

    // ---- Keeping the work ----
    QString DataFolder() const { return FDataFolder; }
    TQMAutosave& Autosave() const { return *FAutosave; }

signals:
    void ProjectAboutToBeReplaced();
    void ProjectReplaced();
    // One change ended (see TQMSessionChange).
    void Changed(const TQMSessionChange& Change);
    void FocusedStringChanged(qint32 Index);
    void ModifiedChanged(bool Modified);
    void FileNameChanged(const QString& FileName);
    void Saved();
    // The ignore file beside the project could not be read: Fault names it and the reason.
    void CheckIgnoresFailed(const QString& Fault);
    // The words the spell check accepts changed (another dictionary, a word added or ignored).
    void SpellingChanged();
    // One line for the status bar about the provided checks (no dictionary installed, a word list
    // or glossary that could not be read); said once each time the engines are set up.
    void ProvidedChecksMessage(const QString& Message);
    void ShowStringRequested(qint32 Index);
    void StepRequested();
    // A check of the whole project began in the background, or ended (then Changed follows with
    // AllFindings) or was dropped with its project.
    void ChecksPendingChanged(bool Pending);
    // How far the check in the background has come (ChecksDone), once per slice.
    void ChecksProgress(double Done);

private:
    enum class TQMRecheck { Strings, StringsOrAll, All, None };
    // Where every change ends: the changed strings checked again (one by one, or everything
    // when Recheck allows and many changed), the project marked modified, autosave told, and
    // Changed said.
    void FinishChange(TQMSessionChange Change, TQMRecheck Recheck);
    // The findings of Strings checked again into Change.
    void Recheck(TQMSessionChange& Change, TQMRecheck How);
    void EnsureChecks();
    // The whole project checked anew: at once, or in slices while a check is pending.
    void CheckAll();
    // One slice of the pending check; its end, then the index of native texts.
    void CheckSlice();
    void EndPendingChecks();
    // Change names what changed, for autosave; none: the project as a whole. Told: autosave
    // already knows (the undo stack's clean mark moved after a step).
    void ShowModified(bool Modified, const TQMSessionChange* Change = nullptr, bool Told = false);
    // The seam to what keeps unsaved work (the recovery copies): told of every change, and when
    // the work is safe or given up.
    void KeepWork(bool Modified, const TQMSessionChange* Change = nullptr);
    // Tell false leaves CheckIgnoresFailed to the caller (the fault is in FCheckIgnoresFault).
    void LoadCheckIgnores(bool Tell = true);
    // The providers set up for the project shown; true when a checker took them.
    bool InstallProviders();
    void ProvidedChecksChanged();

    std::unique_ptr<TQMLangProjectDB> FDB;
    bool FDBValid = false;
    bool FModified = false;
    QString FFileName;
    qint32 FFocused = -1;
    TQMSameTextIndex FSameText;

    QUndoStack* FUndoStack = nullptr;
    int FUndoLimit = 500;
    quint32 FTypingSession = 0;

    // Declared before FChecker, which keeps pointers to its providers.
    std::unique_ptr<TQMSessionChecks> FProvidedChecks;
    // What was last said about them for the project shown: a project is shown and then named, and
    // each sets the engines up, but a missing dictionary is said once.
    QString FSaidChecksMessage;
    // The ignores are read into FCheckIgnores, whose address the checker keeps.
    std::unique_ptr<TQMProjectChecker> FChecker;
    TQMCheckIgnores FCheckIgnores;
    QString FCheckIgnoresFile;
    QString FCheckIgnoresFault;
    qint32 FBackgroundChecksFrom = 5000;
    bool FChecksPending = false;
    QTimer* FCheckTimer = nullptr;

    TQMFileStamp FFileStamp;
    std::optional<TQMFileStamp> FReportedStamp;
    const QString FDataFolder;
    // Declared after FDB: it is destroyed first, waiting for the write it may have running.
    std::unique_ptr<TQMAutosave> FAutosave;
};

// "String-<number>" as the tree names Item of DB: the number of the first string with its native
// text.
QString StringCaptionOf(const TQMLangProjectDB& DB, const TQMLangItem& Item);
