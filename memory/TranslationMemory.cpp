/*
 * Keeps a translation memory in an SQLite file. Each row pairs a native text with a translation
 * and is keyed by native text, group and language; it also holds its project and a change time in
 * milliseconds since the epoch. Open checks an existing file inside one read transaction, switches
 * it to write-ahead logging, then runs Migrate to bring the schema up to kMemorySchemaVersion;
 * every other public operation requires IsOpen. AddProject and Import write through Put inside one
 * IMMEDIATE transaction that Commit or Rollback ends, and Put keeps three prepared statements
 * between calls until Close drops them. Suggest uses a fuzzy index of one language's native keys,
 * which RefreshIndex extends from the last row id it saw.
 */
#include "memory/TranslationMemory.h"

#include "files/DataFolder.h"
#include "files/LoadLangProjectDB.h"
#include "files/TmxFile.h"
#include "model/LangIDTable.h"
#include "model/LangProjectDB.h"

#include <QAtomicInteger>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <QTimeZone>
#include <QVariant>

#include <algorithm>

namespace {

// How long a write waits for another writer before it gives up.
constexpr int kBusyTimeoutMs = 15000;

// Qt keys SQL connections by name in a process-wide registry, so each memory object needs a name
// of its own. The atomic counter keeps two threads from drawing the same number: the first is
// "qm-memory-0", the next "qm-memory-1".
QString ConnectionName() {
    static QAtomicInteger<quint64> next;
    return QStringLiteral("qm-memory-%1").arg(next.fetchAndAddRelaxed(1));
}

// Times are stored as milliseconds since the epoch; TimeOf reads them back in UTC, so exported and
// reported times do not depend on the local zone.
qint64 TimeValue(const QDateTime& Time) {
    return Time.toMSecsSinceEpoch();
}

QDateTime TimeOf(qint64 Value) {
    return QDateTime::fromMSecsSinceEpoch(Value, QTimeZone::utc());
}

} // namespace

// Maps a language tag, such as one from a TMX file, to a language id in three tries: the tag as
// given, then guesses with a region added, then the first language-table entry whose language part
// matches. For example, if "fr_CA" is not known as given, the language is "fr". It has no
// kMainRegion entry, so the guess is "fr-FR"; only if that fails too does the table scan take any
// "fr-…" tag. Returns nullopt when nothing matches.
std::optional<qint32> MemoryLangID(const QString& Tag) {
    qint32 id = 0;
    if (LanguageTagToLangID(Tag, id))
        return id;
    // A language without its region: where it is mainly spoken ("de" is "de-DE", "en" "en-US").
    const QString language = Tag.section(u'-', 0, 0).section(u'_', 0, 0).toLower();
    // Both '-' and '_' end the language part, which is lowered, so "PT_br" gives "pt"; a tag that
    // starts with a separator gives an empty language and no id.
    if (language.isEmpty())
        return std::nullopt;
    static const QHash<QString, QString> kMainRegion = {
        {QStringLiteral("en"), QStringLiteral("en-US")}, {QStringLiteral("ja"), QStringLiteral("ja-JP")},
        {QStringLiteral("zh"), QStringLiteral("zh-CN")}, {QStringLiteral("sv"), QStringLiteral("sv-SE")},
        {QStringLiteral("da"), QStringLiteral("da-DK")}, {QStringLiteral("cs"), QStringLiteral("cs-CZ")},
        {QStringLiteral("ko"), QStringLiteral("ko-KR")}, {QStringLiteral("el"), QStringLiteral("el-GR")},
        {QStringLiteral("uk"), QStringLiteral("uk-UA")}, {QStringLiteral("pt"), QStringLiteral("pt-BR")},
    };
    // kMainRegion is tried first, so "pt" gives "pt-BR" before "pt-PT" is ever tried; a language
    // missing from it gives an empty first guess, which is skipped.
    for (const QString& guess : {kMainRegion.value(language), language + u'-' + language.toUpper()}) {
        if (!guess.isEmpty() && LanguageTagToLangID(guess, id))
            return id;
    }
    // In this last try the first matching entry in table order wins, so the order of LanguageTags
    // decides the id.
    for (int i = 0; i < kLanguageCount; ++i) {
        const QString tag = QString::fromLatin1(LanguageTags[std::size_t(i)]);
        if (tag.section(u'-', 0, 0).toLower() == language)
            return LanguageIDs[std::size_t(i)];
    }
    return std::nullopt;
}

