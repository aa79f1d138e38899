#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // QProcess, which runs every tool here, wants an application object.
    QCoreApplication application(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
