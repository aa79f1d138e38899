// The translation memory in its SQLite file: the schema and its migration, files it must not
// touch, what replaces what, imports that change all or nothing, TMX both ways, two writers at
// once, and the suggestions and concordance it gives.
#include "memory/TranslationMemory.h"

#include "files/TmxFile.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QVariant>

#include <barrier>
#include <chrono>
#include <future>
#include <gtest/gtest.h>
#include <thread>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

constexpr qint32 kGerman = 1031;
constexpr qint32 kFrench = 1036;

// Runs SQL on a file through a connection of its own, as another program would.
class TQMRawDatabase {
public:
    // Each instance registers its own Qt SQL connection, named "raw-1", "raw-2" and so on from the
    // counter. Names must differ while connections live side by side, as they do next to the
    // memory's own. The QSQLITE driver creates a missing file on open. A failed open is only
    // recorded, since a fatal assertion cannot be used in a constructor.
    explicit TQMRawDatabase(const QString& FileName) : FName(QStringLiteral("raw-%1").arg(++Counter())) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), FName);
        db.setDatabaseName(FileName);
        EXPECT_TRUE(db.open());
    }
    // Closes first, then drops the name; the temporary handle from database() is gone before
    // removeDatabase runs, so no copy of the connection is still held.
    ~TQMRawDatabase() {
        QSqlDatabase::database(FName, false).close();
        QSqlDatabase::removeDatabase(FName);
    }
    // Each statement runs on a fresh query; a failure fails the test with the SQL text but does
    // not stop it.
    void Exec(const QString& Sql) {
        QSqlQuery query(QSqlDatabase::database(FName, false));
        EXPECT_TRUE(query.exec(Sql)) << Sql.toStdString();
    }
    // Gives the first column of the first row. If the statement fails or returns no rows, the
    // value is invalid and converts to 0 or an empty string, so the caller's comparison fails as
    // well.
    QVariant Value(const QString& Sql) {
        QSqlQuery query(QSqlDatabase::database(FName, false));
        EXPECT_TRUE(query.exec(Sql) && query.next()) << Sql.toStdString();
        return query.value(0);
    }

private:
    // Function-local static, pre-incremented by the constructor, so the first name is "raw-1".
    static int& Counter() {
        static int counter = 0;
        return counter;
    }
    QString FName;
};

// Every test gets a fresh temporary directory, and QTemporaryDir removes it with all its files
// when the fixture is destroyed.
class Memory : public ::testing::Test {
protected:
    QString Path(const char* Name = "memory.sqlite") const { return FDir.filePath(QString::fromUtf8(Name)); }
    // Counts entries through the memory's own Stats, so it works on any open memory; a failing
    // Stats fails the test with its message.
    qint64 Entries(TQMTranslationMemory& M) {
        TQMMemoryStats stats;
        QString error;
        EXPECT_TRUE(M.Stats(stats, error)) << error.toStdString();
        return stats.Entries;
    }
    // A project in German with the given complete translations, in group "G".
    static void Fill(TQMLangProjectDB& DB, const std::vector<std::pair<QString, QString>>& Strings) {
        // Cleared first so that a database reused for another call holds only the given strings,
        // and set to German; callers change LangCode after Fill, not before.
        DB.ClearDB();
        DB.LangCode = kGerman;
        for (const auto& [native, translation] : Strings) {
            pQMLangItem item = DB.AddValue(QStringLiteral("G"), native);
            item->TValue = translation;
            item->IsTranslated = true;
        }
    }
    QTemporaryDir FDir;
};

TEST_F(Memory, ANewMemoryHasTheCurrentSchemaInWalMode) {
    {
        TQMTranslationMemory memory;
        const TQMMemoryStatus status = memory.Open(FDir.filePath(QStringLiteral("deeper/folder/memory.sqlite")));
        ASSERT_TRUE(status) << status.Message().toStdString();
        EXPECT_EQ(Entries(memory), 0);
    }
    TQMRawDatabase raw(FDir.filePath(QStringLiteral("deeper/folder/memory.sqlite")));
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), kMemorySchemaVersion);
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA application_id")).toInt(), kMemoryApplicationId);
    // Write-ahead logging is stored in the file itself, which is why a separate connection reports
    // "wal".
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
}

