#include "ui/main/ApplicationSetup.h"
#include "ui/main/MainformUnit.h"

#include <QApplication>

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetUpApplication();

    TMainform mainform;
    mainform.show();
    mainform.ShowStartUpDialog();
    return QApplication::exec();
}
