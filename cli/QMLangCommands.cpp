/*
 * Implements the qmlang command-line tool. RunQmlang decodes and parses the arguments against
 * kCommands, one table that drives the usage text, the options each command accepts and dispatch,
 * then calls one Command function with a TQMCliContext. The shared helpers load and save, print
 * one-line errors on Err and return kExitError. Results go through Print, so a failed write to
 * standard output is remembered in Context.OutError and turned into a failure by Finish. Commands
 * that write a file refuse an output that resolves to their own input.
 */
#include "cli/QMLangCommands.h"

#include "cli/CheckEngines.h"
#include "files/BoundedFile.h"
#include "files/CheckIgnores.h"
#include "files/ExportLangProjectDB.h"
#include "files/FileNameArgument.h"
#include "files/GlossaryFile.h"
#include "files/LoadLangProjectDB.h"
#include "files/MessageText.h"
#include "files/ProjectBackups.h"
#include "files/ProjectJson.h"
#include "files/RecoveryStore.h"
#include "files/SaveLangProjectDB.h"
#include "model/LangIDTable.h"
#include "model/LangProjectDB.h"
#include "operations/GlossaryCheck.h"
#include "operations/MergeLangProjectDB.h"
#include "operations/Pretranslate.h"
#include "operations/ProjectChecker.h"
#include "operations/Statistics.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QJsonArray>
#include <QJsonDocument>
#include <QLocale>
#include <QStandardPaths>

#include "memory/TranslationMemory.h"

#ifndef QM_VERSION_TEXT
// Used only when the build defines no version; QmlangVersion pastes it into a literal, so it must
// be a string literal.
#define QM_VERSION_TEXT "4.0"
#endif

