#pragma once

#include "files/CheckIgnores.h"
#include "files/FileStamp.h"
#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"
#include "model/ProjectProperties.h"
#include "model/StringState.h"
#include "operations/StringChecks.h"
#include "ui/controls/QMFileDialogs.h"
#include "ui/dialogs/KeepingPreferences.h"
#include "ui/main/FindGoTo.h"
#include "ui/main/TranslationHistory.h"

#include <QMainWindow>
#include <QModelIndex>

#include <array>
#include <memory>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QComboBox;
class QDockWidget;
class QDragEnterEvent;
class QDropEvent;
class QMimeData;
class QLabel;
class QLineEdit;
class QMenu;
class QMenuBar;
class QKeyEvent;
class QPainter;
class QStatusBar;
class QTextEdit;
class QToolBar;
class QToolButton;
class QUndoStack;
class TQMCustomizeBevel;
class TQMAutosave;
class TQMCustomizePanel;
class TQMDBView;
class TQMElidedLabel;
class TQMDBViewModel;
class TQMFindDialog;
class TQMProjectChecker;
class TQMPrompts;
class TQMRowListWidget;
class TQMRowTreeView;
class TQMWarningsModel;
struct TQMRecoveryCopy;

// The editor's main window: the one project database, the tree of its strings, the translation
// editor panel and every command of the menus and the tool bar.
//
// The handlers are split by concern: MainformUnit.cpp (shell, caption, status, About, Exit),
// MainformControls.cpp (the designed controls), MainformSettings.cpp (placement and
// preferences), DBViewHandlers.cpp (the tree), StringEdits.cpp (every change to a string),
// EditorPanel.cpp (the editor panel), FileCommands.cpp and EditCommands.cpp (the File and Edit
// menus), ProjectEdits.cpp (changes to the whole project), UndoHandlers.cpp (Undo and Redo; the
// commands themselves are in UndoCommands.h), RecoveryCommands.cpp and FileOnDisk.cpp (autosave,
// recovery, backups and the file changed by another program), DesktopCommands.cpp (Recent
// Projects and files dropped on the window), Checks.cpp (the checks of the strings: the findings
// under the editor, the tree's markers and the Warnings pane), WorkQueue.cpp (the filter bar, the
// counts in the status bar and Next/Previous Unfinished).
class TMainform : public QMainWindow {
    Q_OBJECT
public:
    // Prompts answers every modal question of the window; nullptr means the real message boxes
    // and dialogs. The window does not take ownership of a given Prompts.
    explicit TMainform(TQMPrompts* Prompts = nullptr, QWidget* Parent = nullptr);
    ~TMainform() override;

    // Said from outside the undo stack, this also says which of the stack's states is the saved
    // one: not modified makes the present state the clean one; modified leaves none clean, as the
    // project changed in a way no undo takes back (a project recovered or read from a backup).
    void SetModified(bool Modified);
    void SetFileName(const QString& FileName);
    // Rebuilds the tree and the editor panel's state after the database's contents changed. A
    // command that replaced the contents calls DBViewClear first.
    void UpdateDBView();
    // Removes every node of the tree and empties the editor panel.
    void DBViewClear();
    // The welcome dialog (when the preferences ask for it), then the project named on the
    // command line, opened as by OpenProject, or else the offer of the recovery copies editors
    // left behind. ProjectFault says why the named project cannot be opened (a name that is not
    // UTF-8): it is reported as a failed Open.
    void ShowStartUpDialog(const QString& ProjectFile = QString(), const QString& ProjectFault = QString());
    // Opens the project file FileName as File > Open opens the file chosen in its dialog: unsaved
    // work is saved or knowingly given up first, and a file that cannot be opened is reported.
    // For the command line, a dropped file and Recent Projects.
    void OpenProject(const QString& FileName);

    // Stored text to shown text and back, as ParagraphsToMarkers and MarkersToParagraphs
    // (model/ParagraphText.h) convert them.
    static QString DBTextToEditText(const QString& Text);
    static QString EditTextToDBText(const QString& Text);

