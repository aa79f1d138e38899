#include "cli/QMLangCommands.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Sets up the locale as for any Qt program; no event loop runs.
    QCoreApplication app(argc, argv);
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
    QList<QByteArray> arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return RunQmlang(arguments, out, err);
#endif
}
