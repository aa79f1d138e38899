// Matching native texts for reuse: the similarity score, the differing words, the fuzzy index,
// suggestions from the project, the concordance and Apply to All Identical.
#include "operations/TextMatch.h"

#include "model/LangProjectDB.h"
#include "operations/ApplyToAll.h"
#include "operations/Concordance.h"
#include "operations/FuzzyIndex.h"
#include "operations/Pretranslate.h"
#include "operations/Suggestions.h"

#include <gtest/gtest.h>
#include <thread>

#include "tests/support/Projects.h"

namespace {

// Rebuilds Text with each range wrapped in brackets; the ranges must come in ascending,
// non-overlapping order because at only moves forward. Text "abcde" with {1, 2} gives "a[bc]de".
QString Marked(const QString& Text, const std::vector<TQMTextRange>& Ranges) {
    QString out;
    qsizetype at = 0;
    for (const TQMTextRange& range : Ranges) {
        out += Text.mid(at, range.Start - at) + u'[' + Text.mid(range.Start, range.Length) + u']';
        at = range.Start + range.Length;
    }
    // The tail after the last range, or the whole text when there are no ranges.
    return out + Text.mid(at);
}

// Each row shows one normalisation: & before a letter is dropped and && is kept as one &, \r and
// #para in any case become a space, letters go to lower case, and space runs are collapsed and
// trimmed.
TEST(TextMatch, MatchTextDropsAcceleratorsBreaksCaseAndSpaceRuns) {
    EXPECT_EQ(MatchText(u"&Open  File"), QStringLiteral("open file"));
    EXPECT_EQ(MatchText(u"Save && Close"), QStringLiteral("save & close"));
    EXPECT_EQ(MatchText(u"One\rTwo"), QStringLiteral("one two"));
    EXPECT_EQ(MatchText(u"One #para Two"), QStringLiteral("one two"));
    EXPECT_EQ(MatchText(u"  #PARA Start "), QStringLiteral("start"));
}

// One row of the similarity table: two texts and the score expected in either order.
struct TQMScoreRow {
    const char16_t* A;
    const char16_t* B;
    int Score;
};

// The scores fit 100 × (1 − edits ÷ longer length), cut down to a whole number: Lock/Unlock is 2
// edits of 6, so 66.7 becomes 66, and Layer opacity/Layer capacity is 2 of 14, so 85.7 becomes 85.
TEST(TextMatch, SimilarityOnATableOfPairs) {
    const TQMScoreRow rows[] = {
        {u"Open file", u"Open file", 100},
        {u"&Open file", u"open FILE", 100},       // accelerator and case aside
        {u"Open\rfile", u"Open #PARA file", 100}, // a break is a break however written
        {u"Open file", u"Open files", 90},        // 1 of 10
        {u"Brush", u"Brushes", 71},               // 2 of 7
        {u"Lock", u"Unlock", 66},                 // 2 of 6
        {u"Layer opacity", u"Layer capacity", 85},
        {u"Undo", u"Redo", 50},
        {u"Apply", u"", 0},
        {u"", u"", 100},
        {u"Reset all brushes", u"Delete the layer", 29},
    };
    for (const TQMScoreRow& row : rows) {
        EXPECT_EQ(Similarity(QStringView(row.A), QStringView(row.B)), row.Score)
            << QString::fromUtf16(row.A).toStdString() << " / " << QString::fromUtf16(row.B).toStdString();
        // Swapping the arguments must give the same score, so neither text is treated as the
        // reference.
        EXPECT_EQ(Similarity(QStringView(row.B), QStringView(row.A)), row.Score) << "symmetric";
    }
    // Below the bound the work stops early and says so.
    EXPECT_EQ(MatchTextSimilarity(u"undo", u"redo", 60), -1);
    // With a bound of 60, undo/redo (50) yields -1 while open file/open files (90) passes; these
    // texts are already in match form.
    EXPECT_EQ(MatchTextSimilarity(u"open file", u"open files", 60), 90);
}

// Ranges index the candidate, the second argument, and cover its words that the first text lacks;
// neighbouring differing words such as big red form one range, and an accelerator stays inside its
// word's range.
TEST(TextMatch, DifferingWordsMarkWhatTheCandidateHasOtherwise) {
    const QString candidate = QStringLiteral("Merge the &visible layers down");
    EXPECT_EQ(Marked(candidate, DifferingWords(u"Merge the layers down", candidate)),
              QStringLiteral("Merge the [&visible] layers down"));
    const QString replaced = QStringLiteral("Delete all brushes now");
    EXPECT_EQ(Marked(replaced, DifferingWords(u"Reset all brushes", replaced)),
              QStringLiteral("[Delete] all brushes [now]"));
    const QString neighbours = QStringLiteral("Open the big red file");
    EXPECT_EQ(Marked(neighbours, DifferingWords(u"Open the file", neighbours)),
              QStringLiteral("Open the [big red] file"));
    // Words that match once normalised give no ranges, despite case and spacing.
    EXPECT_TRUE(DifferingWords(u"Same words", u"same  WORDS").empty());
    const QString paragraph = QStringLiteral("First\rSecond line");
    // #PARA in the first text matches the \r in the candidate, so only line differs.
    EXPECT_EQ(Marked(paragraph, DifferingWords(u"First #PARA Second", paragraph)),
              QStringLiteral("First\rSecond [line]"));
}

// By default only whole-word hits count, case and & aside; each range spans the original
// characters, & included.
TEST(TextMatch, FindPhraseFindsWholeWordsIgnoringCaseAndAccelerators) {
    const QString text = QStringLiteral("&Layer opacity of the layer; Layers and multilayer");
    EXPECT_EQ(Marked(text, FindPhrase(text, u"layer")),
              QStringLiteral("[&Layer] opacity of the [layer]; Layers and multilayer"));
    EXPECT_EQ(Marked(text, FindPhrase(text, u"LAYER OPACITY")),
              QStringLiteral("[&Layer opacity] of the layer; Layers and multilayer"));
    // With false, parts of words match too, as in Layers and multilayer.
    EXPECT_EQ(Marked(text, FindPhrase(text, u"layer", false)),
              QStringLiteral("[&Layer] opacity of the [layer]; [Layer]s and multi[layer]"));
    const QString broken = QStringLiteral("Keep the\rlayer");
    // A \r between words matches the space in the phrase, and the range spans it.
    EXPECT_EQ(Marked(broken, FindPhrase(broken, u"the layer")), QStringLiteral("Keep [the\rlayer]"));
    // A phrase that is empty or only an accelerator sign finds nothing.
    EXPECT_TRUE(FindPhrase(text, u"&").empty());
    EXPECT_TRUE(FindPhrase(text, u"").empty());
}

// Lookup lists hits best score first and leaves out texts below its default bound, so Brush and
// the unrelated text are absent for Open File.
TEST(FuzzyIndex, FindsSimilarTextsBestFirstAndTheSameTextOnce) {
    TQMFuzzyIndex index;
    const quint32 brush = index.Add(u"Brush");
    const quint32 brushes = index.Add(u"Brushes");
    const quint32 open = index.Add(u"Open file");
    const quint32 openFiles = index.Add(u"Open files");
    index.Add(u"Completely different text");
    // Add returns the existing id when the match form is already indexed, so Size stays 5.
    EXPECT_EQ(index.Add(u"&open FILE"), open) << "one entry per form";
    EXPECT_EQ(index.Size(), 5);

    const std::vector<TQMFuzzyIndex::TQMHit> hits = index.Lookup(u"Open File");
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0], (TQMFuzzyIndex::TQMHit{open, 100}));
    EXPECT_EQ(hits[1], (TQMFuzzyIndex::TQMHit{openFiles, 90}));

    const std::vector<TQMFuzzyIndex::TQMHit> brushHits = index.Lookup(u"Brushes");
    ASSERT_EQ(brushHits.size(), 2u);
    EXPECT_EQ(brushHits[0].Id, brushes);
    EXPECT_EQ(brushHits[1], (TQMFuzzyIndex::TQMHit{brush, 71}));

    // A bound of 80 keeps Brushes at 100 and drops Brush at 71; a third argument caps the number
    // of hits.
    EXPECT_EQ(index.Lookup(u"Brushes", 80).size(), 1u);
    EXPECT_EQ(index.Lookup(u"Open file", 60, 1).size(), 1u);
    // An unrelated query passes no text, and an empty query finds nothing.
    EXPECT_TRUE(index.Lookup(u"Nothing like it").empty());
    EXPECT_TRUE(index.Lookup(u"").empty());
}

