#include <QCoreApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // QProcess, which the binary tests use, wants an application object.
    QCoreApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
