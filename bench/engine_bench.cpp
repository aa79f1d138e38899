// The spelling and fit engines on the editor's hot path: the focused string is checked again on
// every keystroke, so one 500-character text must take well under a millisecond. Also the check
// over a whole project, per string.
//
// The dictionary is Debian's de_DE when installed (as a translator would use it), otherwise the
// small one of the tests; the font is DejaVu Sans.
#include "operations/ProjectChecker.h"

#include <QFileInfo>
#include <QGuiApplication>

#include <benchmark/benchmark.h>

#include "BenchProjects.h"
#include "fit/TextFit.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"

namespace {

// 500 characters of German interface text with what the tokenizer must pass over: accelerators,
// place markers, a paragraph marker, markup, an abbreviation, numbers and two typos.
QString FocusedText() {
    QString text = QStringLiteral(
        "Ö&ffnen Sie die Datei %1 im Ordner „%2“, um die Ebenen zu bearbeiten. #PARA Die Änderungen werden "
        "<b>nicht</b> gespeichert, bis Sie auf &Speichern klicken; das PDF bleibt unverändert. Wählen Sie "
        "Bearbeiten > Einstellungen, um die Vorgaben für %d Bilder zu änderen. Die Vorschau zeigt 3 Ebenen "
        "mit 100 %% Deckkraft und der Pinsel malt mit weicher Kante. Sie können die Auswahl speichern, "
        "laden oder verwerfen; ein Klick auf Abbrechen schließt das Fenster ohne Änderungen an der Datei. "
        "Drücken Sie Strg+Z, um den letzten Schritt rückgänig zu machen.");
    return text.left(500);
}

std::shared_ptr<TQMSpellDictionary> BenchDictionary() {
    QString path = FindSpellDictionary(QStringLiteral("de_DE"));
    if (path.isEmpty())
        path = QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.dic");
    QString error;
    return TQMSpellDictionary::Open(path, error);
}

// Every word looked up in the dictionary, as for the first check of a string: a new checker (its
// cache empty) each time.
void BM_SpellFocusedStringCold(benchmark::State& State) {
    const QString text = FocusedText();
    const std::shared_ptr<TQMSpellDictionary> dictionary = BenchDictionary();
    for (auto _ : State) {
        TQMSpellChecker checker;
        checker.SetDictionary(dictionary);
        benchmark::DoNotOptimize(checker.Misspellings(text));
    }
    State.SetLabel(dictionary->Name().toStdString() + ", " + std::to_string(text.size()) + " chars");
}

// A keystroke: the same string again with one character changed, the other words known already.
void BM_SpellFocusedStringKeystroke(benchmark::State& State) {
    QString text = FocusedText();
    const std::shared_ptr<TQMSpellDictionary> dictionary = BenchDictionary();
    TQMSpellChecker checker;
    checker.SetDictionary(dictionary);
    checker.Misspellings(text);
    int i = 0;
    for (auto _ : State) {
        text[200] = QChar(u'a' + (i++ % 26));
        benchmark::DoNotOptimize(checker.Misspellings(text));
    }
    State.SetLabel(dictionary->Name().toStdString());
}

void BM_FitFocusedString(benchmark::State& State) {
    const QString text = FocusedText();
    const QString native = QStringLiteral("Open the file %1 in the folder \"%2\" to edit its layers.");
    TQMTextWidth measure(TQMFitFont{QStringLiteral("DejaVu Sans"), 11});
    for (auto _ : State) {
        const TQMFitMeasure m = MeasureFit(measure, native, text, TQMFitLimit{});
        benchmark::DoNotOptimize(FitCounterText(m, text));
    }
}

// The spelling check over a generated project, through the project checker as qmlang runs it.
void BM_SpellCheckAll(benchmark::State& State) {
    const int n = int(State.range(0));
    TQMLangProjectDB db;
    MakeBenchProject(db, n);
    const std::shared_ptr<TQMSpellDictionary> dictionary = BenchDictionary();
    TQMCheckSelection spelling = TQMCheckSelection::None();
    spelling.Set(kCheckSpelling, true);
    for (auto _ : State) {
        TQMSpellChecker checker;
        checker.SetDictionary(dictionary);
        TQMSpellingProvider provider(checker);
        TQMProjectChecker projectChecker(db, spelling);
        projectChecker.SetProviders({&provider});
        projectChecker.CheckAll();
        benchmark::DoNotOptimize(projectChecker.FindingCount());
    }
    State.counters["per_string"] =
        benchmark::Counter(double(State.iterations()) * n, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(BM_SpellFocusedStringCold)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpellFocusedStringKeystroke)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_FitFocusedString)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SpellCheckAll)->Arg(200000)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
