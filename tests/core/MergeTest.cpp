/*
 * Checks how TQMLangProjectMerger builds a result project from a master and an old translated
 * project. FillMaster and FillOld build one fixed pair of inputs. ExpectMergedContent holds the
 * table of what each merged property and item must carry. Several tests merge these two inputs in
 * different ways and share that one check: into a separate result, into one of the inputs, and
 * with the old project read from a file. Further tests cover empty inputs, MasterRefusal, and
 * which old item wins in a large project.
 */
#include "files/SaveLangProjectDB.h"
#include "model/LangProjectDB.h"
#include "operations/MergeLangProjectDB.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

// Master: two groups; "Open" occurs twice with the same hashes, "Save" exists only here,
// "Close" has an owner the old project does not use.
void FillMaster(TQMLangProjectDB& db) {
    // Of these properties the merge keeps only the version and the type; author and code come from
    // the old project, as ExpectMergedContent checks.
    db.LangAuthor = QStringLiteral("Master author");
    db.LangCode = 1033;
    db.LangVersion = {5, 1, 0, 0};
    db.LangType = ltMaster;
    // The fifth and sixth arguments are the hash and the owner; an old item must match both, and
    // the old item's text does not take part in the match.
    db.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("m1"), 1, 0,
                false, lfProVersion);
    db.AddValue(QStringLiteral("Menu"), QStringLiteral("Save"), QStringLiteral("Save"), QStringLiteral("m2"), 2, 0,
                false, {});
    db.AddValue(QStringLiteral("Dialog"), QStringLiteral("Open"), QStringLiteral("Open"), QStringLiteral("m3"), 1, 0,
                false, lfNewValue);
    // Shares hash 3 with the old project's Close, but has owner 77 where that item has 0, so it
    // must come out unmatched.
    db.AddValue(QStringLiteral("Dialog"), QStringLiteral("Close"), QStringLiteral("Close"), QString(), 3, 77, true, {});
}

void FillOld(TQMLangProjectDB& db) {
    db.LangAuthor = QStringLiteral("Translator");
    db.LangName = QStringLiteral("Deutsch");
    db.LangComment = QStringLiteral("c");
    db.LangCode = 1031;
    db.LangVersion = {4, 0, 0, 0};
    db.LangType = ltChild;
    db.AddValue(QStringLiteral("Elsewhere"), QStringLiteral("Close"), QStringLiteral("Schließen"), QString(), 3, 0,
                true, {});
    db.AddValue(QStringLiteral("Elsewhere"), QStringLiteral("Open (old)"), QStringLiteral("Öffnen"),
                QStringLiteral("old comment"), 1, 0, true, lfDontTranslate | lfNewValue);
    // A second old item with hash 1 and owner 0; it comes after the first in the same group, so it
    // is never the one matched.
    db.AddValue(QStringLiteral("Elsewhere"), QStringLiteral("Open"), QStringLiteral("Öffnen 2"), QString(), 1, 0, false,
                {});
    // Hash 9 has no master item, so nothing of this group may appear in the result.
    db.AddValue(QStringLiteral("Gone"), QStringLiteral("Gone"), QStringLiteral("Weg"), QString(), 9, 0, true, {});
}