// The file is built by hand in the version 1 layout, with user_version 1 and the memory's
// application id, so Open has to migrate it.
TEST_F(Memory, AVersion1FileIsMigratedAndItsEntriesServeAsBefore) {
    {
        TQMRawDatabase raw(Path());
        // The file as the first version of the schema left it.
        raw.Exec(QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, native TEXT NOT NULL, "
                                "translation TEXT NOT NULL, lang INTEGER NOT NULL, grp TEXT NOT NULL, "
                                "project TEXT NOT NULL, changed INTEGER NOT NULL, UNIQUE (native, grp, lang))"));
        raw.Exec(QStringLiteral("INSERT INTO entry VALUES (1, '&Merge visible layers', 'Sichtbare Ebenen &vereinen', "
                                "1031, 'Layers', 'old.qlp', 1000)"));
        raw.Exec(QStringLiteral("PRAGMA user_version = 1"));
        raw.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kMemoryApplicationId));
    }
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path())) << memory.Status().Message().toStdString();
    EXPECT_EQ(Entries(memory), 1);
    // The query differs from the stored native text, so the single suggestion has to come from the
    // fuzzy search over the migrated entry; the concordance call checks the word search over it
    // too.
    const std::vector<TQMSuggestion> suggestions = memory.Suggest(QStringLiteral("Merge all visible layers"), kGerman);
    ASSERT_EQ(suggestions.size(), 1u);
    EXPECT_EQ(suggestions[0].Translation, QStringLiteral("Sichtbare Ebenen &vereinen"));
    EXPECT_EQ(memory.Concordance(QStringLiteral("vereinen"), kGerman).size(), 1u);
    // Closed before the raw connection reads user_version, so the migrated version must already be
    // written to the file.
    memory.Close();
    TQMRawDatabase raw(Path());
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA user_version")).toInt(), kMemorySchemaVersion);
}

TEST_F(Memory, AFileItCannotUseIsLeftAsItIsAndKeptBesideANewMemory) {
    // A file from a newer version, one that is no database, another program's database.
    {
        TQMRawDatabase raw(Path("newer.sqlite"));
        raw.Exec(QStringLiteral("CREATE TABLE entry (id INTEGER PRIMARY KEY, what TEXT)"));
        raw.Exec(QStringLiteral("PRAGMA user_version = 99"));
        raw.Exec(QStringLiteral("PRAGMA application_id = %1").arg(kMemoryApplicationId));
    }
    // 8192 bytes with no SQLite header, for the "not a database" case; the third file is a real
    // SQLite database without the memory's application id.
    WriteFile(Path("garbage.sqlite"), QByteArray(8192, 'x'));
    {
        TQMRawDatabase raw(Path("foreign.sqlite"));
        raw.Exec(QStringLiteral("CREATE TABLE photos (id INTEGER PRIMARY KEY)"));
    }
    const struct {
        const char* Name;
        TQMMemoryStatus::State State;
        const char* Reason;
    } rows[] = {
        {"newer.sqlite", TQMMemoryStatus::State::Newer, "its schema is version 99"},
        {"garbage.sqlite", TQMMemoryStatus::State::Damaged, "not a database"},
        {"foreign.sqlite", TQMMemoryStatus::State::Damaged, "not a translation memory"},
    };
    for (const auto& row : rows) {
        const QByteArray before = ReadFile(Path(row.Name));
        TQMTranslationMemory memory;
        const TQMMemoryStatus status = memory.Open(Path(row.Name));
        EXPECT_EQ(status.state, row.State) << row.Name;
        EXPECT_TRUE(status.CanStartNew());
        EXPECT_TRUE(status.Message().contains(QString::fromUtf8(row.Reason))) << status.Message().toStdString();
        EXPECT_FALSE(memory.IsOpen());
        EXPECT_EQ(FileBytes(Path(row.Name)), before) << "opening changes nothing";

        QString kept;
        // StartNewBeside keeps the refused file under a new name beside the old path and leaves
        // this memory open on an empty store; the suffix tells a newer schema from damage.
        const TQMMemoryStatus fresh = memory.StartNewBeside(kept);
        ASSERT_TRUE(fresh) << fresh.Message().toStdString();
        EXPECT_TRUE(kept.startsWith(Path(row.Name) + (row.State == TQMMemoryStatus::State::Newer
                                                          ? QStringLiteral(".newer-")
                                                          : QStringLiteral(".damaged-"))))
            << kept.toStdString();
        EXPECT_EQ(FileBytes(kept), before) << "the old file is kept whole";
        EXPECT_EQ(Entries(memory), 0);
    }
}

