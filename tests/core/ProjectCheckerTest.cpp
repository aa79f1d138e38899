#include "operations/ProjectChecker.h"

#include "files/CheckIgnores.h"
#include "model/AnsiCodePage.h"
#include "model/LangProjectDB.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

namespace {

// "String-N: id: message" for every string finding, in project order.
QStringList Lines(const TQMProjectChecker& Checker) {
    QStringList lines;
    for (const TQMCheckFinding& f : Checker.AllFindings())
        lines << QStringLiteral("String-%1: %2: %3").arg(f.String + 1).arg(f.Id, f.Message);
    return lines;
}

QStringList IdsOf(const TQMProjectChecker& Checker, quint32 I) {
    QStringList ids;
    for (const TQMCheckFinding& f : Checker.FindingsOf(I))
        ids << QString(f.Id);
    return ids;
}

// A small menu project: two menus as groups, a dialog that shares native texts with a menu.
class ProjectChecker : public ::testing::Test {
protected:
    void SetUp() override {
        Add("File", "&New", "&Neu");           // 0
        Add("File", "&Open...", "Ö&ffnen..."); // 1
        Add("File", "&Save", "&Speichern");    // 2
        Add("File", "E&xit", "&Beenden");      // 3
        Add("Edit", "&Undo", "&Rückgängig");   // 4
        Add("Edit", "&Redo", "&Wiederholen");  // 5
        Add("Edit", "Cu&t", "&Ausschneiden");  // 6
        Add("Dialog", "Open", "Öffnen");       // 7
        Add("Dialog", "Save", "Speichern");    // 8
        Add("Dialog", "Cancel", "Abbrechen");  // 9
        Add("Toolbar", "Open", "Öffnen");      // 10
        Add("Toolbar", "Save", "Save", false); // 11, not translated yet
        // The groups "File" and "Edit" are menus; the clash check compares only within them.
        FMenus.SetOneMenu(QStringLiteral("File"), true);
        FMenus.SetOneMenu(QStringLiteral("Edit"), true);
    }

    pQMLangItem Add(const char* Group, const char* Native, const char* Translation, bool Complete = true) {
        const QString native = QString::fromUtf8(Native);
        return FDB.AddValue(QString::fromUtf8(Group), native, QString::fromUtf8(Translation), {}, TextCRC(native),
                            kOwnerText, Complete, {});
    }
    TQMLangItem& Item(quint32 I) {
        qint32 g = 0;
        qint32 v = 0;
        EXPECT_TRUE(FDB.FindValue(qint32(I), g, v));
        return *FDB.GetValue(quint32(g), quint32(v));
    }

    TQMLangProjectDB FDB;
    TQMCheckIgnores FMenus;
};

TEST_F(ProjectChecker, CleanProjectHasNoFindings) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    EXPECT_EQ(Lines(checker), QStringList{});
    EXPECT_EQ(checker.FindingCount(), 0);
    EXPECT_EQ(checker.StringCount(), 12u);
    EXPECT_EQ(checker.GroupOf(0), 0);
    EXPECT_EQ(checker.GroupOf(6), 1);
    EXPECT_EQ(checker.GroupOf(11), 3);
    EXPECT_EQ(checker.GroupOf(12), -1);
    EXPECT_TRUE(checker.FindingsOf(99).empty());
}

TEST_F(ProjectChecker, TypingMakesAFindingAppearAndFixingMakesItGo) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    Item(1).TValue = QStringLiteral("Öffnen");
    EXPECT_EQ(checker.StringChanged(1), std::vector<quint32>{1});
    EXPECT_EQ(IdsOf(checker, 1), (QStringList{QStringLiteral("accelerator"), QStringLiteral("end-punctuation")}));
    EXPECT_EQ(checker.WarningCount(), 2);
    Item(1).TValue = QStringLiteral("Ö&ffnen.");
    EXPECT_EQ(checker.StringChanged(1), std::vector<quint32>{1}); // the message changed
    EXPECT_EQ(IdsOf(checker, 1), QStringList{QStringLiteral("end-punctuation")});
    Item(1).TValue = QStringLiteral("Ö&ffnen...");
    EXPECT_EQ(checker.StringChanged(1), std::vector<quint32>{1});
    EXPECT_TRUE(checker.FindingsOf(1).empty());
    EXPECT_EQ(checker.FindingCount(), 0);
    // A change that changes no finding reports nothing.
    Item(1).TValue = QStringLiteral("Ö&ffnen \u2026");
    EXPECT_EQ(checker.StringChanged(1), std::vector<quint32>{});
    EXPECT_TRUE(checker.StringChanged(40).empty());
}

