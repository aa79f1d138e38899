// The designed controls of the main window: menus, tool bar, tree and editor panel.
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMElidedLabel.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/MainformImages.h"
#include "ui/main/MainformUnit.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QStatusBar>
#include <QTextEdit>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Column widths of the tree, in column order.
constexpr int kColumnWidths[TQMDBViewModel::kColumnCount] = {150, 60, 220, 220, 160};

} // namespace

// Builds the whole window in a fixed order: the menu bar, the undo step, the tool bar, and then
// the central widget with its three stacked parts. After those come the checks and memory
// controls. The central widget has to be in place before CreateDBView and CreateEditorPanel run,
// because both parent their widgets to centralWidget(), which is still null until setCentralWidget
// has been called.
void TMainform::CreateControls() {
    setObjectName(QStringLiteral("Mainform"));
    setWindowTitle(QStringLiteral("Quillmark Language Editor"));
    setFont(WindowFont());
    // The main window offers no menu for hiding its tool bar.
    setContextMenuPolicy(Qt::NoContextMenu);

    // The menus come before CreateUndo and the tool bar. The View menu is created empty here and
    // filled later by CreateChecksControls, so that call must stay after this one.
    CreateMenus();
    CreateUndo();
    CreateToolbar();

    auto* client = new QWidget(this);
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Everything after this point that calls centralWidget() gets this client widget. The layout
    // is filled only after the three parts exist.
    setCentralWidget(client);
    CreateDBView();
    CreateFilterBar();
    CreateEditorPanel();
    // The filter bar sits on top and the editor panel at the bottom, both at their own height. The
    // tree has stretch factor 1 while the others have 0, so it takes all the height the window
    // gains or loses.
    layout->addWidget(FilterBar);
    layout->addWidget(DBView, 1);
    layout->addWidget(EditorPanel);
    CreateChecksControls();
    CreateMemoryControls();
}