TEST(FuzzyIndex, GivesAtMostNineAndFindsTheExactTextAmongManyAlike) {
    TQMFuzzyIndex index;
    // Texts like Brush size 7 score 83 against the query (10 of 12 characters), so far more than
    // nine pass the bound.
    for (int i = 0; i < 3000; ++i)
        index.Add(QStringLiteral("Brush size %1").arg(i));
    const quint32 exact = index.Add(u"Brush size");
    const std::vector<TQMFuzzyIndex::TQMHit> hits = index.Lookup(u"brush SIZE");
    ASSERT_EQ(hits.size(), 9u);
    EXPECT_EQ(hits[0], (TQMFuzzyIndex::TQMHit{exact, 100}));
    // Scores never rise down the list.
    for (std::size_t i = 1; i < hits.size(); ++i)
        EXPECT_GE(hits[i - 1].Score, hits[i].Score);
}

TEST(FuzzyIndex, ThreadsLookingUpAtOnceGetWhatOneThreadGets) {
    TQMFuzzyIndex index;
    std::vector<QString> queries;
    for (int i = 0; i < 2000; ++i) {
        // Texts share the Layer N wording, so queries have many near hits; every fiftieth index
        // gets a query with brushes in place of brush, close but not identical.
        index.Add(QStringLiteral("Layer %1 of brush %2").arg(i % 97).arg(i));
        if (i % 50 == 0)
            queries.push_back(QStringLiteral("Layer %1 of brushes %2").arg(i % 97).arg(i));
    }
    std::vector<std::vector<TQMFuzzyIndex::TQMHit>> expected;
    // The expected hits come from one thread before any concurrent lookup starts.
    for (const QString& query : queries)
        expected.push_back(index.Lookup(query));
    // One counter per thread, each written only by its own thread, so the counts need no lock.
    std::vector<int> mismatches(4, 0);
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        threads.emplace_back([&, t] {
            for (int round = 0; round < 5; ++round) {
                // Each thread repeats all 40 queries five times, counting every result that
                // differs from the single-thread one.
                for (std::size_t q = 0; q < queries.size(); ++q)
                    mismatches[std::size_t(t)] += index.Lookup(queries[q]) != expected[q] ? 1 : 0;
            }
        });
    }
    for (std::thread& thread : threads)
        thread.join();
    EXPECT_EQ(mismatches, std::vector<int>(4, 0));
    // Guards against a pass in which every lookup is empty and so trivially equal.
    EXPECT_FALSE(expected.front().empty());
}

