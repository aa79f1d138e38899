#pragma once

#include "files/TranslationExchange.h"
#include "operations/StringChecks.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

class QIODevice;

// The commands of qmlang. Each returns the process exit code and writes only to the two devices
// it is given, so tests can run them in-process and read what they printed.
inline constexpr int kExitOk = 0;
inline constexpr int kExitFindings = 1; // check found problems
inline constexpr int kExitError = 2;    // usage error, unreadable or invalid input, failed write

struct TQMCliContext {
    QIODevice& Out;
    QIODevice& Err;
    // Go on with the readable part of a project file that ends inside a record.
    bool Salvage = false;
    // Why writing to Out failed; empty while it works.
    QString OutError;
};

int CommandStats(TQMCliContext& Context, const QString& Project);
// OutFile empty: the JSON goes to Context.Out.
int CommandToJson(TQMCliContext& Context, const QString& Project, const QString& OutFile);
int CommandFromJson(TQMCliContext& Context, const QString& JsonFile, const QString& OutFile);
int CommandResave(TQMCliContext& Context, const QString& Project, const QString& OutFile);
// Project is the translator's old project, Master the new master.
int CommandMerge(TQMCliContext& Context, const QString& Project, const QString& Master, const QString& OutFile);
int CommandExportLng(TQMCliContext& Context, const QString& Project, const QString& OutFile, bool Raw, bool Official);
int CommandExportCsv(TQMCliContext& Context, const QString& Project, const QString& OutFile);
// The whole project as XLIFF 1.2 or PO for a translation tool.
int CommandExportTranslations(TQMCliContext& Context, const QString& Project, const QString& OutFile,
                              TQMExchangeFormat Format);
// The translations of an exchange file put into Project, written as OutFile; the report goes to Out.
int CommandImportTranslations(TQMCliContext& Context, const QString& Project, const QString& InFile,
                              const QString& OutFile, TQMExchangeFormat Format, TQMImportOptions Options = {});
// What check is asked to do.
struct TQMCheckOptions {
    TQMCheckSelection Selection = TQMCheckSelection::All();
    // Honour PROJECT.qlp.checks.json; --no-ignore shows everything.
    bool UseIgnores = true;
    bool Json = false;
    // --checks was given. The spelling and fit checks depend on what is installed (a dictionary,
    // a font), so they run only when named.
    bool ChecksGiven = false;
    // spelling: --dictionary, the dictionary to use instead of the project language's.
    QString Dictionary;
    // fit: --font, --font-size and --font-file, the interface font (default: DefaultFitFamily(),
    // 11 pixels).
    QString FontFamily;
    int FontPixelSize = 11;
    QString FontFile;
};
// Exit code 1 when a finding is left after the ignores, 0 when none. A damaged ignore file is
// reported on Context.Err as a warning and the check goes on without it: its findings then show,
// which is what makes a build fail, and the exit code stays that of the findings.
int CommandCheck(TQMCliContext& Context, const QString& Project, const TQMCheckOptions& Options = {});
// The backups the editor keeps in DataFolder of Project, newest first.
int CommandBackups(TQMCliContext& Context, const QString& DataFolder, const QString& Project);
// The editor's recovery copies in DataFolder.
int CommandRecovery(TQMCliContext& Context, const QString& DataFolder);
// The work of the recovery copy Copy (its description, copy or journal file) written as OutFile,
// a journal replayed over its base; the project file itself is never written.
int CommandRecover(TQMCliContext& Context, const QString& DataFolder, const QString& Copy, const QString& OutFile);

// Fills the empty translations of Project from exact matches and writes OutFile: the projects
// From in turn, then the memory (MemoryFile; the editor's when empty). With From given and no
// MemoryFile, the projects alone, so that a build does not depend on what one machine's memory
// holds. Do-not-translate strings stay as they are; filled strings are complete only with Complete.
int CommandPretranslate(TQMCliContext& Context, const QString& Project, const QString& OutFile,
                        const QString& MemoryFile, const QStringList& From, bool Complete);
// The translation memory (MemoryFile; the editor's when empty).
int CommandMemoryImport(TQMCliContext& Context, const QString& MemoryFile, const QStringList& Files);
int CommandMemoryExport(TQMCliContext& Context, const QString& MemoryFile, const QString& OutFile);
int CommandMemoryStats(TQMCliContext& Context, const QString& MemoryFile);
// Keeps a damaged or newer memory file under another name and starts a new one.
int CommandMemoryStartNew(TQMCliContext& Context, const QString& MemoryFile);

// Gives the process the editor's organization and application names, which decide where
// QStandardPaths puts the data folder: qmlang then finds the editor's backups and recovery copies.
void UseEditorNames();
// The editor's data folder as QStandardPaths gives it for the names UseEditorNames sets.
QString EditorDataFolder();

// The whole command line without the program name: picks the command, checks its arguments and
// options, and runs it.
int RunQmlang(const QStringList& Arguments, QIODevice& Out, QIODevice& Err);
// The same from the bytes the system passed. A file name is bytes; one that the local 8-bit
// encoding (UTF-8) cannot carry is refused, since Qt would turn its bad bytes into U+FFFD and
// read another file, or write one under a name nobody gave.
int RunQmlang(const QList<QByteArray>& Arguments, QIODevice& Out, QIODevice& Err);

QString QmlangUsage();
QString QmlangVersion();