void ExpectMergedContent(const TQMLangProjectDB& r) {
    // Author, name, comment and code come from the old project; the version and type below come
    // from the master.
    EXPECT_EQ(r.LangAuthor, QStringLiteral("Translator"));
    EXPECT_EQ(r.LangName, QStringLiteral("Deutsch"));
    EXPECT_EQ(r.LangComment, QStringLiteral("c"));
    EXPECT_EQ(r.LangCode, 1031);
    EXPECT_EQ(r.LangVersion, (TQMLangVersion{5, 1, 0, 0}));
    EXPECT_EQ(r.LangType, ltMaster);
    // Groups and their order follow the master; the old project's Elsewhere and Gone groups do not
    // appear.
    ASSERT_EQ(r.GroupCount(), 2);
    EXPECT_EQ(r.GetValue(0)->GroupName, QStringLiteral("Menu"));
    EXPECT_EQ(r.GetValue(1)->GroupName, QStringLiteral("Dialog"));
    ASSERT_EQ(r.ValueCount(), 4);

    struct Expect {
        int g, v;
        const char16_t* oValue;
        const char16_t* tValue;
        bool done;
        const char16_t* comment;
        TQMLangFlags flags;
        quint32 owner;
    };
    const Expect rows[] = {
        // found: native text, translation and mark from the first old item; comment and flags from the master
        {0, 0, u"Open (old)", u"Öffnen", true, u"m1", lfProVersion, 0},
        // not found: all from the master, plus lfNewValue
        {0, 1, u"Save", u"Save", false, u"m2", lfNewValue, 0},
        // the same hashes again: the same first old item, the master's lfNewValue kept
        {1, 0, u"Open (old)", u"Öffnen", true, u"m3", lfNewValue, 0},
        // same text, other owner: new
        {1, 1, u"Close", u"Close", true, u"", lfNewValue, 77},
    };
    for (const Expect& e : rows) {
        // Group and index packed into one number for the trace, e.g. group 1, item 1 shows as 11.
        SCOPED_TRACE(e.g * 10 + e.v);
        const pQMLangItem item = r.GetValue(quint32(e.g), quint32(e.v));
        EXPECT_EQ(item->OValue, QString::fromUtf16(e.oValue));
        EXPECT_EQ(item->TValue, QString::fromUtf16(e.tValue));
        EXPECT_EQ(item->IsTranslated, e.done);
        EXPECT_EQ(item->Comment, QString::fromUtf16(e.comment));
        EXPECT_EQ(item->Flags, e.flags);
        EXPECT_EQ(item->OwnerCRC, e.owner);
    }
}

TEST(Merge, FieldsComeFromTheMasterOrTheOldProjectAsTabled) {
    TQMLangProjectDB master, old, result;
    FillMaster(master);
    FillOld(old);
    // A leftover value in the result; the asserted counts of two groups and four values show the
    // merge replaces the result's contents instead of adding to them.
    result.AddValue(QStringLiteral("junk"), QStringLiteral("junk"));
    TQMLangProjectMerger().MergeProjectDB(result, master, old);
    ExpectMergedContent(result);
    // The caller's master gains no lfNewValue.
    EXPECT_EQ(master.GetValue(0, 1)->Flags, TQMLangFlags());
    EXPECT_EQ(master.GetValue(1, 1)->Flags, TQMLangFlags());
}

TEST(Merge, ResultMayBeTheMasterOrTheOldProject) {
    {
        TQMLangProjectDB master, old;
        FillMaster(master);
        FillOld(old);
        // The same object passed as result and as old input must still give the whole table.
        TQMLangProjectMerger().MergeProjectDB(old, master, old);
        ExpectMergedContent(old);
    }
    {
        TQMLangProjectDB master, old;
        FillMaster(master);
        FillOld(old);
        // Likewise with the master as the result.
        TQMLangProjectMerger().MergeProjectDB(master, master, old);
        ExpectMergedContent(master);
    }
}

TEST(Merge, EmptyOldProjectMarksEverythingNewAndKeepsItsProperties) {
    TQMLangProjectDB master, old, result;
    FillMaster(master);
    // Properties but no values, so every master item is unmatched.
    old.LangAuthor = QStringLiteral("Only properties");
    old.LangCode = 1036;
    TQMLangProjectMerger().MergeProjectDB(result, master, old);
    ASSERT_EQ(result.ValueCount(), 4);
    for (int g = 0; g < result.GroupCount(); ++g)
        for (const pQMLangItem item : result.GetValue(quint32(g))->Items)
            EXPECT_TRUE(item->Flags.testFlag(lfNewValue));
    EXPECT_EQ(result.LangAuthor, QStringLiteral("Only properties"));
    EXPECT_EQ(result.LangCode, 1036);
    // An unmatched item keeps the master's text as its translation.
    EXPECT_EQ(result.GetValue(1, 1)->TValue, QStringLiteral("Close"));
}

TEST(Merge, EmptyMasterGivesNoGroupsButTheMixedProperties) {
    TQMLangProjectDB master, old, result;
    // Values unlike any default, so the result's version and type can be traced to the master.
    master.LangVersion = {9, 9, 9, 9};
    master.LangType = ltChild;
    FillOld(old);
    TQMLangProjectMerger().MergeProjectDB(result, master, old);
    EXPECT_EQ(result.GroupCount(), 0);
    // The author still comes from the old project although no group survives.
    EXPECT_EQ(result.LangAuthor, QStringLiteral("Translator"));
    EXPECT_EQ(result.LangVersion, (TQMLangVersion{9, 9, 9, 9}));
    EXPECT_EQ(result.LangType, ltChild);
}