namespace {

// True only when every byte was written; a short write counts as a failure.
bool PrintLine(QIODevice& Device, const QString& Line) {
    const QByteArray bytes = Line.toUtf8() + '\n';
    return Device.write(bytes) == bytes.size();
}

// A message is one line whatever the files it quotes hold.
int Fail(TQMCliContext& Context, const QString& Message) {
    // Always returns kExitError, so callers can write "return Fail(...)".
    PrintLine(Context.Err, QStringLiteral("qmlang: ") + OneLine(Message));
    return kExitError;
}

// Results on standard output; a failed write (a full disk behind a redirection) is remembered
// so that the command does not report success for output nobody got.
void Print(TQMCliContext& Context, const QString& Line) {
    // After one failed write, later lines are dropped rather than tried again, so the first error
    // is the one reported.
    if (Context.OutError.isEmpty() && !PrintLine(Context.Out, Line)) {
        Context.OutError = Context.Out.errorString();
        // A device may give no error text; the fixed one keeps OutError non-empty, and that is
        // what marks the failure.
        if (Context.OutError.isEmpty())
            Context.OutError = QStringLiteral("write failed");
    }
}

int Finish(TQMCliContext& Context, int ExitCode) {
    // Must be the last step of any command that printed with Print: even a successful command
    // leaves with kExitError here when standard output failed.
    if (!Context.OutError.isEmpty())
        return Fail(Context, QStringLiteral("Cannot write to standard output: %1").arg(Context.OutError));
    return ExitCode;
}

// Reads a project; prints why not when it cannot be used. A cut file is usable only with --salvage,
// and even then the user is told what was lost.
bool LoadProject(TQMCliContext& Context, const QString& FileName, TQMLangProjectDB& ProjectDB) {
    TQMLangProjectReader reader;
    const TQMLoadResult result = reader.LoadProjectDB(FileName, ProjectDB);
    if (result)
        return true;
    QString message = result.Message();
    // The reason is added only for damage, e.g. "MESSAGE (REASON); --salvage goes on with them"
    // without --salvage.
    if (result.IsDamaged() && !result.Reason.isEmpty())
        message += QStringLiteral(" (%1)").arg(result.Reason);
    // With --salvage a damaged file is used as far as it was read and the call returns true; any
    // other failure stops the command whatever the options.
    if (result.IsDamaged() && Context.Salvage) {
        PrintLine(Context.Err,
                  QStringLiteral("qmlang: warning: ") + OneLine(message) + QStringLiteral("; going on with them"));
        return true;
    }
    if (result.IsDamaged())
        message += QStringLiteral("; --salvage goes on with them");
    Fail(Context, message);
    return false;
}

int Written(TQMCliContext& Context, const TQMWriteResult& Result) {
    // Turns a write result into an exit code, printing its message when it failed.
    return Result ? kExitOk : Fail(Context, Result.Message());
}

int SaveProject(TQMCliContext& Context, const QString& FileName, const TQMLangProjectDB& ProjectDB) {
    TQMLangProjectWriter writer;
    return Written(Context, writer.SaveProjectDB(FileName, ProjectDB));
}

bool ReadWholeFile(TQMCliContext& Context, const QString& FileName, const TQMFileBound& Bound, QByteArray& Data) {
    // Bound caps how much is read; the read's own message is printed as it is.
    if (const TQMLoadResult read = ReadBoundedFile(FileName, Bound, Data); !read) {
        Fail(Context, read.Message());
        return false;
    }
    return true;
}

// An export or a JSON dump written over the project it was made from would destroy the project:
// one swapped argument must not cost a translator their work.
bool WouldOverwriteProject(TQMCliContext& Context, const QString& Project, const QString& OutFile) {
    const QFileInfo project(Project);
    const QFileInfo out(OutFile);
    // A missing output cannot be the project. Canonical paths resolve links and "." or "..", so
    // "dir/../p.qlp" matches "p.qlp".
    if (!out.exists() || project.canonicalFilePath() != out.canonicalFilePath())
        return false;
    Fail(Context, QStringLiteral("\"%1\" is the project being read; choose another output file").arg(OutFile));
    return true;
}

// What the command line gave a command: its file names, in order, and the export options.
struct TQMCommandArguments {
    // The positional arguments, "-" and everything after "--" included, with the options taken
    // out.
    QStringList Files;
    bool Raw = false;
    bool Official = false;
    // Filled by --checks, --no-ignore, --format and the engine options; only check uses it.
    TQMCheckOptions Check;
    // Only CompleteChanged is set, by --complete-changed.
    TQMImportOptions Import;
    QString Memory;   // --memory FILE
    QStringList From; // --from OLD.qlp, in order
    // Set by --complete, which only pretranslate accepts.
    bool Complete = false;
    // The I-th file name; empty when the command takes it and it was left out.
    QString File(qsizetype I) const { return I < Files.size() ? Files[I] : QString(); }
};

// One row of kCommands; Run gets the parsed arguments only after their file count has been checked
// against MinArguments and MaxArguments.
struct TQMCommandInfo {
    const char* Name;
    // These count file names, not options; memory allows 1 << 20 so that its action and any number
    // of files fit.
    int MinArguments;
    int MaxArguments;
    bool ReadsProject;  // accepts --salvage
    bool ExportOptions; // accepts --raw and --official
    bool CheckOptions;  // accepts --checks, --no-ignore and --format
    const char* Synopsis;
    const char* Purpose;
    int (*Run)(TQMCliContext& Context, const TQMCommandArguments& Arguments);
    // The defaulted members come last, so rows that do not use them can leave them out.
    bool ImportOptions = false; // accepts --complete-changed
    bool MemoryOptions = false; // accepts --memory (and, for pretranslate, --from and --complete)
};

// Declared first because the memory row names it as its Run.
int RunMemoryCommand(TQMCliContext& Context, const TQMCommandArguments& Arguments);

// The one list of commands: usage, option checks and dispatch all read it.
constexpr TQMCommandInfo kCommands[] = {
    {"stats", 1, 1, true, false, false, "PROJECT.qlp", "print the four statistic numbers",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandStats(C, A.File(0)); }},
    {"to-json", 1, 2, true, false, false, "PROJECT.qlp [OUT.json]",
     "write the project as JSON (to standard output without OUT.json)",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandToJson(C, A.File(0), A.File(1)); }},
    {"from-json", 2, 2, false, false, false, "IN.json OUT.qlp", "write the project described by IN.json",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandFromJson(C, A.File(0), A.File(1)); }},
    {"resave", 2, 2, true, false, false, "IN.qlp OUT.qlp", "read a project and write it again",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandResave(C, A.File(0), A.File(1)); }},
    {"merge", 3, 3, true, false, false, "PROJECT.qlp MASTER.qlp OUT.qlp",
     "carry the translations of PROJECT into the new MASTER",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandMerge(C, A.File(0), A.File(1), A.File(2)); }},
    {"export-lng", 2, 2, true, true, false, "PROJECT.qlp OUT.lng [--raw] [--official]",
     "write the language file (compressed, not official)",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         // Raw turns compression off in CommandExportLng; only rows with ExportOptions set accept
         // the two flags.
         return CommandExportLng(C, A.File(0), A.File(1), A.Raw, A.Official);
     }},
    {"export-csv", 2, 2, true, false, false, "PROJECT.qlp OUT.csv", "write one CSV line per string",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandExportCsv(C, A.File(0), A.File(1)); }},
    {"export-xliff", 2, 2, true, false, false, "PROJECT.qlp OUT.xlf",
     "write the project as XLIFF 1.2 for a translation tool",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         return CommandExportTranslations(C, A.File(0), A.File(1), TQMExchangeFormat::Xliff);
     }},
    {"import-xliff", 3, 3, true, false, false, "PROJECT.qlp IN.xlf OUT.qlp [--complete-changed]",
     "write PROJECT with the translations and completion marks of IN.xlf; print what changed",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         // The trailing true after the lambda sets ImportOptions, so only the two import rows
         // accept --complete-changed.
         return CommandImportTranslations(C, A.File(0), A.File(1), A.File(2), TQMExchangeFormat::Xliff, A.Import);
     },
     true},
    {"export-po", 2, 2, true, false, false, "PROJECT.qlp OUT.po", "write the project as a gettext PO file",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         return CommandExportTranslations(C, A.File(0), A.File(1), TQMExchangeFormat::Po);
     }},
    {"import-po", 3, 3, true, false, false, "PROJECT.qlp IN.po OUT.qlp [--complete-changed]",
     "write PROJECT with the translations and completion marks of IN.po; print what changed",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         return CommandImportTranslations(C, A.File(0), A.File(1), A.File(2), TQMExchangeFormat::Po, A.Import);
     },
     true},
    {"check", 1, 1, true, false, true, "PROJECT.qlp [--checks ID,...] [--no-ignore] [--format text|json]",
     "list what the checks find in the translations (qmlang --help lists the checks)",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandCheck(C, A.File(0), A.Check); }},
    {"backups", 1, 1, false, false, false, "PROJECT.qlp", "list the backups the editor kept of PROJECT, newest first",
     [](TQMCliContext& C, const TQMCommandArguments& A) { return CommandBackups(C, EditorDataFolder(), A.File(0)); }},
    {"recovery", 0, 0, false, false, false, "", "list the editor's recovery copies, newest first",
     [](TQMCliContext& C, const TQMCommandArguments&) { return CommandRecovery(C, EditorDataFolder()); }},
    {"pretranslate", 2, 2, true, false, false, "PROJECT.qlp OUT.qlp [--memory FILE] [--from OLD.qlp ...] [--complete]",
     "fill empty translations from exact matches in earlier projects and the translation memory",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         return CommandPretranslate(C, A.File(0), A.File(1), A.Memory, A.From, A.Complete);
     },
     false, true},
    {"memory", 1, 1 << 20, false, false, false, "import FILE... | export OUT.tmx | stats | start-new [--memory FILE]",
     "the translation memory: import projects and TMX files, export TMX, count the entries, or keep a damaged "
     "memory aside and start a new one",
     RunMemoryCommand, false, true},
    {"recover", 2, 2, false, false, false, "COPY OUT.qlp",
     "write the work a recovery copy or journal holds (COPY: a file qmlang recovery lists) as OUT.qlp",
     [](TQMCliContext& C, const TQMCommandArguments& A) {
         // Backups, recovery and recover work in the editor's data folder, which is looked up when
         // the command runs.
         return CommandRecover(C, EditorDataFolder(), A.File(0), A.File(1));
     }},
};

int RunMemoryCommand(TQMCliContext& Context, const TQMCommandArguments& Arguments) {
    // File(0) is the action word, so the row's MinArguments of 1 makes an action required; the
    // rest are the action's files.
    const QString action = Arguments.File(0);
    const QStringList files = Arguments.Files.mid(1);
    // Usage errors show only the action's own form, e.g. "qmlang memory export OUT.tmx [--memory
    // FILE]".
    const auto usage = [&Context](const QString& Line) {
        PrintLine(Context.Err, QStringLiteral("qmlang: usage: qmlang memory %1 [--memory FILE]").arg(Line));
        return kExitError;
    };
    // import needs at least one file, export exactly one, and stats and start-new none.
    if (action == QStringLiteral("import"))
        return files.isEmpty() ? usage(QStringLiteral("import FILE..."))
                               : CommandMemoryImport(Context, Arguments.Memory, files);
    if (action == QStringLiteral("export"))
        return files.size() != 1 ? usage(QStringLiteral("export OUT.tmx"))
                                 : CommandMemoryExport(Context, Arguments.Memory, files.front());
    if (action == QStringLiteral("stats"))
        return !files.isEmpty() ? usage(QStringLiteral("stats")) : CommandMemoryStats(Context, Arguments.Memory);
    if (action == QStringLiteral("start-new"))
        return !files.isEmpty() ? usage(QStringLiteral("start-new")) : CommandMemoryStartNew(Context, Arguments.Memory);
    return Fail(Context,
                QStringLiteral("memory: unknown action \"%1\"; it is import, export, stats or start-new").arg(action));
}