namespace {

QString QueryError(const QSqlQuery& Query) {
    return Query.lastError().text();
}

// Another connection holds the lock a statement needs.
bool IsBusy(const QSqlError& Error) {
    constexpr int kBusy = 5; // SQLITE_BUSY, also the low byte of its extended codes
    return (Error.nativeErrorCode().toInt() & 0xff) == kBusy;
}

// Puts the memory in write-ahead logging. Two processes opening a new memory at once both switch
// it; SQLite answers the one that finds the other switching with "database is locked" at once,
// without waiting on the busy timeout as for any other lock. So a busy answer is tried again, for
// as long as that timeout.
bool SwitchToWal(QSqlQuery& Query) {
    QElapsedTimer waited;
    waited.start();
    // Pauses double from 1 ms up to 50 ms (1, 2, 4, 8, 16, 32, 50, 50, …) until kBusyTimeoutMs has
    // passed; any error other than busy ends the loop at once.
    for (int pause = 1;; pause = std::min(2 * pause, 50)) {
        if (Query.exec(QStringLiteral("PRAGMA journal_mode=WAL")))
            return true;
        if (!IsBusy(Query.lastError()) || waited.elapsed() >= kBusyTimeoutMs)
            return false;
        QThread::msleep(ulong(pause));
    }
}

} // namespace

QString MemoryPath(const QString& DataFolder) {
    return QDir(DataFolder).filePath(QStringLiteral("memory.sqlite"));
}

// Open has no message; every other state names the file, and the failing states append Reason,
// which Open fills from the step that failed.
QString TQMMemoryStatus::Message() const {
    switch (state) {
    case State::Open:
        return {};
    case State::Closed:
        return QStringLiteral("No translation memory is open");
    case State::CannotOpen:
        return QStringLiteral("Cannot open the translation memory \"%1\": %2").arg(FileName, Reason);
    case State::Damaged:
        return QStringLiteral("The translation memory \"%1\" is damaged: %2").arg(FileName, Reason);
    case State::Newer:
        return QStringLiteral("The translation memory \"%1\" was made by a newer version of the program: %2")
            .arg(FileName, Reason);
    }
    // Reached only with a state value outside the enumerators, since every case above returns.
    return {};
}

TQMTranslationMemory::TQMTranslationMemory() : FConnection(ConnectionName()) {}

TQMTranslationMemory::~TQMTranslationMemory() {
    Close();
}

// Fetches the registered connection without trying to open it, so a connection that Close has
// removed is never brought back.
QSqlDatabase TQMTranslationMemory::Database() const {
    return QSqlDatabase::database(FConnection, false);
}

bool TQMTranslationMemory::IsOpen() const {
    return FStatus.state == TQMMemoryStatus::State::Open;
}

// The prepared statements go before the connection they were made on. The local database handle
// must leave its scope before removeDatabase, which warns while a handle to the connection is
// still alive. Afterwards the status is a fresh one that still names the last file, and the fuzzy
// index is emptied so that the next use rebuilds it from id 0.
void TQMTranslationMemory::Close() {
    FFind.reset();
    FInsert.reset();
    FUpdate.reset();
    if (QSqlDatabase::contains(FConnection)) {
        {
            QSqlDatabase db = QSqlDatabase::database(FConnection, false);
            db.close();
        }
        QSqlDatabase::removeDatabase(FConnection);
    }
    FStatus = TQMMemoryStatus();
    FStatus.FileName = FFileName;
    FIndex.Clear();
    FIndexLang.reset();
    FIndexedUpTo = 0;
}

// Runs one statement on a temporary query and puts SQLite's error text into Error on failure.
// Begin, Commit, Rollback, Migrate's steps and Open's transaction statements all go through it.
bool TQMTranslationMemory::Exec(const QString& Sql, QString& Error) {
    QSqlQuery query(Database());
    if (query.exec(Sql))
        return true;
    Error = QueryError(query);
    return false;
}

bool TQMTranslationMemory::Begin(QString& Error) {
    // IMMEDIATE takes the write lock at once: two writers then queue on the busy timeout instead
    // of both reading and one failing when it wants to write.
    return Exec(QStringLiteral("BEGIN IMMEDIATE"), Error);
}

// The error is dropped because Rollback runs only on paths that already report an earlier error.
void TQMTranslationMemory::Rollback() {
    QString ignored;
    Exec(QStringLiteral("ROLLBACK"), ignored);
}

// A COMMIT that fails, for example still busy after the timeout, leaves the transaction open;
// rolling back frees the write lock and lets the next Begin start cleanly.
bool TQMTranslationMemory::Commit(QString& Error) {
    if (Exec(QStringLiteral("COMMIT"), Error))
        return true;
    Rollback();
    return false;
}