    TQMLangProjectDB& DB() { return *FDB; }
    bool DBValid() const { return FDBValid; }
    bool Modified() const { return FModified; }
    QString FileName() const { return FFileName; }
    bool WelcomeDialog() const { return FWelcomeDialog; }
    bool SyntaxHighlight() const { return FSyntaxHighlight; }
    bool HighlightStrings() const { return FHighlightStrings; }
    int UpdateCount() const { return FUpdateCount; }
    TQMPrompts& Prompts() const { return *FPrompts; }
    // The item of the focused node, or nullptr (no project, a group or no node focused).
    pQMLangItem FocusedItem() const;
    // The global index of the focused string (its place in project order, from 0), or -1 (no
    // project, a group or no node focused).
    qint32 FocusedIndex() const;

    // ---- Changes to one string (StringEdits.cpp) ----
    // Every change the translator makes to a string's translation, completion mark or flags goes
    // through ApplyStringState, and every handler reaches it through the operations below. A
    // string is named by its global index, which stays valid for as long as the project is open
    // (the window never adds, removes or reorders strings but by replacing the whole project).
    // Each returns the state the string had before, from which ApplyStringState restores it
    // exactly; nothing, and no change, when the window holds no project or the index names no
    // string.

    // How the translation editor follows a change of the focused string's translation.
    enum class TQMEditorRefresh {
        IfChanged, // it shows the new translation when that differs from the previous one
        Always,    // it shows it even when equal: a command replaced the whole translation
        Never,     // the new translation came from the translation editor itself
    };
    // Writes State into string Index, repaints that string's row (and no other), brings the
    // editor panel up to date when the string is the focused one (the editors' change events
    // store nothing meanwhile), and marks the project modified, even when the state is the same.
    std::optional<TQMStringState> ApplyStringState(qint32 Index, const TQMStringState& State,
                                                   TQMEditorRefresh Refresh = TQMEditorRefresh::IfChanged);
    // The state of string Index now.
    std::optional<TQMStringState> StringState(qint32 Index) const;
    // Typing: TValue, the translation editor's text as stored, becomes the translation. The
    // editor is left as it is (the caret and its own undo stay); mark and flags stay.
    std::optional<TQMStringState> StoreTranslation(qint32 Index, const QString& TValue);
    // The completion mark set or cleared; either way the string loses lfNewValue.
    std::optional<TQMStringState> SetCompletion(qint32 Index, bool Complete);
    // A command (Revert, Cut, Paste, a history pick) replaces the whole translation by Text, a
    // stored text. It is stored as the translation editor gives it back once it shows it
    // (TranslationOfCommandText), so that the string and its editor always agree; a focused
    // string's editor shows it, even when it was equal. Mark and flags stay.
    std::optional<TQMStringState> ReplaceTranslation(qint32 Index, const QString& Text);
    // The translation a command's Text becomes: Text shown in the translation editor, as the
    // editor's change event would store it (line feeds dropped, markers read as breaks).
    static QString TranslationOfCommandText(const QString& Text);

    // Keeping the work safe (RecoveryCommands.cpp, FileOnDisk.cpp). The preferences, as the
    // preferences dialog sets them: seconds between recovery copies (0: none), the steps the undo
    // history holds, the backups kept of a project file (0: none).
    const TQMKeepingPreferences& Keeping() const { return FKeeping; }
    int AutosaveInterval() const { return FKeeping.AutosaveInterval; }
    int BackupCount() const { return FKeeping.BackupCount; }
    // The folder where backups and recovery copies are kept; empty when the system has none.
    QString DataFolder() const { return FDataFolder; }
    TQMAutosave& Autosave() const { return *FAutosave; }
    // Offers the recovery copies that editors left when they ended without saving: all of them
    // (ProjectPath empty, at start-up) or those of one project (when it is opened). True when one
    // was recovered into the window.
    bool OfferRecovery(const QString& ProjectPath);

    // ---- Changes to the whole project (StringEdits.cpp, ProjectEdits.cpp) ----
    // Each marks the project modified, like ApplyStringState.