// The options of the spelling and fit engines (check only).
bool IsEngineOption(const QString& Option) {
    // The only options that carry values for spelling and fit; their values go through
    // SetEngineOption.
    return Option == QStringLiteral("--dictionary") || Option == QStringLiteral("--font") ||
           Option == QStringLiteral("--font-size") || Option == QStringLiteral("--font-file");
}

bool SetEngineOption(const QString& Option, const QString& Value, TQMCheckOptions& Check, QString& Error) {
    // An empty value is refused for all four, e.g. "--font=" gives "--font needs a value".
    if (Value.isEmpty()) {
        Error = QStringLiteral("%1 needs a value").arg(Option);
        return false;
    }
    if (Option == QStringLiteral("--dictionary")) {
        Check.Dictionary = Value;
    } else if (Option == QStringLiteral("--font")) {
        Check.FontFamily = Value;
    } else if (Option == QStringLiteral("--font-file")) {
        Check.FontFile = Value;
    } else {
        // Whatever is left is --font-size, since IsEngineOption lets only these four through.
        bool ok = false;
        Check.FontPixelSize = Value.toInt(&ok);
        // e.g. "12" is accepted, while "3", "201" and "12px" are refused; the command stops on the
        // error, so the size already stored is never used.
        if (!ok || Check.FontPixelSize < 4 || Check.FontPixelSize > 200) {
            Error = QStringLiteral("--font-size takes a size in pixels from 4 to 200, not \"%1\"").arg(Value);
            return false;
        }
    }
    return true;
}

QString CommandLine(const TQMCommandInfo& Command) {
    const QLatin1StringView synopsis(Command.Synopsis);
    // The space comes only with a synopsis, so "recovery" prints as "qmlang recovery" with no
    // trailing blank.
    return QStringLiteral("qmlang %1%2%3")
        .arg(QLatin1StringView(Command.Name), synopsis.isEmpty() ? QString() : QStringLiteral(" "), synopsis);
}

QString UsageLine(const TQMCommandInfo& Command) {
    QString line = CommandLine(Command);
    // --salvage is added only to the usage lines of errors; the --help list explains it among the
    // options.
    if (Command.ReadsProject)
        line += QStringLiteral(" [--salvage]");
    return line;
}

} // namespace

QString QmlangVersion() {
    // The version is pasted into the literal, e.g. "qmlang 4.0" with the default.
    return QStringLiteral("qmlang " QM_VERSION_TEXT);
}

QString QmlangUsage() {
    QString usage = QStringLiteral("Usage:\n");
    // Each command gets its synopsis line and an indented purpose line, in kCommands order.
    for (const auto& command : kCommands)
        usage += QStringLiteral("  %1\n      %2\n").arg(CommandLine(command), QLatin1StringView(command.Purpose));
    usage += QStringLiteral("  qmlang --help | --version\n"
                            "\n"
                            "Options:\n"
                            "  --salvage            go on with the readable part of a cut project file (every\n"
                            "                       command that reads a .qlp); the warning is still printed\n"
                            "  --raw                export-lng: write the item table uncompressed\n"
                            "  --official           export-lng: mark the language file as official\n"
                            "  --checks ID,...      check: run only these checks (all when not given)\n"
                            "  --no-ignore          check: show what PROJECT.qlp.checks.json silences\n"
                            "  --format text|json   check: one line per finding (default), or a JSON array\n"
                            "  --memory FILE        pretranslate, memory: use this translation memory rather than\n"
                            "                       the editor's\n"
                            "  --from OLD.qlp       pretranslate: take translations from this project (repeatable)\n"
                            "  --complete           pretranslate: mark the strings it fills complete\n"
                            "  --dictionary PATH    check: the Hunspell dictionary (.dic) for spelling instead of\n"
                            "                       the one of the project's language\n"
                            "  --font FAMILY, --font-size PX, --font-file PATH\n"
                            "                       check: the interface font fit measures in (default Tahoma,\n"
                            "                       else the system's, 11 pixels); results depend on the font\n"
                            "spelling and fit run only when --checks names them.\n"
                            "\n"
                            "Checks (E error, W warning):\n");
    // The list comes from AllCheckKinds; ids are padded to 17 columns, e.g. "spelling" gets nine
    // spaces before the separator.
    for (const TQMCheckKind& kind : AllCheckKinds())
        usage += QStringLiteral("  %1 %2 %3\n")
                     .arg(QString(kind.Id).leftJustified(17),
                          QChar(kind.Severity == TQMCheckSeverity::Error ? u'E' : u'W'), kind.Explanation);
    usage += QStringLiteral("\n"
                            "Exit codes: 0 success; 1 check found problems; 2 usage error, unreadable or\n"
                            "invalid input, or a failed write.\n");
    // The text ends with a newline; --help chops it off because Print adds its own.
    return usage;
}

// Loads Project for a command that writes OutFile (empty: standard output), refusing an output
// that would overwrite the project itself.
static bool LoadProjectForOutput(TQMCliContext& Context, const QString& Project, const QString& OutFile,
                                 TQMLangProjectDB& DB) {
    // The overwrite check needs a named output; standard output cannot be the project.
    if (!OutFile.isEmpty() && WouldOverwriteProject(Context, Project, OutFile))
        return false;
    return LoadProject(Context, Project, DB);
}

int CommandStats(TQMCliContext& Context, const QString& Project) {
    TQMLangProjectDB db;
    if (!LoadProject(Context, Project, db))
        return kExitError;
    const TQMStatistic statistic = ComputeStatistic(db);
    Print(Context, QStringLiteral("Total String Count: %1").arg(statistic.Total));
    Print(Context, QStringLiteral("Translated Strings: %1").arg(statistic.Translated));
    // A fixed '.' whatever the user's locale: scripts read this.
    Print(Context, QStringLiteral("Percentage Done: %1").arg(FormatPercentage(statistic.Percentage(), QLocale::c())));
    Print(Context, QStringLiteral("New Strings Count: %1").arg(statistic.New));
    return Finish(Context, kExitOk);
}

int CommandToJson(TQMCliContext& Context, const QString& Project, const QString& OutFile) {
    TQMLangProjectDB db;
    if (!LoadProjectForOutput(Context, Project, OutFile, db))
        return kExitError;
    // The whole JSON is built in memory before any byte is written.
    const QByteArray json = ProjectDBToJson(db);
    if (OutFile.isEmpty()) {
        // WriteAll puts its own error text into OutError, and the fallback covers a failure
        // without text; either way Finish turns it into kExitError.
        if (!WriteAll(Context.Out, json.constData(), json.size(), Context.OutError) && Context.OutError.isEmpty())
            Context.OutError = QStringLiteral("write failed");
        return Finish(Context, kExitOk);
    }
    // A named output goes through WriteFileAtomically, which calls the lambda with the device to
    // write and an error string to fill.
    return Written(Context, WriteFileAtomically(OutFile, [&json](QIODevice& Device, QString& Error) {
                       return WriteAll(Device, json.constData(), json.size(), Error);
                   }));
}