// Starts with Close, so reopening the same object discards its prepared statements and index.
// Every failure goes through fail, which closes the connection again and stores the state, reason
// and message; the returned status is also kept in FStatus.
TQMMemoryStatus TQMTranslationMemory::Open(const QString& FileName) {
    Close();
    FFileName = FileName;
    FStatus.FileName = FileName;
    const auto fail = [this](TQMMemoryStatus::State State, const QString& Reason) {
        Close();
        FStatus.state = State;
        FStatus.Reason = Reason;
        FLastError = FStatus.Message();
        return FStatus;
    };
    QString reason;
    // The parent folder is made first because SQLite does not create missing folders.
    if (!MakeFolder(QFileInfo(FileName).absolutePath(), reason))
        return fail(TQMMemoryStatus::State::CannotOpen, reason);
    const QFileInfo info(FileName);
    if (info.exists() && !info.isFile())
        return fail(TQMMemoryStatus::State::CannotOpen, QStringLiteral("it is not a regular file"));
    // A zero-length file counts as new: SQLite reads it as an empty database, so it skips the
    // checks below and Migrate sets it up like a missing file.
    const bool existed = info.exists() && info.size() > 0;

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FConnection);
        if (!db.isValid())
            return fail(TQMMemoryStatus::State::CannotOpen,
                        QStringLiteral("the SQLite driver of Qt SQL is not installed (libqt6sql6-sqlite)"));
        db.setDatabaseName(FileName);
        // With the busy timeout, a statement that meets another connection's lock waits up to 15 s
        // for it instead of failing at once.
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(kBusyTimeoutMs));
        if (!db.open())
            return fail(TQMMemoryStatus::State::CannotOpen, db.lastError().text());
    }

    QSqlQuery query(Database());
    if (existed) {
        // The answers below come from one read transaction: another process may be creating the
        // schema meanwhile, and an application id read before its commit with a table count read
        // after it would call a new memory "not a translation memory".
        if (!Exec(QStringLiteral("BEGIN"), reason))
            return fail(TQMMemoryStatus::State::CannotOpen, reason);
        // A file that is no database fails its first query; one another process holds locked for
        // longer than the busy timeout is not damaged for that.
        const auto unreadable = [&] {
            return fail(IsBusy(query.lastError()) ? TQMMemoryStatus::State::CannotOpen
                                                  : TQMMemoryStatus::State::Damaged,
                        QueryError(query));
        };
        if (!query.exec(QStringLiteral("PRAGMA application_id")) || !query.next())
            return unreadable();
        const qint32 application = query.value(0).toInt();
        if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next())
            return unreadable();
        const int version = query.value(0).toInt();
        if (!query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master")) || !query.next())
            return unreadable();
        const bool empty = query.value(0).toInt() == 0;
        // An id of 0 passes only with an empty schema, for example a file another process has
        // created but not yet set up; an id of 0 with tables belongs to some other database, and
        // any id other than ours is refused outright.
        if ((application != kMemoryApplicationId && application != 0) || (application == 0 && !empty))
            return fail(TQMMemoryStatus::State::Damaged,
                        QStringLiteral("it is an SQLite database, but not a translation memory"));
        // A newer schema is refused before any write, so this program never migrates or alters it;
        // StartNewBeside can then set the file aside.
        if (version > kMemorySchemaVersion)
            return fail(TQMMemoryStatus::State::Newer,
                        QStringLiteral("its schema is version %1, this program knows up to version %2")
                            .arg(version)
                            .arg(kMemorySchemaVersion));
        // quick_check returns the single row "ok" when it finds nothing wrong; otherwise its first
        // row describes a problem, which becomes the reason.
        if (!query.exec(QStringLiteral("PRAGMA quick_check")) || !query.next())
            return unreadable();
        if (const QString check = query.value(0).toString(); check != QStringLiteral("ok"))
            return fail(TQMMemoryStatus::State::Damaged, check);
        query.finish();
        if (!Exec(QStringLiteral("COMMIT"), reason))
            return fail(TQMMemoryStatus::State::CannotOpen, reason);
    }
    // For a file that already existed, a failure that is not a busy lock points at the file
    // itself. For a new file, or one still locked, the memory merely cannot be opened.
    if (!SwitchToWal(query))
        return fail(existed && !IsBusy(query.lastError()) ? TQMMemoryStatus::State::Damaged
                                                          : TQMMemoryStatus::State::CannotOpen,
                    QueryError(query));
    query.finish(); // a statement still running would keep the migration from committing
    // Its result is ignored: the memory stays usable at SQLite's default sync level.
    Exec(QStringLiteral("PRAGMA synchronous=NORMAL"), reason);
    if (!Migrate(reason))
        return fail(TQMMemoryStatus::State::CannotOpen, reason);
    FStatus.state = TQMMemoryStatus::State::Open;
    FStatus.Reason.clear();
    FLastError.clear();
    return FStatus;
}

