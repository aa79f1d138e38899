#pragma once

#include <QTemporaryDir>

// Keeps a test or benchmark run away from the user's own editor: the per-user settings
// (QSettings, XDG_CONFIG_HOME) and data folder (XDG_DATA_HOME: backups, recovery copies) of this
// process point into a temporary folder for as long as the object lives. Made before the
// application object, so that nothing reads the user's folders first.
class TQMIsolatedUserFolders {
public:
    TQMIsolatedUserFolders();
    // False when no temporary folder could be made: the run must not go on.
    bool IsValid() const { return FRoot.isValid(); }
    QString SettingsFolder() const { return FRoot.path(); }
    QString DataFolder() const { return FRoot.filePath(QStringLiteral("data")); }

private:
    QTemporaryDir FRoot;
};