int CommandFromJson(TQMCliContext& Context, const QString& JsonFile, const QString& OutFile) {
    QByteArray json;
    // kProjectJsonBound limits how much of the input is read.
    if (!ReadWholeFile(Context, JsonFile, kProjectJsonBound, json))
        return kExitError;
    TQMLangProjectDB db;
    QString error;
    // A parse error is given with the input's name, and nothing is written.
    if (!ProjectDBFromJson(json, db, error))
        return Fail(Context, QStringLiteral("\"%1\": %2").arg(JsonFile, error));
    return SaveProject(Context, OutFile, db);
}

int CommandResave(TQMCliContext& Context, const QString& Project, const QString& OutFile) {
    TQMLangProjectDB db;
    if (!LoadProject(Context, Project, db))
        return kExitError;
    return SaveProject(Context, OutFile, db);
}

int CommandMerge(TQMCliContext& Context, const QString& Project, const QString& Master, const QString& OutFile) {
    TQMLangProjectDB old;
    TQMLangProjectDB master;
    // Both projects must load before anything else; the old project is read first, so its error is
    // the one shown when both fail.
    if (!LoadProject(Context, Project, old) || !LoadProject(Context, Master, master))
        return kExitError;
    // A master that the merger refuses stops the command before anything is written.
    if (const QString refusal = TQMLangProjectMerger::MasterRefusal(master, Master); !refusal.isEmpty())
        return Fail(Context, refusal + QStringLiteral("; nothing was merged"));
    TQMLangProjectMerger merger;
    TQMLangProjectDB result;
    // The arguments go result, master, old: the new master comes before the old project.
    merger.MergeProjectDB(result, master, old);
    return SaveProject(Context, OutFile, result);
}

int CommandExportLng(TQMCliContext& Context, const QString& Project, const QString& OutFile, bool Raw, bool Official) {
    // A build that asked for a fixed date and would get today's is not reproducible: refuse it.
    QDate date;
    QString error;
    // Checked before the project is loaded, so a refused date touches no files.
    if (!SourceDateEpochDate(date, error))
        return Fail(Context, error);
    TQMLangProjectDB db;
    if (!LoadProjectForOutput(Context, Project, OutFile, db))
        return kExitError;
    TQMLangProjectExporter exporter;
    // --raw turns compression off; by default the table is written compressed.
    exporter.UseCompression = !Raw;
    return Written(Context, exporter.ProjectDBtoLng(OutFile, db, Official));
}

int CommandExportCsv(TQMCliContext& Context, const QString& Project, const QString& OutFile) {
    TQMLangProjectDB db;
    if (!LoadProjectForOutput(Context, Project, OutFile, db))
        return kExitError;
    TQMLangProjectExporter exporter;
    return Written(Context, exporter.ProjectDBtoCSV(OutFile, db));
}

int CommandExportTranslations(TQMCliContext& Context, const QString& Project, const QString& OutFile,
                              TQMExchangeFormat Format) {
    TQMLangProjectDB db;
    if (!LoadProjectForOutput(Context, Project, OutFile, db))
        return kExitError;
    // XLIFF also gets the project's file name; PO is the other format.
    if (Format == TQMExchangeFormat::Xliff)
        return Written(Context, ExportXliff(OutFile, db, Project));
    return Written(Context, ExportPo(OutFile, db));
}

int CommandImportTranslations(TQMCliContext& Context, const QString& Project, const QString& InFile,
                              const QString& OutFile, TQMExchangeFormat Format, TQMImportOptions Options) {
    // The translator's file back from the tool is the one thing not yet anywhere else. Asked
    // first, so that a swapped argument costs no work, and again when the output is written, as
    // a name can be switched to lead to it meanwhile.
    const TQMKeepFile keep{FileIdentityOf(InFile), QStringLiteral("it is the file being imported")};
    // The same canonical-path test as WouldOverwriteProject, but against the file being imported
    // rather than the project.
    if (const QFileInfo in(InFile), out(OutFile); out.exists() && in.canonicalFilePath() == out.canonicalFilePath())
        return Fail(Context,
                    QStringLiteral("\"%1\" is the file being imported; choose another output file").arg(OutFile));
    TQMLangProjectDB db;
    if (!LoadProject(Context, Project, db))
        return kExitError;
    // A failed read writes nothing; only after it succeeds does ApplyImport change db.
    const TQMImportResult result = ReadTranslations(InFile, db, Format, Options);
    if (!result.Ok)
        return Fail(Context, result.Error + QStringLiteral("; nothing was written"));
    ApplyImport(db, result);
    TQMLangProjectWriter writer;
    // keep was taken before anything was loaded, so the writer compares against the file the user
    // named at the start.
    writer.SetKeepFile(keep);
    // The change report is printed only after the project has been saved.
    if (const int written = Written(Context, writer.SaveProjectDB(OutFile, db)); written != kExitOk)
        return written;
    for (const QString& line : result.Report.Text())
        Print(Context, line);
    return Finish(Context, kExitOk);
}

// A text as a JSON string, quotes included.
static QString JsonString(const QString& Text) {
    // Wrapping the text in a one-element array lets QJsonDocument do the escaping; slicing off the
    // first and last bytes drops "[" and "]", e.g. a"b becomes "a\"b" with its quotes.
    const QByteArray array = QJsonDocument(QJsonArray{Text}).toJson(QJsonDocument::Compact);
    return QString::fromUtf8(array.sliced(1, array.size() - 2));
}

static QString SeverityName(TQMCheckSeverity Severity) {
    return Severity == TQMCheckSeverity::Error ? QStringLiteral("error") : QStringLiteral("warning");
}