void TMainform::CreateMenus() {
    // QMainWindow::menuBar() creates the window's bar on its first call and returns that same bar
    // afterwards.
    MainMenu = menuBar();
    MainMenu->setObjectName(QStringLiteral("MainMenu"));

    // Adds one top-level title to the bar and gives it an object name. The caller fills the
    // returned menu.
    const auto menu = [this](const QString& Name, const QString& Caption) {
        QMenu* result = MainMenu->addMenu(Caption);
        result->setObjectName(Name);
        return result;
    };
    // Adds one item with its object name, key and handler. An empty QKeySequence leaves the item
    // without a shortcut, so it is reached only through its accelerator letter. The connection has
    // the window as its context, so it ends with the window.
    const auto item = [this](QMenu* Menu, const QString& Name, const QString& Caption, const QKeySequence& Key,
                             void (TMainform::*Handler)()) {
        QAction* action = Menu->addAction(Caption);
        action->setObjectName(Name);
        action->setShortcut(Key);
        connect(action, &QAction::triggered, this, Handler);
        return action;
    };
    // Separators are actions too, so each one gets an object name like the items around it.
    const auto separator = [](QMenu* Menu, const QString& Name) { Menu->addSeparator()->setObjectName(Name); };

    // Every title and item carries an accelerator ("&File"): Alt and the underlined letter open a
    // menu, the item's letter runs it, so every command has a keyboard path even without a
    // shortcut of its own. The captions read without the ampersands.

    MenuFile = menu(QStringLiteral("MenuFile"), QStringLiteral("&File"));
    // aboutToShow fires each time the File menu is about to pop up, so MenuFileClick runs then. It
    // does not run when one of the items is triggered by its shortcut without the menu opening.
    connect(MenuFile, &QMenu::aboutToShow, this, &TMainform::MenuFileClick);
    MenuOpen = item(MenuFile, QStringLiteral("MenuOpen"), QStringLiteral("&Open..."),
                    QKeySequence(Qt::CTRL | Qt::Key_O), &TMainform::MenuOpenClick);
    separator(MenuFile, QStringLiteral("MenuSeperator1"));
    MenuSave = item(MenuFile, QStringLiteral("MenuSave"), QStringLiteral("&Save..."),
                    QKeySequence(Qt::CTRL | Qt::Key_S), &TMainform::MenuSaveClick);
    MenuSaveAs = item(MenuFile, QStringLiteral("MenuSaveAs"), QStringLiteral("Save &As..."),
                      QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S), &TMainform::MenuSaveAsClick);
    // The exports are one group, the import that brings their work back another.
    separator(MenuFile, QStringLiteral("MenuSeparatorExports"));
    // Only the LNG export has a key. The CSV, XLIFF and PO exports are reached through the menu
    // alone.
    MenuExport = item(MenuFile, QStringLiteral("MenuExport"), QStringLiteral("&Export as LNG..."),
                      QKeySequence(Qt::CTRL | Qt::Key_E), &TMainform::MenuExportClick);
    MenuExportToCSV = item(MenuFile, QStringLiteral("MenuExportToCSV"), QStringLiteral("Export to &CSV..."),
                           QKeySequence(), &TMainform::MenuExportToCSVClick);
    MenuExportXliff = item(MenuFile, QStringLiteral("MenuExportXliff"), QStringLiteral("Export as X&LIFF..."),
                           QKeySequence(), &TMainform::MenuExportXliffClick);
    MenuExportPo = item(MenuFile, QStringLiteral("MenuExportPo"), QStringLiteral("Export as &gettext PO..."),
                        QKeySequence(), &TMainform::MenuExportPoClick);
    separator(MenuFile, QStringLiteral("MenuSeparatorImport"));
    MenuImportTranslations =
        item(MenuFile, QStringLiteral("MenuImportTranslations"), QStringLiteral("&Import Translations..."),
             QKeySequence(), &TMainform::MenuImportTranslationsClick);
    separator(MenuFile, QStringLiteral("MenuSeperator2"));
    MenuStatistic = item(MenuFile, QStringLiteral("MenuStatistic"), QStringLiteral("S&tatistic..."),
                         QKeySequence(Qt::CTRL | Qt::Key_I), &TMainform::MenuStatisticClick);
    MenuProperties = item(MenuFile, QStringLiteral("MenuProperties"), QStringLiteral("&Properties..."),
                          QKeySequence(Qt::CTRL | Qt::Key_P), &TMainform::MenuPropertiesClick);
    separator(MenuFile, QStringLiteral("MenuSeperator3"));
    MenuMerge = item(MenuFile, QStringLiteral("MenuMerge"), QStringLiteral("&Merge..."), QKeySequence(),
                     &TMainform::MenuMergeClick);
    separator(MenuFile, QStringLiteral("MenuSeperator4"));
    // Ctrl+Q sits on this item only. Quitting by that key goes through MenuExitClick like a click
    // would.
    MenuExit = item(MenuFile, QStringLiteral("MenuExit"), QStringLiteral("E&xit"), QKeySequence(Qt::CTRL | Qt::Key_Q),
                    &TMainform::MenuExitClick);

    MenuEdit = menu(QStringLiteral("MenuEdit"), QStringLiteral("&Edit"));
    // As with File, MenuEditClick runs only when the Edit menu is opened, not before a shortcut
    // such as Ctrl+Z fires.
    connect(MenuEdit, &QMenu::aboutToShow, this, &TMainform::MenuEditClick);
    // The captions name the step they take back or do again (UpdateUndoItems).
    MenuUndo = item(MenuEdit, QStringLiteral("MenuUndo"), QStringLiteral("&Undo"), QKeySequence(Qt::CTRL | Qt::Key_Z),
                    &TMainform::MenuUndoClick);
    MenuRedo = item(MenuEdit, QStringLiteral("MenuRedo"), QStringLiteral("Re&do"), QKeySequence(Qt::CTRL | Qt::Key_Y),
                    &TMainform::MenuRedoClick);
    // Replaces the single Ctrl+Y that item() set with a list. The first key in the list is the one
    // the menu shows, and Ctrl+Shift+Z runs the same handler.
    MenuRedo->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    separator(MenuEdit, QStringLiteral("MenuSeperatorUndo"));
    // The handler is MenuDeleteTranslationClick even though the caption says Revert. Both names
    // stand as they are, here and on the tool bar.
    MenuDeleteTranslation =
        item(MenuEdit, QStringLiteral("MenuDeleteTranslation"), QStringLiteral("&Revert Translation"),
             QKeySequence(Qt::CTRL | Qt::Key_R), &TMainform::MenuDeleteTranslationClick);
    separator(MenuEdit, QStringLiteral("MenuSeperator9"));
    MenuPreviousString = item(MenuEdit, QStringLiteral("MenuPreviousString"), QStringLiteral("Pre&vious String"),
                              QKeySequence(Qt::CTRL | Qt::Key_Comma), &TMainform::MenuPreviousStringClick);
    MenuNextString = item(MenuEdit, QStringLiteral("MenuNextString"), QStringLiteral("&Next String"),
                          QKeySequence(Qt::CTRL | Qt::Key_Period), &TMainform::MenuNextStringClick);
    // The keys other translation editors use for the same two commands.
    MenuPreviousUnfinished =
        item(MenuEdit, QStringLiteral("MenuPreviousUnfinished"), QStringLiteral("Previ&ous Unfinished"),
             QKeySequence(Qt::CTRL | Qt::Key_K), &TMainform::MenuPreviousUnfinishedClick);
    MenuNextUnfinished = item(MenuEdit, QStringLiteral("MenuNextUnfinished"), QStringLiteral("Ne&xt Unfinished"),
                              QKeySequence(Qt::CTRL | Qt::Key_J), &TMainform::MenuNextUnfinishedClick);
    separator(MenuEdit, QStringLiteral("MenuSeperator5"));
    MenuMarkAllAsCompleted =
        item(MenuEdit, QStringLiteral("MenuMarkAllAsCompleted"), QStringLiteral("&Mark All Completed"), QKeySequence(),
             &TMainform::MenuMarkAllAsCompletedClick);
    separator(MenuEdit, QStringLiteral("N1"));
    // The clipboard items carry the standard keys. Because the window filters its editors' events,
    // these keys can stay the window's even while an editor has focus.
    MenuCut = item(MenuEdit, QStringLiteral("MenuCut"), QStringLiteral("Cu&t"), QKeySequence(Qt::CTRL | Qt::Key_X),
                   &TMainform::MenuCutClick);
    MenuCopy = item(MenuEdit, QStringLiteral("MenuCopy"), QStringLiteral("&Copy"), QKeySequence(Qt::CTRL | Qt::Key_C),
                    &TMainform::MenuCopyClick);
    MenuPaste = item(MenuEdit, QStringLiteral("MenuPaste"), QStringLiteral("&Paste"),
                     QKeySequence(Qt::CTRL | Qt::Key_V), &TMainform::MenuPasteClick);
    separator(MenuEdit, QStringLiteral("MenuSeperator6"));
    MenuFind = item(MenuEdit, QStringLiteral("MenuFind"), QStringLiteral("&Find..."),
                    QKeySequence(Qt::CTRL | Qt::Key_F), &TMainform::MenuFindClick);
    MenuGoTo = item(MenuEdit, QStringLiteral("MenuGoTo"), QStringLiteral("&Go To..."),
                    QKeySequence(Qt::CTRL | Qt::Key_G), &TMainform::MenuGoToClick);
    separator(MenuEdit, QStringLiteral("MenuSeperator7"));
    MenuPreferences = item(MenuEdit, QStringLiteral("MenuPreferences"), QStringLiteral("Pr&eferences..."),
                           QKeySequence(), &TMainform::MenuPreferencesClick);

    // Its items come with the panes they show (CreateChecksControls).
    MenuView = menu(QStringLiteral("MenuView"), QStringLiteral("&View"));

    MenuInfo = menu(QStringLiteral("MenuInfo"), QStringLiteral("&Info"));
    // Ctrl+W is taken here by Welcome, not by a close command.
    MenuWelcome = item(MenuInfo, QStringLiteral("MenuWelcome"), QStringLiteral("&Welcome..."),
                       QKeySequence(Qt::CTRL | Qt::Key_W), &TMainform::MenuWelcomeClick);
    separator(MenuInfo, QStringLiteral("MenuSeperator8"));
    MenuAbout = item(MenuInfo, QStringLiteral("MenuAbout"), QStringLiteral("&About..."), QKeySequence(),
                     &TMainform::MenuAboutClick);

    // F10 opens the menu bar, as on the other desktops' programs.
    auto* openMenuBar = new QShortcut(QKeySequence(Qt::Key_F10), this);
    openMenuBar->setObjectName(QStringLiteral("MenuBarShortcut"));
    // Makes File the bar's active item, from where the arrow keys move across the other titles.
    // The shortcut belongs to the main window, so it works from any of its child widgets.
    connect(openMenuBar, &QShortcut::activated, this, [this] { MainMenu->setActiveAction(MenuFile->menuAction()); });
}

