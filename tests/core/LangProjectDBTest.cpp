/*
 * Tests the project database of named groups that hold translation items. Global order runs group
 * by group and, within a group, in item order. Appending to an earlier group therefore shifts the
 * global position of everything after it. The tests check the AddValue overloads and their hashes,
 * case-insensitive group names, and hash and global-index lookups that must match a walk in that
 * order. They also cover item pointers that must survive growth and refill after ClearDB, search
 * in translations, and the Assign and Swap copies. Last come indexes built on first use that must
 * stay correct after later adds.
 */
#include "model/LangProjectDB.h"

#include "model/AnsiCodePage.h"

#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <random>
#include <stdexcept>

#include "tests/support/Projects.h"

namespace {

TEST(LangProjectDB, NewDatabaseIsEmptyWithDefaultProperties) {
    TQMLangProjectDB db;
    EXPECT_EQ(db.GroupCount(), 0);
    EXPECT_EQ(db.ValueCount(), 0);
    EXPECT_TRUE(db.LangAuthor.isEmpty() && db.LangName.isEmpty() && db.LangComment.isEmpty());
    EXPECT_EQ(db.LangCode, 0);
    EXPECT_EQ(db.LangVersion, (TQMLangVersion{0, 0, 0, 0}));
    EXPECT_EQ(db.LangType, ltMaster);
    EXPECT_EQ(db.ValueIndex(123), 0);
}

// The short overloads hash the text, copy it as the translation and leave the item untranslated.
// Owner text "ab" is hashed into OwnerCRC, kOwnerPreset gives all ones, and a plain add gives
// owner 0.
TEST(LangProjectDB, ConvenienceOverloadsFillHashesAndCopyTheTextAsTranslation) {
    TQMLangProjectDB db;
    const pQMLangItem plain = db.AddValue(QStringLiteral("G"), QStringLiteral("abc"));
    const pQMLangItem flagged =
        db.AddValue(QStringLiteral("G"), QStringLiteral("abc"), lfProVersion, QStringLiteral("c"));
    const pQMLangItem owned =
        db.AddValue(QStringLiteral("G"), QStringLiteral("abc"), QStringLiteral("ab"), lfDontTranslate, QString());
    const pQMLangItem preset = db.AddValue(QStringLiteral("G"), QStringLiteral("abc"), kOwnerPreset, {}, QString());
    for (const pQMLangItem item : {plain, flagged, owned, preset}) {
        EXPECT_EQ(item->OValueCRC, 0xD2BE198Au);
        EXPECT_EQ(item->TValue, item->OValue);
        EXPECT_FALSE(item->IsTranslated);
    }
    EXPECT_EQ(plain->OwnerCRC, 0u);
    EXPECT_EQ(plain->Flags, TQMLangFlags());
    EXPECT_EQ(flagged->Flags, TQMLangFlags(lfProVersion));
    EXPECT_EQ(flagged->Comment, QStringLiteral("c"));
    EXPECT_EQ(owned->OwnerCRC, 0x516B8B44u);
    EXPECT_EQ(preset->OwnerCRC, 0xFFFFFFFFu);

    const pQMLangItem full = db.AddValue(QStringLiteral("G"), QStringLiteral("o"), QStringLiteral("t"),
                                         QStringLiteral("c"), 1, 2, true, lfNewValue);
    // The full form stores the hashes it is given as they are.
    EXPECT_EQ(full->OValueCRC, 1u); // no hash computed by the full form
    EXPECT_EQ(full->OwnerCRC, 2u);
    EXPECT_TRUE(full->IsTranslated);
}

// "Menü" and "MENÜ" join one group under the first spelling, so the case folding also covers
// non-ASCII letters. The empty name is a group of its own.
TEST(LangProjectDB, GroupNamesCollapseIgnoringCaseAndKeepTheFirstSpelling) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("Menü"), QStringLiteral("a"));
    db.AddValue(QStringLiteral("Other"), QStringLiteral("b"));
    db.AddValue(QStringLiteral("MENÜ"), QStringLiteral("c"));
    db.AddValue(QString(), QStringLiteral("d"));
    db.AddValue(QString(), QStringLiteral("e"));
    ASSERT_EQ(db.GroupCount(), 3);
    EXPECT_EQ(db.GetValue(0)->GroupName, QStringLiteral("Menü"));
    ASSERT_EQ(db.GetValue(0)->Items.size(), 2u);
    EXPECT_EQ(db.GetValue(0, 1)->OValue, QStringLiteral("c"));
    EXPECT_EQ(db.GetValue(2)->GroupName, QString());
    EXPECT_EQ(db.GetValue(2)->Items.size(), 2u);
    EXPECT_EQ(db.ValueCount(), 5);
}