// Each step runs only when the stored version is below it, so a version-1 file gets only the
// version-2 step and a current file just an empty transaction. Any failure rolls back the whole
// transaction and leaves the file at its old version.
bool TQMTranslationMemory::Migrate(QString& Error) {
    if (!Begin(Error))
        return false;
    QSqlQuery query(Database());
    // Read inside the transaction: another process may have migrated the file meanwhile.
    if (!query.exec(QStringLiteral("PRAGMA user_version")) || !query.next()) {
        Error = QueryError(query);
        Rollback();
        return false;
    }
    const int version = query.value(0).toInt();
    query.finish();
    if (version > kMemorySchemaVersion) {
        Rollback();
        Error = QStringLiteral("its schema became version %1 while it was opened").arg(version);
        return false;
    }
    const auto step = [this, &Error](const QString& Sql) {
        if (Exec(Sql, Error))
            return true;
        Rollback();
        return false;
    };
    // Version 1: the entries.
    if (version < 1 &&
        !step(QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, native TEXT NOT NULL, "
                             "translation TEXT NOT NULL, lang INTEGER NOT NULL, grp TEXT NOT NULL, "
                             "project TEXT NOT NULL, changed INTEGER NOT NULL, UNIQUE (native, grp, lang))")))
        return false;
    // Version 2: the texts as compared, for suggestions and the concordance.
    if (version < 2) {
        // The column defaults give existing rows empty keys; the loop below then fills in
        // MatchText of their texts. A new file has no rows and only gains the columns.
        if (!step(QStringLiteral("ALTER TABLE entry ADD COLUMN native_key TEXT NOT NULL DEFAULT ''")) ||
            !step(QStringLiteral("ALTER TABLE entry ADD COLUMN translation_key TEXT NOT NULL DEFAULT ''")))
            return false;
        // The table is read and updated through two queries inside one transaction; forward-only
        // keeps the reading query from caching every row.
        QSqlQuery rows(Database());
        rows.setForwardOnly(true);
        QSqlQuery update(Database());
        update.prepare(QStringLiteral("UPDATE entry SET native_key = ?, translation_key = ? WHERE id = ?"));
        if (!rows.exec(QStringLiteral("SELECT id, native, translation FROM entry"))) {
            Error = QueryError(rows);
            Rollback();
            return false;
        }
        while (rows.next()) {
            update.addBindValue(MatchText(rows.value(1).toString()));
            update.addBindValue(MatchText(rows.value(2).toString()));
            update.addBindValue(rows.value(0));
            if (!update.exec()) {
                Error = QueryError(update);
                Rollback();
                return false;
            }
        }
        rows.finish();
        // This index serves Suggest's lookup by language and native key.
        if (!step(QStringLiteral("CREATE INDEX entry_key ON entry (lang, native_key)")))
            return false;
    }
    // The version and application id are written last and in the same transaction, so a failed
    // step never leaves a file marked as migrated. The application id is what lets Open tell a
    // memory from another SQLite database.
    if (version < kMemorySchemaVersion &&
        (!step(QStringLiteral("PRAGMA user_version = %1").arg(kMemorySchemaVersion)) ||
         !step(QStringLiteral("PRAGMA application_id = %1").arg(kMemoryApplicationId))))
        return false;
    return Commit(Error);
}

// Acts only when CanStartNew allows it and otherwise returns the status unchanged. After Close has
// released the file, it is renamed to "<name>.newer-<UTC yyyyMMdd-HHmmss>" or "<name>.damaged-…",
// and a fresh memory is opened under the old name.
TQMMemoryStatus TQMTranslationMemory::StartNewBeside(QString& KeptAs) {
    const TQMMemoryStatus previous = FStatus;
    if (!previous.CanStartNew())
        return previous;
    Close();
    const QString stamp = QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyyMMdd-HHmmss"));
    const QString kind =
        previous.state == TQMMemoryStatus::State::Newer ? QStringLiteral("newer") : QStringLiteral("damaged");
    QString kept = QStringLiteral("%1.%2-%3").arg(FFileName, kind, stamp);
    // Counts up from 2 until a name is free, for two set-asides made within the same second.
    for (int n = 2; QFileInfo::exists(kept); ++n)
        kept = QStringLiteral("%1.%2-%3-%4").arg(FFileName, kind, stamp).arg(n);
    if (!QFile::rename(FFileName, kept)) {
        FStatus.state = TQMMemoryStatus::State::CannotOpen;
        FStatus.Reason = QStringLiteral("cannot rename it to \"%1\"").arg(kept);
        FLastError = FStatus.Message();
        return FStatus;
    }
    // Its journal goes with it, so that the kept file stays whole.
    for (const QString& suffix : {QStringLiteral("-wal"), QStringLiteral("-shm")}) {
        // A rename that fails here is ignored, because the main file has already been kept.
        if (QFileInfo::exists(FFileName + suffix))
            QFile::rename(FFileName + suffix, kept + suffix);
    }
    KeptAs = kept;
    // The file is gone now, so Open creates a new one and migrates it; its status is the result.
    return Open(FFileName);
}

// A null text binds as SQL NULL, which the text columns refuse: "no group" is stored as "".
static QString NotNull(const QString& Text) {
    return Text.isNull() ? QStringLiteral("") : Text;
}