TEST_F(ProjectChecker, ErrorsAndWarningsAreCountedApart) {
    Item(0).TValue = QStringLiteral("Neu");          // accelerator: warning
    Item(9).TValue = QStringLiteral("Abbrechen %s"); // placeholders: error
    Item(9).Comment = QString(600, u'c');            // too-long: error
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    EXPECT_EQ(checker.ErrorCount(), 2);
    EXPECT_EQ(checker.WarningCount(), 1);
    EXPECT_EQ(
        Lines(checker),
        (QStringList{QStringLiteral("String-1: accelerator: '&': 1 in the native text, 0 in the translation"),
                     QStringLiteral("String-10: too-long: the comment is longer than 511 characters (600)"),
                     QStringLiteral("String-10: placeholders: '%s': 0 in the native text, 1 in the translation")}));
}

TEST_F(ProjectChecker, ClashAcrossTwoStringsAppearsAndDisappears) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All(), &FMenus);
    checker.CheckAll();
    // "&Beenden" takes the "S" of "&Speichern".
    Item(3).TValue = QStringLiteral("Beenden (&S)");
    EXPECT_EQ(checker.StringChanged(3), (std::vector<quint32>{2, 3}));
    ASSERT_EQ(checker.FindingsOf(2).size(), 1u);
    EXPECT_EQ(checker.FindingsOf(2)[0].Id, kCheckAcceleratorClash);
    EXPECT_EQ(checker.FindingsOf(2)[0].Message,
              QStringLiteral("accelerator 'S' (native 'S') is also used by String-4 ('X' in the native text)"));
    EXPECT_EQ(checker.FindingsOf(3)[0].Message,
              QStringLiteral("accelerator 'S' (native 'X') is also used by String-3 ('S' in the native text)"));
    // Another group is not involved, whatever its letters.
    for (quint32 i = 4; i < 12; ++i)
        EXPECT_TRUE(checker.FindingsOf(i).empty()) << i;
    Item(3).TValue = QStringLiteral("&Beenden");
    EXPECT_EQ(checker.StringChanged(3), (std::vector<quint32>{2, 3}));
    EXPECT_EQ(checker.FindingCount(), 0);
}

TEST_F(ProjectChecker, ClashNeedsDifferentNativeLettersAndCompleteTranslations) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All(), &FMenus);
    checker.CheckAll();
    // Same letter in the native texts: the original had the clash already.
    Item(4).TValue = QStringLiteral("&rückgängig");
    Item(5).TValue = QStringLiteral("&Rückgängig machen");
    EXPECT_EQ(checker.StringChanged(5), (std::vector<quint32>{4, 5})); // case does not matter
    Item(5).IsTranslated = false;
    EXPECT_EQ(checker.StringChanged(5), (std::vector<quint32>{4, 5}));
    EXPECT_EQ(checker.FindingCount(), 0);
    // Three-way: each names the others whose native letter differs.
    Item(5).IsTranslated = true;
    Item(6).TValue = QStringLiteral("Aus&schneiden");
    Item(6).TValue = QStringLiteral("&Rausschneiden");
    checker.StringChanged(5);
    checker.StringChanged(6);
    EXPECT_EQ(checker.FindingsOf(4)[0].Message,
              QStringLiteral("accelerator 'R' (native 'U') is also used by String-6 ('R' in the native text), "
                             "String-7 ('T' in the native text)"));
}

TEST_F(ProjectChecker, InconsistentAcrossGroupsAppearsAndDisappears) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    Item(10).TValue = QStringLiteral("Öffnen…");
    EXPECT_EQ(checker.StringChanged(10), (std::vector<quint32>{7, 10}));
    EXPECT_EQ(checker.FindingsOf(7)[0].Message,
              QStringLiteral("the same native text is translated 'Öffnen…' in String-8 in Toolbar (2nd of 2)"));
    // (Its first finding is end-punctuation: "…" added.)
    EXPECT_EQ(checker.FindingsOf(10)[1].Message,
              QStringLiteral("the same native text is translated 'Öffnen' in String-8 in Dialog (1st of 2)"));
    // "&Open..." is another native text: not compared.
    EXPECT_TRUE(checker.FindingsOf(1).empty());
    Item(10).TValue = QStringLiteral("Öffnen");
    EXPECT_EQ(checker.StringChanged(10), (std::vector<quint32>{7, 10}));
    EXPECT_EQ(checker.FindingCount(), 0);
}