// Both indexes are checked: group 1 does not exist, and group 0 has no item 1.
TEST(LangProjectDB, GetValueOutOfRangeThrowsAndChangesNothing) {
    TQMLangProjectDB db;
    EXPECT_THROW(db.GetValue(0), std::out_of_range);
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"));
    EXPECT_THROW(db.GetValue(0, 1), std::out_of_range);
    EXPECT_THROW(db.GetValue(1, 0), std::out_of_range);
    EXPECT_EQ(db.ValueCount(), 1);
}

// After these adds, the global order is A:x (10/5), A:w (10/0), B:y (10/0), B:z (10/0).
TEST(LangProjectDB, HashLookupsAnswerTheFirstItemInGlobalOrder) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("1"), {}, 10, 5, false, {});
    db.AddValue(QStringLiteral("B"), QStringLiteral("y"), QStringLiteral("2"), {}, 10, 0, false, {});
    db.AddValue(QStringLiteral("B"), QStringLiteral("z"), QStringLiteral("3"), {}, 10, 0, false, {});
    // Appending to the first group moves the global order: this item is now the first with hash 10/0.
    db.AddValue(QStringLiteral("A"), QStringLiteral("w"), QStringLiteral("4"), {}, 10, 0, false, {});
    // w comes before y in global order, so it is the first item with hash 10 and owner 0. The
    // one-argument form asks for owner 0 as well.
    EXPECT_EQ(db.FindValue(10, 0)->TValue, QStringLiteral("4"));
    EXPECT_EQ(db.FindValue(10)->TValue, QStringLiteral("4"));
    EXPECT_EQ(db.FindValue(10, 5)->TValue, QStringLiteral("1"));
    EXPECT_EQ(db.FindValue(11, 0), nullptr);
    // ValueIndex looks only at the hash, so x at position 0 is the first item with hash 10.
    EXPECT_EQ(db.ValueIndex(10), 0);
    EXPECT_EQ(db.ValueIndex(99), db.ValueCount());

    TQMLangProjectDB owned;
    owned.AddValue(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("x"), {}, 10, 5, false, {});
    EXPECT_EQ(owned.FindValue(10), nullptr); // the one-argument form matches OwnerCRC 0 only
    EXPECT_EQ(owned.ValueIndex(10), 0);      // ValueIndex ignores the owner
}