// The merge itself takes any master (above); the editor and qmlang ask this first.
TEST(Merge, AMasterWithoutStringsIsRefusedByName) {
    TQMLangProjectDB master;
    master.LangVersion = {5, 0, 0, 0};
    master.LangAuthor = QStringLiteral("properties alone are no strings");
    // Properties alone count as no strings; the refusal names the file in quotes.
    EXPECT_EQ(TQMLangProjectMerger::MasterRefusal(master, QStringLiteral("/tmp/master.qlp")),
              QStringLiteral("\"/tmp/master.qlp\" holds no strings"));
    master.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"));
    // One value is enough for the refusal to become an empty string.
    EXPECT_EQ(TQMLangProjectMerger::MasterRefusal(master, QStringLiteral("/tmp/master.qlp")), QString());
}

TEST(Merge, WithFileMergesAReadableProjectAndRefusesAnythingElse) {
    QTemporaryDir dir;
    const QString oldFile = dir.filePath(QStringLiteral("old.qlp"));
    TQMLangProjectDB old;
    FillOld(old);
    // Saved with the real writer, so MergeProjectDBWith reads a file in the saved format.
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(oldFile, old));

    TQMLangProjectDB project;
    FillMaster(project);
    // The file is the old project; the project passed in is both master and result.
    EXPECT_TRUE(TQMLangProjectMerger().MergeProjectDBWith(project, oldFile));
    ExpectMergedContent(project);

    // Missing or foreign files leave the project as it was (never all strings marked new).
    const QString junk = dir.filePath(QStringLiteral("junk.qlp"));
    WriteFile(junk, "not a project");
    for (const QString& file : {dir.filePath(QStringLiteral("missing.qlp")), junk}) {
        TQMLangProjectDB master;
        FillMaster(master);
        TQMLangProjectDB before;
        // A copy taken before the attempt, to compare with afterwards.
        before.Assign(master);
        const TQMLoadResult result = TQMLangProjectMerger().MergeProjectDBWith(master, file);
        // The load result converts to false both for a missing file and for one that is not a
        // project.
        EXPECT_FALSE(result);
        EXPECT_TRUE(SameContent(master, before));
    }
}

TEST(Merge, LargeProjectsMatchTheFirstOldItemInGlobalOrder) {
    TQMLangProjectDB master, old, result;
    // Group Early is created before any other in the old project; hash 999999 matches no master
    // item.
    old.AddValue(QStringLiteral("Early"), QString(), QStringLiteral("early"), QString(), 999999, 0, true, {});
    for (int i = 0; i < 5000; ++i) {
        // 5000 master items with hashes 0 to 4999, spread over ten groups.
        master.AddValue(QStringLiteral("M%1").arg(i % 10), QString(), QString(), QString(), quint32(i), 0, false, {});
        // Old items exist only for hashes not divisible by 3, spread over seven groups.
        if (i % 3 != 0)
            old.AddValue(QStringLiteral("O%1").arg(i % 7), QString(), QStringLiteral("t%1").arg(i), QString(),
                         quint32(i), 0, true, {});
    }
    // A second old item with a known hash, added last but to the first group.
    old.AddValue(QStringLiteral("Early"), QString(), QStringLiteral("late but first"), QString(), 1, 0, true, {});
    TQMLangProjectMerger().MergeProjectDB(result, master, old);
    int fresh = 0;
    for (int g = 0; g < result.GroupCount(); ++g)
        for (const pQMLangItem item : result.GetValue(quint32(g))->Items)
            fresh += item->Flags.testFlag(lfNewValue) ? 1 : 0;
    // Hashes 0, 3, ..., 4998 have no old item: 4998 / 3 + 1 = 1667 unmatched master items.
    EXPECT_EQ(fresh, 1667);
    // Hash 1 sits in old group O1 and, added later, in the first group, which precedes it.
    EXPECT_EQ(result.FindValue(1, 0)->TValue, QStringLiteral("late but first"));
}

} // namespace