// 3000 entries make the file larger than 64 KiB, so its middle is well past the header and a
// spoiled block there can only be found by checking the content.
TEST_F(Memory, ADamagedPageIsFoundOnOpen) {
    {
        TQMTranslationMemory memory;
        ASSERT_TRUE(memory.Open(Path()));
        TQMLangProjectDB db;
        std::vector<std::pair<QString, QString>> strings;
        for (int i = 0; i < 3000; ++i)
            strings.emplace_back(QStringLiteral("Native text number %1").arg(i), QStringLiteral("Text %1").arg(i));
        Fill(db, strings);
        QString error;
        ASSERT_TRUE(memory.AddProject(db, QStringLiteral("a.qlp"), error)) << error.toStdString();
    }
    {
        // Checkpointed into the main file when the last connection closed; now spoil a page in its middle.
        QFile file(Path());
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        ASSERT_GT(file.size(), 64 * 1024);
        // Rounds half the size down to a multiple of 4096: for a 300000-byte file, 150000 / 4096 =
        // 36, and 36 * 4096 = 147456.
        file.seek(file.size() / 2 / 4096 * 4096);
        file.write(QByteArray(4096, '\x5A'));
    }
    TQMTranslationMemory memory;
    const TQMMemoryStatus status = memory.Open(Path());
    EXPECT_EQ(status.state, TQMMemoryStatus::State::Damaged) << status.Message().toStdString();
}

// Entries are keyed by native text, group and language; the timestamp passed to AddProject decides
// which translation wins.
TEST_F(Memory, ANewerTranslationReplacesTheOlderAndAnOlderOneLeavesTheNewer) {
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    TQMLangProjectDB db;
    Fill(db,
         {{QStringLiteral("Open"), QStringLiteral("Öffnen")}, {QStringLiteral("Close"), QStringLiteral("Schließen")}});
    // Neither this string (not translated) nor "Fixed" (flagged lfDontTranslate) enters the
    // memory, which is why only two entries are counted.
    db.AddValue(QStringLiteral("G"), QStringLiteral("Unfinished")); // not complete
    db.AddValue(QStringLiteral("G"), QStringLiteral("Fixed"), lfDontTranslate, QString())->IsTranslated = true;
    const QDateTime t1 = QDateTime::fromString(QStringLiteral("2025-01-01T00:00:00Z"), Qt::ISODate);
    QString error;
    ASSERT_TRUE(memory.AddProject(db, QStringLiteral("a.qlp"), error, t1)) << error.toStdString();
    EXPECT_EQ(Entries(memory), 2);

    db.GetValue(0, 0)->TValue = QStringLiteral("Aufmachen");
    // Same key with a later time: the translation is replaced and the count stays 2.
    ASSERT_TRUE(memory.AddProject(db, QStringLiteral("a.qlp"), error, t1.addDays(1)));
    EXPECT_EQ(Entries(memory), 2);
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kGerman), QStringLiteral("Aufmachen"));

    db.GetValue(0, 0)->TValue = QStringLiteral("Veraltet");
    // Same key from another project but an earlier time: the newer translation stays.
    ASSERT_TRUE(memory.AddProject(db, QStringLiteral("old.qlp"), error, t1.addDays(-1)));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kGerman), QStringLiteral("Aufmachen"));

    // Another group and another language are other entries.
    TQMLangProjectDB french;
    Fill(french, {{QStringLiteral("Open"), QStringLiteral("Ouvrir")}});
    // Set after Fill, because Fill resets the language to German.
    french.LangCode = kFrench;
    ASSERT_TRUE(memory.AddProject(french, QStringLiteral("fr.qlp"), error));
    EXPECT_EQ(Entries(memory), 3);
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kFrench), QStringLiteral("Ouvrir"));
    // Group "g" finds the entry stored under "G", so the group is matched without regard to case.
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kGerman, QStringLiteral("g")),
              QStringLiteral("Aufmachen"));
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Open"), kGerman, QStringLiteral("Other")), std::nullopt);
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("open"), kGerman), std::nullopt) << "exact means exact";
}