// The indexes must give exactly what a walk over the project in order gives, however items
// were added (to the last group, to earlier groups, after clearing).
TEST(LangProjectDB, IndexedLookupsAgreeWithLinearWalksUnderRandomAdds) {
    // The fixed seed makes the random adds the same on every run.
    std::mt19937 rng(1234);
    TQMLangProjectDB db;
    for (int round = 0; round < 3; ++round) {
        // Three rounds, each after ClearDB, test the indexes again on storage that has been
        // reused.
        db.ClearDB();
        for (int i = 0; i < 600; ++i) {
            const QString group = QStringLiteral("g%1").arg(rng() % 7);
            // Every fifth add spells the group in capitals, which should land in the same group.
            // Hashes run 0..39 and owners 0..2, so keys repeat often.
            db.AddValue(i % 5 == 0 ? group.toUpper() : group, QString(), QStringLiteral("t%1").arg(i), QString(),
                        rng() % 40, rng() % 3, false, {});
            // The full comparison runs after every 37th add: 0, 37, 74, and so on.
            if (i % 37 != 0)
                continue;
            std::vector<pQMLangItem> order;
            for (int g = 0; g < db.GroupCount(); ++g)
                for (const pQMLangItem item : db.GetValue(quint32(g))->Items)
                    order.push_back(item);
            ASSERT_EQ(int(order.size()), db.ValueCount());
            // crc goes up to 41, so 40 and 41 never occur. Their first position is then
            // order.end(), that is ValueCount, which must equal what ValueIndex gives for a miss.
            for (quint32 crc = 0; crc < 42; ++crc) {
                const auto first =
                    std::find_if(order.begin(), order.end(), [&](pQMLangItem it) { return it->OValueCRC == crc; });
                EXPECT_EQ(db.ValueIndex(crc), qint32(first - order.begin()));
                for (quint32 owner = 0; owner < 3; ++owner) {
                    const auto hit = std::find_if(order.begin(), order.end(), [&](pQMLangItem it) {
                        return it->OValueCRC == crc && it->OwnerCRC == owner;
                    });
                    EXPECT_EQ(db.FindValue(crc, owner), hit == order.end() ? nullptr : *hit);
                }
            }
            // Every 13th global index must map to its group and item and back again.
            for (qint32 global = 0; global < db.ValueCount(); global += 13) {
                qint32 g = -1, v = -1;
                ASSERT_TRUE(db.FindValue(global, g, v));
                EXPECT_EQ(db.GetValue(quint32(g), quint32(v)), order[std::size_t(global)]);
                EXPECT_EQ(db.GlobalIndexOf(g, v), global);
            }
        }
    }
}

TEST(LangProjectDB, ItemPointersStayValidWhileTheDatabaseGrows) {
    TQMLangProjectDB db;
    const pQMLangItem first = db.AddValue(QStringLiteral("G"), QStringLiteral("first"));
    // 20000 adds over 50 groups. The first pointer must still show its record, so records never
    // move as the database grows.
    for (int i = 0; i < 20000; ++i)
        db.AddValue(QStringLiteral("G%1").arg(i % 50), QStringLiteral("v%1").arg(i));
    EXPECT_EQ(first->OValue, QStringLiteral("first"));
    EXPECT_EQ(db.GetValue(0, 0), first);
}

// A cleared database refills the record storage it already has; records handed out after the
// clear must stay put and hold their own values however far the refill goes past the old size.
TEST(LangProjectDB, RefillAfterClearKeepsPointersValid) {
    TQMLangProjectDB db;
    // The second size is smaller than the first, and the third is larger than both, so the refill
    // runs both inside the old storage and past it.
    for (const int count : {2500, 1200, 4100}) {
        db.ClearDB();
        std::vector<pQMLangItem> items;
        for (int i = 0; i < count; ++i)
            items.push_back(db.AddValue(QStringLiteral("G%1").arg(i % 3), QStringLiteral("v%1").arg(i)));
        for (int i = 0; i < count; ++i)
            ASSERT_EQ(items[std::size_t(i)]->OValue, QStringLiteral("v%1").arg(i)) << "count " << count;
        EXPECT_EQ(db.ValueCount(), count);
        // All texts are distinct, so the hash of the last text finds exactly the last record.
        EXPECT_EQ(db.FindValue(TextCRC(QStringLiteral("v%1").arg(count - 1))), items.back());
    }
}

