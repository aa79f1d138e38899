// The project tree stays instant on big projects: answering a screenful of cells and rebuilding
// the tree cost the same at 1,000 and at 200,000 strings.
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"

#include <QApplication>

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
    TQMDBViewModel model(db);
    model.ShowProject();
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

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication application(argc, argv);
    // A benchmark must not read or write the user's editor settings.
    QApplication::setOrganizationName(QStringLiteral("QuillmarkBench"));
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