    // Mark All Completed: every string marked complete, by the rule of SetCompletion. Returns the
    // marks it replaced, of the strings it changed only; the tree is rebuilt, not repainted row
    // by row, and shows the first group.
    std::vector<TQMStringMark> CompleteAllStrings();
    // Puts Marks into their strings (translations stay) and returns the marks they replaced, in
    // the same order; the tree is rebuilt as by CompleteAllStrings.
    std::vector<TQMStringMark> ApplyStringMarks(const std::vector<TQMStringMark>& Marks);
    // Puts the states of an import into their strings and returns the states they replaced, in
    // the same order; the tree is rebuilt as by CompleteAllStrings.
    std::vector<TQMImportedString> ApplyStringStates(const std::vector<TQMImportedString>& States);
    // Writes the six properties and returns those they replaced.
    TQMProjectProperties ApplyProjectProperties(const TQMProjectProperties& Properties);
    // ReplaceProject, as a change the translator made (Merge and taking it back): Project holds
    // the project shown before afterwards.
    void ExchangeProject(TQMLangProjectDB& Project);

    // ---- Checks (Checks.cpp) ----
    // The checks follow every change: ApplyStringState re-checks the string it changed (and the
    // strings whose findings depend on it), a change of many strings re-checks those strings, and
    // a project that replaced the one shown is checked anew.

    // The findings of the project shown; nullptr while the window shows none.
    const TQMProjectChecker* Checker() const { return FChecker.get(); }
    // Whether string Index has findings (errors or warnings not ignored): one look-up, cheap
    // enough to ask of every string a filter shows.
    bool StringHasFindings(qint32 Index) const;
    // Silences Finding for its string for good: it is added to the ignore file beside the project
    // (CheckIgnoresPath), which is written at once. Says why when it cannot be: a project without
    // a file name, an ignore file that could not be read (replaced only when the translator
    // agrees), a write that failed.
    void IgnoreFinding(const TQMCheckFinding& Finding);
    // The ignore file the window reads and writes; empty while the project has no file name.
    QString CheckIgnoresFile() const { return FCheckIgnoresFile; }

    // ---- Undo and redo (UndoHandlers.cpp) ----
    // Every change to the project is a command (UndoCommands.h) pushed on this stack, which the
    // Edit menu's Undo and Redo walk. Its clean state is the project as last opened or saved.
    QUndoStack* UndoStack() const { return FUndoStack; }
    // How many steps the stack keeps (0: no limit; default 500). A stack that holds steps cannot
    // take a new limit: it takes it when it is next emptied (the next Open), at once otherwise.
    void SetUndoLimit(int Limit);
    int UndoLimit() const { return FUndoLimit; }
    // "String-<number>" as the tree names string Index; empty when there is no such string.
    QString StringCaption(qint32 Index) const;
    // Focuses string Index in the tree, which shows it in the editors; nothing when there is no
    // such string. The keyboard focus stays where it is.
    void SelectString(qint32 Index);
    // The move of Continue Translation: the node after the focused one is focused (the last one
    // stays) and the keys go to the translation editor.
    void StepToNextNode();

    // The window's controls, public as on a designed form.
    QMenuBar* MainMenu = nullptr;
    QMenu* MenuFile = nullptr;
    QAction* MenuOpen = nullptr;
    QAction* MenuSave = nullptr;
    QAction* MenuSaveAs = nullptr;
    QAction* MenuExport = nullptr;
    QAction* MenuExportToCSV = nullptr;
    QAction* MenuExportXliff = nullptr;
    QAction* MenuExportPo = nullptr;
    QAction* MenuImportTranslations = nullptr;
    QAction* MenuStatistic = nullptr;
    QAction* MenuProperties = nullptr;
    QAction* MenuMerge = nullptr;
    QAction* MenuRestoreBackup = nullptr;
    // The projects last opened or saved; built anew each time the File menu opens
    // (DesktopCommands.cpp).
    QMenu* MenuRecentProjects = nullptr;
    QAction* MenuExit = nullptr;
    QMenu* MenuEdit = nullptr;
    QAction* MenuUndo = nullptr;
    QAction* MenuRedo = nullptr;
    QAction* MenuDeleteTranslation = nullptr;
    QAction* MenuPreviousString = nullptr;
    QAction* MenuNextString = nullptr;
    QAction* MenuPreviousUnfinished = nullptr;
    QAction* MenuNextUnfinished = nullptr;
    QAction* MenuMarkAllAsCompleted = nullptr;
    QAction* MenuCut = nullptr;
    QAction* MenuCopy = nullptr;
    QAction* MenuPaste = nullptr;
    QAction* MenuFind = nullptr;
    QAction* MenuGoTo = nullptr;
    QAction* MenuPreferences = nullptr;
    QMenu* MenuView = nullptr;
    // Shows and hides WarningsPane; checked while it is shown.
    QAction* MenuWarnings = nullptr;
    QMenu* MenuInfo = nullptr;
    QAction* MenuWelcome = nullptr;
    QAction* MenuAbout = nullptr;

