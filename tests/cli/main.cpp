#include "cli/QMLangCommands.h"

#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // QProcess, which the binary tests use, wants an application object.
    QCoreApplication app(argc, argv);
    // As the program does, so that the commands run in-process find the same data folder.
    UseEditorNames();
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