int CommandCheck(TQMCliContext& Context, const QString& Project, const TQMCheckOptions& Options) {
    TQMLangProjectDB db;
    if (!LoadProject(Context, Project, db))
        return kExitError;
    TQMCheckIgnores ignores;
    const QString ignoresPath = CheckIgnoresPath(Project);
    // With --no-ignore the file is not read at all, and the checker gets a null pointer.
    if (Options.UseIgnores) {
        if (QString error; !ignores.Load(ignoresPath, error))
            PrintLine(Context.Err, QStringLiteral("qmlang: warning: %1; checking without it").arg(OneLine(error)));
    }
    // The engines take their ignores from the checker, not from the local variable.
    TQMProjectChecker checker(db, Options.Selection, Options.UseIgnores ? &ignores : nullptr);
    TQMCheckEngines engines;
    std::vector<const TQMCheckProvider*> providers =
        engines.SetUp(Project, db, checker.Ignores(), Options, Context.Err);
    // The glossary beside the project, when there is one, drives the glossary check, and its
    // terms may stay untranslated as far as the identical check is concerned.
    TQMGlossaryCheck glossary;
    // The glossary is loaded only when the glossary or identical check is on; a failed load only
    // warns, and the provider is still added with whatever entries came back.
    if (std::vector<TQMGlossaryEntry> entries;
        Options.Selection.IsOn(kCheckGlossary) || Options.Selection.IsOn(kCheckIdentical)) {
        if (const TQMGlossaryLoad load = LoadGlossary(GlossaryPath(Project), entries); !load.Ok)
            PrintLine(Context.Err,
                      QStringLiteral("qmlang: warning: %1; checking without the glossary").arg(OneLine(load.Error)));
        glossary.SetEntries(std::move(entries));
        // glossary and engines live in this frame, so the providers stay valid through CheckAll
        // and the output loops below.
        providers.push_back(&glossary);
    }
    checker.SetProviders(std::move(providers));
    checker.CheckAll();

    // Project order: the properties, then each group's name before its strings.
    std::span<const TQMProjectFinding> projectFindings = checker.ProjectFindings();
    // Takes findings from the front while their group matches, so it needs them in project order
    // with -1 for the properties first; each finding is emitted once.
    const auto projectFindingsOf = [&projectFindings](int Group, const auto& Emit) {
        while (!projectFindings.empty() && projectFindings.front().Group == Group) {
            Emit(projectFindings.front());
            projectFindings = projectFindings.subspan(1);
        }
    };
    // One counter per check kind, indexed by CheckKindIndex, for the text summary.
    int count[16] = {};
    const auto counted = [&count](QLatin1StringView Id) { ++count[CheckKindIndex(Id)]; };

    if (Options.Json) {
        QStringList objects;
        // "string" is the number of the tree's label and "name" the string's name, which tells
        // apart the strings that share a label.
        const auto object = [](const QString& String, const QString& Name, const QString& Group, QLatin1StringView Id,
                               TQMCheckSeverity Severity, const QString& Message) {
            return QStringLiteral("{\"string\": %1, \"name\": %2, \"group\": %3, \"id\": \"%4\", "
                                  "\"severity\": \"%5\", \"message\": %6}")
                .arg(String, Name, Group, Id, SeverityName(Severity), JsonString(Message));
        };
        // Findings about the properties have no group and give JSON null; a group's finding names
        // its group.
        const auto emitProject = [&](const TQMProjectFinding& F) {
            counted(F.Id);
            const QString group =
                F.Group < 0 ? QStringLiteral("null") : JsonString(db.GetValue(quint32(F.Group))->GroupName);
            objects << object(QStringLiteral("null"), QStringLiteral("null"), group, F.Id, F.Severity,
                              F.Place + QStringLiteral(": ") + F.Message);
        };
        // -1 first: the properties come before any group.
        projectFindingsOf(-1, emitProject);
        // index runs over the items of all groups in order, the global index that
        // checker.FindingsOf takes.
        quint32 index = 0;
        for (int g = 0; g < db.GroupCount(); ++g) {
            projectFindingsOf(g, emitProject);
            const pQMLangGroup group = db.GetValue(quint32(g));
            const QString groupName = JsonString(group->GroupName);
            for (std::size_t k = 0; k < group->Items.size(); ++k, ++index) {
                // f.String leads through checker.Names() both to the label number and to the
                // string's name.
                for (const TQMCheckFinding& f : checker.FindingsOf(index))
                    objects << object(QString::number(checker.Names().Number(qint32(f.String))),
                                      JsonString(checker.Names().Name(qint32(f.String))), groupName, f.Id, f.Severity,
                                      f.Message);
            }
        }
        // No findings gives a plain "[]"; otherwise there is one object per line, indented by four
        // spaces.
        Print(Context, objects.isEmpty() ? QStringLiteral("[]")
                                         : QStringLiteral("[\n    ") + objects.join(QStringLiteral(",\n    ")) +
                                               QStringLiteral("\n]"));
        // kExitFindings whenever any finding was made, including those about the properties or
        // group names.
        return Finish(Context, checker.FindingCount() == 0 ? kExitOk : kExitFindings);
    }

    // Written in pieces of many lines: a line at a time costs a write each, and a project of many
    // strings can have thousands of findings, whose text in one piece would be copied as it grows.
    constexpr qsizetype kPiece = 1 << 16;
    // lines holds the part not yet printed; the reserve leaves room for the line that pushes it
    // past a piece.
    QString lines;
    lines.reserve(kPiece + 1024);
    // "PLACE: ID: MESSAGE", appended in pieces rather than made as a string of its own first.
    const auto newLine = [&lines] {
        // A separator goes before every line but the first of a piece, as Print adds the final
        // newline itself.
        if (!lines.isEmpty())
            lines += u'\n';
    };
    const auto line = [&](QStringView Place, QLatin1StringView Id, QStringView Message) {
        newLine();
        lines += Place;
        lines += u": ";
        lines += Id;
        lines += u": ";
        lines += Message;
        // Printed once it reaches 65536 characters; a single longer line is still printed whole.
        if (lines.size() >= kPiece) {
            Print(Context, lines);
            lines.resize(0); // keeps its room; the next line needs no line break before it
        }
    };
    const auto emitProject = [&](const TQMProjectFinding& F) {
        counted(F.Id);
        line(F.Place, F.Id, F.Message);
    };
    projectFindingsOf(-1, emitProject);
    quint32 index = 0;
    // The same walk as the JSON output: group g's own findings, then its items under the running
    // index.
    for (int g = 0; g < db.GroupCount(); ++g) {
        projectFindingsOf(g, emitProject);
        const std::size_t items = db.GetValue(quint32(g))->Items.size();
        for (std::size_t k = 0; k < items; ++k, ++index) {
            for (const TQMCheckFinding& f : checker.FindingsOf(index)) {
                counted(f.Id);
                // Text lines use the string's name as the place.
                line(checker.Names().Name(qint32(f.String)), f.Id, f.Message);
            }
        }
    }
    QStringList perCheck;
    // Only checks with findings are named, in AllCheckKinds order, e.g. "120 strings checked, 3
    // findings (1 errors, 2 warnings): 2 spelling, 1 fit".
    for (const TQMCheckKind& kind : AllCheckKinds()) {
        if (count[CheckKindIndex(kind.Id)] > 0)
            perCheck << QStringLiteral("%1 %2").arg(count[CheckKindIndex(kind.Id)]).arg(kind.Id);
    }
    QString summary =
        QStringLiteral("%1 strings checked, %2 findings").arg(checker.StringCount()).arg(checker.FindingCount());
    if (checker.FindingCount() > 0)
        summary += QStringLiteral(" (%1 errors, %2 warnings)").arg(checker.ErrorCount()).arg(checker.WarningCount());
    if (!perCheck.isEmpty())
        summary += QStringLiteral(": ") + perCheck.join(QStringLiteral(", "));
    // The ignored count is given with the path of the file that silenced them.
    if (checker.IgnoredCount() > 0)
        summary += QStringLiteral("; %1 ignored as \"%2\" says").arg(checker.IgnoredCount()).arg(ignoresPath);
    // The summary always ends the output, as the last line of the last piece.
    newLine();
    lines += summary;
    Print(Context, lines);
    return Finish(Context, checker.FindingCount() == 0 ? kExitOk : kExitFindings);
}

