// The project tree stays instant on big projects: answering a screenful of cells costs the same
// at 1,000 and at 200,000 strings; rebuilding the tree counts the project once (the status bar's
// progress, the state filters' counts, each group's progress), a few milliseconds at 200,000.
// Marking a string and stepping to the next one inside a filter cost the same at both sizes; a
// filter change or a key typed into the filter updates the tree within tens of milliseconds. Opening a project in the
// window costs little more than reading it. The undo steps of a long session of typing hold texts, not copies of the
// project.
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "operations/ProjectChecker.h"
#include "ui/controls/QMFileDialogs.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/main/StringFilter.h"
#include "ui/session/Autosave.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QSortFilterProxyModel>
#include <QTextCursor>
#include <QTextEdit>
#include <QThreadPool>
#include <QTimer>
#include <QUndoStack>

#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <map>

#include "BenchProjects.h"
#include "PairedRun.h"
#include "tests/support/UserFolders.h"

using namespace Qt::StringLiterals;

namespace {

// Answers every file dialog with one file; any message box means the command went wrong.
class TQMBenchPrompts : public TQMPrompts {
public:
    QString FileName;
    QString Failure;

    bool ChooseFile(QWidget*, TQMFileDialog& Dialog) override {
        Dialog.PrepareForShow();
        Dialog.SetFileName(FileName);
        return true;
    }
    TQMAnswer Ask(QWidget*, const QString& Text, TQMButtons) override {
        Failure = Text;
        return TQMAnswer::Cancel;
    }
    using TQMPrompts::Choose;
    int Choose(QWidget*, const QString&, const QString& Text, const QStringList&, int Escape) override {
        Failure = Text;
        return Escape;
    }
    void ShowError(QWidget*, const QString& Text) override { Failure = Text; }
    void ShowInformation(QWidget*, const QString& Text) override { Failure = Text; }
    bool InputText(QWidget*, const QString&, const QString& Label, QString&) override {
        Failure = Label;
        return false;
    }
    int RunDialog(QDialog&) override {
        Failure = QStringLiteral("a dialog");
        return 0;
    }
};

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

// File > Open as the translator runs it, in a shown window that already holds the same project
// (so each Open also lets go of a whole project), next to the core's load of the file into a
// database of its own, dropped afterwards as a program that reads a project once drops it. Two
// moments of the Open are timed: "usable", up to the first paint of the new tree (the tree shown
// and focused, the editor loaded: keys are answered from here on), and "checks done", when the
// checks that run in slices after that paint have ended (at once for a project too small to
// check in the background). "ratio" is the usable time over the load's; "done_ratio" that of the
// checks done.
void BM_PairOpenVsLoad(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    const int count = int(State.range(0));
    const QString& file = ProjectFile(count);
    TQMBenchPrompts prompts;
    prompts.FileName = file;
    TMainform form(&prompts);
    form.show();
    form.MenuOpenClick();
    const auto waitForChecks = [&form] {
        while (form.Session().ChecksPending())
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    };
    const auto settle = [&form] {
        form.Autosave().WaitForWrite();
        QThreadPool::globalInstance()->waitForDone();
    };
    waitForChecks();
    settle();
    Clock::duration usable{}, done{}, load{};
    bool loadFirst = true;
    const auto loadOnce = [&] {
        const auto t0 = Clock::now();
        {
            TQMLangProjectDB db;
            benchmark::DoNotOptimize(TQMLangProjectReader().LoadProjectDB(file, db).ItemsRead);
        }
        load += Clock::now() - t0;
    };
    for (auto _ : State) {
        // Alternating the order keeps either side from always finding the other's data in cache.
        if (loadFirst)
            loadOnce();
        const auto t0 = Clock::now();
        form.MenuOpenClick();
        QCoreApplication::processEvents();
        const auto t1 = Clock::now();
        waitForChecks();
        const auto t2 = Clock::now();
        usable += t1 - t0;
        done += t2 - t0;
        // What Open leaves to workers (the file's sum for the journal, letting go of the project
        // shown before) ends before the next timed step, as it does long before a translator
        // opens the next project: neither side of the pair is timed against it.
        settle();
        if (!loadFirst)
            loadOnce();
        loadFirst = !loadFirst;
    }
    const double iterations = double(State.iterations());
    State.counters["ratio"] = double(usable.count()) / double(load.count());
    State.counters["done_ratio"] = double(done.count()) / double(load.count());
    State.counters["usable_ms"] = std::chrono::duration<double, std::milli>(usable).count() / iterations;
    State.counters["done_ms"] = std::chrono::duration<double, std::milli>(done).count() / iterations;
    State.counters["load_ms"] = std::chrono::duration<double, std::milli>(load).count() / iterations;
    if (!prompts.Failure.isEmpty() || form.DB().ValueCount() != count)
        State.SkipWithError(("Open failed: " + prompts.Failure.toStdString()).c_str());
}
BENCHMARK(BM_PairOpenVsLoad)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)->MinTime(2.0)->UseRealTime();

