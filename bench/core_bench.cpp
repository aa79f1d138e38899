// Core throughput next to the physical baselines it is judged against: reading the project file
// with plain 1 MiB reads, writing the same number of bytes, and zlib level 1 over the raw table.
#include "files/CheckIgnores.h"
#include "files/ExportLangProjectDB.h"
#include "files/LoadLangProjectDB.h"
#include "files/ProjectBackups.h"
#include "files/RecoveryStore.h"
#include "files/SaveLangProjectDB.h"
#include "operations/MergeLangProjectDB.h"
#include "operations/ProjectChecker.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <chrono>
#include <map>
#include <memory>
#include <vector>
#include <zlib.h>

#include "BenchProjects.h"
#include "PairedRun.h"

namespace {

void SetPerItem(benchmark::State& State, int Count, qint64 Bytes) {
    State.SetItemsProcessed(State.iterations() * Count);
    State.SetBytesProcessed(State.iterations() * Bytes);
    State.counters["per_item"] = benchmark::Counter(double(State.iterations()) * Count,
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Load(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString& file = ProjectFile(n);
    TQMLangProjectDB db;
    for (auto _ : State) {
        TQMLangProjectReader().LoadProjectDB(file, db);
        benchmark::DoNotOptimize(db.ValueCount());
    }
    SetPerItem(State, n, QFileInfo(file).size());
}

qint64 PlainRead(const QString& File, std::vector<char>& Buffer) {
    QFile f(File);
    f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
    qint64 total = 0;
    for (qint64 got; (got = f.read(Buffer.data(), qint64(Buffer.size()))) > 0;)
        total += got;
    return total;
}

void BM_PlainRead(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString& file = ProjectFile(n);
    std::vector<char> buffer(1 << 20);
    for (auto _ : State)
        benchmark::DoNotOptimize(PlainRead(file, buffer));
    SetPerItem(State, n, QFileInfo(file).size());
}

void BM_Save(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QString out = TempDir().filePath(QStringLiteral("save.qlp"));
    for (auto _ : State)
        benchmark::DoNotOptimize(TQMLangProjectWriter().SaveProjectDB(out, db).Ok);
    SetPerItem(State, n, QFileInfo(out).size());
}

void PlainWrite(const QString& File, qint64 Size, const std::vector<char>& Buffer) {
    QFile f(File);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
    for (qint64 left = Size; left > 0;) {
        const qint64 chunk = std::min<qint64>(left, qint64(Buffer.size()));
        f.write(Buffer.data(), chunk);
        left -= chunk;
    }
    f.close();
}

void BM_PlainWrite(benchmark::State& State) {
    const int n = int(State.range(0));
    const qint64 size = QFileInfo(ProjectFile(n)).size();
    const QString out = TempDir().filePath(QStringLiteral("plain.bin"));
    std::vector<char> buffer(1 << 20, 'x');
    for (auto _ : State)
        PlainWrite(out, size, buffer);
    SetPerItem(State, n, size);
}

// The same bytes written the way every save must be to survive a crash: through a temporary file
// that is flushed to disk and renamed over the target (what QSaveFile does).
void BM_PlainSafeWrite(benchmark::State& State) {
    const int n = int(State.range(0));
    const qint64 size = QFileInfo(ProjectFile(n)).size();
    const QString out = TempDir().filePath(QStringLiteral("plain-safe.bin"));
    std::vector<char> buffer(1 << 20, 'x');
    for (auto _ : State) {
        QSaveFile f(out);
        f.open(QIODevice::WriteOnly);
        for (qint64 left = size; left > 0;) {
            const qint64 chunk = std::min<qint64>(left, qint64(buffer.size()));
            f.write(buffer.data(), chunk);
            left -= chunk;
        }
        f.commit();
    }
    SetPerItem(State, n, size);
}

void BM_ExportLngToMemory(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    QByteArray bytes;
    for (auto _ : State) {
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        benchmark::DoNotOptimize(TQMLangProjectExporter().ProjectDBtoLng(buffer, db, false, QDate(2024, 1, 1), error));
    }
    SetPerItem(State, n, qint64(n) * 1032);
}

void BM_ExportLng(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QString out = TempDir().filePath(QStringLiteral("export.lng"));
    for (auto _ : State)
        benchmark::DoNotOptimize(TQMLangProjectExporter().ProjectDBtoLng(out, db, false).Ok);
    SetPerItem(State, n, qint64(n) * 1032);
}

// The project's item table as the language file stores it, before compression.
QByteArray RawItemTable(const TQMLangProjectDB& DB) {
    TQMLangProjectExporter raw;
    raw.UseCompression = false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    raw.ProjectDBtoLng(buffer, DB, false, QDate(2024, 1, 1), error);
    return buffer.data().mid(3098);
}

uLongf RawZlib(const QByteArray& Table, std::vector<Bytef>& Out) {
    uLongf outSize = uLongf(Out.size());
    compress2(Out.data(), &outSize, reinterpret_cast<const Bytef*>(Table.constData()), uLong(Table.size()), 1);
    return outSize;
}

void BM_RawZlib(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QByteArray table = RawItemTable(db);
    std::vector<Bytef> out(compressBound(uLong(table.size())));
    for (auto _ : State)
        benchmark::DoNotOptimize(RawZlib(table, out));
    SetPerItem(State, n, table.size());
}

void BM_ExportCsv(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QString out = TempDir().filePath(QStringLiteral("export.csv"));
    for (auto _ : State)
        benchmark::DoNotOptimize(TQMLangProjectExporter().ProjectDBtoCSV(out, db).Ok);
    SetPerItem(State, n, QFileInfo(out).size());
}

// As in the editor: the old project was just read, so the merge builds its lookup index, and the
// result database held a project before (the first merge of a process also pays for fresh pages).
void BM_Merge(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB master, oldSource, old, result;
    MakeBenchProject(master, n);
    MakeBenchProject(oldSource, n, quint32(n / 10)); // 90 % of the master's strings are in the old project
    old.Assign(oldSource);
    TQMLangProjectMerger().MergeProjectDB(result, master, old);
    for (auto _ : State) {
        State.PauseTiming();
        old.Assign(oldSource);
        State.ResumeTiming();
        TQMLangProjectMerger().MergeProjectDB(result, master, old);
        benchmark::DoNotOptimize(result.ValueCount());
    }
    SetPerItem(State, n, 0);
}

void BM_ValueIndexAll(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    std::vector<quint32> hashes;
    for (int g = 0; g < db.GroupCount(); ++g)
        for (const pQMLangItem item : db.GetValue(quint32(g))->Items)
            hashes.push_back(item->OValueCRC);
    for (auto _ : State) {
        qint64 sum = 0;
        for (const quint32 h : hashes)
            sum += db.ValueIndex(h);
        benchmark::DoNotOptimize(sum);
    }
    SetPerItem(State, n, 0);
}

void BM_PairLoadVsPlainRead(benchmark::State& State) {
    const QString& file = ProjectFile(int(State.range(0)));
    std::vector<char> buffer(1 << 20);
    TQMLangProjectDB db;
    RunPaired(
        State, [&] { benchmark::DoNotOptimize(TQMLangProjectReader().LoadProjectDB(file, db).ItemsRead); },
        [&] { benchmark::DoNotOptimize(PlainRead(file, buffer)); });
}

void BM_PairSaveVsPlainWrite(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const qint64 size = QFileInfo(ProjectFile(n)).size();
    const QString out = TempDir().filePath(QStringLiteral("pair-save.qlp"));
    const QString plain = TempDir().filePath(QStringLiteral("pair-plain.bin"));
    std::vector<char> buffer(1 << 20, 'x');
    RunPaired(
        State, [&] { benchmark::DoNotOptimize(TQMLangProjectWriter().SaveProjectDB(out, db).Ok); },
        [&] { PlainWrite(plain, size, buffer); });
}

void BM_PairExportLngVsRawZlib(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QByteArray table = RawItemTable(db);
    std::vector<Bytef> compressed(compressBound(uLong(table.size())));
    const QString out = TempDir().filePath(QStringLiteral("pair-export.lng"));
    RunPaired(
        State, [&] { benchmark::DoNotOptimize(TQMLangProjectExporter().ProjectDBtoLng(out, db, false).Ok); },
        [&] { benchmark::DoNotOptimize(RawZlib(table, compressed)); });
}

// What an autosave costs the editor's own thread: a snapshot of the project for a worker to write.
// Each snapshot is a new database handed over to the worker, which also releases it: that release
// is not counted.
void BM_RecoverySnapshot(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    for (auto _ : State) {
        auto snapshot = std::make_unique<TQMLangProjectDB>();
        snapshot->Assign(db);
        benchmark::DoNotOptimize(snapshot->ValueCount());
        State.PauseTiming();
        snapshot.reset();
        State.ResumeTiming();
    }
    SetPerItem(State, n, 0);
}

// The same into one database kept for snapshots, whose record memory Assign reuses.
void BM_RecoverySnapshotReused(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    TQMLangProjectDB snapshot;
    for (auto _ : State) {
        snapshot.Assign(db);
        benchmark::DoNotOptimize(snapshot.ValueCount());
    }
    SetPerItem(State, n, 0);
}

// The worker's part: the recovery copy and its description, replacing the previous ones.
void BM_RecoveryWrite(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const QString root = TempDir().filePath(QStringLiteral("data"));
    const QString project = TempDir().filePath(QStringLiteral("project.qlp"));
    for (auto _ : State)
        benchmark::DoNotOptimize(WriteRecoveryCopy(root, project, db).Ok);
    RemoveRecoveryCopy(root, project);
    SetPerItem(State, n, QFileInfo(ProjectFile(n)).size());
}

// The backup a save makes first: a copy of the project file, and the oldest backup removed.
void BM_KeepBackup(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString root = TempDir().filePath(QStringLiteral("data"));
    const QString& project = ProjectFile(n);
    for (auto _ : State)
        benchmark::DoNotOptimize(KeepBackup(root, project, 2).status);
    SetPerItem(State, n, QFileInfo(project).size());
}

// The bytes this process has had the kernel send to the disk so far (data pages, not the file
// system's own journal); -1 where the system does not say.
qint64 DiskBytesWritten() {
    QFile io(QStringLiteral("/proc/self/io"));
    if (!io.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : io.readAll().split('\n')) {
        if (line.startsWith("write_bytes: "))
            return line.mid(13).trimmed().toLongLong();
    }
    return -1;
}

// One autosave as a journal append: a step of Strings changed strings, written and synced. The
// bytes a step writes depend on what changed only, whatever the project's size: "bytes_per_append"
// is the record, "disk_bytes_per_append" what the disk was sent for it (whole pages).
void JournalAppend(benchmark::State& State, int Strings) {
    const int n = int(State.range(0));
    const QString& file = ProjectFile(n);
    TQMLangProjectDB db;
    TQMLangProjectReader().LoadProjectDB(file, db);
    const QString root = TempDir().filePath(QStringLiteral("data"));
    TQMRecoveryJournal journal(root, file);
    if (!journal.BeginOverFile(TQMFileStamp::Of(file), db.ValueCount())) {
        State.SkipWithError("the journal did not begin");
        return;
    }
    int next = 0;
    const qint64 diskBefore = DiskBytesWritten();
    for (auto _ : State) {
        TQMJournalStep step;
        for (int k = 0; k < Strings; ++k, ++next) {
            const qint32 index = qint32((qint64(next) * 7919) % n);
            step.Strings.push_back(
                TQMJournalStep::OfString(db, index, {QStringLiteral("Getippter Text Nummer %1").arg(next), true, {}})
                    .Strings[0]);
        }
        benchmark::DoNotOptimize(journal.Append(step).Ok);
    }
    State.counters["bytes_per_append"] = double(journal.File().LastAppendBytes());
    State.counters["disk_bytes_per_append"] =
        double(DiskBytesWritten() - diskBefore) / double(std::max<benchmark::IterationCount>(State.iterations(), 1));
    journal.Remove();
}
void BM_JournalAppendOneString(benchmark::State& State) {
    JournalAppend(State, 1);
}
void BM_JournalAppend1000Strings(benchmark::State& State) {
    JournalAppend(State, 1000);
}

// Beginning a journal over the project file: one read of it for its CRC-32, on the worker.
void BM_JournalBeginOverFile(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString& file = ProjectFile(n);
    const QString root = TempDir().filePath(QStringLiteral("data"));
    TQMRecoveryJournal journal(root, file);
    for (auto _ : State)
        benchmark::DoNotOptimize(journal.BeginOverFile(TQMFileStamp::Of(file), n).Ok);
    journal.Remove();
    SetPerItem(State, n, QFileInfo(file).size());
}

// Recovery of a journal of 10,000 typing steps over the project file: the base loaded and checked
// against the journal's CRC-32, then the steps replayed; "ratio" is its time over a plain load.
void BM_JournalRecover(benchmark::State& State) {
    const int n = int(State.range(0));
    constexpr int kSteps = 10000;
    const QString& file = ProjectFile(n);
    const QString root = TempDir().filePath(QStringLiteral("recover"));
    TQMLangProjectDB db;
    TQMLangProjectReader().LoadProjectDB(file, db);
    qint64 journalBytes = 0;
    {
        TQMRecoveryJournal journal(root, file);
        journal.BeginOverFile(TQMFileStamp::Of(file), n);
        // One write for all: a sync per step would make the setup take a minute.
        std::vector<TQMJournalStep> steps;
        for (int i = 0; i < kSteps; ++i)
            steps.push_back(TQMJournalStep::OfString(db, qint32((qint64(i) * 7919) % n),
                                                     {QStringLiteral("Getippter Text Nummer %1").arg(i), true, {}}));
        journal.Append(steps);
        journalBytes = journal.File().Size();
    }
    const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(root);
    if (copies.size() != 1 || copies.front().JournalSteps != kSteps) {
        State.SkipWithError("the journal is not listed whole");
        return;
    }
    // Paired with a plain load of the project file: the ratio is what the journal adds.
    TQMLangProjectDB plain;
    RunPaired(
        State,
        [&] {
            if (!LoadRecoveryCopy(copies.front(), db))
                State.SkipWithError("not recovered");
            benchmark::DoNotOptimize(db.ValueCount());
        },
        [&] {
            TQMLangProjectReader().LoadProjectDB(file, plain);
            benchmark::DoNotOptimize(plain.ValueCount());
        });
    State.counters["journal_bytes"] = double(journalBytes);
    TQMRecoveryJournal(root, file).Remove();
    DiscardRecoveryCopy(copies.front());
}

// The same backup gzip-compressed at level 1; "stored" is the backup's size over the project's.
void BM_KeepBackupCompressed(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString root = TempDir().filePath(QStringLiteral("data"));
    const QString& project = ProjectFile(n);
    QString backup;
    for (auto _ : State)
        backup = KeepBackup(root, project, 2, TQMBackupForm::Compressed).BackupFile;
    State.counters["stored"] = double(QFileInfo(backup).size()) / double(QFileInfo(project).size());
    SetPerItem(State, n, QFileInfo(project).size());
}

// A project for the checks: menu-like strings with accelerators, place markers and paragraph
// breaks, most of them complete, a tenth of the native texts repeated elsewhere, in groups of
// GroupSize strings.
void MakeCheckProject(TQMLangProjectDB& DB, int Count, int GroupSize) {
    DB.ClearDB();
    static const char16_t* const kNative[] = {u"&Open the file %1...", u"Save &all %d images", u"E&xport as:",
                                              u"Could not read \"%s\".\rThe file is damaged.", u"&Help"};
    static const char16_t* const kTranslated[] = {
        u"Datei %1 Ö&ffnen...", u"&Alle %d Bilder speichern", u"E&xportieren als:",
        u"„%s“ konnte nicht gelesen werden.\rDie Datei ist beschädigt.", u"&Hilfe"};
    for (int i = 0; i < Count; ++i) {
        // Every tenth string repeats the native text of a string far away.
        const int text = i % 10 == 9 ? (i * 7919) % std::max(Count / 2, 1) : i;
        const QString native = QString::fromUtf16(kNative[text % 5]) + QStringLiteral(" #%1").arg(text);
        const QString translated = QString::fromUtf16(kTranslated[text % 5]) + QStringLiteral(" #%1").arg(text);
        DB.AddValue(QStringLiteral("Group %1").arg(i / GroupSize), native, translated, QString(), quint32(text),
                    quint32(i), i % 10 != 3, {});
    }
}

pQMLangItem ItemAt(const TQMLangProjectDB& DB, quint32 Index) {
    qint32 g = 0;
    qint32 v = 0;
    DB.FindValue(qint32(Index), g, v);
    return DB.GetValue(quint32(g), quint32(v));
}

// Every check over a whole project, as qmlang check and the editor's first pass run it.
void BM_CheckAll(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeCheckProject(db, n, 100);
    for (auto _ : State) {
        TQMProjectChecker checker(db, TQMCheckSelection::All());
        checker.CheckAll();
        benchmark::DoNotOptimize(checker.FindingCount());
    }
    SetPerItem(State, n, 0);
}

// A keystroke in the focused string: the string, its group of GroupSize and its native text's
// strings checked again. Each iteration types a character and takes it back, so findings appear
// and go (a lost accelerator, and with it the group's clash).
void StringChangedAfterTyping(benchmark::State& State, int GroupSize) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeCheckProject(db, n, GroupSize);
    // Every group one menu, so that the clash check compares the whole group of the string.
    TQMCheckIgnores menus;
    for (int g = 0; g < db.GroupCount(); ++g)
        menus.SetOneMenu(db.GetValue(quint32(g))->GroupName, true);
    TQMProjectChecker checker(db, TQMCheckSelection::All(), &menus);
    checker.CheckAll();
    const quint32 index = quint32(n / 2 - n / 2 % GroupSize + 1); // a complete string inside a group
    TQMLangItem& item = *ItemAt(db, index);
    const QString original = item.TValue;
    const QString typed = QStringLiteral("&H") + original.sliced(1).remove(u'&');
    std::size_t changed = 0;
    bool flip = false;
    for (auto _ : State) {
        item.TValue = (flip = !flip) ? typed : original;
        changed += checker.StringChanged(index).size();
    }
    benchmark::DoNotOptimize(changed);
    item.TValue = original;
    State.counters["us_per_change"] =
        benchmark::Counter(double(State.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CheckStringChanged(benchmark::State& State) {
    StringChangedAfterTyping(State, 100);
}

void BM_CheckGroupOf2000Changed(benchmark::State& State) {
    StringChangedAfterTyping(State, 2000);
}

#define QM_SIZES ->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_Load) QM_SIZES;
BENCHMARK(BM_PlainRead) QM_SIZES;
BENCHMARK(BM_Save) QM_SIZES;
BENCHMARK(BM_PlainWrite) QM_SIZES;
BENCHMARK(BM_PlainSafeWrite) QM_SIZES;
BENCHMARK(BM_ExportLngToMemory) QM_SIZES;
BENCHMARK(BM_ExportLng) QM_SIZES;
BENCHMARK(BM_RawZlib) QM_SIZES;
BENCHMARK(BM_ExportCsv) QM_SIZES;
BENCHMARK(BM_Merge) QM_SIZES->Arg(1000000);
BENCHMARK(BM_ValueIndexAll) QM_SIZES;
BENCHMARK(BM_PairLoadVsPlainRead) QM_SIZES;
BENCHMARK(BM_PairSaveVsPlainWrite) QM_SIZES;
BENCHMARK(BM_PairExportLngVsRawZlib) QM_SIZES;
#define QM_AUTOSAVE_SIZES ->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)
BENCHMARK(BM_RecoverySnapshot) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_RecoverySnapshotReused) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_RecoveryWrite) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_KeepBackup) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_KeepBackupCompressed) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_JournalAppendOneString)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalAppend1000Strings)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_JournalBeginOverFile) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_JournalRecover)->Arg(200000)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CheckAll) QM_AUTOSAVE_SIZES;
BENCHMARK(BM_CheckStringChanged)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CheckGroupOf2000Changed)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