// Adds or replaces one entry inside the caller's transaction and counts it as Kept, Updated or
// Added. The three statements are prepared on first use and kept. If preparing fails, FFind is
// reset, and since that is the test above, the next call prepares all three again.
bool TQMTranslationMemory::Put(const TQMMemoryEntry& Entry, TQMMemoryImport& Counts, QString& Error) {
    if (!FFind) {
        FFind = std::make_unique<QSqlQuery>(Database());
        FInsert = std::make_unique<QSqlQuery>(Database());
        FUpdate = std::make_unique<QSqlQuery>(Database());
        if (!FFind->prepare(QStringLiteral(
                "SELECT id, translation, changed FROM entry WHERE native = ? AND grp = ? AND lang = ?")) ||
            !FInsert->prepare(QStringLiteral("INSERT INTO entry (native, translation, lang, grp, project, changed, "
                                             "native_key, translation_key) VALUES (?, ?, ?, ?, ?, ?, ?, ?)")) ||
            !FUpdate->prepare(QStringLiteral("UPDATE entry SET translation = ?, translation_key = ?, project = ?, "
                                             "changed = ? WHERE id = ?"))) {
            Error = Database().lastError().text();
            FFind.reset();
            return false;
        }
    }
    QSqlQuery& find = *FFind;
    find.addBindValue(Entry.Native);
    find.addBindValue(NotNull(Entry.Group));
    find.addBindValue(Entry.Lang);
    if (!find.exec()) {
        Error = QueryError(find);
        return false;
    }
    QSqlQuery* write = nullptr;
    if (find.next()) {
        const qint64 id = find.value(0).toLongLong();
        const QString translation = find.value(1).toString();
        const qint64 changed = find.value(2).toLongLong();
        // Ends the read before another statement writes.
        find.finish();
        // A stored entry that is newer wins, and an equal translation needs no write. For example,
        // a stored change time of 2000 ms against an Entry.Time of 1500 ms keeps the stored text.
        // With equal times, a different translation replaces the stored one.
        if (changed > TimeValue(Entry.Time) || translation == Entry.Translation) {
            ++Counts.Kept;
            return true;
        }
        write = FUpdate.get();
        write->addBindValue(NotNull(Entry.Translation));
        write->addBindValue(MatchText(Entry.Translation));
        write->addBindValue(NotNull(Entry.Project));
        write->addBindValue(TimeValue(Entry.Time));
        write->addBindValue(id);
        ++Counts.Updated;
    } else {
        find.finish();
        write = FInsert.get();
        write->addBindValue(Entry.Native);
        write->addBindValue(NotNull(Entry.Translation));
        write->addBindValue(Entry.Lang);
        write->addBindValue(NotNull(Entry.Group));
        write->addBindValue(NotNull(Entry.Project));
        write->addBindValue(TimeValue(Entry.Time));
        write->addBindValue(MatchText(Entry.Native));
        write->addBindValue(MatchText(Entry.Translation));
        ++Counts.Added;
    }
    const bool written = write->exec();
    if (!written)
        Error = QueryError(*write);
    write->finish();
    return written;
}

// Walks every group's items and hands each usable one to Put, leaving out untranslated items,
// empty translations and items flagged lfDontTranslate. The first Put that fails stops the walk,
// and the caller rolls back. All entries get the project's language and the same time.
static bool AddProjectEntries(const TQMLangProjectDB& ProjectDB, const QString& ProjectName, const QDateTime& Time,
                              const std::function<bool(const TQMMemoryEntry&)>& Put) {
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        for (const pQMLangItem item : group.Items) {
            if (!item->IsTranslated || item->TValue.isEmpty() || item->Flags.testFlag(lfDontTranslate))
                continue;
            TQMMemoryEntry entry;
            entry.Native = item->OValue;
            entry.Translation = item->TValue;
            entry.Lang = ProjectDB.LangCode;
            entry.Group = group.GroupName;
            entry.Project = ProjectName;
            entry.Time = Time;
            if (!Put(entry))
                return false;
        }
    }
    return true;
}

// All of a project's entries go in one transaction, so any error leaves none of them written. An
// invalid Time means now, in UTC.
bool TQMTranslationMemory::AddProject(const TQMLangProjectDB& ProjectDB, const QString& ProjectName, QString& Error,
                                      const QDateTime& Time) {
    if (!IsOpen()) {
        Error = FStatus.Message();
        return false;
    }
    const QDateTime time = Time.isValid() ? Time : QDateTime::currentDateTimeUtc();
    if (!Begin(Error))
        return false;
    TQMMemoryImport counts;
    if (!AddProjectEntries(ProjectDB, ProjectName, time,
                           [&](const TQMMemoryEntry& Entry) { return Put(Entry, counts, Error); })) {
        Rollback();
        return false;
    }
    return Commit(Error);
}

