#include "ui/main/MainformUnit.h"

#include "operations/ProjectChecker.h"
#include "ui/controls/QMCustomizeBevel.h"
#include "ui/controls/QMCustomizePanel.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorPane.h"
#include "ui/main/Prompts.h"
#include "ui/main/SettingsWrites.h"
#include "ui/session/Autosave.h"

#include <QCloseEvent>
#include <QDockWidget>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QStandardPaths>
#include <QStatusBar>
#include <QTextEdit>
#include <QUndoStack>

namespace {

const QString kCaption = QStringLiteral("Quillmark Language Editor");

} // namespace

TMainform::TMainform(TQMPrompts* Prompts, QWidget* Parent)
    : QMainWindow(Parent), DBOpenDialog(QStringLiteral("Open Quillmark Language Project"),
                                        QStringLiteral("Quillmark Language Project (*.Qlp)"), QStringLiteral("qlp")),
      DBSaveDialog(QStringLiteral("Save Quillmark Language Project"),
                   QStringLiteral("Quillmark Language Project (*.Qlp)"), QStringLiteral("qlp")),
      DBExportDialog(QStringLiteral("Export Quillmark Language Project"),
                     QStringLiteral("Quillmark Language File (*.Lng)"), QStringLiteral("lng")),
      CSVExportDialog(QStringLiteral("Export to CSV"), QStringLiteral("CSV File (*.Csv)"), QStringLiteral("csv")),
      FSession(std::make_unique<TQMProjectSession>(QStandardPaths::writableLocation(QStandardPaths::AppDataLocation))) {
    if (Prompts) {
        FPrompts = Prompts;
    } else {
        FOwnPrompts = std::make_unique<TQMDefaultPrompts>();
        FPrompts = FOwnPrompts.get();
    }
    CreateControls();
    ConnectSession();
    // The designed client area: tool bar 29, tree 501 and editor panel 200 pixels high.
    resize(842, 730 + MainMenu->sizeHint().height());

    SetModified(false);
    SetStatusPanelText(*StatusPanels[1], QString());
    FWelcomeDialog = true;
    FSyntaxHighlight = true;
    FHighlightStrings = true;
    LoadSettings();
    EditorPane->SetSyntaxHighlight(FSyntaxHighlight);
    DBViewModel->SetHighlightStrings(FHighlightStrings);
    CreateKeepingControls();
    CreateDesktopControls();
    LoadCheckPreferences();
}

TMainform::~TMainform() {
    // The settings this window asked to write (the recent projects, the last folder) are written
    // before it goes.
    WaitForSettingsWrites();
    // The controls and the session call back into this window, and the tree's model and the panes
    // read the session's project: all are cut off and the controls removed while the window and
    // its session still exist. The session goes last, its undo stack still saying it empties.
    for (QObject* child : findChildren<QObject*>())
        disconnect(child, nullptr, this, nullptr);
    for (QObject* sender : {static_cast<QObject*>(FSession.get()), static_cast<QObject*>(FSession->UndoStack()),
                            static_cast<QObject*>(&FSession->Autosave())})
        disconnect(sender, nullptr, this, nullptr);
    for (QWidget* watched : {static_cast<QWidget*>(DefaultEdit), static_cast<QWidget*>(TranslationEdit),
                             DefaultEdit->viewport(), TranslationEdit->viewport()})
        watched->removeEventFilter(this);
    delete centralWidget();
    delete WarningsPane;
}

void TMainform::SetModified(bool Modified) {
    FSession->SetModified(Modified);
}

void TMainform::SetFileName(const QString& FileName) {
    // The caption follows the session's file name (ConnectSession).
    FSession->SetFileName(FileName);
}

void TMainform::ShowFileName(const QString& FileName) {
    if (FileName.isEmpty())
        setWindowTitle(kCaption);
    else
        setWindowTitle(kCaption + QStringLiteral(" [") + QFileInfo(FileName).fileName() + QStringLiteral("]"));
}

void TMainform::ShowErrorMessage() {
    FPrompts->ShowError(this, QStringLiteral("An unknown error has occured while performing the current command."));
}

void TMainform::MenuAboutClick() {
    RunCommand([this] {
        FPrompts->ShowInformation(this, QStringLiteral("Quillmark Language Editor 4.0\n\n"
                                                       "Made by the Quillmark team, 2003-2024\n"
                                                       "https://quillmark.example/"));
    });
}

void TMainform::MenuExitClick() {
    RunCommand([this] { close(); });
}

void TMainform::closeEvent(QCloseEvent* Event) {
    bool canClose = true;
    FormCloseQuery(canClose);
    if (!canClose) {
        Event->ignore();
        return;
    }
    FormClose();
    Event->accept();
}

void TMainform::FormClose() {
    SaveSettings();
    // Saved, or given up with "No": either way the recovery copy has served its purpose.
    FSession->Autosave().Forget();
}

void TMainform::showEvent(QShowEvent* Event) {
    QMainWindow::showEvent(Event);
    if (FPlacedOnScreen)
        return;
    FPlacedOnScreen = true;
    if (isMaximized() || isFullScreen())
        return;
    // At its first showing the window is centred in the work area of the monitor nearest to the
    // place the settings gave it; the size stays.
    QScreen* screen = QGuiApplication::screenAt(frameGeometry().center());
    if (!screen)
        screen = this->screen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    const QRect frame = frameGeometry();
    move(area.left() + (area.width() - frame.width()) / 2, area.top() + (area.height() - frame.height()) / 2);
}

bool TMainform::eventFilter(QObject* Watched, QEvent* Event) {
    // The editors' viewports, watched for dropped project files once the editors exist.
    if (DefaultEdit && TranslationEdit &&
        (Watched == DefaultEdit->viewport() || Watched == TranslationEdit->viewport()) && ProjectDragEvent(*Event))
        return true;
    if (Watched == DefaultEdit || Watched == TranslationEdit) {
        if (Watched == TranslationEdit &&
            (Event->type() == QEvent::KeyPress || Event->type() == QEvent::ShortcutOverride) &&
            TranslationEditUndoKey(*static_cast<QKeyEvent*>(Event)))
            return true;
        // A paragraph break is no key of the window's: the editor panel takes it (EditorPane.h).
        if (Event->type() == QEvent::ShortcutOverride) {
            // Cut, Copy and Paste belong to the Edit menu, which works on the whole translation,
            // also while an editor has the keyboard focus.
            // So do Next and Previous Unfinished, whose Ctrl+K the editor would take as "delete to
            // the end of the line".
            auto* keyEvent = static_cast<QKeyEvent*>(Event);
            if (keyEvent->matches(QKeySequence::Cut) || keyEvent->matches(QKeySequence::Copy) ||
                keyEvent->matches(QKeySequence::Paste) || IsWorkQueueKey(*keyEvent)) {
                Event->ignore();
                return true;
            }
        }
    }
    return QMainWindow::eventFilter(Watched, Event);
}
