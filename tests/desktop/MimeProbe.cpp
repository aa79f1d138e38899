// Prints, a line each, the MIME type that the shared-mime-info database of XDG_DATA_DIRS gives
// each file named: the desktop's view of a file, as a file manager would ask for it.
#include <QCoreApplication>
#include <QMimeDatabase>

#include <cstdio>

int main(int argc, char* argv[]) {
    QCoreApplication application(argc, argv);
    const QMimeDatabase database;
    for (const QString& file : QCoreApplication::arguments().mid(1)) {
        // A database without the common types knows no name for a file it does not recognise.
        const QString name = database.mimeTypeForFile(file).name();
        std::puts(name.isEmpty() ? "(unknown)" : name.toUtf8().constData());
    }
    return 0;
}