// Must run before EditorDataFolder, whose application data location Qt derives from these names.
void UseEditorNames() {
    // The editor's names (app/main.cpp).
    QCoreApplication::setOrganizationName(QStringLiteral("Quillmark"));
    QCoreApplication::setApplicationName(QStringLiteral("Phrasebench"));
}

QString EditorDataFolder() {
    // Empty when Qt finds no such location for the platform.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
}

// Times as in the backups' names and the recovery descriptions: UTC, to the millisecond.
static QString TimeText(const QDateTime& Time) {
    return Time.toUTC().toString(Qt::ISODateWithMs);
}

int CommandBackups(TQMCliContext& Context, const QString& DataFolder, const QString& Project) {
    if (DataFolder.isEmpty())
        return Fail(Context, QStringLiteral("cannot tell where the editor keeps its data"));
    // The folder is printed even when there are no backups, so the user knows where they would be.
    const QString folder = BackupFolder(DataFolder, Project);
    const std::vector<TQMBackup> backups = ListBackups(DataFolder, Project);
    const QString project = QFileInfo(Project).absoluteFilePath();
    if (backups.empty()) {
        Print(Context, QStringLiteral("No backups of \"%1\" (they are kept in \"%2\").").arg(project, folder));
        return Finish(Context, kExitOk);
    }
    Print(Context, QStringLiteral("Backups of \"%1\" in \"%2\":").arg(project, folder));
    for (const TQMBackup& backup : backups) {
        // A compressed one gives its project's size, which Restore Backup gives back, and its own.
        const QString size = backup.Compressed
                                 ? QStringLiteral("%1 bytes (%2 compressed)").arg(backup.Size).arg(backup.StoredSize)
                                 : QStringLiteral("%1 bytes").arg(backup.Size);
        Print(Context, QStringLiteral("%1  %2  %3").arg(TimeText(backup.Time), size, backup.FileName));
    }
    return Finish(Context, kExitOk);
}

int CommandRecovery(TQMCliContext& Context, const QString& DataFolder) {
    if (DataFolder.isEmpty())
        return Fail(Context, QStringLiteral("cannot tell where the editor keeps its data"));
    const QString folder = RecoveryFolder(DataFolder);
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(DataFolder);
    if (copies.empty()) {
        Print(Context, QStringLiteral("No recovery copies in \"%1\".").arg(folder));
        return Finish(Context, kExitOk);
    }
    Print(Context, QStringLiteral("Recovery copies in \"%1\":").arg(folder));
    for (const TQMRecoveryCopy& copy : copies) {
        // A path names the project; without one, a copy that has a description was of a project
        // never saved, and otherwise the project is unknown.
        const QString project = !copy.ProjectPath.isEmpty() ? copy.ProjectPath
                                : copy.Described            ? QStringLiteral("(a new project)")
                                                            : QStringLiteral("(project unknown)");
        Print(Context, QStringLiteral("%1  %2").arg(TimeText(copy.Time), project));
        const QString owner =
            copy.InUse ? QStringLiteral("in use by the running editor with process id %1").arg(copy.ProcessId)
                       : QStringLiteral("left by an editor that is no longer running");
        // A negative count means unknown, and 1 takes the singular.
        const QString strings = copy.StringCount < 0    ? QStringLiteral("strings unknown")
                                : copy.StringCount == 1 ? QStringLiteral("1 string")
                                                        : QStringLiteral("%1 strings").arg(copy.StringCount);
        Print(Context, QStringLiteral("    %1, %2").arg(strings, owner));
        if (!copy.CopyFile.isEmpty())
            Print(Context, QStringLiteral("    copy: %1").arg(copy.CopyFile));
        if (!copy.JournalFile.isEmpty()) {
            QString journal = QStringLiteral("    journal: %1").arg(copy.JournalFile);
            // A negative step count means unknown, so nothing is added then.
            if (copy.JournalSteps >= 0)
                journal += copy.JournalSteps == 1 ? QStringLiteral(", 1 step")
                                                  : QStringLiteral(", %1 steps").arg(copy.JournalSteps);
            // A base equal to the copy means the journal is replayed over the copy; any other base
            // is the project file.
            if (!copy.BaseFile.isEmpty())
                journal += copy.BaseFile == copy.CopyFile ? QStringLiteral(" over the copy")
                                                          : QStringLiteral(" over the project file");
            // Only a positive cut length is mentioned.
            if (copy.JournalCutBytes > 0)
                journal += QStringLiteral(" (and %1 bytes of a step cut short, left out)").arg(copy.JournalCutBytes);
            Print(Context, journal);
        }
        if (copy.Damaged)
            Print(Context, QStringLiteral("    damaged: %1").arg(copy.DamageReason));
    }
    return Finish(Context, kExitOk);
}

int CommandRecover(TQMCliContext& Context, const QString& DataFolder, const QString& Copy, const QString& OutFile) {
    if (DataFolder.isEmpty())
        return Fail(Context, QStringLiteral("cannot tell where the editor keeps its data"));
    // Any file qmlang recovery lists for a copy names it: its description, copy or journal.
    const QFileInfo named(Copy);
    // Any of the three files names the copy, and QFileInfo comparison lets another spelling of the
    // same path match.
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(DataFolder);
    const auto found = std::find_if(copies.begin(), copies.end(), [&named](const TQMRecoveryCopy& C) {
        for (const QString& file : {C.InfoFile, C.CopyFile, C.JournalFile}) {
            if (!file.isEmpty() && QFileInfo(file) == named)
                return true;
        }
        return false;
    });
    if (found == copies.end())
        return Fail(Context,
                    QStringLiteral("\"%1\" is none of the recovery copies in \"%2\"; qmlang recovery lists them")
                        .arg(Copy, RecoveryFolder(DataFolder)));
    // A copy that knows its project refuses to be written over that project; a copy without a path
    // has nothing to compare.
    if (!found->ProjectPath.isEmpty() && WouldOverwriteProject(Context, found->ProjectPath, OutFile))
        return kExitError;
    TQMLangProjectDB db;
    if (const TQMRecoveryResult loaded = LoadRecoveryCopy(*found, db); !loaded)
        return Fail(Context, loaded.Message);
    return SaveProject(Context, OutFile, db);
}

