// Runs the editor's widget tests headless, with the per-user settings and data folder (backups,
// recovery copies) redirected to a temporary folder.
#include <QApplication>

#include <gtest/gtest.h>

#include "tests/support/UserFolders.h"

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const TQMIsolatedUserFolders folders;
    if (!folders.IsValid())
        return 2;

    QApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
