/*
 * Points the config and data environment variables and the QSettings user paths into the temporary
 * folder, and changes nothing when that folder could not be made.
 */
#include "tests/support/UserFolders.h"

#include <QFile>
#include <QSettings>

TQMIsolatedUserFolders::TQMIsolatedUserFolders() {
    if (!FRoot.isValid())
        return;
    qputenv("XDG_CONFIG_HOME", QFile::encodeName(SettingsFolder()));
    qputenv("XDG_DATA_HOME", QFile::encodeName(DataFolder()));
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, SettingsFolder());
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, SettingsFolder());
}