// Every raw argument is decoded first; one that is not valid UTF-8 stops qmlang before any command
// is looked up.
int RunQmlang(const QList<QByteArray>& Arguments, QIODevice& Out, QIODevice& Err) {
    QStringList names;
    for (const QByteArray& argument : Arguments) {
        QString name;
        QString fault;
        if (!DecodeFileNameArgument(argument, name, fault)) {
            // A context of its own, since the real one is made in the other overload.
            TQMCliContext context{Out, Err, false, {}};
            return Fail(context, fault + QStringLiteral("; qmlang takes file names in UTF-8 only"));
        }
        names << name;
    }
    return RunQmlang(names, Out, Err);
}

int RunQmlang(const QStringList& Arguments, QIODevice& Out, QIODevice& Err) {
    TQMCliContext context{Out, Err, false, {}};
    if (Arguments.isEmpty())
        return Fail(context, QStringLiteral("no command given; qmlang --help lists the commands"));
    // Help and version win wherever they stand, as users type them after a half-remembered command.
    for (const QString& argument : Arguments) {
        // Scanning stops at "--", so a --help after it is a file name.
        if (argument == QStringLiteral("--"))
            break;
        if (argument == QStringLiteral("--help") || argument == QStringLiteral("-h")) {
            // chopped(1) drops the usage text's final newline, which Print would otherwise double.
            Print(context, QmlangUsage().chopped(1));
            return Finish(context, kExitOk);
        }
        if (argument == QStringLiteral("--version")) {
            Print(context, QmlangVersion());
            return Finish(context, kExitOk);
        }
    }

    const QString& name = Arguments.front();
    const TQMCommandInfo* command = nullptr;
    // An exact, case-sensitive match against the table's names; abbreviations are not accepted.
    for (const auto& candidate : kCommands) {
        if (name == QLatin1StringView(candidate.Name))
            command = &candidate;
    }
    if (command == nullptr)
        return Fail(context, QStringLiteral("unknown command \"%1\"; qmlang --help lists the commands").arg(name));

    TQMCommandArguments arguments;
    bool optionsEnded = false;
    // The value of "--option VALUE" or "--option=VALUE"; false (with the usage said) when none follows.
    const auto optionValue = [&](qsizetype& I, const QString& Option, const QString& Needs, QString& Value) {
        const QString& argument = Arguments[I];
        // Everything after the first "=" is the value, e.g. "--memory=a=b" gives "a=b" and
        // "--memory=" gives an empty value.
        if (argument.contains(u'=')) {
            Value = argument.section(u'=', 1);
            return true;
        }
        if (I + 1 < Arguments.size()) {
            Value = Arguments[++I];
            return true;
        }
        Fail(context, QStringLiteral("%1: %2 needs %3; usage: %4").arg(name, Option, Needs, UsageLine(*command)));
        return false;
    };
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        const QString& argument = Arguments[i];
        // A lone "-" is a file name, not an option.
        if (optionsEnded || !argument.startsWith(u'-') || argument == QStringLiteral("-")) {
            arguments.Files << argument;
        } else if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("--salvage") && command->ReadsProject) {
            context.Salvage = true;
        } else if (argument == QStringLiteral("--raw") && command->ExportOptions) {
            arguments.Raw = true;
        } else if (argument == QStringLiteral("--official") && command->ExportOptions) {
            arguments.Official = true;
        } else if (argument == QStringLiteral("--complete-changed") && command->ImportOptions) {
            arguments.Import.CompleteChanged = true;
        } else if (argument == QStringLiteral("--complete") && command->MemoryOptions && name == u"pretranslate") {
            // The memory command also has MemoryOptions, so the command name decides whether
            // --complete is accepted.
            arguments.Complete = true;
        } else if (const QString option = argument.section(u'=', 0, 0);
                   command->MemoryOptions && (option == QStringLiteral("--memory") ||
                                              (option == QStringLiteral("--from") && name == u"pretranslate"))) {
            // Handles --memory and --from in both forms; --from may repeat and keeps its order,
            // while a repeated --memory keeps the last value.
            QString value;
            if (!optionValue(i, option, QStringLiteral("a file name"), value))
                return kExitError;
            if (value.isEmpty())
                return Fail(context, QStringLiteral("%1: an empty file name was given").arg(name));
            if (option == QStringLiteral("--from"))
                arguments.From << value;
            else
                arguments.Memory = value;
        } else if (argument == QStringLiteral("--no-ignore") && command->CheckOptions) {
            arguments.Check.UseIgnores = false;
        } else if (const QString option = argument.section(u'=', 0, 0);
                   command->CheckOptions && (option == QStringLiteral("--checks") ||
                                             option == QStringLiteral("--format") || IsEngineOption(option))) {
            // "--checks ID,..." or "--checks=ID,...".
            QString value;
            if (!optionValue(i, option, QStringLiteral("a value"), value))
                return kExitError;
            QString error;
            if (option == QStringLiteral("--format")) {
                if (value != QStringLiteral("text") && value != QStringLiteral("json"))
                    return Fail(context,
                                QStringLiteral("%1: --format takes text or json, not \"%2\"").arg(name, value));
                arguments.Check.Json = value == QStringLiteral("json");
            } else if (IsEngineOption(option)) {
                if (!SetEngineOption(option, value, arguments.Check, error))
                    return Fail(context, QStringLiteral("%1: %2").arg(name, error));
            } else if (!TQMCheckSelection::Parse(value, arguments.Check.Selection, error)) {
                return Fail(context, QStringLiteral("%1: %2").arg(name, error));
            } else {
                // Only a selection that parsed sets ChecksGiven, which the spelling and fit
                // engines require.
                arguments.Check.ChecksGiven = true;
            }
        } else {
            return Fail(
                context,
                QStringLiteral("%1: unknown option \"%2\"; usage: %3").arg(name, argument, UsageLine(*command)));
        }
    }
    const QStringList& files = arguments.Files;
    // Counted after the options are taken out, so "check --format json p.qlp" has one file.
    if (files.size() < command->MinArguments || files.size() > command->MaxArguments)
        return Fail(context, QStringLiteral("usage: %1").arg(UsageLine(*command)));
    for (const QString& file : files) {
        // An empty file name is refused for every command before it runs.
        if (file.isEmpty())
            return Fail(context, QStringLiteral("%1: an empty file name was given").arg(name));
    }

    return command->Run(context, arguments);
}