    QToolBar* Toolbar = nullptr;
    QAction* OpenToolButton = nullptr;
    QAction* SaveToolButton = nullptr;
    QAction* ExportToolButton = nullptr;
    QAction* DeleteTranslationToolButton = nullptr;
    QAction* CutToolButton = nullptr;
    QAction* CopyToolButton = nullptr;
    QAction* PasteToolButton = nullptr;
    QAction* FindToolButton = nullptr;
    QAction* PropertiesToolButton = nullptr;
    // Its data() is the toggle state: 0 when the next click expands the tree, 1 when it collapses it.
    QAction* DBViewToolButton = nullptr;

    // The filter bar above the tree: the state filter (with counts), the text and its options.
    QWidget* FilterBar = nullptr;
    QComboBox* StateFilterBox = nullptr;
    QLineEdit* FilterEdit = nullptr;
    QCheckBox* FilterRegexCheckbox = nullptr;
    // Why the text is no valid filter; hidden while it is.
    QLabel* FilterMessage = nullptr;

    TQMDBView* DBView = nullptr;
    TQMDBViewModel* DBViewModel = nullptr;

    QWidget* EditorPanel = nullptr;
    TQMCustomizePanel* EditorTitleBar = nullptr;
    QToolButton* DeleteTranslationButton = nullptr;
    QToolButton* PreviousStringButton = nullptr;
    QToolButton* NextStringButton = nullptr;
    QCheckBox* IsTranslatedCheckbox = nullptr;
    QToolButton* ContinueButton = nullptr;
    QToolButton* HistoryButton = nullptr;
    TQMCustomizeBevel* DefaultEditTitleBar = nullptr;
    QTextEdit* DefaultEdit = nullptr;
    TQMCustomizeBevel* TranslationEditTitleBar = nullptr;
    QTextEdit* TranslationEdit = nullptr;
    // The focused string's findings, one line each, under the translation editor.
    TQMRowListWidget* FindingsList = nullptr;
    QStatusBar* StatusBar = nullptr;
    std::array<QLabel*, 3> StatusPanels{};
    // "Translated 146 of 234 (62.39 %) · 8 new · 80 to do", kept up to date string by string.
    TQMElidedLabel* StatusProgress = nullptr;
    // What the status bar has to say: a backup that failed, a file changed by another program.
    TQMElidedLabel* StatusMessage = nullptr;
    QMenu* HistoryPopup = nullptr;
    // Every finding of the project by group (a dock, hidden at first).
    QDockWidget* WarningsPane = nullptr;
    TQMRowTreeView* WarningsView = nullptr;
    TQMWarningsModel* WarningsModel = nullptr;
    // The menu of a finding, in the pane and under the editor.
    QMenu* FindingPopup = nullptr;
    QAction* FindingPopupIgnore = nullptr;
    // Created at the first Find and kept, with its search text, until the window goes.
    TQMFindDialog* FindDialog = nullptr;

    TQMOpenDialog DBOpenDialog;
    TQMSaveDialog DBSaveDialog;
    TQMSaveDialog DBExportDialog;
    TQMSaveDialog CSVExportDialog;
    TQMSaveDialog XliffExportDialog{QStringLiteral("Export as XLIFF"), QStringLiteral("XLIFF File (*.Xlf *.Xliff)"),
                                    QStringLiteral("xlf")};
    TQMSaveDialog PoExportDialog{QStringLiteral("Export as PO"), QStringLiteral("PO File (*.Po)"),
                                 QStringLiteral("po")};
    TQMOpenDialog TranslationsImportDialog{QStringLiteral("Import Translations"),
                                           QStringLiteral("XLIFF or PO File (*.Xlf *.Xliff *.Po)"),
                                           QStringLiteral("xlf")};

public slots:
    // File menu and its tool buttons (FileCommands.cpp).
    void MenuFileClick();
    void MenuOpenClick();
    void OpenToolButtonClick();
    void MenuSaveClick();
    void SaveToolButtonClick();
    void MenuSaveAsClick();
    void MenuExportClick();
    void ExportToolButtonClick();
    void MenuExportToCSVClick();
    // XLIFF and PO, out and back (ExchangeCommands.cpp).
    void MenuExportXliffClick();
    void MenuExportPoClick();
    void MenuImportTranslationsClick();
    void MenuStatisticClick();
    void MenuPropertiesClick();
    void PropertiesToolButtonClick();
    void MenuMergeClick();
    void MenuRestoreBackupClick();
    void MenuExitClick();