// How long a key waits at worst while the checks of an opened project run after its first paint:
// a timer of no interval fires at every turn of the event loop, and the longest gap between two
// of its firings is the longest turn. Three parts are told apart: the turns of the slices
// ("slices_max_ms", with "first_slice_ms" the first of them), the turn that ends the checks and
// refreshes every finding shown ("finish_ms"), and the turns in the second after it, where the
// history's index is built ("after_max_ms"). "over_16ms" counts the turns longer than 16 ms, per
// Open.
void BM_ChecksLongestTurn(benchmark::State& State) {
    using Clock = std::chrono::steady_clock;
    const int count = int(State.range(0));
    const QString& file = ProjectFile(count);
    TQMBenchPrompts prompts;
    prompts.FileName = file;
    TMainform form(&prompts);
    form.show();
    const auto ms = [](Clock::duration D) { return std::chrono::duration<double, std::milli>(D).count(); };
    double firstSlice = 0, slices = 0, finish = 0, after = 0, over = 0;
    for (auto _ : State) {
        form.MenuOpenClick();
        // The first paint, timed by BM_PairOpenVsLoad, is not part of what is measured here.
        QCoreApplication::processEvents();
        enum { Slices, Finished, After } phase = Slices;
        // The first slice's turn is the one that first tells progress.
        bool sliceRan = false;
        bool first = true;
        const QMetaObject::Connection progress =
            QObject::connect(&form.Session(), &TQMProjectSession::ChecksProgress, &form,
                             [&sliceRan](double Done) { sliceRan = sliceRan || Done > 0; });
        const QMetaObject::Connection watch =
            QObject::connect(&form.Session(), &TQMProjectSession::ChecksPendingChanged, &form, [&phase](bool Pending) {
                if (!Pending && phase == Slices)
                    phase = Finished;
            });
        Clock::time_point last = Clock::now();
        Clock::time_point finishedAt{};
        QTimer probe;
        probe.setInterval(0);
        QObject::connect(&probe, &QTimer::timeout, [&] {
            const auto now = Clock::now();
            const double gap = ms(now - last);
            last = now;
            over += gap > 16 ? 1 : 0;
            if (phase == Slices) {
                if (first && sliceRan) {
                    firstSlice = std::max(firstSlice, gap);
                    first = false;
                }
                slices = std::max(slices, gap);
            } else if (phase == Finished) {
                finish = std::max(finish, gap);
                phase = After;
                finishedAt = now;
            } else {
                after = std::max(after, gap);
            }
        });
        probe.start();
        while (phase != After || Clock::now() - finishedAt < std::chrono::seconds(1))
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        probe.stop();
        QObject::disconnect(watch);
        QObject::disconnect(progress);
        State.PauseTiming();
        form.Autosave().WaitForWrite();
        QThreadPool::globalInstance()->waitForDone();
        State.ResumeTiming();
    }
    State.counters["first_slice_ms"] = firstSlice;
    State.counters["slices_max_ms"] = slices;
    State.counters["finish_ms"] = finish;
    State.counters["after_max_ms"] = after;
    State.counters["over_16ms"] = over / double(State.iterations());
    if (!prompts.Failure.isEmpty() || form.DB().ValueCount() != count)
        State.SkipWithError(("Open failed: " + prompts.Failure.toStdString()).c_str());
}
BENCHMARK(BM_ChecksLongestTurn)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(3);

