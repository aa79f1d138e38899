#include "ui/main/ApplicationSetup.h"

#include <QApplication>

void SetUpApplication() {
    // The per-user settings live under Quillmark/Phrasebench.
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Phrasebench"));
    // No display name is set on purpose: the X11 and Wayland platforms append it to every window
    // title that does not already end with it ("Go To — Quillmark Language Editor"), and each
    // window here carries its exact caption. The main window's caption starts with the program's
    // name, which is what the task bar shows.
}
