#include "ui/controls/QMFileDialogs.h"

#include <QFileDialog>
#include <QFileInfo>

QString CutToFileNamePart(const QString& FileName) {
    const qsizetype cut = std::max(FileName.lastIndexOf(u'\\'), FileName.lastIndexOf(u':'));
    return cut < 0 ? FileName : FileName.mid(cut + 1);
}

void TQMFileDialog::PrepareForShow() {
    if (FFileName.isEmpty())
        return;
    FFileName = CutToFileNamePart(FFileName);
#ifndef Q_OS_WIN
    // Here '/' is the folder separator the dialog stores, and the preset is meant to be the bare
    // name with the folder left to the platform.
    FFileName = QFileInfo(FFileName).fileName();
#endif
}

bool TQMFileDialog::Execute(QWidget* Parent) {
    PrepareForShow();
    QFileDialog dialog(Parent, FTitle, QString(), FFilter);
    dialog.setAcceptMode(FKind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(FKind == Kind::Open ? QFileDialog::ExistingFile : QFileDialog::AnyFile);
    dialog.setDefaultSuffix(FDefaultExt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    if (!FFileName.isEmpty())
        dialog.selectFile(FFileName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    FFileName = dialog.selectedFiles().constFirst();
    return true;
}