    // Edit menu, Info menu and their tool buttons (EditCommands.cpp, EditorPanel.cpp).
    void MenuEditClick();
    void MenuUndoClick();
    void MenuRedoClick();
    void MenuDeleteTranslationClick();
    void DeleteTranslationToolButtonClick();
    void MenuPreviousStringClick();
    void MenuNextStringClick();
    void MenuPreviousUnfinishedClick();
    void MenuNextUnfinishedClick();
    void MenuMarkAllAsCompletedClick();
    void MenuCutClick();
    void CutToolButtonClick();
    void MenuCopyClick();
    void CopyToolButtonClick();
    void MenuPasteClick();
    void PasteToolButtonClick();
    void MenuFindClick();
    void FindToolButtonClick();
    void FindDialogShow();
    void FindDialogFind();
    void MenuGoToClick();
    void MenuPreferencesClick();
    void MenuWelcomeClick();
    void MenuAboutClick();

    // The filter bar (WorkQueue.cpp): applies its state filter and text to the tree.
    void FilterChange();

    // The tree (DBViewHandlers.cpp).
    void DBViewFocusChanged(const QModelIndex& Node);
    void DBViewToolButtonClick();

    // The editor panel (EditorPanel.cpp).
    void DefaultEditChange();
    void TranslationEditChange();
    void IsTranslatedCheckboxClick();
    void DeleteTranslationButtonClick();
    void PreviousStringButtonClick();
    void NextStringButtonClick();
    void ContinueButtonClick();
    void HistoryButtonClick();
    // Sender is the chosen entry of HistoryPopup.
    void HistoryPopupMenuClick(QAction* Sender);

protected:
    void closeEvent(QCloseEvent* Event) override;
    void showEvent(QShowEvent* Event) override;
    void changeEvent(QEvent* Event) override;
    bool eventFilter(QObject* Watched, QEvent* Event) override;
    // A project file dropped from the file manager opens (DesktopCommands.cpp).
    void dragEnterEvent(QDragEnterEvent* Event) override;
    void dropEvent(QDropEvent* Event) override;

private:
    // Shell.
    void CreateControls();
    void CreateMenus();
    void CreateToolbar();
    void CreateDBView();
    void CreateEditorPanel();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void FormResize();
    void ArrangeEditors();
    void LoadSettings();
    void SaveSettings();
    // The folder of the file last confirmed in a file dialog, kept in the settings; empty when
    // none is known.
    QString LoadLastFolder() const;
    void SaveLastFolder(const QString& Folder) const;
    void ShowErrorMessage();
    // The modified mark and its status panel, without a word to the undo stack: a change made by
    // a command, or the stack reaching or leaving its clean state.
    void ShowModified(bool Modified);
    // Runs a command's work; any failure ends in the error box.
    template <typename Work>
    void RunCommand(Work&& Body);

    // File dialogs (FileCommands.cpp): each opens in FileDialogFolder(), and a confirmed file's
    // folder becomes the last used one.
    bool ShowFileDialog(TQMFileDialog& Dialog);
    QString FileDialogFolder() const;

    // The work queue (WorkQueue.cpp).
    void CreateFilterBar();
    // The status bar's progress and the state filter's counts, from the model's counts.
    void UpdateCounts();
    // The next (Forward) or previous string still to be done among those the tree shows.
    void GoToUnfinished(bool Forward);
    // Focuses string Item of group Group, shown even where the filter hides it.
    void FocusString(int Group, int Item);
    // The first string the tree shows, or invalid.
    QModelIndex FirstStringNode() const;
    // After the filter changed or a project came in: a filtered tree shows its groups open.
    void OpenFilteredGroups();
    QString FUnfinishedMessage;
    // The strings by native text, for the history of the focused string; emptied with the tree.
    TQMSameTextIndex FSameText;
    // Next/Previous Unfinished, which the window keeps even where a text field has the keys.
    bool IsWorkQueueKey(const QKeyEvent& Event) const;
    // Esc in the filter's text field clears it (an empty one gives the keys back to the tree);
    // the work-queue keys stay the window's. True when Event is dealt with.
    bool FilterEditKey(QEvent& Event);

