// Window placement, the three preferences and the file dialogs' last folder, kept per user under
// Quillmark/Phrasebench.
#include "ui/main/EditorSettings.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/SettingsWrites.h"

#include <QGuiApplication>
#include <QMenuBar>
#include <QScreen>

#include <stdexcept>
#include <utility>

namespace {

// A value of the wrong type fails the whole read, as a registry read of the wrong type does.
int ReadInteger(const QSettings& Settings, const QString& Name) {
    const QVariant value = Settings.value(Name);
    switch (value.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong: {
        bool ok = false;
        const int result = value.toInt(&ok);
        if (ok)
            return result;
        break;
    }
    case QMetaType::QString: {
        // Text-based stores keep every value as text.
        bool ok = false;
        const int result = value.toString().trimmed().toInt(&ok);
        if (ok)
            return result;
        break;
    }
    default:
        break;
    }
    throw std::runtime_error("settings value is not an integer");
}

QString ReadString(const QSettings& Settings, const QString& Name) {
    const QVariant value = Settings.value(Name);
    if (value.typeId() != QMetaType::QString)
        throw std::runtime_error("settings value is not a string");
    return value.toString();
}

QString FlagText(bool Flag) {
    return Flag ? QStringLiteral("1") : QStringLiteral("0");
}

// The primary screen stands for the first monitor.
QRect FirstMonitor() {
    const QList<QScreen*> screens = QGuiApplication::screens();
    return screens.isEmpty() ? QRect() : screens.first()->geometry();
}

// Wider than this, a pane below the tree would take rows the width leaves unused beside it.
constexpr int kWideWindow = 1600;

int MenuBarHeight(const QMenuBar* Menu) {
    if (!Menu || Menu->isNativeMenuBar())
        return 0;
    return Menu->isVisible() ? Menu->height() : Menu->sizeHint().height();
}

} // namespace

void TMainform::LoadSettings() {
    try {
        const QSettings settings = OpenEditorSettings();
        // No stored values at all: the window keeps its designed size and place.
        if (settings.allKeys().isEmpty())
            return;
        const int menuHeight = MenuBarHeight(MainMenu);
        // Width and Height are the client area, below the menu bar.
        if (settings.contains(QStringLiteral("Width")))
            resize(ReadInteger(settings, QStringLiteral("Width")), height());
        if (settings.contains(QStringLiteral("Height")))
            resize(width(), ReadInteger(settings, QStringLiteral("Height")) + menuHeight);
        if (settings.contains(QStringLiteral("Top")))
            move(x(), ReadInteger(settings, QStringLiteral("Top")));
        else
            move(x(), (FirstMonitor().height() - frameGeometry().height()) / 2);
        if (settings.contains(QStringLiteral("Left")))
            move(ReadInteger(settings, QStringLiteral("Left")), y());
        else
            move((FirstMonitor().width() - frameGeometry().width()) / 2, y());
        if (settings.contains(QStringLiteral("WindowState")) &&
            ReadInteger(settings, QStringLiteral("WindowState")) == 1)
            setWindowState(windowState() | Qt::WindowMaximized);
        // The panes where the translator left them; a placement of another version is let go.
        // The Warnings pane counts as placed once it has been shown: until then a wide window
        // still puts it beside the tree.
        if (const QVariant docks = settings.value(QStringLiteral("Docks")); docks.typeId() == QMetaType::QByteArray)
            FDocksPlaced = restoreState(docks.toByteArray()) &&
                           settings.value(QStringLiteral("WarningsPlaced")).toString() == QStringLiteral("1");
        if (settings.contains(QStringLiteral("WelcomeDialog")))
            FWelcomeDialog = ReadString(settings, QStringLiteral("WelcomeDialog")) == QStringLiteral("1");
        if (settings.contains(QStringLiteral("HighlightSyntax")))
            FSyntaxHighlight = ReadString(settings, QStringLiteral("HighlightSyntax")) == QStringLiteral("1");
        if (settings.contains(QStringLiteral("HighlightStrings")))
            FHighlightStrings = ReadString(settings, QStringLiteral("HighlightStrings")) == QStringLiteral("1");
    } catch (...) {
        ShowErrorMessage();
    }
}

QString TMainform::LoadLastFolder() const {
    WaitForSettingsWrites();
    const QVariant value = OpenEditorSettings().value(QStringLiteral("LastFolder"));
    return value.typeId() == QMetaType::QString ? value.toString() : QString();
}

void TMainform::SaveLastFolder(const QString& Folder) const {
    // Written on a thread of its own: the sync to disk is not the wait of the command that chose
    // the file.
    WriteSettingsLater([Folder] {
        QSettings settings = OpenEditorSettings();
        if (!settings.isWritable())
            return;
        settings.setValue(QStringLiteral("LastFolder"), Folder);
        settings.sync();
    });
}

void TMainform::SaveSettings() {
    try {
        QSettings settings = OpenEditorSettings();
        if (!settings.isWritable())
            return;
        settings.setValue(QStringLiteral("WelcomeDialog"), FlagText(FWelcomeDialog));
        settings.setValue(QStringLiteral("HighlightSyntax"), FlagText(FSyntaxHighlight));
        settings.setValue(QStringLiteral("HighlightStrings"), FlagText(FHighlightStrings));
        settings.setValue(QStringLiteral("Docks"), saveState());
        settings.setValue(QStringLiteral("WarningsPlaced"), FlagText(FDocksPlaced));
        if (isMaximized()) {
            // The placement of the restored window from an earlier run stays as it was.
            settings.setValue(QStringLiteral("WindowState"), 1);
        } else {
            settings.setValue(QStringLiteral("Top"), y());
            settings.setValue(QStringLiteral("Left"), x());
            settings.setValue(QStringLiteral("Width"), width());
            settings.setValue(QStringLiteral("Height"), height() - MenuBarHeight(MainMenu));
            settings.setValue(QStringLiteral("WindowState"), 0);
        }
        settings.sync();
    } catch (...) {
        ShowErrorMessage();
    }
}

void TMainform::PlaceWarningsPane() {
    if (std::exchange(FDocksPlaced, true))
        return;
    if (width() <= kWideWindow)
        return;
    // Beside the tree and the editor, a third of the width: the tree keeps its rows.
    addDockWidget(Qt::RightDockWidgetArea, WarningsPane);
    resizeDocks({WarningsPane}, {width() / 3}, Qt::Horizontal);
}