// Runs inside the transaction Import has opened, so it neither begins nor commits. Entries take
// the file's modification time and its file name as project, so a newer entry already in the
// memory survives an import of an older file.
bool TQMTranslationMemory::ImportProject(const QString& FileName, TQMMemoryImport& Counts, QString& Error) {
    TQMLangProjectDB project;
    TQMLangProjectReader reader;
    if (const TQMLoadResult loaded = reader.LoadProjectDB(FileName, project); !loaded) {
        Error = loaded.Message();
        if (loaded.IsDamaged() && !loaded.Reason.isEmpty())
            Error += QStringLiteral(" (%1)").arg(loaded.Reason);
        return false;
    }
    const QDateTime time = QFileInfo(FileName).lastModified().toUTC();
    return AddProjectEntries(project, QFileInfo(FileName).fileName(), time,
                             [&](const TQMMemoryEntry& Entry) { return Put(Entry, Counts, Error); });
}

// Picks each unit's native text once, then turns every other non-empty variant into an entry in
// the language MemoryLangID finds for its tag. Units without a native text and variants in unknown
// languages are counted as skipped and summed into notes; the notes name at most ten distinct
// unknown tags.
bool TQMTranslationMemory::ImportTmx(const QString& FileName, TQMMemoryImport& Counts, QString& Error) {
    const QDateTime fileTime = QFileInfo(FileName).lastModified().toUTC();
    const QString fileProject = QFileInfo(FileName).fileName();
    qint64 noSource = 0;
    QStringList unknownLanguages;
    qint64 unknown = 0;
    const bool read = ReadTmx(
        FileName,
        [&](const TQMTmxUnit& Unit, QString& UnitError) {
            // The native text: the variant in the source language, else the first in English.
            const TQMTmxVariant* source = nullptr;
            for (const TQMTmxVariant& variant : Unit.Variants) {
                if (variant.Language.compare(Unit.SourceLanguage, Qt::CaseInsensitive) == 0) {
                    source = &variant;
                    break;
                }
            }
            // Fallback: the first variant whose language part is English, such as "en-GB" when the
            // source language has no variant of its own.
            for (std::size_t i = 0; source == nullptr && i < Unit.Variants.size(); ++i) {
                if (Unit.Variants[i].Language.section(u'-', 0, 0).compare(QStringLiteral("en"), Qt::CaseInsensitive) ==
                    0)
                    source = &Unit.Variants[i];
            }
            // An empty native text is counted the same as a missing one.
            if (source == nullptr || source->Text.isEmpty()) {
                ++noSource;
                ++Counts.Skipped;
                return true;
            }
            for (const TQMTmxVariant& variant : Unit.Variants) {
                if (&variant == source || variant.Text.isEmpty())
                    continue;
                const std::optional<qint32> lang = MemoryLangID(variant.Language);
                if (!lang) {
                    ++unknown;
                    ++Counts.Skipped;
                    if (unknownLanguages.size() < 10 && !unknownLanguages.contains(variant.Language))
                        unknownLanguages << variant.Language;
                    continue;
                }
                TQMMemoryEntry entry;
                entry.Native = source->Text;
                entry.Translation = variant.Text;
                entry.Lang = *lang;
                entry.Group = Unit.Group;
                entry.Project = Unit.Project.isEmpty() ? fileProject : Unit.Project;
                // The time falls back from the variant to the unit to the file's modification
                // time, and Put uses it to decide whether the entry may replace a stored one.
                entry.Time = variant.Time.isValid() ? variant.Time : Unit.Time.isValid() ? Unit.Time : fileTime;
                if (!Put(entry, Counts, UnitError))
                    return false;
            }
            return true;
        },
        Error);
    if (!read)
        return false;
    if (noSource > 0)
        Counts.Notes << QStringLiteral("%1: %2 units without a text in the source language were skipped")
                            .arg(FileName)
                            .arg(noSource);
    if (unknown > 0)
        Counts.Notes << QStringLiteral("%1: %2 translations in languages no project has (%3) were skipped")
                            .arg(FileName)
                            .arg(unknown)
                            .arg(unknownLanguages.join(QStringLiteral(", ")));
    return true;
}

// One transaction covers all files, so a failing file rolls back every earlier one too; the result
// then carries only Ok=false and the error, with no counts. A file ending in ".qlp", in any case,
// is read as a project; every other file is read as TMX.
TQMMemoryImport TQMTranslationMemory::Import(const QStringList& Files) {
    TQMMemoryImport result;
    const auto fail = [this](const QString& Error) {
        TQMMemoryImport failed;
        failed.Ok = false;
        failed.Error = Error;
        FLastError = Error;
        return failed;
    };
    if (!IsOpen())
        return fail(FStatus.Message());
    QString error;
    if (!Begin(error))
        return fail(QStringLiteral("%1: %2").arg(FFileName, error));
    for (const QString& file : Files) {
        const bool project = file.endsWith(QStringLiteral(".qlp"), Qt::CaseInsensitive);
        const bool ok = project ? ImportProject(file, result, error) : ImportTmx(file, result, error);
        if (!ok) {
            Rollback();
            return fail(error);
        }
    }
    if (!Commit(error))
        return fail(QStringLiteral("%1: %2").arg(FFileName, error));
    return result;
}