// What an autosave costs the editor's thread, as the window runs it when its timer fires or the
// application loses the focus: the snapshot of the modified project and the hand-over to the
// worker. The worker's write (and the wait for it) is not counted: typing goes on meanwhile.
void BM_AutosavePause(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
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

// One autosave of a journal as the editor's thread pays for it: the states of the strings changed
// since the last autosave read into a step and handed to the worker (the write and its sync are
// the worker's and not counted). Arg 1: how many strings changed before each autosave. The
// "bytes" counter is what one autosave appended to the journal.
void BM_AutosaveJournalPause(benchmark::State& State) {
    const int count = int(State.range(0));
    const int changed = int(State.range(1));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.UpdateDBView();
    form.Session().FinishChecks();
    TQMAutosave& autosave = form.Autosave();
    if (form.DataFolder().isEmpty()) {
        State.SkipWithError("no data folder");
        return;
    }
    qint64 bytes = 0;
    QObject::connect(&autosave, &TQMAutosave::WrittenBytes, [&bytes](qint64 Bytes) { bytes = Bytes; });
    bool odd = false;
    const auto change = [&] {
        odd = !odd;
        for (int i = 0; i < changed; ++i)
            form.Session().StoreTranslation(qint32(i * (count / changed)), odd ? u"Eins"_s : u"Zwei"_s);
    };
    // The journal begins (over one copy: the project has no file) before the timed autosaves.
    change();
    autosave.WriteNow();
    autosave.WaitForWrite();
    QCoreApplication::processEvents();
    for (auto _ : State) {
        State.PauseTiming();
        change();
        State.ResumeTiming();
        autosave.WriteNow();
        State.PauseTiming();
        autosave.WaitForWrite();
        QCoreApplication::processEvents();
        State.ResumeTiming();
    }
    State.counters["bytes"] = double(bytes);
    form.SetModified(false);
}
BENCHMARK(BM_AutosaveJournalPause)
    ->Args({1000, 1})
    ->Args({1000, 1000})
    ->Args({200000, 1})
    ->Args({200000, 1000})
    ->Unit(benchmark::kMicrosecond)
    ->Iterations(20);

// One keystroke in the focused string's translation as the window takes it (StoreTranslation):
// the string stored, re-checked (with its group's accelerator clashes and the strings of the
// same native text), its row and marker repainted, the Warnings pane's rows and the list under
// the editor updated. Each keystroke adds or removes a trailing space, so that a finding comes
// or goes every time and the pane inserts or removes a row. The pane is shown and holds every
// finding of the project.
void BM_CheckKeystroke(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.DBViewClear();
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
    form.MenuWarnings->trigger();
    const qint32 index = count / 2 & ~1; // an even index: complete, so checked
    form.SelectString(index);
    const QString text = form.DB().GetValue(quint32(index / 100), quint32(index % 100))->TValue;
    const QString spaced = text + QStringLiteral(" ");
    bool odd = false;
    for (auto _ : State) {
        form.StoreTranslation(index, (odd = !odd) ? spaced : text);
    }
    if (form.StringHasFindings(index) != odd)
        State.SkipWithError("the keystroke's finding did not follow");
    State.counters["findings"] = double(form.Checker()->FindingCount());
}
BENCHMARK(BM_CheckKeystroke)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The same keystroke in a menu of 2,000 strings (among Count - 2,000 others), each with an
// accelerator of its own letter: each keystroke moves the string's accelerator onto another
// string's letter and back, so that the clash check of the whole group runs and two strings'
// findings, markers and pane rows change every time.
void BM_CheckKeystrokeGroupClash(benchmark::State& State) {
    constexpr int kGroup = 2000;
    const int count = int(State.range(0));
    TMainform form;
    TQMLangProjectDB& db = form.DB();
    MakeBenchProject(db, count - kGroup);
    for (int i = 0; i < kGroup; ++i) {
        // Every native text and translation its own accelerator letter: "Xy&z..." in base 26.
        const QString word = QStringLiteral("Command%1").arg(i);
        QString native;
        QString translated;
        const QChar key(u'a' + i % 26);
        native = QStringLiteral("&") + key + QStringLiteral("%1 ").arg(i / 26) + word;
        translated = QStringLiteral("&") + key + QStringLiteral("%1 Befehl%2").arg(i / 26).arg(i);
        pQMLangItem item = db.AddValue(QStringLiteral("Big menu"), native);
        item->TValue = translated;
        item->IsTranslated = true;
    }
    form.DBViewClear();
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
    form.MenuWarnings->trigger();
    // The menu's first string; its accelerator moves to the second string's letter and back.
    const qint32 index = count - kGroup;
    const QString text = form.StringState(index)->TValue;
    const QString clashing = QStringLiteral("&b") + text.mid(2);
    const int before = form.Checker()->FindingCount();
    bool odd = false;
    for (auto _ : State) {
        form.StoreTranslation(index, (odd = !odd) ? clashing : text);
    }
    if (odd && form.Checker()->FindingCount() == before)
        State.SkipWithError("no clash came");
    State.counters["group"] = kGroup;
}
BENCHMARK(BM_CheckKeystrokeGroupClash)->Arg(2000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// Heap bytes in use, mapped blocks included.
double HeapBytes() {
    const struct mallinfo2 info = mallinfo2();
    return double(info.uordblks) + double(info.hblkhd);
}

// 10,000 typing steps on a 200,000-string project, as the translator makes them: a string
// focused in the tree, three keystrokes in its translation editor (merged into one step), the
// next string. "undo_MB" is what the undo stack holds at the end, measured as the heap it gives
// back when it is emptied; the argument is the undo limit (0: none, every step kept; the default
// 500 keeps a twentieth). Its time is the tree's and the history's, not the stack's, and one run
// says what the memory is.
void BM_UndoTypingMemory(benchmark::State& State) {
    constexpr int kStrings = 200000;
    constexpr int kSteps = 10000;
    TMainform form;
    MakeBenchProject(form.DB(), kStrings);
    form.DBViewClear();
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
    form.SetUndoLimit(int(State.range(0)));
    double held = 0;
    double grown = 0;
    for (auto _ : State) {
        const double start = HeapBytes();
        for (int step = 0; step < kSteps; ++step) {
            // Strings far apart, so that no two steps share a group's rows.
            form.SelectString(qint32((qint64(step) * 7919) % kStrings));
            QTextCursor caret = form.TranslationEdit->textCursor();
            caret.movePosition(QTextCursor::End);
            for (const QString& key : {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")})
                caret.insertText(key);
        }
        const double typed = HeapBytes();
        State.PauseTiming();
        const int steps = form.UndoStack()->count();
        form.UndoStack()->clear();
        held = typed - HeapBytes();
        grown = typed - start;
        State.counters["steps_kept"] = steps;
        State.ResumeTiming();
    }
    State.counters["undo_MB"] = held / 1e6;
    State.counters["heap_growth_MB"] = grown / 1e6;
    State.counters["bytes_per_step"] = held / std::max(1.0, State.counters["steps_kept"].value);
}
BENCHMARK(BM_UndoTypingMemory)->Arg(0)->Iterations(1)->Repetitions(1)->Unit(benchmark::kMillisecond);

// ---- The work queue ----

using TQMClock = std::chrono::steady_clock;

double Milliseconds(TQMClock::duration Duration) {
    return std::chrono::duration<double, std::milli>(Duration).count();
}

// A shown window holding a project of Count strings, the tree open, as the translator has it.
struct TQMShownProject {
    explicit TQMShownProject(int Count) {
        MakeBenchProject(Form.DB(), Count);
        Form.resize(1000, 800);
        Form.show();
        Form.DBViewClear();
        Form.UpdateDBView();
        Form.Session().FinishChecks();
        QCoreApplication::processEvents();
    }
    TMainform Form;
};

// The state filter changed between "All" and "To do" (half the strings) as the translator picks
// it, up to the tree painted anew: the filter, the open groups, the view's layout and the paint.
void BM_FilterState(benchmark::State& State) {
    TQMShownProject shown(int(State.range(0)));
    TMainform& form = shown.Form;
    double worst = 0;
    int state = kFilterToDo;
    for (auto _ : State) {
        const auto start = TQMClock::now();
        form.StateFilterBox->setCurrentIndex(state);
        QCoreApplication::processEvents();
        worst = std::max(worst, Milliseconds(TQMClock::now() - start));
        state = state == kFilterAll ? kFilterToDo : kFilterAll;
    }
    State.counters["worst_ms"] = worst;
}
BENCHMARK(BM_FilterState)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(20);

// Typing into the filter's text field and taking it back, key by key, each key up to the tree
// painted anew. The first key and each Backspace search every string; the keys between search
// only what the text before matched.
void BM_FilterTyping(benchmark::State& State) {
    TQMShownProject shown(int(State.range(0)));
    TMainform& form = shown.Form;
    const QStringList keys = {u"1"_s, u"12"_s, u"123"_s, u"1234"_s, u"123"_s, u"12"_s, u"1"_s, QString()};
    double worst = 0;
    double total = 0;
    int typed = 0;
    for (auto _ : State) {
        for (const QString& text : keys) {
            const auto start = TQMClock::now();
            form.FilterEdit->setText(text);
            QCoreApplication::processEvents();
            const double ms = Milliseconds(TQMClock::now() - start);
            worst = std::max(worst, ms);
            total += ms;
            ++typed;
        }
    }
    State.counters["worst_ms"] = worst;
    State.counters["mean_ms_per_key"] = total / typed;
}
BENCHMARK(BM_FilterTyping)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(5);

// The model's share of a key typed into the filter: the first key searches every native text,
// translation and comment, the next ones only what the key before matched.
void BM_FilterTextModel(benchmark::State& State) {
    const int count = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, count);
    TQMDBViewModel model(db);
    model.ShowProject();
    const bool narrowing = State.range(1) != 0;
    for (auto _ : State) {
        State.PauseTiming();
        // A new start, without the answers kept for texts searched before.
        model.SetFilter(kFilterAll, QString(), false);
        model.ShowProject();
        model.SetFilter(kFilterAll, narrowing ? u"1"_s : QString(), false);
        State.ResumeTiming();
        model.SetFilter(kFilterAll, narrowing ? u"12"_s : u"1"_s, false);
    }
    State.counters["shown"] = model.rowCount();
}
BENCHMARK(BM_FilterTextModel)
    ->ArgsProduct({{1000, 200000}, {0, 1}})
    ->ArgNames({"strings", "narrowing"})
    ->Unit(benchmark::kMillisecond);

// A string marked complete and unmarked, as the check box does it: the counts, the group's
// progress, the status bar and the state filter's captions follow in time independent of the
// project's size.
void BM_MarkString(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.DBViewClear();
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
    const qint32 index = count / 2 + 1;
    bool complete = true;
    for (auto _ : State) {
        form.SetCompletion(index, complete);
        complete = !complete;
    }
    form.UndoStack()->clear();
}
BENCHMARK(BM_MarkString)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// Next String inside "To do", as the translator walks the queue: the tree's step, the editors
// and the history of the new string.
void BM_NextInToDo(benchmark::State& State) {
    const int count = int(State.range(0));
    TMainform form;
    MakeBenchProject(form.DB(), count);
    form.DBViewClear();
    form.UpdateDBView();
    // Measured on a project checked whole, as it is once Open's checks have ended.
    form.Session().FinishChecks();
    form.StateFilterBox->setCurrentIndex(kFilterToDo);
    form.SelectString(count / 2 + 1);
    int steps = 0;
    for (auto _ : State) {
        form.MenuNextStringClick();
        if (++steps == 150) {
            State.PauseTiming();
            form.SelectString(count / 2 + 1);
            steps = 0;
            State.ResumeTiming();
        }
    }
}
BENCHMARK(BM_NextInToDo)->Arg(1000)->Arg(200000)->Unit(benchmark::kMicrosecond);

// The filter inside the tree's model against the standard proxy over it, each asked for "To do"
// and back to "All" and then for the rows of every group, as an open tree asks for them.
class TQMToDoProxy : public QSortFilterProxyModel {
public:
    bool ToDo = false;
    TQMToDoProxy() { setRecursiveFilteringEnabled(true); }
    void Apply(bool Value) {
        ToDo = Value;
        invalidateFilter();
    }

protected:
    // A group stays when one of its strings does.
    bool filterAcceptsRow(int Row, const QModelIndex& Parent) const override {
        if (!ToDo)
            return true;
        if (!Parent.isValid())
            return false;
        const auto* model = static_cast<const TQMDBViewModel*>(sourceModel());
        const TQMLangItem* item = model->ItemOf(model->index(Row, 0, Parent));
        return item && StringToDo(*item);
    }
};

int CountRows(const QAbstractItemModel& Model) {
    int rows = 0;
    for (int g = 0; g < Model.rowCount(); ++g)
        rows += Model.rowCount(Model.index(g, 0));
    return rows;
}

void BM_PairFilterModelVsProxy(benchmark::State& State) {
    const int count = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, count);
    TQMDBViewModel model(db);
    model.ShowProject();
    TQMDBViewModel source(db);
    source.ShowProject();
    TQMToDoProxy proxy;
    proxy.setSourceModel(&source);
    CountRows(proxy);
    RunPaired(
        State,
        [&] {
            model.SetFilter(kFilterToDo, QString(), false);
            benchmark::DoNotOptimize(CountRows(model));
            model.SetFilter(kFilterAll, QString(), false);
            benchmark::DoNotOptimize(CountRows(model));
        },
        [&] {
            proxy.Apply(true);
            benchmark::DoNotOptimize(CountRows(proxy));
            proxy.Apply(false);
            benchmark::DoNotOptimize(CountRows(proxy));
        });
}
BENCHMARK(BM_PairFilterModelVsProxy)->Arg(1000)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(10);

} // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // A benchmark must not read or write the user's editor settings, nor leave recovery copies in
    // the user's data folder.
    const TQMIsolatedUserFolders folders;
    if (!folders.IsValid())
        return 2;
    QApplication application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
