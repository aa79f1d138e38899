/*
 * Runs qmlang for a test in one of two ways and returns its exit code and both output streams as
 * bytes. RunInProcess hands RunQmlang two in-memory buffers; RunBinary starts the built program
 * with the given environment.
 */
#include "tests/cli/CliTestUtil.h"

#include "cli/QMLangCommands.h"

#include <QBuffer>
#include <QProcess>

TQMRun RunInProcess(const QStringList& Arguments) {
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    TQMRun run;
    run.Exit = RunQmlang(Arguments, out, err);
    run.Out = out.data();
    run.Err = err.data();
    return run;
}

TQMRun RunBinary(const QStringList& Arguments, const QProcessEnvironment& Environment) {
    QProcess process;
    process.setProcessEnvironment(Environment);
    process.start(QStringLiteral(QMLANG_PATH), Arguments);
    TQMRun run;
    // After two minutes, or on a crash, the failure is recorded and Exit stays -1.
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "qmlang did not finish normally: " << process.errorString().toStdString();
        return run;
    }
    run.Exit = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}
