#include "ui/main/ApplicationSetup.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/ProjectPreload.h"
#include "ui/session/SessionChecks.h"

#include <QApplication>

#include <cstdio>
#include <optional>

namespace {

QList<QByteArray> ArgumentBytes(int argc, char* argv[]) {
    QList<QByteArray> arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QByteArray(argv[i]);
    return arguments;
}

// Help, version or a usage error: printed, and the program ends with the returned code; -1 when
// the window is to be shown.
int Answer(const TQMEditorCommandLine& Line) {
    switch (Line.Action) {
    case TQMEditorCommandLine::TQMAction::Help:
    case TQMEditorCommandLine::TQMAction::Version:
        std::fputs(Line.Text.toUtf8().constData(), stdout);
        return 0;
    case TQMEditorCommandLine::TQMAction::Fail:
        std::fputs((QStringLiteral("qmlangedit: ") + Line.Text + u'\n').toUtf8().constData(), stderr);
        return kEditorUsageExit;
    case TQMEditorCommandLine::TQMAction::Run:
        break;
    }
    return -1;
}

} // namespace

int main(int argc, char* argv[]) {
    // Help and version need no display, so they are answered before the window system is
    // reached. The toolkit's own options (-platform, -style) are known only once the application
    // has taken them out of the arguments: a line that holds one is read again then.
    const TQMEditorCommandLine early = ParseEditorCommandLine(ArgumentBytes(argc, argv));
    if (early.Action == TQMEditorCommandLine::TQMAction::Help ||
        early.Action == TQMEditorCommandLine::TQMAction::Version)
        return Answer(early);

    // The named project is read while the toolkit starts and the window is built; Open takes
    // that read when the file is still the one read (ProjectPreload.h).
    std::optional<TQMProjectPreload> preload;
    if (early.Action == TQMEditorCommandLine::TQMAction::Run && !early.ProjectFile.isEmpty())
        preload.emplace(early.ProjectFile);
    QApplication application(argc, argv);
    SetUpApplication();
    const TQMEditorCommandLine line = ParseEditorCommandLine(ArgumentBytes(argc, argv));
    if (const int code = Answer(line); code >= 0)
        return code;

    // Spelling, glossary and fit for every project the editor shows.
    TQMSessionChecks::SetOnByDefault(true);
    TMainform mainform;
    mainform.show();
    mainform.ShowStartUpDialog(line.ProjectFile, line.ProjectFault);
    return QApplication::exec();
}