// Hands the rows, ordered by language then id, one per callback into WriteTmx. The callback
// returns false at the end of the rows and sets Error only when the query failed. Every source is
// marked "en", and a language id with no tag is written as "x-lcid-" followed by the id.
TQMWriteResult TQMTranslationMemory::ExportTmx(const QString& FileName) {
    if (!IsOpen())
        return TQMWriteResult::Failure(FileName, FStatus.Message());
    QSqlQuery rows(Database());
    rows.setForwardOnly(true);
    if (!rows.exec(
            QStringLiteral("SELECT native, translation, lang, grp, project, changed FROM entry ORDER BY lang, id")))
        return TQMWriteResult::Failure(FileName, QueryError(rows));
    return WriteTmx(FileName, QStringLiteral("en"), [&rows](TQMTmxEntry& Entry, QString& Error) {
        if (!rows.next()) {
            if (rows.lastError().isValid())
                Error = QueryError(rows);
            return false;
        }
        const qint32 lang = rows.value(2).toInt();
        const QString tag = LangIDToLanguageTag(lang);
        Entry.SourceLanguage = QStringLiteral("en");
        Entry.Source = rows.value(0).toString();
        Entry.TargetLanguage = tag.isEmpty() ? QStringLiteral("x-lcid-%1").arg(lang) : tag;
        Entry.Target = rows.value(1).toString();
        Entry.Group = rows.value(3).toString();
        Entry.Project = rows.value(4).toString();
        Entry.Time = TimeOf(rows.value(5).toLongLong());
        return true;
    });
}

// Resets Stats first, so a failure leaves no stale numbers. Entries is the sum of the per-language
// counts. max(changed) is NULL on an empty memory, which leaves Newest unset.
bool TQMTranslationMemory::Stats(TQMMemoryStats& Stats, QString& Error) {
    Stats = TQMMemoryStats();
    if (!IsOpen()) {
        Error = FStatus.Message();
        return false;
    }
    QSqlQuery query(Database());
    if (!query.exec(QStringLiteral("SELECT lang, count(*) FROM entry GROUP BY lang ORDER BY lang"))) {
        Error = QueryError(query);
        return false;
    }
    while (query.next()) {
        Stats.PerLanguage.emplace_back(query.value(0).toInt(), query.value(1).toLongLong());
        Stats.Entries += query.value(1).toLongLong();
    }
    if (!query.exec(QStringLiteral("SELECT count(DISTINCT project), max(changed) FROM entry")) || !query.next()) {
        Error = QueryError(query);
        return false;
    }
    Stats.Projects = query.value(0).toLongLong();
    if (!query.value(1).isNull())
        Stats.Newest = TimeOf(query.value(1).toLongLong());
    return true;
}

// Brings the fuzzy index up to date for Lang step by step. A different language clears it; then
// only rows with ids above FIndexedUpTo are read, and FIndexedUpTo moves past every row read,
// whatever its language. For example, if the index stands at 40 and rows 41–43 are added with one
// of them in Lang, the next call adds that one key and sets 43. On error FIndexLang is reset, so
// the next call starts over.
bool TQMTranslationMemory::RefreshIndex(qint32 Lang) {
    if (FIndexLang != Lang) {
        FIndex.Clear();
        FIndexedUpTo = 0;
        FIndexLang = Lang;
    }
    QSqlQuery rows(Database());
    rows.setForwardOnly(true);
    // The rows after the last one seen, by the row id alone: with the language in the condition
    // SQLite would walk the language's whole index for every lookup. Entries only ever get new
    // ids when they are added; a replaced translation keeps its native text.
    rows.prepare(QStringLiteral("SELECT id, native_key, lang FROM entry WHERE id > ? ORDER BY id"));
    rows.addBindValue(FIndexedUpTo);
    if (!rows.exec()) {
        FLastError = QueryError(rows);
        FIndexLang.reset();
        return false;
    }
    while (rows.next()) {
        if (rows.value(2).toInt() == Lang)
            FIndex.AddMatchText(rows.value(1).toString());
        FIndexedUpTo = rows.value(0).toLongLong();
    }
    return true;
}

