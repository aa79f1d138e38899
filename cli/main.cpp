#include "cli/CheckEngines.h"
#include "cli/QMLangCommands.h"

#include <QCoreApplication>
#include <QFile>
#include <QGuiApplication>

#include <cstdio>
#include <memory>

int main(int argc, char* argv[]) {
    QList<QByteArray> bytes;
    for (int i = 1; i < argc; ++i)
        bytes << QByteArray(argv[i]);
    // Sets up the locale as for any Qt program; no event loop runs. The fit check measures text,
    // which takes a GUI application: on the offscreen platform, as no window is ever shown and a
    // build server has no display.
    std::unique_ptr<QCoreApplication> app;
    if (QmlangMeasuresText(bytes)) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        // The platform's remarks about the session (no XDG_RUNTIME_DIR on a build server) are no
        // concern of a check; qmlang reports through its own streams, and only real failures here.
        qInstallMessageHandler([](QtMsgType Type, const QMessageLogContext&, const QString& Message) {
            if (Type == QtCriticalMsg || Type == QtFatalMsg)
                std::fputs(qPrintable(QStringLiteral("qmlang: ") + Message + u'\n'), stderr);
        });
        app = std::make_unique<QGuiApplication>(argc, argv);
    } else {
        app = std::make_unique<QCoreApplication>(argc, argv);
    }
    UseEditorNames();
    QFile out;
    QFile err;
    // Unbuffered, so that a failed write (a full disk behind a redirection) shows at once.
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(2, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::fputs("qmlang: cannot open the standard output streams\n", stderr);
        return kExitError;
    }
#ifdef Q_OS_WIN
    // Windows keeps the command line in UTF-16, and arguments() reads it from there.
    return RunQmlang(QCoreApplication::arguments().mid(1), out, err);
#else
    // File names are bytes here; arguments() would have replaced any that are not UTF-8.
    return RunQmlang(bytes, out, err);
#endif
}