void TMainform::CreateToolbar() {
    // The tool bar is pinned under the menu bar and cannot be moved or torn off. It is 29 pixels
    // high for 16-pixel icons on 23×22 buttons.
    Toolbar = new QToolBar(this);
    Toolbar->setObjectName(QStringLiteral("Toolbar"));
    Toolbar->setMovable(false);
    Toolbar->setFloatable(false);
    Toolbar->setIconSize(QSize(16, 16));
    Toolbar->setFixedHeight(29);
    Toolbar->setToolButtonStyle(Qt::ToolButtonIconOnly);
    Toolbar->setContentsMargins(2, 0, 0, 0);
    // The layout is checked before use. The spacing and margins are zeroed so that the fixed
    // button and separator sizes alone decide the spacing.
    if (Toolbar->layout()) {
        Toolbar->layout()->setSpacing(0);
        Toolbar->layout()->setContentsMargins(0, 0, 0, 0);
    }
    addToolBar(Qt::TopToolBarArea, Toolbar);

    const auto button = [this](const QString& Name, const QString& Hint, int Image, void (TMainform::*Handler)()) {
        // The hint serves as the action's text, but with the icon-only style that text never
        // appears on the button. It shows as the tool tip, which is also set explicitly.
        QAction* action = Toolbar->addAction(ToolBarImage(Image), Hint);
        action->setObjectName(Name);
        action->setToolTip(Hint);
        connect(action, &QAction::triggered, this, Handler);
        // widgetForAction returns the button the tool bar made for the action, and it may be null.
        // Only when it exists is it given the fixed 23×22 size.
        if (QWidget* widget = Toolbar->widgetForAction(action))
            widget->setFixedSize(23, 22);
        return action;
    };
    const auto separator = [this](const QString& Name) {
        QAction* action = Toolbar->addSeparator();
        action->setObjectName(Name);
        // Each separator is narrowed to 8 pixels in the same way, when the tool bar has a widget
        // for it.
        if (QWidget* widget = Toolbar->widgetForAction(action))
            widget->setFixedWidth(8);
    };

    // The image number selects a drawing in ToolBarImage: 0 is the folder, 1 the disk, 2 the
    // revert arrow, and so on. Export uses 9, the last one. A number with no drawing gives a
    // button without an icon.
    OpenToolButton =
        button(QStringLiteral("OpenToolButton"), QStringLiteral("Open Project"), 0, &TMainform::OpenToolButtonClick);
    SaveToolButton =
        button(QStringLiteral("SaveToolButton"), QStringLiteral("Save Project"), 1, &TMainform::SaveToolButtonClick);
    ExportToolButton = button(QStringLiteral("ExportToolButton"), QStringLiteral("Export Project"), 9,
                              &TMainform::ExportToolButtonClick);
    separator(QStringLiteral("ToolbarSeperator1"));
    DeleteTranslationToolButton =
        button(QStringLiteral("DeleteTranslationToolButton"), QStringLiteral("Revert Translation"), 2,
               &TMainform::DeleteTranslationToolButtonClick);
    CutToolButton =
        button(QStringLiteral("CutToolButton"), QStringLiteral("Cut Text"), 3, &TMainform::CutToolButtonClick);
    CopyToolButton =
        button(QStringLiteral("CopyToolButton"), QStringLiteral("Copy Text"), 4, &TMainform::CopyToolButtonClick);
    PasteToolButton =
        button(QStringLiteral("PasteToolButton"), QStringLiteral("Paste Text"), 5, &TMainform::PasteToolButtonClick);
    separator(QStringLiteral("ToolbarSeperator2"));
    FindToolButton =
        button(QStringLiteral("FindToolButton"), QStringLiteral("Find Text"), 6, &TMainform::FindToolButtonClick);
    PropertiesToolButton = button(QStringLiteral("PropertiesToolButton"), QStringLiteral("Properties"), 7,
                                  &TMainform::PropertiesToolButtonClick);
    separator(QStringLiteral("ToolbarSeperator3"));
    DBViewToolButton =
        button(QStringLiteral("DBViewToolButton"), QStringLiteral("Toggle View"), 8, &TMainform::DBViewToolButtonClick);
    DBViewToolButton->setData(0);
    // The one tool button without a menu item gets a key of its own.
    DBViewToolButton->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_T));
}