TEST_F(ProjectChecker, AStringJoinsTheComparisonWhenMarkedComplete) {
    Item(11).TValue = QStringLiteral("Sichern");
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    EXPECT_EQ(checker.FindingCount(), 0);
    Item(11).IsTranslated = true;
    // "&Save" is the same text as "Save" to the comparison, accelerators aside.
    EXPECT_EQ(checker.StringChanged(11), (std::vector<quint32>{2, 8, 11}));
    EXPECT_EQ(IdsOf(checker, 8), QStringList{QStringLiteral("inconsistent")});
    // Three strings, two translations: each lists those that differ from it.
    Add("Toolbar", "Save", "Sichern");
    TQMProjectChecker fresh(FDB, TQMCheckSelection::All());
    fresh.CheckAll();
    EXPECT_EQ(
        fresh.FindingsOf(8)[0].Message,
        QStringLiteral("the same native text is translated 'Sichern' in String-9 in Toolbar (2nd of 3), 'Sichern' in "
                       "String-9 in Toolbar (3rd of 3)"));
    EXPECT_EQ(fresh.FindingsOf(12)[0].Message,
              QStringLiteral("the same native text is translated '&Speichern' in String-3, 'Speichern' in String-9 in "
                             "Dialog (1st of 3)"));
}

TEST_F(ProjectChecker, IgnoresSilenceOneStringAndSwitchOffAWholeCheck) {
    Item(0).TValue = QStringLiteral("Neu"); // accelerator
    Item(6).TValue = QStringLiteral("Ausschneiden");
    TQMCheckIgnores ignores;
    ignores.AddIgnore(Item(0), kCheckAccelerator, QStringLiteral("the toolbar shows it"));
    TQMProjectChecker checker(FDB, TQMCheckSelection::All(), &ignores);
    checker.CheckAll();
    EXPECT_EQ(Lines(checker),
              QStringList{QStringLiteral("String-7: accelerator: '&': 1 in the native text, 0 in the translation")});
    EXPECT_EQ(checker.IgnoredCount(), 1);

    // An ignore added for one string is applied by re-checking that string.
    ignores.AddIgnore(Item(6), kCheckAccelerator);
    EXPECT_EQ(checker.StringChanged(6), std::vector<quint32>{6});
    EXPECT_EQ(checker.FindingCount(), 0);
    EXPECT_EQ(checker.IgnoredCount(), 2);
    ignores.RemoveIgnore(Item(0), kCheckAccelerator);
    EXPECT_EQ(checker.StringChanged(0), std::vector<quint32>{0});

    // A check switched off does not run at all.
    ignores.SetSwitchedOff(kCheckAccelerator, true);
    EXPECT_EQ(checker.SetIgnores(&ignores), std::vector<quint32>{0});
    EXPECT_FALSE(checker.EffectiveSelection().IsOn(kCheckAccelerator));
    EXPECT_EQ(checker.FindingCount(), 0);
    EXPECT_EQ(checker.IgnoredCount(), 0);
    // Without ignores everything shows again.
    EXPECT_EQ(checker.SetIgnores(nullptr), (std::vector<quint32>{0, 6}));
    EXPECT_EQ(checker.WarningCount(), 2);
}

TEST_F(ProjectChecker, SelectionLimitsTheChecks) {
    Item(0).TValue = QStringLiteral("Neu");
    Item(10).TValue = QStringLiteral("Öffnen…");
    TQMCheckSelection selection;
    selection.Set(kCheckInconsistent, true);
    TQMProjectChecker checker(FDB, selection);
    checker.CheckAll();
    EXPECT_EQ(checker.FindingCount(), 2);
    EXPECT_EQ(IdsOf(checker, 0), QStringList{});
    // String-11 gains an end-punctuation finding: "…" added.
    EXPECT_EQ(checker.SetSelection(TQMCheckSelection::All()), (std::vector<quint32>{0, 10}));
    EXPECT_EQ(checker.FindingCount(), 4);
}

