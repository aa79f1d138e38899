// The project tree stays instant on big projects: answering a screenful of cells and rebuilding
// the tree cost the same at 1,000 and at 200,000 strings. An autosave holds up typing only for
// the snapshot it takes on the editor's thread.
#include "ui/main/Autosave.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"

#include <QApplication>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include "BenchProjects.h"

namespace {

constexpr int kPageRows = 40;
constexpr int kRoles[] = {Qt::DisplayRole, Qt::FontRole, Qt::DecorationRole, Qt::BackgroundRole,
                          TQMDBViewModel::GradientRole};

// Every answer the view asks for when it paints a page of string rows in the middle of the project.
void BM_TreeVisiblePage(benchmark::State& State) {
    const int count = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, count);
    const bool valid = true;
    const bool highlight = true;
    TQMDBViewModel model(db, valid, highlight);
    model.SetRootNodeCount(db.GroupCount());
    const int group = db.GroupCount() / 2;
    const int rows = std::min<int>(kPageRows, int(db.GetValue(quint32(group))->Items.size()));
    for (auto _ : State) {
        for (int row = 0; row < rows; ++row) {
            for (int column = 0; column < TQMDBViewModel::kColumnCount; ++column) {
                const QModelIndex cell = model.ItemNode(group, row, column);
                for (int role : kRoles)
                    benchmark::DoNotOptimize(model.data(cell, role));
            }
        }
    }
    State.SetItemsProcessed(State.iterations() * rows * TQMDBViewModel::kColumnCount);
}
BENCHMARK(BM_TreeVisiblePage)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// What Open does to the tree after the reader has filled the database: empty it, rebuild it.
void BM_TreeUpdateDBView(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    for (auto _ : State) {
        form.DBViewClear();
        form.UpdateDBView();
    }
    State.counters["groups"] = form.DB().GroupCount();
}
BENCHMARK(BM_TreeUpdateDBView)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// What an autosave costs the editor's thread, as the window runs it when its timer fires or the
// application loses the focus: the snapshot of the modified project and the hand-over to the
// worker. The worker's write (and the wait for it) is not counted: typing goes on meanwhile.
void BM_AutosavePause(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.UpdateDBView();
    form.SetModified(true);
    TQMAutosave& autosave = form.Autosave();
    if (form.DataFolder().isEmpty()) {
        State.SkipWithError("no data folder");
        return;
    }
    for (auto _ : State) {
        autosave.WriteNow();
        State.PauseTiming();
        if (!autosave.Writing()) {
            State.SkipWithError("no write started");
            break;
        }
        autosave.WaitForWrite();
        // The outcome reaches the window as the event loop would deliver it; then a keystroke.
        QCoreApplication::processEvents();
        form.SetModified(true);
        State.ResumeTiming();
    }
    form.SetModified(false);
    State.counters["strings"] = count;
}
BENCHMARK(BM_AutosavePause)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A benchmark must not read or write the user's editor settings, nor leave recovery copies in
    // the user's data folder.
    QApplication::setOrganizationName(QStringLiteral("QuillmarkBench"));
    QTemporaryDir data;
    if (!data.isValid())
        return 1;
    qputenv("XDG_DATA_HOME", QFile::encodeName(data.path()));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