// Menu: 0 "Open" (Öffnen, complete), 1 "Save\rall" (DNT), 2 "Open" (pro); "": 3, 4; Tools: 5 Brush, 6 Pen.
TEST(ProjectMatcher, OffersTheProjectsCompleteTranslationsExactFirst) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    // Tools item 0 is Brush, string 5; it gets a complete translation so that it can be suggested.
    db.GetValue(2, 0)->TValue = QStringLiteral("Pinsel");
    db.GetValue(2, 0)->IsTranslated = true;
    // Brushes, complete, scores 71 against Brush.
    pQMLangItem added = db.AddValue(QStringLiteral("Tools"), QStringLiteral("Brushes"));
    added->TValue = QStringLiteral("Pinsel (mehrere)");
    added->IsTranslated = true;
    // Left incomplete, so it is no suggestion even at score 100.
    pQMLangItem unfinished = db.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"));
    unfinished->TValue = QStringLiteral("Nicht fertig");

    const TQMProjectMatcher matcher(db);
    // The second argument names the focused string, which is never its own match; string 0 is
    // found at 100 despite the &.
    const std::vector<TQMSuggestion> open = matcher.Suggest(QStringLiteral("&Open"), 2);
    ASSERT_EQ(open.size(), 1u);
    EXPECT_EQ(open[0].Translation, QStringLiteral("Öffnen"));
    EXPECT_EQ(open[0].String, 0);
    EXPECT_EQ(open[0].Score, 100);
    EXPECT_TRUE(matcher.Suggest(QStringLiteral("Open"), 0).empty()) << "the focused string is not its own match";

    const std::vector<TQMSuggestion> brush = matcher.Suggest(QStringLiteral("Brush"));
    ASSERT_EQ(brush.size(), 2u) << "an incomplete translation is no suggestion";
    EXPECT_EQ(brush[0].Translation, QStringLiteral("Pinsel"));
    EXPECT_EQ(brush[1].Translation, QStringLiteral("Pinsel (mehrere)"));
    EXPECT_EQ(brush[1].Score, 71);
    // Brushes differs from Brush as a whole word, so the range covers all of it.
    EXPECT_EQ(Marked(brush[1].Native, brush[1].Differences), QStringLiteral("[Brushes]"));
}