TEST(MemoryLanguages, ATmxLanguageTagMapsToTheLanguageWhereItIsMainlySpoken) {
    const struct {
        const char* Tag;
        std::optional<qint32> Lang;
    } rows[] = {{"de-DE", 1031}, {"DE_de", 1031}, {"de", 1031}, {"de-CH", 2055},      {"fr", 1036},
                {"en", 1033},    {"en-GB", 2057}, {"ja", 1041}, {"xx", std::nullopt}, {"", std::nullopt}};
    for (const auto& row : rows)
        EXPECT_EQ(MemoryLangID(QString::fromLatin1(row.Tag)), row.Lang) << row.Tag;
}

TEST_F(Memory, TmxRoundTripsAndADamagedFileInAnImportChangesNothing) {
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    TQMLangProjectDB db;
    Fill(db, {{QStringLiteral("&Open"), QStringLiteral("Ö&ffnen")},
              {QStringLiteral("One\rTwo"), QStringLiteral("Eins\rZwei")}});
    SaveProject(Path("a.qlp"), db);
    TQMLangProjectDB french;
    Fill(french, {{QStringLiteral("&Open"), QStringLiteral("&Ouvrir")}});
    french.LangCode = kFrench;
    SaveProject(Path("fr.qlp"), french);
    // Two German and one French translation, hence 3 added.
    TQMMemoryImport imported = memory.Import({Path("a.qlp"), Path("fr.qlp")});
    ASSERT_TRUE(imported.Ok) << imported.Error.toStdString();
    EXPECT_EQ(imported.Added, 3);
    ASSERT_TRUE(memory.ExportTmx(Path("out.tmx")).Ok);

    TQMTranslationMemory second;
    ASSERT_TRUE(second.Open(Path("second.sqlite")));
    imported = second.Import({Path("out.tmx")});
    ASSERT_TRUE(imported.Ok) << imported.Error.toStdString();
    EXPECT_EQ(imported.Added, 3);
    ASSERT_TRUE(second.ExportTmx(Path("again.tmx")).Ok);
    // Exporting the re-imported memory gives the same bytes, so TMX keeps everything it writes,
    // including the carriage return inside a text and the group, as the next check shows.
    EXPECT_EQ(ReadFile(Path("again.tmx")), ReadFile(Path("out.tmx")));
    EXPECT_EQ(second.ExactTranslation(QStringLiteral("One\rTwo"), kGerman, QStringLiteral("G")),
              QStringLiteral("Eins\rZwei"));

    // A good file and a damaged one: neither stays.
    WriteFile(Path("bad.tmx"),
              "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/><body>\n"
              "<tu><tuv xml:lang=\"en\"><seg>New</seg></tuv><tuv xml:lang=\"de\"><seg>Neu</seg></tuv></tu>\n"
              "<tu><tuv xml:lang=\"en\"><seg>Broken</tuv>\n</body></tmx>\n");
    TQMLangProjectDB more;
    Fill(more, {{QStringLiteral("Save"), QStringLiteral("Speichern")}});
    SaveProject(Path("more.qlp"), more);
    // Import changes all or nothing: the good project and the good unit in bad.tmx must both be
    // absent afterwards.
    const TQMMemoryImport failed = second.Import({Path("more.qlp"), Path("bad.tmx")});
    EXPECT_FALSE(failed.Ok);
    // Line 4 holds the mismatched tag; the unit on line 3, without a group, is a good one.
    EXPECT_TRUE(failed.Error.startsWith(Path("bad.tmx") + QStringLiteral(":4: "))) << failed.Error.toStdString();
    EXPECT_EQ(Entries(second), 3);
    EXPECT_EQ(second.ExactTranslation(QStringLiteral("Save"), kGerman), std::nullopt);
    EXPECT_EQ(second.ExactTranslation(QStringLiteral("New"), kGerman), std::nullopt);

    // A project file cut 3 bytes short must fail the whole import as well.
    WriteFile(Path("cut.qlp"), ReadFile(Path("a.qlp")).chopped(3));
    EXPECT_FALSE(second.Import({Path("more.qlp"), Path("cut.qlp")}).Ok);
    EXPECT_EQ(Entries(second), 3);
}