    // Tree.
    pQMLangItem GetNodeItem(const QModelIndex& Node) const;
    QModelIndex FocusedNode() const;
    // The node before / after Node in the depth-first order of the rows the tree shows (all of
    // them without a filter), expanded or not.
    QModelIndex PreviousNode(const QModelIndex& Node) const;
    QModelIndex NextNode(const QModelIndex& Node) const;
    // Selects and focuses Node, opening its group and scrolling it into view.
    void FocusNode(const QModelIndex& Node);
    // After a command that moved to a node: the keys go to the translation editor when the
    // focused node is a string, else to the tree. In an inactive window this takes effect when
    // the window is activated again.
    void FocusEditorOfNode();
    void LoadFocusedNode(const QModelIndex& Node);
    void EnableEditor(bool Enable);
    // The item of string Index, or nullptr when there is none.
    pQMLangItem ItemAt(qint32 Index) const;
    // The one place where a change to the project's contents marks it modified.
    void MarkProjectChanged();
    // Undo and redo: the stack and the captions and enabling of Undo and Redo.
    void CreateUndo();
    void UpdateUndoItems();
    // Empties the stack for a project that replaced the one shown (Open): no step of the old
    // project can be taken back in the new one. The project as it is now is the clean state.
    void ResetUndo();
    // Ctrl+Z and the Redo keys in the translation editor: the editor's own step first, else the
    // window's Undo or Redo. True when Event was one of those keys and is dealt with.
    bool TranslationEditUndoKey(QKeyEvent& Event);
    // Puts Project's contents into the window in place of the project it shows, which Project
    // holds afterwards: the tree is emptied first, so that no row, focused node or history entry
    // outlives the contents it was built from, then rebuilt for the new contents.
    void ReplaceProject(TQMLangProjectDB& Project);
    // ReplaceProject with a project read from a file (opened, recovered, restored), which Loaded
    // holds afterwards: it starts a history of its own, unmodified, as the project of FileName
    // (empty: none) whose file was as Stamp describes.
    void ShowOpenedProject(TQMLangProjectDB& Loaded, const QString& FileName, const TQMFileStamp& Stamp);
    // Before a command replaces the project: unsaved work gets the question asked at closing.
    // False when the work is still unsaved (cancelled, or a save that did not happen): the
    // command stops.
    bool SaveOrDiscardUnsavedWork();
    // Open of a file already chosen: its recovery copies offered first, then read and shown.
    void OpenProjectFile(const QString& FileName);
    // The error box of an Open that failed, Message naming the file and the reason.
    void ReportNotOpened(const QString& Message);

    // Editor panel.
    void EditorTitleBarCustomDraw(QPainter& Canvas);
    void DefaultEditTitleBarCustomDraw(QPainter& Canvas);
    void TranslationEditTitleBarCustomDraw(QPainter& Canvas);
    void PaintVerticalTitle(QPainter& Canvas, const QWidget& Bar, const QString& Caption, int Y);
    static void MakeVerticalFont(QFont& Font);
    // HighlightKeywords (KeywordHighlighter.h) of Edit, as the preferences say.
    void HighlightEditorKeywords(QTextEdit& Edit);
    // Status panel 2: the room left in the focused string's translation, once it is long.
    void UpdateTranslationRoom();
    void UpdateHistory(bool Show);
    void ShowWelcomeDialog();