TEST(ProjectMatcher, MergedSuggestionsPutExactFirstThenScoreProjectBeforeMemory) {
    const auto make = [](TQMMatchOrigin Origin, int Score, const char* Native, const char* Translation) {
        TQMSuggestion s;
        s.Origin = Origin;
        s.Score = Score;
        s.Native = QString::fromUtf8(Native);
        s.Translation = QString::fromUtf8(Translation);
        return s;
    };
    std::vector<TQMSuggestion> project{make(TQMMatchOrigin::Project, 80, "Open files", "Dateien öffnen"),
                                       make(TQMMatchOrigin::Project, 100, "Open file", "Datei öffnen")};
    std::vector<TQMSuggestion> memory{make(TQMMatchOrigin::Memory, 100, "Open file", "Datei öffnen"),
                                      make(TQMMatchOrigin::Memory, 100, "Open file", "Eine Datei öffnen"),
                                      make(TQMMatchOrigin::Memory, 80, "Open fils", "Tippfehler"),
                                      make(TQMMatchOrigin::Memory, 90, "Open a file", "Eine Datei öffnen")};
    // In the expected order, the memory copy of P 100 Datei öffnen, with the same native text and
    // translation, does not appear; at 100 the project entry leads, M 90 Eine Datei öffnen stays
    // beside M 100 Eine Datei öffnen, so a repeated translation alone removes nothing, and at 80
    // the project entry precedes the memory one.
    const std::vector<TQMSuggestion> merged = MergeSuggestions(project, memory);
    QStringList order;
    for (const TQMSuggestion& s : merged)
        order << QStringLiteral("%1 %2 %3")
                     .arg(s.Origin == TQMMatchOrigin::Project ? QStringLiteral("P") : QStringLiteral("M"))
                     .arg(s.Score)
                     .arg(s.Translation);
    EXPECT_EQ(order, (QStringList{QStringLiteral("P 100 Datei öffnen"), QStringLiteral("M 100 Eine Datei öffnen"),
                                  QStringLiteral("M 90 Eine Datei öffnen"), QStringLiteral("P 80 Dateien öffnen"),
                                  QStringLiteral("M 80 Tippfehler")}));
    // A third argument cuts the merged list to that many entries.
    EXPECT_EQ(MergeSuggestions(project, memory, 2).size(), 2u);
}

TEST(Concordance, ListsProjectStringsWithThePhraseInEitherText) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    db.GetValue(2, 1)->TValue = QStringLiteral("Stift zum Öffnen");
    // The match ignores case: string 0's translation Öffnen matches at {0, 6}, and Pen, string 6,
    // matches at 10 because "Stift zum " takes 10 characters.
    const std::vector<TQMConcordanceHit> hits = ProjectConcordance(db, QStringLiteral("öffnen"));
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].String, 0);
    EXPECT_TRUE(hits[0].NativeRanges.empty());
    EXPECT_EQ(hits[0].TranslationRanges, (std::vector<TQMTextRange>{{0, 6}}));
    EXPECT_EQ(hits[1].String, 6);
    EXPECT_EQ(hits[1].TranslationRanges, (std::vector<TQMTextRange>{{10, 6}}));

    const std::vector<TQMConcordanceHit> open = ProjectConcordance(db, QStringLiteral("OPEN"));
    ASSERT_EQ(open.size(), 2u);
    EXPECT_EQ(open[0].String, 0);
    EXPECT_EQ(open[1].String, 2);
    // A third argument caps the hits; a phrase of spaces only finds nothing.
    EXPECT_EQ(ProjectConcordance(db, QStringLiteral("open"), 1).size(), 1u);
    EXPECT_TRUE(ProjectConcordance(db, QStringLiteral("   ")).empty());
}

