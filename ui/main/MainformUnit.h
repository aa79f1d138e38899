#pragma once

#include "files/CheckIgnores.h"
#include "files/FileStamp.h"
#include "files/TranslationExchange.h"
#include "model/LangProjectDB.h"
#include "model/ProjectProperties.h"
#include "model/StringState.h"
#include "operations/StringChecks.h"
#include "ui/controls/QMFileDialogs.h"
#include "ui/dialogs/CheckPreferences.h"
#include "ui/dialogs/KeepingPreferences.h"
#include "ui/main/FindGoTo.h"
#include "ui/session/ProjectSession.h"

#include <QMainWindow>
#include <QModelIndex>

#include <array>
#include <functional>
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
class TQMEditorPane;
class TQMElidedLabel;
class TQMDBViewModel;
class TQMFindDialog;
class TQMProjectChecker;
class TQMPrompts;
class TQMRowListWidget;
class TQMRowTreeView;
class TQMWarningsModel;
class TQMMemoryService;
class TQMSuggestionsPane;
class TQMConcordancePane;
class TQMGlossaryMarks;
struct TQMRecoveryCopy;

// The editor's main window: the menus and the tool bar with every command, the tree of the
// strings, and the panes, over one document, the session (ui/session/ProjectSession.h), which
// owns the project and says what changed.
//
// The handlers are split by concern: MainformUnit.cpp (shell, caption, status, About, Exit),
// MainformControls.cpp (the designed controls and the panes), MainformSettings.cpp (placement and
// preferences), SessionViews.cpp (the tree following the session), DBViewHandlers.cpp (the tree),
// EditorPanel.cpp (the commands the editor panel asks for; the panel is EditorPane.h),
// FileCommands.cpp and EditCommands.cpp (the File and Edit menus), UndoHandlers.cpp (Undo and
// Redo; the commands themselves are in ui/session/UndoCommands.h), RecoveryCommands.cpp and
// FileOnDisk.cpp (recovery, backups and the file changed by another program), DesktopCommands.cpp
// (Recent Projects and files dropped on the window), Checks.cpp (the tree's markers, the Warnings
// pane's place and a finding's menu), WorkQueue.cpp (the filter applied, the progress in the
// status bar and Next/Previous Unfinished).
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

    // The document the window shows: the project and every change to it.
    TQMProjectSession& Session() const { return *FSession; }
    TQMLangProjectDB& DB() { return FSession->DB(); }
    bool DBValid() const { return FSession->DBValid(); }
    bool Modified() const { return FSession->Modified(); }
    QString FileName() const { return FSession->FileName(); }
    bool WelcomeDialog() const { return FWelcomeDialog; }
    bool SyntaxHighlight() const { return FSyntaxHighlight; }
    bool HighlightStrings() const { return FHighlightStrings; }
    // While the editor panel sets its own editors and check box.
    int UpdateCount() const;
    TQMPrompts& Prompts() const { return *FPrompts; }
    // The item of the focused node, or nullptr (no project, a group or no node focused).
    pQMLangItem FocusedItem() const;
    // The global index of the focused string (its place in project order, from 0), or -1 (no
    // project, a group or no node focused).
    qint32 FocusedIndex() const;

    // ---- Changes to the project ----
    // Every change goes through the session (ui/session/ProjectSession.h), which says what
    // changed; the window and its panes follow its signals. These forward to it.
    using TQMEditorRefresh = TQMProjectSession::TQMEditorRefresh;
    std::optional<TQMStringState> ApplyStringState(qint32 Index, const TQMStringState& State,
                                                   TQMEditorRefresh Refresh = TQMEditorRefresh::IfChanged) {
        return FSession->ApplyStringState(Index, State, Refresh);
    }
    std::optional<TQMStringState> StringState(qint32 Index) const { return FSession->StringState(Index); }
    std::optional<TQMStringState> StoreTranslation(qint32 Index, const QString& TValue) {
        return FSession->StoreTranslation(Index, TValue);
    }
    std::optional<TQMStringState> SetCompletion(qint32 Index, bool Complete) {
        return FSession->SetCompletion(Index, Complete);
    }
    std::optional<TQMStringState> ReplaceTranslation(qint32 Index, const QString& Text) {
        return FSession->ReplaceTranslation(Index, Text);
    }
    static QString TranslationOfCommandText(const QString& Text) {
        return TQMProjectSession::TranslationOfCommandText(Text);
    }
    std::vector<TQMStringMark> CompleteAllStrings() { return FSession->CompleteAllStrings(); }
    std::vector<TQMStringMark> ApplyStringMarks(const std::vector<TQMStringMark>& Marks) {
        return FSession->ApplyStringMarks(Marks);
    }
    std::vector<TQMImportedString> ApplyStringStates(const std::vector<TQMImportedString>& States) {
        return FSession->ApplyStringStates(States);
    }
    TQMProjectProperties ApplyProjectProperties(const TQMProjectProperties& Properties) {
        return FSession->ApplyProjectProperties(Properties);
    }
    void ExchangeProject(TQMLangProjectDB& Project) { FSession->ExchangeProject(Project); }

    // Keeping the work safe (RecoveryCommands.cpp, FileOnDisk.cpp). The preferences, as the
    // preferences dialog sets them: seconds between recovery copies (0: none), the steps the undo
    // history holds, the backups kept of a project file (0: none).
    const TQMKeepingPreferences& Keeping() const { return FKeeping; }
    int AutosaveInterval() const { return FKeeping.AutosaveInterval; }
    int BackupCount() const { return FKeeping.BackupCount; }
    // The preferences of the provided checks and of Continue Translation (CheckPreferences.cpp).
    const TQMCheckPreferences& CheckPreferences() const { return FCheckPreferences; }
    // The folder where backups and recovery copies are kept; empty when the system has none.
    QString DataFolder() const { return FSession->DataFolder(); }
    TQMAutosave& Autosave() const { return FSession->Autosave(); }
    // Offers the recovery copies that editors left when they ended without saving: all of them
    // (ProjectPath empty, at start-up) or those of one project (when it is opened). True when one
    // was recovered into the window.
    bool OfferRecovery(const QString& ProjectPath);

    // ---- Checks (Checks.cpp) ----
    // The session checks every change; the window shows the findings.

    // The findings of the project shown; nullptr while the window shows none.
    const TQMProjectChecker* Checker() const { return FSession->Checker(); }
    // Whether string Index has findings (errors or warnings not ignored): one look-up, cheap
    // enough to ask of every string a filter shows.
    bool StringHasFindings(qint32 Index) const { return FSession->StringHasFindings(Index); }
    // Silences Finding for its string for good: it is added to the ignore file beside the project
    // (CheckIgnoresPath), which is written at once. Says why when it cannot be: a project without
    // a file name, an ignore file that could not be read (replaced only when the translator
    // agrees), a write that failed.
    void IgnoreFinding(const TQMCheckFinding& Finding);
    // Names Group in the ignore file as one menu (or no longer), so that accelerator-clash
    // compares all its strings; written and said as IgnoreFinding is.
    void SetOneMenu(const QString& Group, bool OneMenu);
    // The ignore file the window reads and writes; empty while the project has no file name.
    QString CheckIgnoresFile() const { return FSession->CheckIgnoresFile(); }

    // ---- Undo and redo (UndoHandlers.cpp) ----
    // Every change to the project is a command (UndoCommands.h) pushed on this stack, which the
    // Edit menu's Undo and Redo walk. Its clean state is the project as last opened or saved.
    QUndoStack* UndoStack() const { return FSession->UndoStack(); }
    // How many steps the stack keeps (0: no limit; default 500). A stack that holds steps cannot
    // take a new limit: it takes it when it is next emptied (the next Open), at once otherwise.
    void SetUndoLimit(int Limit) { FSession->SetUndoLimit(Limit); }
    int UndoLimit() const { return FSession->UndoLimit(); }
    // "String-<number>" as the tree names string Index; empty when there is no such string.
    QString StringCaption(qint32 Index) const { return FSession->StringCaption(Index); }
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
    // The translation memory's worker, the suggestions dock and its View item (MemoryCommands.cpp).
    TQMMemoryService* MemoryService = nullptr;
    TQMSuggestionsPane* SuggestionsPane = nullptr;
    QAction* MenuSuggestions = nullptr;
    QAction* MenuApplyToAllIdentical = nullptr;
    QAction* MenuImportIntoMemory = nullptr;
    QAction* MenuExportMemory = nullptr;
    std::unique_ptr<TQMOpenDialog> MemoryImportDialog;
    std::unique_ptr<TQMSaveDialog> MemoryExportDialog;
    // The concordance dock and View > Concordance (Ctrl+Shift+F); the glossary's marks in the native
    // text with Alt+1..9, and Edit > Glossary (MemoryCommands.cpp).
    TQMConcordancePane* ConcordancePane = nullptr;
    QAction* MenuConcordance = nullptr;
    TQMGlossaryMarks* GlossaryMarks = nullptr;
    QAction* MenuGlossary = nullptr;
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

    // The translation editor panel (EditorPane.h); the controls below are its children.
    TQMEditorPane* EditorPane = nullptr;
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
    // The editor panel's requests become commands on the session's stack.
    void ConnectEditorPane();
    void FormCloseQuery(bool& CanClose);
    void FormClose();
    void LoadSettings();
    void SaveSettings();
    // Where the Warnings pane opens the first time it is shown with no placement remembered:
    // beside the tree on a wide window, below it otherwise.
    void PlaceWarningsPane();
    // The folder of the file last confirmed in a file dialog, kept in the settings; empty when
    // none is known.
    QString LoadLastFolder() const;
    void SaveLastFolder(const QString& Folder) const;
    void ShowErrorMessage();
    // The caption names the project's file.
    void ShowFileName(const QString& FileName);
    // Runs a command's work; any failure ends in the error box.
    template <typename Work>
    void RunCommand(Work&& Body);

    // File dialogs (FileCommands.cpp): each opens in FileDialogFolder(), and a confirmed file's
    // folder becomes the last used one.
    bool ShowFileDialog(TQMFileDialog& Dialog);
    // The four exports and any to come: the file chosen in Dialog, the wait cursor while Write
    // writes it, and a failure said with "Nothing was exported.".
    void RunExport(TQMSaveDialog& Dialog, const std::function<TQMWriteResult(const QString&)>& Write);
    QString FileDialogFolder() const;

    // The work queue (WorkQueue.cpp).
    void CreateFilterBar();
    // The status bar's progress, from the model's counts (the filter bar shows its own).
    void UpdateCounts();
    // The next (Forward) or previous string still to be done among those the tree shows.
    void GoToUnfinished(bool Forward);
    // Takes back the end message of Next/Previous Unfinished once the translator moves on.
    void ClearUnfinishedMessage();
    // Focuses string Item of group Group, shown even where the filter hides it.
    void FocusString(int Group, int Item);
    // The first string the tree shows, or invalid.
    QModelIndex FirstStringNode() const;
    // After the filter changed or a project came in: a filtered tree shows its groups open.
    void OpenFilteredGroups();
    QString FUnfinishedMessage;
    // Next/Previous Unfinished, which the window keeps even where a text field has the keys.
    bool IsWorkQueueKey(const QKeyEvent& Event) const;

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
    pQMLangItem ItemAt(qint32 Index) const { return FSession->ItemAt(Index); }
    // The global index of the string of Node, or -1 (a group, no node).
    qint32 NodeIndex(const QModelIndex& Node) const;
    // What the session said: the tree, the Warnings pane and the editor panel follow.
    void ConnectSession();
    void SessionChanged(const TQMSessionChange& Change);
    void ProjectAboutToBeReplaced();
    // The tree rebuilt for the session's contents (a project came in, or many strings changed).
    void ShowProjectContents();
    // Undo and redo: the stack and the captions and enabling of Undo and Redo.
    void CreateUndo();
    void UpdateUndoItems();
    // Ctrl+Z and the Redo keys in the translation editor: the editor's own step first, else the
    // window's Undo or Redo. True when Event was one of those keys and is dealt with.
    bool TranslationEditUndoKey(QKeyEvent& Event);
    // The session's ReplaceProject with a project read from a file (opened, recovered, restored), which Loaded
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

    void ShowWelcomeDialog();

    // Checks (Checks.cpp).
    void CreateChecksControls();
    void CreateMemoryControls();
    void CreateConcordanceControls();
    void CreateGlossaryControls();
    // Adds the project as it is to the translation memory, on the memory's worker.
    void AddProjectToMemory();
    void MenuApplyToAllIdenticalClick();
    void MenuImportIntoMemoryClick();
    void MenuExportMemoryClick();
    // The memory opened; a damaged or newer one is said, with the offer to start a new one beside
    // it. False when there is none to use.
    bool MemoryReady();
    // The status bar's word on errors left after a save; empty when there are none.
    QString CheckErrorsNote() const;
    void ShowFindingPopup(const TQMCheckFinding& Finding, const QPoint& GlobalPos);
    // FromPane: the pane's menu, which also offers "These strings share one menu".
    void ShowFindingMenu(const TQMCheckFinding& Finding, const QPoint& GlobalPos, bool FromPane);
    void ChangeCheckIgnores(const std::function<void(TQMCheckIgnores&)>& Change, const QString& Keeps,
                            const QString& NotDone, qint32 SameString);

    // The document. Declared first: the controls, removed in the destructor, still read it.
    std::unique_ptr<TQMProjectSession> FSession;
    bool FWelcomeDialog = true;
    bool FSyntaxHighlight = true;
    bool FHighlightStrings = true;
    TQMFindPosition FFindPosition;
    // The finding FindingPopup was opened for.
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
    // The file was saved: its new stamp, the clean state, and what the backup before the save
    // had to say.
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
    bool FDocksPlaced = false; // the panes stand where the settings or the translator put them

    TQMKeepingPreferences FKeeping;

    // The preferences of the provided checks and of Continue Translation (CheckPreferences.cpp).
    void LoadCheckPreferences();
    void ApplyCheckPreferences(const TQMCheckPreferences& Values);
    // Apply to All Identical from string Source, one step; the number of strings changed.
    size_t ApplyToAllIdenticalFrom(qint32 Source);
    TQMCheckPreferences FCheckPreferences;
};

template <typename Work>
void TMainform::RunCommand(Work&& Body) {
    try {
        Body();
    } catch (...) {
        ShowErrorMessage();
    }
}