TEST_F(ProjectChecker, PropertiesAndGroupNamesTooLongAreProjectFindings) {
    FDB.LangAuthor = QString(512, u'a');
    FDB.AddValue(QString(600, u'g'), QStringLiteral("x"));
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    const std::span<const TQMProjectFinding> found = checker.ProjectFindings();
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0].Place, QStringLiteral("Properties"));
    EXPECT_EQ(found[0].Group, -1);
    EXPECT_EQ(found[0].Message, QStringLiteral("the author is longer than 511 characters (512)"));
    EXPECT_EQ(found[1].Place, QStringLiteral("Group 5"));
    EXPECT_EQ(found[1].Group, 4);
    EXPECT_EQ(found[1].Message, QStringLiteral("the group name is longer than 511 characters (600)"));
    EXPECT_EQ(checker.ErrorCount(), 2);
    checker.CheckAll(); // counted once however often it runs
    EXPECT_EQ(checker.ErrorCount(), 2);
}

// A group mixes the items of many menus: without the ignore file naming it one menu, only the
// strings of one owner control are compared.
TEST_F(ProjectChecker, ClashScopeIsTheOwnerControlOrAGroupNamedOneMenu) {
    Item(3).TValue = QStringLiteral("Beenden (&S)"); // takes the "S" of "&Speichern"
    const auto control = [this](const char* Group, const char* Native, const char* Translation, quint32 Owner) {
        const QString native = QString::fromUtf8(Native);
        FDB.AddValue(QString::fromUtf8(Group), native, QString::fromUtf8(Translation), {}, TextCRC(native), Owner, true,
                     {});
    };
    control("Tools", "&Brush", "&Pinsel", 7);       // 12
    control("Tools", "&Pencil", "&Pinsel fein", 7); // 13: clashes with 12, one control
    control("Tools", "&Eraser", "&Pinselradierer", 8);
    control("Tools", "&Fill", "&Pinselfüllung", kOwnerPreset);
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    EXPECT_EQ(Lines(checker),
              (QStringList{
                  QStringLiteral("String-13: accelerator-clash: accelerator 'P' (native 'B') is also used by String-14 "
                                 "('P' in the native text)"),
                  QStringLiteral("String-14: accelerator-clash: accelerator 'P' (native 'P') is also used by String-13 "
                                 "('B' in the native text)")}));

    // The ignore file says "File" is one menu: its strings are compared, all of them.
    TQMCheckIgnores ignores;
    EXPECT_TRUE(ignores.SetOneMenu(QStringLiteral("File"), true));
    EXPECT_FALSE(ignores.SetOneMenu(QStringLiteral("File"), true));
    EXPECT_EQ(checker.SetIgnores(&ignores), (std::vector<quint32>{2, 3}));
    EXPECT_EQ(IdsOf(checker, 2), QStringList{QStringLiteral("accelerator-clash")});
    // And kept through the file.
    TQMCheckIgnores read;
    QString error;
    ASSERT_TRUE(read.FromJson(ignores.ToJson(), error)) << error.toStdString();
    EXPECT_EQ(read.OneMenuGroups(), QStringList{QStringLiteral("File")});
    EXPECT_EQ(read, ignores);
    // Marking "Tools" one menu compares its preset and its other control too.
    ignores.SetOneMenu(QStringLiteral("Tools"), true);
    checker.SetIgnores(&ignores);
    for (const quint32 i : {12u, 13u, 14u, 15u})
        EXPECT_EQ(IdsOf(checker, i), QStringList{QStringLiteral("accelerator-clash")}) << i;
    EXPECT_TRUE(ignores.SetOneMenu(QStringLiteral("File"), false));
    EXPECT_EQ(checker.SetIgnores(&ignores), (std::vector<quint32>{2, 3}));
}