TEST(ApplyToAll, GivesTheTranslationToIdenticalStringsButNotDoNotTranslate) {
    TQMLangProjectDB db;
    FillWindowProject(db);
    // Two more "Open": one do-not-translate, one new; and one "open" that is not identical.
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Open"), lfDontTranslate, QString());
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("Open"), lfNewValue, QString());
    db.AddValue(QStringLiteral("Tools"), QStringLiteral("open"), TQMLangFlags(), QString());

    // Strings 0 to 6 come from FillWindowProject and 7 to 9 are the ones just added; string 7 is
    // do-not-translate and string 9 differs in case, so only strings 2 and 8 get edits.
    const std::vector<TQMStringEdit> edits = ApplyToAllIdentical(db, 0);
    ASSERT_EQ(edits.size(), 2u);
    // An edit keeps the other flags (pro on string 2) but clears the new flag, and it marks the
    // string complete.
    EXPECT_EQ(edits[0], (TQMStringEdit{2, {QStringLiteral("Öffnen"), true, lfProVersion}}));
    EXPECT_EQ(edits[1], (TQMStringEdit{8, {QStringLiteral("Öffnen"), true, TQMLangFlags()}})) << "no longer new";

    ApplyStringEdits(db, edits);
    EXPECT_EQ(db.GetValue(0, 2)->TValue, QStringLiteral("Öffnen"));
    // GetValue(2, 2) is string 7, whose translation stays its native text.
    EXPECT_EQ(db.GetValue(2, 2)->TValue, QStringLiteral("Open")) << "do-not-translate stays";
    EXPECT_TRUE(ApplyToAllIdentical(db, 0).empty()) << "nothing left to change";
    // An index past the last string gives no edits.
    EXPECT_TRUE(ApplyToAllIdentical(db, 99).empty());
}

TEST(Pretranslate, FillsEmptyTranslationsGroupFirstThenNativeAlone) {
    TQMLangProjectDB old;
    FillWindowProject(old);
    old.GetValue(2, 0)->TValue = QStringLiteral("Pinsel");
    old.GetValue(2, 0)->IsTranslated = true;
    pQMLangItem otherOpen = old.AddValue(QStringLiteral("Other"), QStringLiteral("Open"));
    otherOpen->TValue = QStringLiteral("Aufmachen");
    otherOpen->IsTranslated = true;
    pQMLangItem pen = old.AddValue(QStringLiteral("Other"), QStringLiteral("Pen"));
    pen->TValue = QStringLiteral("Stift");
    pen->IsTranslated = true;

    TQMLangProjectDB project;
    FillWindowProject(project);
    // String 0 is emptied so that it can be filled from the Menu Öffnen in old.
    project.GetValue(0, 0)->TValue.clear();
    project.GetValue(0, 0)->IsTranslated = false;
    // A translation that is still the native text counts as empty, unless it is marked complete.
    project.GetValue(1, 0)->IsTranslated = true;
    pQMLangItem newOpen = project.AddValue(QStringLiteral("Other"), QStringLiteral("Open"));
    const std::vector<TQMPretranslateSource> sources{ProjectSource(QStringLiteral("old.qlp"), old)};
    // The sources are searched by group and native text first, then by native text alone; with
    // false, the filled strings stay incomplete.
    const TQMPretranslateReport report = Pretranslate(project, sources, false);
    EXPECT_EQ(report.Filled, 5) << "Open twice in Menu, Open in Other, Brush, Pen";
    EXPECT_EQ(project.GetValue(0, 0)->TValue, QStringLiteral("Öffnen"));
    EXPECT_FALSE(project.GetValue(0, 0)->IsTranslated);
    EXPECT_EQ(project.GetValue(0, 2)->TValue, QStringLiteral("Öffnen"));
    EXPECT_EQ(newOpen->TValue, QStringLiteral("Aufmachen")) << "the translation of its own group first";
    EXPECT_EQ(project.GetValue(2, 0)->TValue, QStringLiteral("Pinsel"));
    EXPECT_EQ(project.GetValue(2, 1)->TValue, QStringLiteral("Stift")) << "native text alone when the group has none";
    EXPECT_EQ(project.GetValue(0, 1)->TValue, QStringLiteral("Save\rall")) << "do-not-translate untouched";
    EXPECT_EQ(project.GetValue(1, 0)->TValue, QStringLiteral("Misc text")) << "complete untouched";

    TQMLangProjectDB again;
    FillWindowProject(again);
    again.GetValue(0, 0)->TValue.clear();
    again.GetValue(0, 0)->IsTranslated = false;
    // Without Other/Open in this copy, one fewer string is filled, and true marks each filled
    // string complete.
    EXPECT_EQ(Pretranslate(again, sources, true).Filled, 4);
    EXPECT_TRUE(again.GetValue(0, 0)->IsTranslated);
    EXPECT_TRUE(again.GetValue(2, 1)->IsTranslated);
}

} // namespace