// Takes scored native keys from the fuzzy index and looks each one up in the table, newest first,
// up to 20 rows. A hit scoring below 100 gives only its newest translation; an exact hit gives
// every distinct translation. The result stops at Max in total, and fuzzy suggestions carry
// DifferingWords against the asked text.
std::vector<TQMSuggestion> TQMTranslationMemory::Suggest(const QString& NativeText, qint32 Lang, int MinScore,
                                                         int Max) {
    std::vector<TQMSuggestion> result;
    if (!IsOpen() || Max <= 0 || !RefreshIndex(Lang))
        return result;
    QSqlQuery rows(Database());
    rows.prepare(QStringLiteral("SELECT native, translation, grp, project FROM entry "
                                "WHERE lang = ? AND native_key = ? ORDER BY changed DESC, id DESC LIMIT 20"));
    for (const TQMFuzzyIndex::TQMHit& hit : FIndex.Lookup(NativeText, MinScore, Max)) {
        rows.addBindValue(Lang);
        rows.addBindValue(FIndex.Key(hit.Id).toString());
        if (!rows.exec()) {
            FLastError = QueryError(rows);
            break;
        }
        std::vector<TQMSuggestion> found;
        while (rows.next()) {
            TQMSuggestion suggestion;
            suggestion.Origin = TQMMatchOrigin::Memory;
            suggestion.Score = hit.Score;
            suggestion.Native = rows.value(0).toString();
            suggestion.Translation = rows.value(1).toString();
            suggestion.Group = rows.value(2).toString();
            suggestion.Project = rows.value(3).toString();
            // Repeats are judged by translation alone, and only among the rows of the same key.
            const bool repeated = std::any_of(found.begin(), found.end(), [&suggestion](const TQMSuggestion& S) {
                return S.Translation == suggestion.Translation;
            });
            if (!repeated)
                found.push_back(std::move(suggestion));
            // A fuzzy match offers its newest translation; the same text offers every one.
            if (hit.Score < 100)
                break;
        }
        rows.finish();
        for (TQMSuggestion& suggestion : found) {
            if (result.size() >= std::size_t(Max))
                break;
            if (suggestion.Score < 100)
                suggestion.Differences = DifferingWords(NativeText, suggestion.Native);
            result.push_back(std::move(suggestion));
        }
    }
    return result;
}

// Returns the newest translation stored for exactly this native text and language. With a Group,
// the group must also match, ignoring ASCII case, and a null group stands for the empty "no
// group". An error sets FLastError and gives nullopt, the same as no match.
std::optional<QString> TQMTranslationMemory::ExactTranslation(const QString& NativeText, qint32 Lang,
                                                              const std::optional<QString>& Group) {
    if (!IsOpen())
        return std::nullopt;
    QSqlQuery query(Database());
    query.prepare(Group ? QStringLiteral("SELECT translation FROM entry WHERE native = ? AND lang = ? AND "
                                         "grp = ? COLLATE NOCASE ORDER BY changed DESC, id DESC LIMIT 1")
                        : QStringLiteral("SELECT translation FROM entry WHERE native = ? AND lang = ? "
                                         "ORDER BY changed DESC, id DESC LIMIT 1"));
    query.addBindValue(NativeText);
    query.addBindValue(Lang);
    if (Group)
        query.addBindValue(NotNull(*Group));
    if (!query.exec()) {
        FLastError = QueryError(query);
        return std::nullopt;
    }
    if (!query.next())
        return std::nullopt;
    return query.value(0).toString();
}

// An empty phrase, or one that MatchText turns empty, returns nothing at once, because instr finds
// an empty key in every row. Rows that MarkConcordanceHit rejects do not count toward Max.
std::vector<TQMConcordanceHit> TQMTranslationMemory::Concordance(const QString& Phrase, qint32 Lang, int Max) {
    std::vector<TQMConcordanceHit> hits;
    const QString key = MatchText(Phrase);
    if (!IsOpen() || key.isEmpty() || Max <= 0)
        return hits;
    QSqlQuery query(Database());
    query.setForwardOnly(true);
    // The stored forms find every candidate; FindPhrase then keeps those where it is whole words.
    // Newest entries first by row id, so that the walk stops after Max hits instead of sorting
    // every entry that holds a common word. "+lang" keeps SQLite from reaching every row of the
    // language through the key index, one random read each: a plain walk of the table is 30
    // times faster.
    query.prepare(QStringLiteral("SELECT id, native, translation, grp, project FROM entry WHERE +lang = ? AND "
                                 "(instr(native_key, ?) > 0 OR instr(translation_key, ?) > 0) ORDER BY id DESC"));
    query.addBindValue(Lang);
    query.addBindValue(key);
    query.addBindValue(key);
    if (!query.exec()) {
        FLastError = QueryError(query);
        return hits;
    }
    // Stops reading rows as soon as Max hits are kept.
    while (query.next() && hits.size() < std::size_t(Max)) {
        TQMConcordanceHit hit;
        hit.Entry = query.value(0).toLongLong();
        hit.Native = query.value(1).toString();
        hit.Translation = query.value(2).toString();
        hit.Group = query.value(3).toString();
        hit.Project = query.value(4).toString();
        if (MarkConcordanceHit(hit, Phrase))
            hits.push_back(std::move(hit));
    }
    return hits;
}