// The same native text is found by the text, not by its stored hash, which a project made
// elsewhere may have computed otherwise; accelerators and the ellipsis's spelling do not count.
TEST_F(ProjectChecker, InconsistentComparesTheTextsNotTheirStoredHashes) {
    FDB.AddValue(QStringLiteral("Other"), QStringLiteral("Open"), QStringLiteral("Aufmachen"), {}, 12345u, kOwnerText,
                 true, {});                    // 12: another hash
    Add("Other", "Op&en\u2026", "Ö&ffnen..."); // 13
    Add("Other", "Open...", "Öffnen\u2026");   // 14
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    EXPECT_EQ(IdsOf(checker, 12), QStringList{QStringLiteral("inconsistent")});
    EXPECT_EQ(
        checker.FindingsOf(12)[0].Message,
        QStringLiteral("the same native text is translated 'Öffnen' in String-8 in Dialog (1st of 2), 'Öffnen' in "
                       "String-8 in Toolbar (2nd of 2)"));
    EXPECT_EQ(IdsOf(checker, 7), QStringList{QStringLiteral("inconsistent")});
    // "&Open...", "Op&en…" and "Open...": one text; "Ö&ffnen...", "Ö&ffnen..." and "&Öffnen…": one translation.
    for (const quint32 i : {1u, 13u, 14u})
        EXPECT_TRUE(checker.FindingsOf(i).empty()) << i;
    // Typing in the string with the other hash re-checks the others.
    Item(12).TValue = QStringLiteral("Öffnen");
    EXPECT_EQ(checker.StringChanged(12), (std::vector<quint32>{7, 10, 12}));
    EXPECT_EQ(checker.FindingCount(), 0);
    Item(14).TValue = QStringLiteral("Öffnen \u2026");
    EXPECT_EQ(checker.StringChanged(14), (std::vector<quint32>{1, 13, 14}));
}

// A key's name is also a command or a place ("Home" the key and the folder, "&Delete" and the
// Delete key), and follows the keyboard's labels: its translations are not compared. Other
// words and phrases are, accelerators aside.
TEST_F(ProjectChecker, TheNamesOfKeysAreNotCompared) {
    Add("Keys 12", "Home", "Pos1");                       // 12
    Add("Go 13", "&Home", "&Persönlicher Ordner");        // 13
    Add("Places 14", "Home", "Persönlicher Ordner");      // 14
    Add("Keys 15", "Page Down", "Bild ab");               // 15
    Add("View 16", "Page &down", "Seite nach &unten");    // 16
    Add("View 17", "Show &menu bar", "&Menü anzeigen");   // 17
    Add("Settings 18", "Show menu bar", "Menü sichtbar"); // 18
    Add("Keys 19", "Homepage", "Startseite");             // 19
    Add("Go 20", "&Homepage", "&Homepage");               // 20
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    for (const quint32 i : {12u, 13u, 14u, 15u, 16u})
        EXPECT_FALSE(IdsOf(checker, i).contains(QStringLiteral("inconsistent"))) << i;
    for (const quint32 i : {17u, 18u, 19u, 20u})
        EXPECT_TRUE(IdsOf(checker, i).contains(QStringLiteral("inconsistent"))) << i;
    // Typing keeps to the same rule as a full check.
    Item(12).TValue = QStringLiteral("Anfang");
    EXPECT_TRUE(checker.StringChanged(12).empty());
    Item(19).TValue = QStringLiteral("Homepage");
    EXPECT_EQ(checker.StringChanged(19), (std::vector<quint32>{19, 20}));
    EXPECT_EQ(checker.FindingCount(), 2) << "\"Show menu bar\" in two strings";
}

// Whatever a translator does, string by string, the incremental state is what a full check of
// the result finds.
void EditAtRandomAndCompareWithAFullCheck(quint32 (*OwnerOf)(int), const TQMCheckIgnores* Ignores) {
    TQMLangProjectDB db;
    const QString natives[] = {QStringLiteral("&Open"),  QStringLiteral("&Save"), QStringLiteral("Sa&ve As..."),
                               QStringLiteral("&Close"), QStringLiteral("Open"),  QStringLiteral("%d files")};
    // (natives[0] and natives[4] are one text to the consistency check.)
    const QString translations[] = {QStringLiteral("&Öffnen"),    QStringLiteral("Ö&ffnen"),
                                    QStringLiteral("&Sichern"),   QStringLiteral("Speichern &unter..."),
                                    QStringLiteral("Schließen"),  QStringLiteral("%d Dateien"),
                                    QStringLiteral("%s Dateien"), QString()};
    QRandomGenerator random(15);
    for (int i = 0; i < 60; ++i) {
        const QString& native = natives[random.bounded(6)];
        db.AddValue(QStringLiteral("G%1").arg(random.bounded(3)), native, translations[random.bounded(8)], {},
                    TextCRC(native), OwnerOf(i), random.bounded(2) == 1, {});
    }
    TQMProjectChecker live(db, TQMCheckSelection::All(), Ignores);
    live.CheckAll();
    for (int step = 0; step < 300; ++step) {
        const quint32 i = random.bounded(60u);
        qint32 g = 0;
        qint32 v = 0;
        ASSERT_TRUE(db.FindValue(qint32(i), g, v));
        TQMLangItem& item = *db.GetValue(quint32(g), quint32(v));
        if (random.bounded(3) == 0)
            item.IsTranslated = !item.IsTranslated;
        else
            item.TValue = translations[random.bounded(8)];
        std::vector<std::vector<TQMCheckFinding>> before;
        for (quint32 k = 0; k < 60; ++k)
            before.emplace_back(live.FindingsOf(k).begin(), live.FindingsOf(k).end());
        const std::vector<quint32> changed = live.StringChanged(i);
        TQMProjectChecker full(db, TQMCheckSelection::All(), Ignores);
        full.CheckAll();
        ASSERT_EQ(Lines(live), Lines(full)) << "step " << step;
        ASSERT_EQ(live.WarningCount(), full.WarningCount());
        ASSERT_EQ(live.ErrorCount(), full.ErrorCount());
        // Every string whose findings changed is reported.
        for (quint32 k = 0; k < 60; ++k) {
            const bool reported = std::find(changed.begin(), changed.end(), k) != changed.end();
            const std::span<const TQMCheckFinding> now = live.FindingsOf(k);
            EXPECT_EQ(reported, !std::equal(now.begin(), now.end(), before[k].begin(), before[k].end()))
                << "step " << step << ", string " << k;
        }
    }
}

