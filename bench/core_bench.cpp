// Core throughput next to the physical baselines it is judged against: reading the project file
// with plain 1 MiB reads, writing the same number of bytes, and zlib level 1 over the raw table.
#include "files/ExportLangProjectDB.h"
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "operations/MergeLangProjectDB.h"

#include <QBuffer>
#include <QFile>
#include <QSaveFile>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <map>
#include <vector>
#include <zlib.h>

#include "BenchProjects.h"

namespace {

QTemporaryDir& TempDir() {
    static QTemporaryDir dir;
    return dir;
}

// One saved project file per size, made once.
const QString& ProjectFile(int Count) {
    static std::map<int, QString> files;
    auto it = files.find(Count);
    if (it == files.end()) {
        TQMLangProjectDB db;
        MakeBenchProject(db, Count);
        const QString name = TempDir().filePath(QStringLiteral("bench-%1.qlp").arg(Count));
        if (!TQMLangProjectWriter().SaveProjectDB(name, db))
            qFatal("cannot write the benchmark project");
        it = files.emplace(Count, name).first;
    }
    return it->second;
}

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

void BM_PlainRead(benchmark::State& State) {
    const int n = int(State.range(0));
    const QString& file = ProjectFile(n);
    std::vector<char> buffer(1 << 20);
    for (auto _ : State) {
        QFile f(file);
        f.open(QIODevice::ReadOnly | QIODevice::Unbuffered);
        qint64 total = 0;
        for (qint64 got; (got = f.read(buffer.data(), qint64(buffer.size()))) > 0;)
            total += got;
        benchmark::DoNotOptimize(total);
    }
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

void BM_PlainWrite(benchmark::State& State) {
    const int n = int(State.range(0));
    const qint64 size = QFileInfo(ProjectFile(n)).size();
    const QString out = TempDir().filePath(QStringLiteral("plain.bin"));
    std::vector<char> buffer(1 << 20, 'x');
    for (auto _ : State) {
        QFile f(out);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered);
        for (qint64 left = size; left > 0;) {
            const qint64 chunk = std::min<qint64>(left, qint64(buffer.size()));
            f.write(buffer.data(), chunk);
            left -= chunk;
        }
        f.close();
    }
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

void BM_RawZlib(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    TQMLangProjectExporter raw;
    raw.UseCompression = false;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    raw.ProjectDBtoLng(buffer, db, false, QDate(2024, 1, 1), error);
    const QByteArray table = buffer.data().mid(3098);
    std::vector<Bytef> out(compressBound(uLong(table.size())));
    for (auto _ : State) {
        uLongf outSize = uLongf(out.size());
        compress2(out.data(), &outSize, reinterpret_cast<const Bytef*>(table.constData()), uLong(table.size()), 1);
        benchmark::DoNotOptimize(outSize);
    }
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

} // namespace

BENCHMARK_MAIN();