TEST(LangProjectDB, ClearKeepsPropertiesAndDropsEverythingElse) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    db.ClearDB();
    EXPECT_EQ(db.GroupCount(), 0);
    EXPECT_EQ(db.ValueCount(), 0);
    EXPECT_EQ(db.LangAuthor, QStringLiteral("Anna Übersetzer"));
    EXPECT_EQ(db.LangCode, 1031);
    EXPECT_EQ(db.LangVersion, (TQMLangVersion{4, 0, 1, 2}));
    // The language properties survive the clear, while the hash lookups on the next lines find
    // nothing.
    EXPECT_EQ(db.LangType, ltChild);
    EXPECT_EQ(db.FindValue(0x11111111, 0), nullptr);
    EXPECT_EQ(db.ValueIndex(0x11111111), 0);
}

struct TextSearchCase {
    const char* name;
    const char16_t* text;
    // startPos is the global index where the search starts. lastPos is the global index of the
    // expected hit.
    qint32 startPos;
    bool found;
    qint32 lastPos;
};

class TextSearch : public ::testing::TestWithParam<TextSearchCase> {
protected:
    // Global order: 0 "Datei öffnen", 1 "SCHLIESSEN", 2 "Datei Speichern".
    void SetUp() override {
        db.AddValue(QStringLiteral("A"), QStringLiteral("Open file"), QStringLiteral("Datei öffnen"), {}, 1, 0, false,
                    {});
        db.AddValue(QStringLiteral("A"), QStringLiteral("Close"), QStringLiteral("SCHLIESSEN"), {}, 2, 0, false, {});
        db.AddValue(QStringLiteral("B"), QStringLiteral("Save"), QStringLiteral("Datei Speichern"), {}, 3, 0, false,
                    {});
    }
    TQMLangProjectDB db;
};

TEST_P(TextSearch, FindsTranslationsOnlyFromTheStartPositionOn) {
    const TextSearchCase& c = GetParam();
    // The outputs start at -7 so the test can tell whether a miss left them untouched.
    qint32 g = -7, v = -7, last = -7;
    EXPECT_EQ(db.FindValue(QString::fromUtf16(c.text), c.startPos, g, v, last), c.found);
    if (c.found) {
        EXPECT_EQ(last, c.lastPos);
        EXPECT_EQ(db.GlobalIndexOf(g, v), c.lastPos);
    } else {
        EXPECT_EQ(g, -7); // untouched without a hit
        EXPECT_EQ(last, -7);
    }
}