    // Checks (Checks.cpp).
    void CreateChecksControls();
    // The checker over the project now shown, with every finding, when there is none (a project
    // just shown); DropChecks before the project's contents are replaced.
    void EnsureChecks();
    void DropChecks();
    // After string Index changed / after the strings of Indices changed.
    void RecheckString(qint32 Index);
    void RecheckStrings(const std::vector<qint32>& Indices);
    // Everything checked again (a change the checker cannot follow string by string).
    void RecheckAll();
    // The markers, the pane and the list under the editor show the new findings of Changed. The
    // row of Repainted is left to the caller.
    void ShowChangedFindings(const std::vector<quint32>& Changed, qint32 Repainted = -1);
    void ShowFocusedFindings();
    // Reads the ignore file of the project's file name; a damaged one is reported.
    void LoadCheckIgnores();
    // Save As: the ignores go on beside the project's new file.
    void CarryCheckIgnores(const QString& NewFileName);
    // The status bar's word on errors left after a save; empty when there are none.
    QString CheckErrorsNote() const;
    void WarningsViewActivated(const QModelIndex& Index);
    void ShowFindingPopup(const TQMCheckFinding& Finding, const QPoint& GlobalPos);

    std::unique_ptr<TQMLangProjectDB> FDB;
    bool FDBValid = false;
    bool FModified = false;
    QString FFileName;
    bool FWelcomeDialog = true;
    bool FSyntaxHighlight = true;
    bool FHighlightStrings = true;
    qint32 FUpdateCount = 0;
    TQMFindPosition FFindPosition;
    QUndoStack* FUndoStack = nullptr;
    int FUndoLimit = 500;
    // Typing merges into one step while this stays the same: a new focused node and every undo
    // or redo start another.
    quint32 FTypingSession = 0;

    // Checks: the ignores are read into FCheckIgnores, whose address the checker keeps.
    std::unique_ptr<TQMProjectChecker> FChecker;
    TQMCheckIgnores FCheckIgnores;
    QString FCheckIgnoresFile;
    // Why FCheckIgnoresFile could not be read; empty when it was read (or is missing).
    QString FCheckIgnoresFault;
    // What FindingsList shows, row by row, and the finding FindingPopup was opened for.
    std::vector<TQMCheckFinding> FFocusedFindings;
    std::optional<TQMCheckFinding> FPopupFinding;

    // Keeping the work safe (RecoveryCommands.cpp, FileOnDisk.cpp).
    enum class TQMOverwrite { Overwrite, SaveAs, Cancel };
    void CreateKeepingControls();
    void LoadKeepingSettings();
    void ApplyKeeping(const TQMKeepingPreferences& Values);
    bool RecoverCopy(const TQMRecoveryCopy& Copy);
    void OfferDamagedCopy(const TQMRecoveryCopy& Copy, const QString& Fault);
    // The file was opened or saved as it is described by Stamp.
    void RememberFile(const TQMFileStamp& Stamp);
    // The file was saved: its new stamp, and what the backup before the save had to say.
    void FileSaved(const QString& BackupNote);
    // Before Save overwrites the project's file: asks when another program changed it.
    TQMOverwrite ConfirmOverwrite();
    // Keeps the file at FileName as a backup before a save replaces it; a failure is shown in the
    // status bar and returned, and never stops the save.
    QString KeepBackupBeforeSave(const QString& FileName);
    void CheckFileOnDisk();
    void ShowStatusMessage(const QString& Text);

    // The desktop (DesktopCommands.cpp): Recent Projects and dropped files.
    void CreateDesktopControls();
    void UpdateRecentProjects();
    void AddRecentProject(const QString& FileName);
    // The project file among the dropped URLs, or empty when there is none.
    static QString DroppedProject(const QMimeData* Data);
    // A drag or drop of a project file, on the window or an editor, is taken and true returned;
    // any other event is left alone.
    bool ProjectDragEvent(QEvent& Event);

    std::unique_ptr<TQMPrompts> FOwnPrompts;
    TQMPrompts* FPrompts = nullptr;
    bool FPlacedOnScreen = false;

    TQMKeepingPreferences FKeeping;
    QString FDataFolder;
    // Declared after FDB: it is destroyed first, waiting for the write it may have running.
    std::unique_ptr<TQMAutosave> FAutosave;
    // The file as it was opened or last saved, and as it was when a change was last reported.
    TQMFileStamp FFileStamp;
    std::optional<TQMFileStamp> FReportedStamp;
};

template <typename Work>
void TMainform::RunCommand(Work&& Body) {
    try {
        Body();
    } catch (...) {
        ShowErrorMessage();
    }
}