// Another tool's TMX names no group and no project: its units are kept under no group, and the
// same file imported again finds them there.
TEST_F(Memory, ATmxWithoutGroupsImportsAndImportsAgainAsKept) {
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    WriteFile(Path("other.tmx"),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<tmx version=\"1.4\"><header creationtool=\"hand\" "
              "creationtoolversion=\"1\" segtype=\"sentence\" o-tmf=\"none\" adminlang=\"en\" srclang=\"en\" "
              "datatype=\"plaintext\"/><body>\n"
              "<tu><tuv xml:lang=\"en\"><seg>Smudge</seg></tuv><tuv xml:lang=\"de-DE\"><seg>Wischen</seg></tuv></tu>\n"
              "</body></tmx>\n");
    // "de-DE" maps to German, so the unit comes in as a German entry with no group.
    TQMMemoryImport imported = memory.Import({Path("other.tmx")});
    ASSERT_TRUE(imported.Ok) << imported.Error.toStdString();
    EXPECT_EQ(imported.Added, 1);
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Smudge"), kGerman), QStringLiteral("Wischen"));
    // An empty group finds the same entry that a lookup without a group finds.
    EXPECT_EQ(memory.ExactTranslation(QStringLiteral("Smudge"), kGerman, QString()), QStringLiteral("Wischen"));
    imported = memory.Import({Path("other.tmx")});
    ASSERT_TRUE(imported.Ok) << imported.Error.toStdString();
    // The same unit imported again is counted as kept, not added, and no second entry appears.
    EXPECT_EQ(imported.Added, 0);
    EXPECT_EQ(imported.Kept, 1);
    EXPECT_EQ(Entries(memory), 1);
}

TEST_F(Memory, TwoWritersAtOnceLoseNothing) {
    {
        TQMTranslationMemory memory;
        // The file and its schema are created before the threads start, so this test races only on
        // writes; creation races are covered further down.
        ASSERT_TRUE(memory.Open(Path()));
    }
    constexpr int kRounds = 40;
    constexpr int kStrings = 50;
    // Each writer has its own connection, flag and error string, so the threads share nothing but
    // the file. Every round uses new native texts, so nothing replaces anything and all 2 * 40 *
    // 50 = 4000 entries must remain.
    const auto writer = [this](int Who, bool& Ok, QString& Error) {
        // A connection of its own, as another window or process has.
        TQMTranslationMemory memory;
        Ok = bool(memory.Open(Path()));
        for (int round = 0; Ok && round < kRounds; ++round) {
            TQMLangProjectDB db;
            std::vector<std::pair<QString, QString>> strings;
            for (int i = 0; i < kStrings; ++i)
                strings.emplace_back(QStringLiteral("Writer %1 round %2 text %3").arg(Who).arg(round).arg(i),
                                     QStringLiteral("Übersetzung %1").arg(i));
            Fill(db, strings);
            Ok = memory.AddProject(db, QStringLiteral("w%1.qlp").arg(Who), Error);
            // Reading between the writes, as the suggestions do.
            if (Ok)
                Ok = !memory.Suggest(QStringLiteral("Writer %1 round %2 text 1").arg(Who).arg(round), kGerman).empty();
        }
    };
    bool ok1 = false;
    bool ok2 = false;
    QString error1;
    QString error2;
    std::thread first([&] { writer(1, ok1, error1); });
    std::thread second([&] { writer(2, ok2, error2); });
    first.join();
    second.join();
    EXPECT_TRUE(ok1) << error1.toStdString();
    EXPECT_TRUE(ok2) << error2.toStdString();
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    EXPECT_EQ(Entries(memory), 2 * kRounds * kStrings);
    memory.Close();
    TQMRawDatabase raw(Path());
    // Read after the memory is closed, so the check covers the whole checkpointed file.
    EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA integrity_check")).toString(), QStringLiteral("ok"));
}