void TMainform::CreateDBView() {
    // Parented to the client widget set in CreateControls. The layout there adds it afterwards.
    DBView = new TQMDBView(centralWidget());
    DBView->setObjectName(QStringLiteral("DBView"));
    // The model is owned by the window, not by the view, and reads the project through DB().
    DBViewModel = new TQMDBViewModel(DB(), this);
    DBViewModel->setObjectName(QStringLiteral("DBViewModel"));
    // The model gets two flags: image 0 is the sheet with a ticked box and image 1 the red cross.
    DBViewModel->SetImages(DBViewFlagImage(0), DBViewFlagImage(1));
    DBView->setModel(DBViewModel);
    DBView->setFont(WindowFont());
    DBView->header()->setFont(WindowFont());
    // kColumnWidths is sized by kColumnCount, so this loop and the array stay in step when a
    // column is added. For example, the third column starts at 220 pixels.
    for (int column = 0; column < TQMDBViewModel::kColumnCount; ++column)
        DBView->header()->resizeSection(column, kColumnWidths[column]);
    // The last column never narrows below its starting width, which is 160 pixels with the table
    // as it stands.
    DBView->SetLastColumnMinimum(kColumnWidths[TQMDBViewModel::kColumnCount - 1]);
    DBView->setMinimumHeight(0);
    connect(DBView->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& Current, const QModelIndex& Previous) {
                // Clicking another cell of the focused row is no change of the focused node.
                if (Current.siblingAtColumn(0) == Previous.siblingAtColumn(0))
                    return;
                // The new node is handled before Settle runs, and Settle is then given that node's
                // group and row so it can leave them out.
                DBViewFocusChanged(Current);
                // The translator has moved on: strings changed meanwhile now follow the filter
                // (one marked complete under "To do" goes), all but the one now focused.
                DBViewModel->Settle(DBViewModel->GroupOf(Current), DBViewModel->ItemRowOf(Current));
            });
    // Enter (or a double-click) on a string is the way from the tree to typing its translation; a
    // group keeps the view's own double-click, which opens or closes it.
    connect(DBView, &QAbstractItemView::activated, this, [this](const QModelIndex& Node) {
        // Only strings react. A group node falls through to the view's own activation, which opens
        // or closes it.
        if (TQMDBViewModel::IsItemNode(Node))
            FocusEditorOfNode();
    });
}

