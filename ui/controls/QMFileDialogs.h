#pragma once

#include <QString>

class QWidget;

// Cuts a preset file name down to its bare name: everything after the last backslash or colon.
// Only those two characters separate ("C:/Projects/German.qlp" gives "/Projects/German.qlp").
QString CutToFileNamePart(const QString& FileName);

// The settings and memory of one file dialog of the main window. Each dialog offers the name
// last chosen in it, cut to its bare name, and never presets a folder.
class TQMFileDialog {
public:
    enum class Kind { Open, Save };

    TQMFileDialog(Kind DialogKind, QString Title, QString Filter, QString DefaultExt)
        : FKind(DialogKind), FTitle(std::move(Title)), FFilter(std::move(Filter)), FDefaultExt(std::move(DefaultExt)) {}
    virtual ~TQMFileDialog() = default;

    Kind DialogKind() const { return FKind; }
    QString Title() const { return FTitle; }
    QString Filter() const { return FFilter; }
    QString DefaultExt() const { return FDefaultExt; }
    // The full path last confirmed, or the preset before the dialog is shown.
    QString FileName() const { return FFileName; }
    void SetFileName(const QString& FileName) { FFileName = FileName; }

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
