#include "cli/QMLangCommands.h"

#include <QCoreApplication>
#include <QFile>

#include <cstdio>

int main(int argc, char* argv[]) {
    // Only for arguments() to decode file names in the local 8-bit encoding; no event loop runs.
    QCoreApplication app(argc, argv);
    QFile out;
    QFile err;
    // Unbuffered, so that a failed write (a full disk behind a redirection) shows at once.
    if (!out.open(1, QIODevice::WriteOnly | QIODevice::Unbuffered) ||
        !err.open(2, QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        std::fputs("qmlang: cannot open the standard output streams\n", stderr);
        return kExitError;
    }
    return RunQmlang(QCoreApplication::arguments().mid(1), out, err);
}
