#pragma once

#include "files/IoResult.h"
#include "operations/Concordance.h"
#include "operations/FuzzyIndex.h"
#include "operations/Suggestions.h"

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
#include <vector>

class TQMLangProjectDB;
class QSqlDatabase;
class QSqlQuery;

// The translation memory: what translators translated before, in one SQLite file in the user's
// data folder (memory.sqlite), shared by every editor window and qmlang on the machine.
//
// An entry is a native text, its translation, the language (the project's LangID), the group,
// the project it came from and the time. Native text, group and language name an entry: a
// newer translation of them replaces the older one, an older one (an import of an old file)
// leaves the newer in place.
//
// The file is in WAL mode with a busy timeout, and every write is one IMMEDIATE transaction:
// several editors and qmlang may read and write it at once, and a write that fails leaves the
// memory as it was. The schema carries a version (PRAGMA user_version) and is migrated forward
// on open; a file from a newer version, or a damaged one, is left alone: the caller may keep it
// under another name and start a new memory beside it (StartNewBeside), never losing it.
//
// An instance belongs to the thread that opened it, as a Qt SQL connection does. A worker thread
// that makes suggestions opens an instance of its own on the same file: WAL lets it read while
// the editor's instance writes. The fuzzy index is built in memory by the first Suggest of a
// language (about 4 s of CPU per million entries) and takes in new entries before
// each lookup; Open checks the file (PRAGMA quick_check, about a second per 200 MB).

inline constexpr int kMemorySchemaVersion = 2;
// PRAGMA application_id of a memory file, "QMTM".
inline constexpr qint32 kMemoryApplicationId = 0x514D544D;

// Where the editor keeps its memory in its data folder.
QString MemoryPath(const QString& DataFolder);

// The LangID a TMX language tag stands for: the table's own tag in any case, else for a
// language alone ("de", "fr-XX") the region where it is mainly spoken; none for a language that
// no project can have.
std::optional<qint32> MemoryLangID(const QString& Tag);

struct TQMMemoryStatus {
    enum class State {
        Open,
        Closed,
        CannotOpen, // the folder or the file cannot be made or opened; nothing to keep aside
        Damaged,    // not a database, not a memory, or its check fails
        Newer,      // made by a newer version of the program, whose schema this one does not know
    };
    State state = State::Closed;
    QString FileName;
    QString Reason;

    explicit operator bool() const { return state == State::Open; }
    // A damaged or newer file may be kept under another name and a new memory started.
    bool CanStartNew() const { return state == State::Damaged || state == State::Newer; }
    // One sentence for the user; empty when open.
    QString Message() const;
};

struct TQMMemoryEntry {
    qint64 Id = 0;
    QString Native;
    QString Translation;
    qint32 Lang = 0;
    QString Group;
    QString Project;
    QDateTime Time;
};

struct TQMMemoryImport {
    bool Ok = true;
    QString Error; // names the file and, for TMX, the line
    qint64 Added = 0;
    qint64 Updated = 0;
    qint64 Kept = 0;    // the memory's entry was as new or newer, or the same
    qint64 Skipped = 0; // a TMX translation in a language no project can have, or no source text
    QStringList Notes;  // why entries were skipped, per file
};

struct TQMMemoryStats {
    qint64 Entries = 0;
    std::vector<std::pair<qint32, qint64>> PerLanguage; // LangID, entries; by LangID
    qint64 Projects = 0;
    QDateTime Newest; // invalid when empty
};

class TQMTranslationMemory {
public:
    TQMTranslationMemory();
    ~TQMTranslationMemory();
    TQMTranslationMemory(const TQMTranslationMemory&) = delete;
    TQMTranslationMemory& operator=(const TQMTranslationMemory&) = delete;

    // Opens FileName, creating it (and its folder) when missing, and migrates its schema.
    TQMMemoryStatus Open(const QString& FileName);
    void Close();
    bool IsOpen() const;
    const QString& FileName() const { return FFileName; }
    const TQMMemoryStatus& Status() const { return FStatus; }

    // After an Open that found the file damaged or newer: renames it (and its WAL files) to
    // NAME.damaged-YYYYMMDD-HHMMSS (or .newer-...), which KeptAs receives, and opens a new, empty
    // memory under the old name. Nothing is ever deleted.
    TQMMemoryStatus StartNewBeside(QString& KeptAs);

    // Adds the complete, translated strings of a project that are not do-not-translate, in the
    // project's language, as of Time (now when invalid). One transaction. ProjectName is what the
    // entries say they came from (the project's file name).
    bool AddProject(const TQMLangProjectDB& ProjectDB, const QString& ProjectName, QString& Error,
                    const QDateTime& Time = {});
    // Imports language projects (.qlp, as of their file's time) and TMX files, all in one
    // transaction: when any file cannot be used, nothing of any of them stays.
    TQMMemoryImport Import(const QStringList& Files);
    // Writes every entry as TMX 1.4, native texts as "en".
    TQMWriteResult ExportTmx(const QString& FileName);
    bool Stats(TQMMemoryStats& Stats, QString& Error);

    // Up to Max suggestions for NativeText in language Lang: every translation of the same text
    // (score 100, newest first), then the fuzzy matches of at least MinScore percent, best first,
    // each with its newest translation and the words that differ marked.
    std::vector<TQMSuggestion> Suggest(const QString& NativeText, qint32 Lang, int MinScore = kDefaultMinScore,
                                       int Max = kMaxSuggestions);
    // The newest translation of exactly this native text in Lang, in Group (letter case ignored)
    // or, with no Group, in any group.
    std::optional<QString> ExactTranslation(const QString& NativeText, qint32 Lang,
                                            const std::optional<QString>& Group = std::nullopt);
    // Entries of Lang whose native text or translation holds Phrase (see FindPhrase), the most
    // recently added first, at most Max. A scan of the whole memory when the phrase is rare.
    std::vector<TQMConcordanceHit> Concordance(const QString& Phrase, qint32 Lang, int Max = 200);

    // Why the last call failed.
    const QString& LastError() const { return FLastError; }

private:
    QSqlDatabase Database() const;
    bool Exec(const QString& Sql, QString& Error);
    bool Begin(QString& Error);
    void Rollback();
    bool Commit(QString& Error);
    bool Migrate(QString& Error);
    // Adds or replaces one entry within a transaction; counts in Import.
    bool Put(const TQMMemoryEntry& Entry, TQMMemoryImport& Counts, QString& Error);
    bool ImportProject(const QString& FileName, TQMMemoryImport& Counts, QString& Error);
    bool ImportTmx(const QString& FileName, TQMMemoryImport& Counts, QString& Error);
    bool RefreshIndex(qint32 Lang);

    // The statements of Put, prepared once per connection.
    std::unique_ptr<QSqlQuery> FFind;
    std::unique_ptr<QSqlQuery> FInsert;
    std::unique_ptr<QSqlQuery> FUpdate;
    QString FConnection;
    QString FFileName;
    TQMMemoryStatus FStatus;
    QString FLastError;
    // The fuzzy index of one language, filled up to entry id FIndexedUpTo.
    TQMFuzzyIndex FIndex;
    std::optional<qint32> FIndexLang;
    qint64 FIndexedUpTo = 0;
};
