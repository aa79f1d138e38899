#include "ui/main/ApplicationSetup.h"

#include "files/FileNameArgument.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QFileInfo>
#include <QStringList>

#ifndef QM_VERSION_TEXT
#define QM_VERSION_TEXT "4.0"
#endif

void SetUpApplication() {
    // The per-user settings live under Quillmark/Phrasebench.
    QApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QApplication::setApplicationName(QStringLiteral("Phrasebench"));
    // No display name is set on purpose: the X11 and Wayland platforms append it to every window
    // title that does not already end with it ("Go To — Quillmark Language Editor"), and each
    // window here carries its exact caption. The main window's caption starts with the program's
    // name, which is what the task bar shows.
}

QString EditorVersion() {
    return QStringLiteral("qmlangedit " QM_VERSION_TEXT);
}

TQMEditorCommandLine ParseEditorCommandLine(const QList<QByteArray>& Arguments) {
    TQMEditorCommandLine line;
    QStringList names;
    // Names that are not UTF-8 and why, by their place among the arguments.
    QList<QString> faults;
    for (const QByteArray& argument : Arguments) {
        QString name;
        QString fault;
        DecodeFileNameArgument(argument, name, fault);
        names << name;
        faults << fault;
    }

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Quillmark Language Editor: translates Quillmark language "
                                                    "projects (.qlp)."));
    // Not addHelpOption: it adds --help-all, whose toolkit options only the toolkit's own help
    // printer shows.
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Displays help on the command line options."));
    parser.addOption(help);
    const QCommandLineOption version = parser.addVersionOption();
    parser.addPositionalArgument(QStringLiteral("project"), QStringLiteral("The project file to open at start."),
                                 QStringLiteral("[PROJECT.qlp]"));
    if (!parser.parse(names)) {
        line.Action = TQMEditorCommandLine::TQMAction::Fail;
        line.Text = parser.errorText() + QStringLiteral("\nqmlangedit --help lists the options.");
        return line;
    }
    // Help and version win wherever they stand, as in qmlang.
    if (parser.isSet(help)) {
        line.Action = TQMEditorCommandLine::TQMAction::Help;
        // The usage line names the program as installed, not the path it was started by.
        const QString text = parser.helpText();
        line.Text =
            QStringLiteral("Usage: qmlangedit") + text.mid(text.indexOf(QStringLiteral(" [options]"))) +
            QStringLiteral("\nTo look around, open the sample project the build makes (build/examples/sample.qlp; "
                           "scripts/run opens a copy of it) and follow the tour in README.md.\n");
        return line;
    }
    if (parser.isSet(version)) {
        line.Action = TQMEditorCommandLine::TQMAction::Version;
        line.Text = EditorVersion() + u'\n';
        return line;
    }
    const QStringList projects = parser.positionalArguments();
    if (projects.size() > 1) {
        line.Action = TQMEditorCommandLine::TQMAction::Fail;
        line.Text = QStringLiteral("%1 projects named; the editor opens one project at a time.\n"
                                   "qmlangedit --help lists the options.")
                        .arg(projects.size());
        return line;
    }
    if (projects.isEmpty())
        return line;
    // The one positional argument is the last name that is no option (or follows "--").
    const qsizetype place = names.lastIndexOf(projects.front());
    if (place >= 0 && !faults[place].isEmpty()) {
        line.ProjectFault = faults[place] + QStringLiteral("; the editor takes file names in UTF-8 only");
        return line;
    }
    line.ProjectFile = QFileInfo(projects.front()).absoluteFilePath();
    return line;
}
