// Suggestions from a translation memory of 1,000,000 entries: the time of one lookup (median and
// 99th percentile over many different native texts), once through the whole memory (SQLite and
// the fuzzy index) and once through the fuzzy index alone; and the one-off cost of building the
// index when a memory is first asked.
//
// The memory is generated once into the temporary folder (qm-bench-memory-N.sqlite) and reused
// by later runs; delete it to generate it anew.
#include "model/LangProjectDB.h"
#include "operations/FuzzyIndex.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <vector>

#include "memory/TranslationMemory.h"

namespace {

constexpr qint32 kGerman = 1031;
constexpr int kEntries = 1'000'000;
constexpr int kQueries = 2000;

// Words of a painting program's interface, the commonest first, then a long tail of made-up
// ones, so that some words are in a large share of the texts and most in very few.
std::vector<QString> Vocabulary() {
    static const char* const kWords[] = {
        "the",         "layer",      "brush",    "to",       "of",         "all",        "selection",   "image",
        "color",       "size",       "opacity",  "mode",     "new",        "open",       "save",        "file",
        "edit",        "view",       "tool",     "tools",    "filter",     "apply",      "reset",       "cancel",
        "blend",       "mask",       "canvas",   "paint",    "pen",        "pencil",     "eraser",      "fill",
        "gradient",    "text",       "font",     "document", "window",     "preset",     "presets",     "settings",
        "preferences", "export",     "import",   "merge",    "visible",    "layers",     "group",       "duplicate",
        "delete",      "rename",     "lock",     "unlock",   "hide",       "show",       "zoom",        "rotate",
        "flip",        "horizontal", "vertical", "crop",     "resize",     "transform",  "perspective", "smudge",
        "blur",        "sharpen",    "noise",    "hue",      "saturation", "brightness", "contrast",    "curves",
        "levels",      "channel",    "channels", "alpha",    "palette",    "swatch",     "swatches",    "history",
        "undo",        "redo",       "grid",     "guides",   "ruler",      "snap",       "pixels",      "percent",
        "width",       "height",     "angle",    "spacing",  "texture",    "pattern",    "stroke",      "shape",
        "path",        "paths",      "vector",   "raster",   "current",    "default",    "custom",      "active",
        "selected",    "a",          "an",       "with",     "from",       "into",       "for",         "on",
        "in",          "and",        "or",       "is",       "cannot",     "be",         "not",         "was",
        "could",       "found",      "please",   "choose",   "enter",      "value",      "name",
    };
    std::vector<QString> words;
    for (const char* word : kWords)
        words.push_back(QString::fromLatin1(word));
    QRandomGenerator random(7);
    static const char* const kSyllables[] = {"ka", "lo",  "mi",  "ter", "san", "vo", "rel",  "pin", "dus", "ex",
                                             "ra", "bel", "ton", "sil", "mar", "ko", "quin", "ver", "lu",  "gra"};
    while (words.size() < 20000) {
        QString word;
        const int syllables = 2 + int(random.bounded(3));
        for (int s = 0; s < syllables; ++s)
            word += QString::fromLatin1(kSyllables[random.bounded(20)]);
        words.push_back(word);
    }
    return words;
}

QString RandomText(QRandomGenerator& Random, const std::vector<QString>& Words) {
    const int count = 1 + int(Random.bounded(3)) + int(Random.bounded(5));
    QStringList parts;
    for (int i = 0; i < count; ++i) {
        // Skewed to the front of the list: the common words.
        const double u = Random.generateDouble();
        parts << Words[std::size_t(double(Words.size()) * u * u * u)];
    }
    QString text = parts.join(u' ');
    text[0] = text[0].toUpper();
    return text;
}

// The generated texts, the same on every run.
const std::vector<QString>& Texts() {
    static const std::vector<QString> texts = [] {
        const std::vector<QString> words = Vocabulary();
        QRandomGenerator random(42);
        std::vector<QString> all;
        all.reserve(kEntries);
        // Different texts, so that the memory holds as many entries as asked for.
        QSet<QString> seen;
        while (all.size() < std::size_t(kEntries)) {
            QString text = RandomText(random, words) + (all.size() % 3 == 0 ? QStringLiteral("...") : QString());
            if (!seen.contains(text)) {
                seen.insert(text);
                all.push_back(std::move(text));
            }
        }
        return all;
    }();
    return texts;
}

// Queries as a translator meets them: a text of the memory with one word changed, added or
// dropped; a text of the memory as it is; a text it does not hold.
const std::vector<QString>& Queries() {
    static const std::vector<QString> queries = [] {
        const std::vector<QString> words = Vocabulary();
        QRandomGenerator random(99);
        std::vector<QString> all;
        for (int i = 0; i < kQueries; ++i) {
            QString text = Texts()[random.bounded(kEntries)];
            QStringList parts = text.split(u' ');
            switch (i % 4) {
            case 0:
                parts[random.bounded(int(parts.size()))] = words[random.bounded(2000)];
                break;
            case 1:
                parts.insert(random.bounded(int(parts.size()) + 1), words[random.bounded(300)]);
                break;
            case 2:
                break;
            default:
                parts = RandomText(random, words).split(u' ');
                break;
            }
            all.push_back(parts.join(u' '));
        }
        return all;
    }();
    return queries;
}

QString MemoryFile() {
    return QDir::temp().filePath(QStringLiteral("qm-bench-memory-%1.sqlite").arg(kEntries));
}

// Opens the generated memory, generating it first when it is not there yet.
TQMTranslationMemory* Generated = nullptr;

TQMTranslationMemory& GeneratedMemory() {
    if (Generated == nullptr)
        Generated = new TQMTranslationMemory;
    TQMTranslationMemory& memory = *Generated;
    if (memory.IsOpen())
        return memory;
    const bool existed = QFileInfo::exists(MemoryFile());
    if (!memory.Open(MemoryFile())) {
        std::fprintf(stderr, "%s\n", qPrintable(memory.Status().Message()));
        std::abort();
    }
    TQMMemoryStats stats;
    QString error;
    memory.Stats(stats, error);
    if (existed && stats.Entries == kEntries)
        return memory;
    std::fprintf(stderr, "Generating %d entries into %s ...\n", kEntries, qPrintable(MemoryFile()));
    constexpr int kBatch = 20000;
    for (int start = 0; start < kEntries; start += kBatch) {
        TQMLangProjectDB db;
        db.LangCode = kGerman;
        const QString group = QStringLiteral("Group %1").arg(start / kBatch);
        for (int i = start; i < start + kBatch; ++i) {
            pQMLangItem item = db.AddValue(group, Texts()[std::size_t(i)]);
            item->TValue = QStringLiteral("Übersetzung %1").arg(i);
            item->IsTranslated = true;
        }
        if (!memory.AddProject(db, QStringLiteral("generated.qlp"), error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            std::abort();
        }
    }
    return memory;
}

void ReportPercentiles(benchmark::State& State, std::vector<double>& Milliseconds) {
    if (Milliseconds.empty())
        return;
    std::sort(Milliseconds.begin(), Milliseconds.end());
    State.counters["median_ms"] = Milliseconds[Milliseconds.size() / 2];
    State.counters["p99_ms"] = Milliseconds[std::min(Milliseconds.size() - 1, Milliseconds.size() * 99 / 100)];
    State.counters["max_ms"] = Milliseconds.back();
}

// The first suggestion a memory gives: it reads every native text of the language into the index.
void BM_MemoryIndexBuild(benchmark::State& State) {
    for (auto _ : State) {
        State.PauseTiming();
        GeneratedMemory().Close();
        GeneratedMemory();
        State.ResumeTiming();
        benchmark::DoNotOptimize(GeneratedMemory().Suggest(QStringLiteral("Merge visible layers"), kGerman));
    }
}

// One lookup through the memory: the index, then the entries of up to nine matches from SQLite.
void BM_MemorySuggest(benchmark::State& State) {
    TQMTranslationMemory& memory = GeneratedMemory();
    memory.Suggest(QStringLiteral("warm up"), kGerman);
    Queries(); // made before the clock runs
    std::vector<double> times;
    std::size_t next = 0;
    std::size_t found = 0;
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        const QString& query = Queries()[next++ % Queries().size()];
        const std::vector<TQMSuggestion> suggestions = memory.Suggest(query, kGerman);
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
        found += suggestions.size();
    }
    State.counters["suggestions"] = double(found) / double(times.size());
    ReportPercentiles(State, times);
}

// A concordance search through the whole memory: a scan of the stored forms, then the hits kept
// where the phrase is whole words.
void BM_MemoryConcordance(benchmark::State& State) {
    TQMTranslationMemory& memory = GeneratedMemory();
    const QString phrases[] = {QStringLiteral("visible layers"), QStringLiteral("brush"), QStringLiteral("kosan")};
    std::size_t next = 0;
    std::size_t hits = 0;
    for (auto _ : State)
        hits += memory.Concordance(phrases[next++ % 3], kGerman).size();
    State.counters["hits"] = double(hits) / double(State.iterations());
}

// The fuzzy index alone, without the database.
void BM_FuzzyIndexLookup(benchmark::State& State) {
    static const TQMFuzzyIndex index = [] {
        TQMFuzzyIndex built;
        for (const QString& text : Texts())
            built.Add(text);
        return built;
    }();
    Queries();
    std::vector<double> times;
    std::size_t next = 0;
    for (auto _ : State) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(index.Lookup(Queries()[next++ % Queries().size()]));
        times.push_back(double(timer.nsecsElapsed()) / 1e6);
    }
    ReportPercentiles(State, times);
}

} // namespace

BENCHMARK(BM_MemoryIndexBuild)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemorySuggest)->Iterations(kQueries)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryConcordance)->Iterations(30)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FuzzyIndexLookup)->Iterations(kQueries)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    // Qt SQL finds its drivers through the application object.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    // Its connection goes while Qt SQL is still there.
    delete Generated;
    return 0;
}