// Start 1 skips item 0 and finds item 2. Start 3 is past the end, and the search does not wrap. A
// negative start counts as 0. "hliess" finds the inside of "SCHLIESSEN", so matching ignores case.
// "open" occurs only in a native text, and the search covers translations only. The empty text
// never matches, and "ÖFFNEN" matches "öffnen".
INSTANTIATE_TEST_SUITE_P(Cases, TextSearch,
                         ::testing::Values(TextSearchCase{"first", u"datei", 0, true, 0},
                                           TextSearchCase{"next", u"datei", 1, true, 2},
                                           TextSearchCase{"noWrap", u"datei", 3, false, 0},
                                           TextSearchCase{"negativeStart", u"datei", -5, true, 0},
                                           TextSearchCase{"lowerFindsUpperInside", u"hliess", 0, true, 1},
                                           TextSearchCase{"nativeTextNotSearched", u"open", 0, false, 0},
                                           TextSearchCase{"emptyNeverHits", u"", 0, false, 0},
                                           TextSearchCase{"nonAsciiCase", u"ÖFFNEN", 0, true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(LangProjectDB, GlobalIndexLookupBounds) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    qint32 g = 9, v = 9;
    // -1 and ValueCount lie just outside the valid range, and g stays untouched on a miss.
    EXPECT_FALSE(db.FindValue(-1, g, v));
    EXPECT_FALSE(db.FindValue(db.ValueCount(), g, v));
    EXPECT_EQ(g, 9);
    ASSERT_TRUE(db.FindValue(db.ValueCount() - 1, g, v));
    EXPECT_EQ(g, db.GroupCount() - 1);
    EXPECT_EQ(v, int(db.GetValue(quint32(g))->Items.size()) - 1);
    qint32 tg = 0, tv = 0;
    // The overload without a start or last position also searches the translations.
    EXPECT_TRUE(db.FindValue(QStringLiteral("dateien"), tg, tv));
    EXPECT_EQ(tg, 2);
}

TEST(LangProjectDB, AssignCopiesEverythingIntoNewRecords) {
    TQMLangProjectDB source;
    FillEveryFieldProject(source);
    TQMLangProjectDB copy;
    copy.AddValue(QStringLiteral("old"), QStringLiteral("old"));
    // Assign replaces the old "old" group. The copy's records are new, so a change to the copy
    // leaves the source alone.
    copy.Assign(source);
    EXPECT_TRUE(SameContent(copy, source));
    EXPECT_NE(copy.GetValue(0, 0), source.GetValue(0, 0));
    copy.GetValue(0, 0)->TValue = QStringLiteral("changed");
    EXPECT_EQ(source.GetValue(0, 0)->TValue, QStringLiteral("&Datei"));

    TQMLangProjectDB empty;
    empty.LangName = QStringLiteral("Empty");
    // Assigning an empty database empties the groups and copies its properties, including LangCode
    // 0.
    copy.Assign(empty);
    EXPECT_EQ(copy.GroupCount(), 0);
    EXPECT_EQ(copy.LangName, QStringLiteral("Empty"));
    EXPECT_EQ(copy.LangCode, 0);
}

TEST(LangProjectDB, AssignToItselfKeepsTheProject) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    TQMLangProjectDB before;
    before.Assign(db);
    db.Assign(db);
    EXPECT_TRUE(SameContent(db, before));
}

// The editor swaps a freshly read project into its own database: every lookup must then answer
// for the contents each database holds now, whether its indexes were built before or not.
TEST(LangProjectDB, SwapExchangesContentsRecordsAndIndexes) {
    TQMLangProjectDB a;
    FillEveryFieldProject(a);
    TQMLangProjectDB b;
    FillWindowProject(b);
    b.LangName = QStringLiteral("Window");
    TQMLangProjectDB aBefore;
    aBefore.Assign(a);
    TQMLangProjectDB bBefore;
    bBefore.Assign(b);
    // b has built its indexes and a has not. After the swap, each database must answer from its
    // own current contents either way.
    b.ValueIndex(b.GetValue(0, 0)->OValueCRC); // b's indexes built, a's not yet
    const pQMLangItem record = a.GetValue(0, 0);

    a.Swap(b);
    EXPECT_TRUE(SameContent(a, bBefore));
    EXPECT_TRUE(SameContent(b, aBefore));
    // The swap exchanges record storage. It does not copy, so a pointer follows its contents to
    // the other database.
    EXPECT_EQ(b.GetValue(0, 0), record) << "records move with their contents, at the same address";

    for (const TQMLangProjectDB* db : {&a, &b}) {
        qint32 global = 0;
        for (int g = 0; g < db->GroupCount(); ++g) {
            for (int v = 0; v < int(db->GetValue(quint32(g))->Items.size()); ++v, ++global) {
                const pQMLangItem item = db->GetValue(quint32(g), quint32(v));
                qint32 group = -1;
                qint32 value = -1;
                ASSERT_TRUE(db->FindValue(global, group, value));
                EXPECT_EQ(group, g);
                EXPECT_EQ(value, v);
                EXPECT_EQ(db->GlobalIndexOf(g, v), global);
                // ValueIndex gives the first item with that hash, so its position is at most this
                // item's global index.
                EXPECT_LE(db->ValueIndex(item->OValueCRC), global);
                const pQMLangItem first = db->FindValue(item->OValueCRC, item->OwnerCRC);
                ASSERT_NE(first, nullptr);
                EXPECT_EQ(first->OwnerCRC, item->OwnerCRC);
            }
        }
    }

    // A group name in other letters still names the group the database holds now.
    const int groups = a.GroupCount();
    // After the swap, a holds b's project, so "mEnU" must join that project's existing group and
    // not create a new one.
    a.AddValue(QStringLiteral("mEnU"), QStringLiteral("Close"));
    EXPECT_EQ(a.GroupCount(), groups);
    EXPECT_EQ(a.ValueCount(), bBefore.ValueCount() + 1);

    a.Swap(a);
    EXPECT_EQ(a.ValueCount(), bBefore.ValueCount() + 1) << "swapping with itself keeps the project";
}

// The index by native text and owner is built at its first question, not with the others: it
// answers the first record of each key whichever index was asked first and whatever was added
// since, in the last group or in an earlier one.
TEST(LangProjectDB, TheIndexByTextAndOwnerAnswersWhenFirstAsked) {
    const auto expectEveryKey = [](const TQMLangProjectDB& DB) {
        // emplace keeps the first item stored for each key. Walking the groups in order therefore
        // leaves the first record of every hash-and-owner key in the map.
        std::map<std::pair<quint32, quint32>, pQMLangItem> first;
        for (int g = 0; g < DB.GroupCount(); ++g) {
            for (const pQMLangItem item : DB.GetValue(quint32(g))->Items)
                first.emplace(std::pair{item->OValueCRC, item->OwnerCRC}, item);
        }
        for (const auto& [key, item] : first)
            EXPECT_EQ(DB.FindValue(key.first, key.second), item) << item->OValue.toStdString();
        EXPECT_EQ(DB.FindValue(TextCRC(QStringLiteral("nowhere")), 0), nullptr);
    };
    const struct {
        const char* Name;
        std::function<void(TQMLangProjectDB&)> Steps;
    } rows[] = {
        {"asked first", [](TQMLangProjectDB&) {}},
        {"after the others", [](TQMLangProjectDB& DB) { DB.ValueIndex(DB.GetValue(0, 0)->OValueCRC); }},
        {"added to the last group after the others",
         [](TQMLangProjectDB& DB) {
             // GlobalIndexOf builds the other indexes before the adds, so the index by text and
             // owner is first built after the contents have changed.
             DB.GlobalIndexOf(0, 0);
             DB.AddValue(DB.GetValue(quint32(DB.GroupCount() - 1))->GroupName, QStringLiteral("Later"));
             DB.AddValue(DB.GetValue(quint32(DB.GroupCount() - 1))->GroupName, QStringLiteral("Close"));
         }},
        {"added after both were asked",
         [](TQMLangProjectDB& DB) {
             DB.GlobalIndexOf(0, 0);
             DB.FindValue(0, 0);
             DB.AddValue(DB.GetValue(quint32(DB.GroupCount() - 1))->GroupName, QStringLiteral("Later"));
             // This add goes to group 0, ahead of everything in later groups, so it shifts the
             // global order after the indexes were built.
             DB.AddValue(DB.GetValue(0)->GroupName, QStringLiteral("Earlier"));
         }},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Name);
        TQMLangProjectDB db;
        FillWindowProject(db);
        // A second "Close" in Menu makes a key occur twice, so the rule of answering the first
        // record is really tested.
        db.AddValue(QStringLiteral("Menu"), QStringLiteral("Close")); // a key twice
        row.Steps(db);
        expectEveryKey(db);
        // And again after a change that makes every index stale.
        db.AddValue(db.GetValue(0)->GroupName, QStringLiteral("Again"));
        expectEveryKey(db);
    }
}

// Each UTF-16 unit is uppercased on its own. "ß" and the "ﬁ" ligature stay as they are, because
// their full uppercase forms need two characters. "ǆ" becomes "Ǆ", and the surrogate pair is left
// alone, so the length never changes.
TEST(UpperCaseCodeUnits, KeepsTheLengthOfEveryText) {
    const QString text = QString::fromUtf8("straße ﬁ ǆ a\U0001F600");
    const QString upper = UpperCaseCodeUnits(text);
    EXPECT_EQ(upper.size(), text.size());
    EXPECT_EQ(upper, QString::fromUtf8("STRAßE ﬁ Ǆ A\U0001F600"));
}

} // namespace
