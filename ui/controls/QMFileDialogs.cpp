#include "ui/controls/QMFileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QMimeDatabase>

QString CutToFileNamePart(const QString& FileName) {
    const qsizetype cut = std::max(FileName.lastIndexOf(u'\\'), FileName.lastIndexOf(u':'));
    return cut < 0 ? FileName : FileName.mid(cut + 1);
}

namespace {

QMimeType MimeTypeByName(const QFileInfo& Info) {
    return QMimeDatabase().mimeTypeForFile(Info, QMimeDatabase::MatchExtension);
}

} // namespace

QIcon TQMFileIconProvider::icon(const QFileInfo& Info) const {
    // Folders, drives and the root are told apart without reading anything.
    if (Info.isDir() || Info.isRoot())
        return QFileIconProvider::icon(Info);
    const QMimeType mime = MimeTypeByName(Info);
    return QIcon::fromTheme(mime.iconName(), QIcon::fromTheme(mime.genericIconName(), icon(File)));
}

QString TQMFileIconProvider::type(const QFileInfo& Info) const {
    if (Info.isDir() || Info.isRoot())
        return QFileIconProvider::type(Info);
    const QMimeType mime = MimeTypeByName(Info);
    return mime.comment().isEmpty() ? mime.name() : mime.comment();
}

void TQMFileDialog::PrepareForShow() {
    if (FFileName.isEmpty())
        return;
    FFileName = CutToFileNamePart(FFileName);
#ifndef Q_OS_WIN
    // Here '/' is the folder separator the dialog stores, and the preset is meant to be the bare
    // name in the dialog's folder.
    FFileName = QFileInfo(FFileName).fileName();
#endif
}

bool TQMFileDialog::Execute(QWidget* Parent) {
    PrepareForShow();
    // The dialog keeps a pointer to the provider: it must outlive the dialog.
    TQMFileIconProvider iconProvider;
    QFileDialog dialog(Parent, FTitle, FFolder, FFilter);
    dialog.setIconProvider(&iconProvider);
    dialog.setAcceptMode(FKind == Kind::Open ? QFileDialog::AcceptOpen : QFileDialog::AcceptSave);
    dialog.setFileMode(FKind != Kind::Open ? QFileDialog::AnyFile
                       : FMultiple         ? QFileDialog::ExistingFiles
                                           : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(FDefaultExt);
    dialog.setOption(QFileDialog::ReadOnly, false);
    // Projects come as sample.qlp and SAMPLE.QLP alike: the pattern ignores letter case.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (!FFileName.isEmpty())
        dialog.selectFile(FFolder.isEmpty() ? FFileName : QDir(FFolder).filePath(FFileName));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return false;
    SetFileNames(dialog.selectedFiles());
    return true;
}
