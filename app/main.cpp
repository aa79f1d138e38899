#include "ui/main/MainformUnit.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Phrasebench"));
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationDisplayName(QStringLiteral("Quillmark Language Editor"));

    TMainform mainform;
    mainform.show();
    mainform.ShowStartUpDialog();
    return QApplication::exec();
}
