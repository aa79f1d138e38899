#include <QGuiApplication>

#include <gtest/gtest.h>

int main(int argc, char** argv) {
    // The fit check measures text, which needs a GUI application; no window is shown.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
