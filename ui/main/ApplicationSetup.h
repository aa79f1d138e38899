#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// Names the application the way the editor's settings and windows expect; call it once, right
// after the QApplication is created.
void SetUpApplication();

// What the editor's command line asks for: qmlangedit [--help | --version] [PROJECT.qlp].
struct TQMEditorCommandLine {
    enum class TQMAction {
        Run,     // show the window, and open ProjectFile when one is named
        Help,    // print Text to standard output and end
        Version, // likewise
        Fail,    // a usage error: print Text to standard error and end with kEditorUsageExit
    };
    TQMAction Action = TQMAction::Run;
    QString Text;
    // The project named on the command line, as an absolute path; empty when none is named.
    QString ProjectFile;
    // Why the named project cannot be opened (its name is not UTF-8); the window reports it as a
    // failed Open.
    QString ProjectFault;
};

// The exit code of a usage error, as qmlang's.
inline constexpr int kEditorUsageExit = 2;

// Arguments as the program received them, the program's name first. File names are bytes and
// read as UTF-8, as qmlang reads them.
TQMEditorCommandLine ParseEditorCommandLine(const QList<QByteArray>& Arguments);
// "qmlangedit 4.0".
QString EditorVersion();