void TMainform::CreateEditorPanel() {
    // The pane owns the editor panel's widgets. The lines after this copy its pointers into the
    // window's own members, so the rest of the window uses them under those names. EditorPanel and
    // EditorPane are the same object.
    EditorPane = new TQMEditorPane(*FSession, centralWidget());
    EditorPanel = EditorPane;
    EditorTitleBar = EditorPane->EditorTitleBar;
    DeleteTranslationButton = EditorPane->DeleteTranslationButton;
    PreviousStringButton = EditorPane->PreviousStringButton;
    NextStringButton = EditorPane->NextStringButton;
    IsTranslatedCheckbox = EditorPane->IsTranslatedCheckbox;
    ContinueButton = EditorPane->ContinueButton;
    HistoryButton = EditorPane->HistoryButton;
    DefaultEditTitleBar = EditorPane->DefaultEditTitleBar;
    DefaultEdit = EditorPane->DefaultEdit;
    TranslationEditTitleBar = EditorPane->TranslationEditTitleBar;
    TranslationEdit = EditorPane->TranslationEdit;
    FindingsList = EditorPane->FindingsList;
    StatusBar = EditorPane->StatusBar;
    StatusPanels = EditorPane->StatusPanels;
    StatusProgress = EditorPane->StatusProgress;
    HistoryPopup = EditorPane->HistoryPopup;
    // The window keeps the keys that are its commands (Undo and Redo, the clipboard, the work
    // queue) even while an editor has them.
    for (QTextEdit* edit : {DefaultEdit, TranslationEdit})
        edit->installEventFilter(this);
    // Runs after the aliases above are set and after the filters are installed.
    ConnectEditorPane();
}