// A new memory file that another connection holds locked (another process opening it at the same
// moment) opens once the lock is let go: the switch to write-ahead logging waits like every other
// statement, also behind a write lock, where SQLite gives up at once without a busy wait.
TEST_F(Memory, ANewMemoryLockedByAnotherConnectionOpensOnceItIsLetGo) {
    const struct {
        const char* Name;
        const char* Begin; // what the other connection holds
    } rows[] = {
        {"read", "BEGIN; SELECT count(*) FROM sqlite_master"},
        {"write", "BEGIN IMMEDIATE"},
        {"exclusive", "BEGIN EXCLUSIVE"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        const QString path = FDir.filePath(QStringLiteral("%1.sqlite").arg(QString::fromUtf8(row.Name)));
        std::promise<void> locked;
        // The other connection creates the file, takes its lock, signals, holds the lock for 300
        // ms and then commits. Open must wait out that hold instead of failing at once.
        std::thread other([&] {
            TQMRawDatabase raw(path);
            // The read row holds two statements separated by "; ", run one after another.
            for (const QString& sql : QString::fromUtf8(row.Begin).split(QStringLiteral("; ")))
                raw.Exec(sql);
            locked.set_value();
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            raw.Exec(QStringLiteral("COMMIT"));
        });
        // The wait makes sure the lock is already held before Open starts.
        locked.get_future().wait();
        TQMTranslationMemory memory;
        const TQMMemoryStatus status = memory.Open(path);
        // Joined only after Open returns, so Open runs while the lock is held, in every row.
        other.join();
        ASSERT_TRUE(status) << status.Message().toStdString();
        TQMLangProjectDB db;
        Fill(db, {{QStringLiteral("Open"), QStringLiteral("Öffnen")}});
        QString error;
        EXPECT_TRUE(memory.AddProject(db, QStringLiteral("p.qlp"), error)) << error.toStdString();
        EXPECT_EQ(Entries(memory), 1);
        memory.Close();
        TQMRawDatabase raw(path);
        // The switch to write-ahead logging must have happened even though it had to wait.
        EXPECT_EQ(raw.Value(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("wal"));
    }
}

// Connections opening one new memory at the same moment, as two imports started together do: each
// opens it and writes to it, whichever creates the file and its schema. Each round is a new file.
TEST_F(Memory, ConnectionsOpeningANewMemoryAtOnceAllOpenIt) {
    constexpr int kConnections = 3;
    constexpr int kRounds = 40;
    for (int round = 0; round < kRounds; ++round) {
        const QString path = FDir.filePath(QStringLiteral("round-%1.sqlite").arg(round));
        // The barrier lets all three threads call Open at the same moment on a file that does not
        // exist yet.
        std::barrier start(kConnections);
        // Each thread writes only its own slot. The check after the join expects every slot to be
        // empty, which relies on Open and AddProject leaving the error empty when they succeed.
        QString errors[kConnections];
        std::vector<std::thread> connections;
        for (int who = 0; who < kConnections; ++who) {
            connections.emplace_back([&, who] {
                TQMTranslationMemory memory;
                start.arrive_and_wait();
                if (const TQMMemoryStatus status = memory.Open(path); !status) {
                    errors[who] = status.Message();
                    return;
                }
                TQMLangProjectDB db;
                Fill(db, {{QStringLiteral("Text of %1").arg(who), QStringLiteral("Übersetzung")}});
                memory.AddProject(db, QStringLiteral("p%1.qlp").arg(who), errors[who]);
            });
        }
        for (std::thread& connection : connections)
            connection.join();
        for (const QString& error : errors)
            ASSERT_TRUE(error.isEmpty()) << "round " << round << ": " << error.toStdString();
        TQMTranslationMemory memory;
        ASSERT_TRUE(memory.Open(path));
        // Three different native texts, one per connection, so every write must have landed.
        EXPECT_EQ(Entries(memory), kConnections);
    }
}

TEST_F(Memory, SuggestsExactTranslationsFirstThenFuzzyOnesWithTheirDifferences) {
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    const QDateTime t = QDateTime::fromString(QStringLiteral("2025-01-01T00:00:00Z"), Qt::ISODate);
    TQMLangProjectDB db;
    Fill(db, {{QStringLiteral("Merge visible layers"), QStringLiteral("Sichtbare Ebenen vereinen")},
              {QStringLiteral("Merge all layers"), QStringLiteral("Alle Ebenen vereinen")},
              {QStringLiteral("Unrelated"), QStringLiteral("Nichts damit zu tun")}});
    QString error;
    ASSERT_TRUE(memory.AddProject(db, QStringLiteral("a.qlp"), error, t));
    TQMLangProjectDB other;
    Fill(other, {{QStringLiteral("Merge visible layers"), QStringLiteral("Sichtbare zusammenfügen")}});
    // Changing the group after Fill makes this an entry apart from the one in "G", with the same
    // native text.
    other.GetValue(0)->GroupName = QStringLiteral("Other");
    ASSERT_TRUE(memory.AddProject(other, QStringLiteral("b.qlp"), error, t.addDays(1)));

    // The query carries an '&' that neither stored text has, yet both exact entries score 100. The
    // newer one (b.qlp, one day later) comes first.
    const std::vector<TQMSuggestion> suggestions = memory.Suggest(QStringLiteral("&Merge visible layers"), kGerman);
    ASSERT_EQ(suggestions.size(), 3u);
    EXPECT_EQ(suggestions[0].Score, 100);
    EXPECT_EQ(suggestions[0].Translation, QStringLiteral("Sichtbare zusammenfügen")) << "the newest first";
    EXPECT_EQ(suggestions[0].Project, QStringLiteral("b.qlp"));
    EXPECT_EQ(suggestions[1].Score, 100);
    EXPECT_EQ(suggestions[1].Translation, QStringLiteral("Sichtbare Ebenen vereinen"));
    EXPECT_EQ(suggestions[2].Translation, QStringLiteral("Alle Ebenen vereinen"));
    EXPECT_EQ(suggestions[2].Origin, TQMMatchOrigin::Memory);
    EXPECT_GE(suggestions[2].Score, 60);
    EXPECT_LT(suggestions[2].Score, 100);
    // Differences give an offset and a length in the suggested native text: "Merge all layers" has
    // "all" at offset 6, length 3. "Unrelated" scores too low to appear.
    EXPECT_EQ(suggestions[2].Differences, (std::vector<TQMTextRange>{{6, 3}})) << "\"all\"";
    EXPECT_TRUE(memory.Suggest(QStringLiteral("Merge visible layers"), kFrench).empty()) << "another language";
    // Passing 60 and 1 as the further arguments yields a single suggestion where the default call
    // yields three.
    EXPECT_EQ(memory.Suggest(QStringLiteral("Merge visible layers"), kGerman, 60, 1).size(), 1u);

    // What is added after the index was built is found at once.
    TQMLangProjectDB later;
    Fill(later, {{QStringLiteral("Merge visible layer"), QStringLiteral("Sichtbare Ebene vereinen")}});
    ASSERT_TRUE(memory.AddProject(later, QStringLiteral("c.qlp"), error));
    // The added text ranks after the two exact matches as the first fuzzy one, so the new entry is
    // searched without rebuilding anything by hand.
    const std::vector<TQMSuggestion> again = memory.Suggest(QStringLiteral("Merge visible layers"), kGerman);
    ASSERT_EQ(again.size(), 4u);
    EXPECT_EQ(again[2].Translation, QStringLiteral("Sichtbare Ebene vereinen"));
}

TEST_F(Memory, ConcordanceFindsThePhraseInNativeTextsAndTranslations) {
    TQMTranslationMemory memory;
    ASSERT_TRUE(memory.Open(Path()));
    TQMLangProjectDB db;
    Fill(db, {{QStringLiteral("Blend &mode"), QStringLiteral("Mischmodus")},
              {QStringLiteral("Layer mode"), QStringLiteral("Ebenen-Modus")},
              {QStringLiteral("Modern look"), QStringLiteral("Modernes Aussehen")}});
    QString error;
    ASSERT_TRUE(memory.AddProject(db, QStringLiteral("a.qlp"), error));
    // The search ignores case and matches whole words only, and an '&' inside a word does not stop
    // a match.
    const std::vector<TQMConcordanceHit> hits = memory.Concordance(QStringLiteral("MODE"), kGerman);
    ASSERT_EQ(hits.size(), 2u) << "whole words: not \"Modern\"";
    QStringList natives;
    for (const TQMConcordanceHit& hit : hits) {
        natives << hit.Native;
        EXPECT_EQ(hit.Project, QStringLiteral("a.qlp"));
        EXPECT_GE(hit.Entry, 1);
    }
    // The order of hits is not fixed, so the natives are sorted before comparing.
    natives.sort();
    EXPECT_EQ(natives, (QStringList{QStringLiteral("Blend &mode"), QStringLiteral("Layer mode")}));
    const std::vector<TQMConcordanceHit> german = memory.Concordance(QStringLiteral("modus"), kGerman);
    ASSERT_EQ(german.size(), 1u);
    // In "Ebenen-Modus", "Modus" starts at offset 7 and is 5 long. "Mischmodus" is no hit, since
    // the word must stand whole.
    EXPECT_EQ(german[0].TranslationRanges, (std::vector<TQMTextRange>{{7, 5}}));
    EXPECT_TRUE(memory.Concordance(QStringLiteral("mode"), kFrench).empty());
}

} // namespace
