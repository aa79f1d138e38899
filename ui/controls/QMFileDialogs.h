#pragma once

#include <QFileIconProvider>
#include <QString>
#include <QStringList>

class QWidget;

// Cuts a preset file name down to its bare name: everything after the last backslash or colon.
// Only those two characters separate ("C:/Projects/German.qlp" gives "/Projects/German.qlp").
QString CutToFileNamePart(const QString& FileName);

// Icons and type names for the file dialogs, decided from a file's name alone. The toolkit's own
// provider reads a file whose name does not tell its type, and a file such as /proc/kmsg never
// answers that read: typing its path into the dialog would freeze the editor.
class TQMFileIconProvider : public QFileIconProvider {
public:
    using QFileIconProvider::icon;
    QIcon icon(const QFileInfo& Info) const override;
    QString type(const QFileInfo& Info) const override;
};

// The settings and memory of one file dialog of the main window. Each dialog offers the name
// last chosen in it, cut to its bare name, in the folder its user sets.
class TQMFileDialog {
public:
    enum class Kind { Open, Save };

    TQMFileDialog(Kind DialogKind, QString Title, QString Filter, QString DefaultExt)
        : FKind(DialogKind), FTitle(std::move(Title)), FFilter(std::move(Filter)), FDefaultExt(std::move(DefaultExt)) {}
    virtual ~TQMFileDialog() = default;

    Kind DialogKind() const { return FKind; }
    QString Title() const { return FTitle; }
    // One entry, description then pattern, e.g. "Quillmark Language Project (*.Qlp)". The
    // pattern matches names in any letter case.
    QString Filter() const { return FFilter; }
    QString DefaultExt() const { return FDefaultExt; }
    // The full path last confirmed, or the preset before the dialog is shown.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& FileName) {
        FFileName = FileName;
        FFileNames.clear();
    }
    // An Open dialog that takes several files at once; FileName is then the first of them.
    bool Multiple() const { return FMultiple; }
    void SetMultiple(bool Multiple) { FMultiple = Multiple; }
    // The files last confirmed: those chosen in a Multiple dialog, else FileName alone (none when
    // it is empty).
    QStringList FileNames() const {
        return !FFileNames.isEmpty() ? FFileNames : FFileName.isEmpty() ? QStringList() : QStringList{FFileName};
    }
    void SetFileNames(const QStringList& FileNames) {
        FFileName = FileNames.isEmpty() ? QString() : FileNames.front();
        FFileNames = FileNames;
    }
    // The folder the dialog opens in, and in which the preset name is meant; empty leaves the
    // folder to the platform.
    QString Folder() const { return FFolder; }
    void SetFolder(const QString& Folder) { FFolder = Folder; }

    // Applies the preset cut; Execute calls it, and so does anything standing in for the dialog.
    void PrepareForShow();
    // Shows the platform dialog modally; true when the user confirmed a file (FileName holds it).
    bool Execute(QWidget* Parent = nullptr);

private:
    Kind FKind;
    QString FTitle;
    QString FFilter;
    QString FDefaultExt;
    QString FFileName;
    QStringList FFileNames;
    QString FFolder;
    bool FMultiple = false;
};

class TQMOpenDialog : public TQMFileDialog {
public:
    TQMOpenDialog(QString Title, QString Filter, QString DefaultExt)
        : TQMFileDialog(Kind::Open, std::move(Title), std::move(Filter), std::move(DefaultExt)) {}
};

class TQMSaveDialog : public TQMFileDialog {
public:
    TQMSaveDialog(QString Title, QString Filter, QString DefaultExt)
        : TQMFileDialog(Kind::Save, std::move(Title), std::move(Filter), std::move(DefaultExt)) {}
};