TEST(ProjectCheckerIncremental, EqualsAFullCheckAfterRandomEdits) {
    EditAtRandomAndCompareWithAFullCheck([](int I) { return quint32(I); }, nullptr);
}

// The same with the clash check comparing: a few shared owner controls, and a group that is one menu.
TEST(ProjectCheckerIncremental, EqualsAFullCheckWithOwnersAndOneMenu) {
    TQMCheckIgnores ignores;
    ignores.SetOneMenu(QStringLiteral("G1"), true);
    EditAtRandomAndCompareWithAFullCheck([](int I) { return quint32(I % 4 == 0 ? 0 : 1 + I % 3); }, &ignores);
}

} // namespace

namespace {

// Finds every translation holding "X", as the spelling, fit and glossary engines plug in.
class TQMMarkerProvider : public TQMCheckProvider {
public:
    explicit TQMMarkerProvider(QLatin1StringView Id) : FId(Id) {}
    QLatin1StringView CheckId() const override { return FId; }
    void Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const override {
        ++Calls;
        if (Item.TValue.contains(u'X'))
            Found.push_back({FId, TQMCheckSeverity::Warning, GlobalIndex, QStringLiteral("X in %1").arg(FId)});
    }
    mutable int Calls = 0;

private:
    QLatin1StringView FId;
};

TEST_F(ProjectChecker, ProvidedChecksRunOnCheckedTranslationsInCatalogOrder) {
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    const TQMMarkerProvider fit(kCheckFit);
    const TQMMarkerProvider spelling(kCheckSpelling);
    Item(2).TValue = QStringLiteral("&SpeicherX "); // a whitespace finding before the provided ones
    // (and inconsistent with "Save" -> "Speichern", String-9)
    EXPECT_EQ(checker.SetProviders({&fit, &spelling}), (std::vector<quint32>{2, 8}));
    EXPECT_EQ(IdsOf(checker, 2), (QStringList{QStringLiteral("whitespace"), QStringLiteral("inconsistent"),
                                              QStringLiteral("spelling"), QStringLiteral("fit")}));
    EXPECT_EQ(spelling.Calls, 11); // the one string not complete is not asked

    // Switched off by the selection: not asked, no finding.
    TQMCheckSelection noFit = TQMCheckSelection::All();
    noFit.Set(kCheckFit, false);
    spelling.Calls = fit.Calls = 0;
    checker.SetSelection(noFit);
    EXPECT_EQ(fit.Calls, 0);
    EXPECT_EQ(IdsOf(checker, 2),
              (QStringList{QStringLiteral("whitespace"), QStringLiteral("inconsistent"), QStringLiteral("spelling")}));

    Item(2).TValue = QStringLiteral("&Speichern");
    EXPECT_EQ(checker.StringChanged(2), (std::vector<quint32>{2, 8}));
    EXPECT_EQ(checker.FindingCount(), 0);
    EXPECT_TRUE(checker.SetProviders({}).empty());
}

} // namespace
