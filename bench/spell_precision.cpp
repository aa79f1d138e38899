// What the spell check finds on real translations, and what each skip rule takes away: the check
// runs with every rule, then once with each rule off. Counts are per 10,000 checked strings.
//
// Usage: spell_precision DICTIONARY.dic PROJECT.qlp... [--list]
//   --list   also prints each finding of the run with every rule (to judge which are false)
#include "files/LoadLangProjectDB.h"
#include "model/LangProjectDB.h"
#include "operations/StringChecks.h"

#include <QCoreApplication>
#include <QStringList>

#include <cstdio>

#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"

namespace {

// Totals of one run of the check: how many strings had a finding and how many unknown words were
// found over all of them.
struct TQMCounts {
    qint64 Strings = 0; // strings with a finding
    // Every misspelling of every string summed, so one string with three unknown words adds three
    // here and one to Strings.
    qint64 Words = 0;
};

// Sets the rules on the shared checker before the provider is made, so each call counts under its
// own rules alone; the checker keeps those rules after it returns. Strings with no finding add
// nothing, and only strings with a finding are printed when List is set.
TQMCounts Run(const std::vector<const TQMLangItem*>& Items, TQMSpellChecker& Checker, TQMSpellRules Rules, bool List) {
    Checker.SetRules(Rules);
    TQMSpellingProvider provider(Checker);
    TQMCounts counts;
    for (const TQMLangItem* item : Items) {
        const std::vector<TQMMisspelling> words = provider.MisspellingsOf(*item);
        if (words.empty())
            continue;
        ++counts.Strings;
        counts.Words += qint64(words.size());
        if (List)
            std::printf("%s\n", qPrintable(SpellingMessage(words, Checker.Dictionary()->Name())));
    }
    return counts;
}

// Scales a count to a rate per 10,000 checked strings, for example 37 in 18,500 strings gives 20;
// with no strings it gives 0 instead of dividing by zero.
double Per10k(qint64 Count, std::size_t Strings) {
    return Strings == 0 ? 0 : 10000.0 * double(Count) / double(Strings);
}

} // namespace

int main(int argc, char* argv[]) {
    QCoreApplication app(argc, argv);
    QStringList arguments = app.arguments().mid(1);
    // removeAll takes "--list" out wherever it stands, so what remains is the dictionary first and
    // then the projects.
    const bool list = arguments.removeAll(QStringLiteral("--list")) > 0;
    if (arguments.size() < 2) {
        std::fputs("usage: spell_precision DICTIONARY.dic PROJECT.qlp... [--list]\n", stderr);
        return 2;
    }
    QString error;
    std::shared_ptr<TQMSpellDictionary> dictionary = TQMSpellDictionary::Open(arguments.front(), error);
    if (dictionary == nullptr) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 2;
    }
    // Each database is kept here until the end, because items holds raw pointers to its strings.
    std::vector<std::unique_ptr<TQMLangProjectDB>> projects;
    std::vector<const TQMLangItem*> items;
    QStringList terms;
    for (const QString& file : arguments.mid(1)) {
        auto db = std::make_unique<TQMLangProjectDB>();
        if (const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(file, *db); !loaded) {
            std::fprintf(stderr, "%s\n", qPrintable(loaded.Message()));
            return 2;
        }
        for (int g = 0; g < db->GroupCount(); ++g) {
            for (const pQMLangItem item : db->GetValue(quint32(g))->Items) {
                if (IsCheckedTranslation(*item))
                    items.push_back(item);
            }
        }
        // The terms of every project go into one list that the checker gets once, after all files
        // are read.
        terms << DoNotTranslateTerms(*db);
        projects.push_back(std::move(db));
    }
    TQMSpellChecker checker;
    checker.SetDictionary(std::move(dictionary));
    checker.SetTerms(terms);

    // Only this run prints its findings; the run without rules is the baseline for the first
    // table.
    const TQMCounts all = Run(items, checker, kAllSpellRules, list);
    const TQMCounts none = Run(items, checker, TQMSpellRules(), false);
    std::printf("%zu checked strings, dictionary %s\n", items.size(), qPrintable(checker.Dictionary()->Name()));
    std::printf("| rules | strings with a finding per 10,000 | unknown words per 10,000 |\n|---|---:|---:|\n");
    std::printf("| no skip rule | %.0f | %.0f |\n", Per10k(none.Strings, items.size()),
                Per10k(none.Words, items.size()));
    std::printf("| every rule | %.0f | %.0f |\n", Per10k(all.Strings, items.size()), Per10k(all.Words, items.size()));
    std::printf(
        "\n| rule off (the others on) | strings with a finding per 10,000 | the rule removes |\n|---|---:|---:|\n");
    // bit takes 1, 2, 4, and so on while it stays within kAllSpellRules, and each pass clears that
    // one bit from the full set.
    for (quint16 bit = 1; bit <= quint16(kAllSpellRules); bit <<= 1) {
        const TQMSpellRule rule = TQMSpellRule(bit);
        const TQMCounts without = Run(items, checker, kAllSpellRules & ~TQMSpellRules(rule), false);
        // The last column is the strings that gain a finding when this rule is off: 120 with the
        // rule off against 95 with every rule gives 25.
        std::printf("| %s | %.0f | %.0f |\n", qPrintable(SpellRuleName(rule)), Per10k(without.Strings, items.size()),
                    Per10k(without.Strings - all.Strings, items.size()));
    }
    return 0;
}