// The memory a command works on, opened; prints why not when it cannot be.
static bool OpenMemory(TQMCliContext& Context, const QString& MemoryFile, TQMTranslationMemory& Memory) {
    // Without --memory, the memory file in the editor's data folder is used.
    QString file = MemoryFile;
    if (file.isEmpty()) {
        const QString folder = EditorDataFolder();
        if (folder.isEmpty()) {
            Fail(Context, QStringLiteral("cannot tell where the editor keeps its data; give --memory FILE"));
            return false;
        }
        file = MemoryPath(folder);
    }
    const TQMMemoryStatus status = Memory.Open(file);
    if (status)
        return true;
    QString message = status.Message();
    // The hint about start-new appears only when the status allows starting a new memory.
    if (status.CanStartNew())
        message += QStringLiteral("; \"qmlang memory start-new\" keeps it under another name and starts a new memory");
    Fail(Context, message);
    return false;
}

int CommandPretranslate(TQMCliContext& Context, const QString& Project, const QString& OutFile,
                        const QString& MemoryFile, const QStringList& From, bool Complete) {
    TQMLangProjectDB db;
    if (!LoadProjectForOutput(Context, Project, OutFile, db))
        return kExitError;
    std::vector<TQMPretranslateSource> sources;
    // The sources keep their order: the --from projects as given, then the memory; any unreadable
    // project stops the command.
    for (const QString& old : From) {
        TQMLangProjectDB oldDB;
        if (!LoadProject(Context, old, oldDB))
            return kExitError;
        sources.push_back(ProjectSource(old, oldDB));
    }
    TQMTranslationMemory memory;
    // The memory is used when named, or when no --from was given; --from alone leaves it out.
    if (!MemoryFile.isEmpty() || From.isEmpty()) {
        if (!OpenMemory(Context, MemoryFile, memory))
            return kExitError;
        // lang is copied into the lambda but memory is captured by reference, so memory must
        // outlive every use of sources.
        const qint32 lang = db.LangCode;
        sources.push_back({QStringLiteral("the memory \"%1\"").arg(memory.FileName()),
                           [&memory, lang](const QString& Native, const std::optional<QString>& Group) {
                               return memory.ExactTranslation(Native, lang, Group);
                           }});
    }
    const TQMPretranslateReport report = Pretranslate(db, sources, Complete);
    // The report is printed only after a successful save.
    if (const int written = SaveProject(Context, OutFile, db); written != kExitOk)
        return written;
    QStringList from;
    // FilledFrom is indexed like sources, and sources that filled nothing are not named, e.g.
    // "Filled 2 strings: 2 from the memory "m" (not marked complete)".
    for (std::size_t i = 0; i < sources.size(); ++i) {
        if (report.FilledFrom[i] > 0)
            from << QStringLiteral("%1 from %2").arg(report.FilledFrom[i]).arg(sources[i].Name);
    }
    Print(Context,
          QStringLiteral("Filled %1 %2%3%4")
              .arg(report.Filled)
              .arg(report.Filled == 1 ? QStringLiteral("string") : QStringLiteral("strings"))
              .arg(from.isEmpty() ? QString() : QStringLiteral(": ") + from.join(QStringLiteral(", ")))
              .arg(Complete ? QStringLiteral(" (marked complete)") : QStringLiteral(" (not marked complete)")));
    return Finish(Context, kExitOk);
}

int CommandMemoryImport(TQMCliContext& Context, const QString& MemoryFile, const QStringList& Files) {
    TQMTranslationMemory memory;
    if (!OpenMemory(Context, MemoryFile, memory))
        return kExitError;
    // A failed import stops with "nothing was imported"; on success the counts come first, then
    // each note.
    const TQMMemoryImport result = memory.Import(Files);
    if (!result.Ok)
        return Fail(Context, result.Error + QStringLiteral("; nothing was imported"));
    Print(Context,
          QStringLiteral("Imported %1 %2 into \"%3\": %4 added, %5 updated, %6 already there or newer, %7 skipped")
              .arg(Files.size())
              .arg(Files.size() == 1 ? QStringLiteral("file") : QStringLiteral("files"))
              .arg(memory.FileName())
              .arg(result.Added)
              .arg(result.Updated)
              .arg(result.Kept)
              .arg(result.Skipped));
    for (const QString& note : result.Notes)
        Print(Context, note);
    return Finish(Context, kExitOk);
}

int CommandMemoryExport(TQMCliContext& Context, const QString& MemoryFile, const QString& OutFile) {
    TQMTranslationMemory memory;
    if (!OpenMemory(Context, MemoryFile, memory))
        return kExitError;
    // The export refuses to write over the memory file itself, compared by canonical path.
    if (QFileInfo(OutFile).exists() &&
        QFileInfo(OutFile).canonicalFilePath() == QFileInfo(memory.FileName()).canonicalFilePath())
        return Fail(Context, QStringLiteral("\"%1\" is the memory itself; choose another output file").arg(OutFile));
    return Written(Context, memory.ExportTmx(OutFile));
}

int CommandMemoryStats(TQMCliContext& Context, const QString& MemoryFile) {
    TQMTranslationMemory memory;
    if (!OpenMemory(Context, MemoryFile, memory))
        return kExitError;
    TQMMemoryStats stats;
    if (QString error; !memory.Stats(stats, error))
        return Fail(Context, QStringLiteral("\"%1\": %2").arg(memory.FileName(), error));
    Print(Context, QStringLiteral("Memory: %1").arg(memory.FileName()));
    Print(Context, QStringLiteral("Entries: %1").arg(stats.Entries));
    Print(Context, QStringLiteral("Projects: %1").arg(stats.Projects));
    Print(Context,
          QStringLiteral("Newest: %1").arg(stats.Newest.isValid() ? TimeText(stats.Newest) : QStringLiteral("-")));
    // LangIDToIndex turns the stored language id into the index LanguageName takes; the raw id
    // follows in parentheses.
    for (const auto& [lang, count] : stats.PerLanguage)
        Print(Context, QStringLiteral("  %1 (%2): %3").arg(LanguageName(LangIDToIndex(lang))).arg(lang).arg(count));
    return Finish(Context, kExitOk);
}

int CommandMemoryStartNew(TQMCliContext& Context, const QString& MemoryFile) {
    // start-new changes nothing when the memory opens without trouble.
    QString file = MemoryFile.isEmpty() ? MemoryPath(EditorDataFolder()) : MemoryFile;
    TQMTranslationMemory memory;
    const TQMMemoryStatus status = memory.Open(file);
    if (status) {
        Print(Context, QStringLiteral("The memory \"%1\" is in order; nothing was changed.").arg(file));
        return Finish(Context, kExitOk);
    }
    // Only a failure whose status allows it sets the old memory aside; any other failure stops
    // here.
    if (!status.CanStartNew())
        return Fail(Context, status.Message());
    QString kept;
    // kept receives the name the old memory was kept under.
    if (const TQMMemoryStatus fresh = memory.StartNewBeside(kept); !fresh)
        return Fail(Context, fresh.Message());
    Print(Context, QStringLiteral("Kept the old memory as \"%1\" and started a new one in \"%2\".").arg(kept, file));
    return Finish(Context, kExitOk);
}
