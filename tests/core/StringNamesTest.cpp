#include "model/StringNames.h"

#include "files/TextField.h"
#include "model/AnsiCodePage.h"
#include "model/LangProjectDB.h"
#include "operations/ProjectChecker.h"

#include <QRandomGenerator>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

using namespace Qt::StringLiterals;

namespace {

// Native texts that repeat across groups, as a menu item, its tool button and a dialog do: the
// tree gives every repetition the number of the first.
class StringNames : public ::testing::Test {
protected:
    void SetUp() override {
        Add("File", "Open");     // 0: String-1, shared by 3
        Add("File", "Save");     // 1: String-2, shared by 2
        Add("File", "Exit");     // 2: String-3
        Add("", "Open");         // 3: String-1 in Misc (2nd of 3)
        Add("Toolbar", "Cut");   // 4: String-5
        Add("Toolbar", "Save");  // 5: String-2 in Toolbar (2nd of 2)
        Add("Toolbar", "Open");  // 6: String-1 in Toolbar (3rd of 3)
        Add("Toolbar", "Paste"); // 7: String-8
    }
    pQMLangItem Add(const char* Group, const char* Native) {
        const QString native = QString::fromUtf8(Native);
        return FDB.AddValue(QString::fromUtf8(Group), native, native, {}, TextCRC(native), kOwnerText, true, {});
    }

    TQMLangProjectDB FDB;
};

TEST_F(StringNames, EachStringIsNamedByItsTreeLabelAndToldApartWhereTheLabelIsShared) {
    const struct {
        qint32 Number, Nth, Of;
        QString Name;
    } expected[] = {
        {1, 1, 3, u"String-1 in File (1st of 3)"_s},
        {2, 1, 2, u"String-2 in File (1st of 2)"_s},
        {3, 1, 1, u"String-3"_s},
        {1, 2, 3, u"String-1 in Misc (2nd of 3)"_s},
        {5, 1, 1, u"String-5"_s},
        {2, 2, 2, u"String-2 in Toolbar (2nd of 2)"_s},
        {1, 3, 3, u"String-1 in Toolbar (3rd of 3)"_s},
        {8, 1, 1, u"String-8"_s},
    };
    const TQMStringNames names(FDB);
    for (qint32 i = 0; i < FDB.ValueCount(); ++i) {
        const auto& e = expected[i];
        qint32 g = 0;
        qint32 v = 0;
        ASSERT_TRUE(FDB.FindValue(i, g, v));
        // The number is the tree's: one more than the first string with the same hash.
        EXPECT_EQ(names.Number(i), FDB.ValueIndex(FDB.GetValue(quint32(g), quint32(v))->OValueCRC) + 1) << i;
        EXPECT_EQ(names.Number(i), e.Number) << i;
        EXPECT_EQ(names.ShareOf(i).Nth, e.Nth) << i;
        EXPECT_EQ(names.ShareOf(i).Of, e.Of) << i;
        EXPECT_EQ(names.Name(i), e.Name) << i;
        EXPECT_EQ(StringName(FDB, i), e.Name) << i;
        // A name leads back to its string.
        EXPECT_EQ(names.Find(e.Number, e.Nth), i) << i;
    }
    EXPECT_EQ(names.Name(-1), QString());
    EXPECT_EQ(names.Name(FDB.ValueCount()), QString());
    EXPECT_EQ(names.Number(FDB.ValueCount()), 0);
}

TEST_F(StringNames, FindReachesOnlyLabelsThatStringsCarry) {
    const TQMStringNames names(FDB);
    EXPECT_EQ(names.Find(1), 0);
    EXPECT_EQ(names.Find(1, 4), -1); // three carry String-1
    EXPECT_EQ(names.Find(4), -1);    // the fourth string shows String-1: no row shows String-4
    EXPECT_EQ(names.Find(7), -1);
    EXPECT_EQ(names.Find(0), -1);
    EXPECT_EQ(names.Find(9), -1);
    EXPECT_EQ(names.Find(1, 0), -1);
}

// Many strings of few texts in random order: the index agrees with the linear definition.
TEST(StringNamesAtRandom, AgreeWithCountingFromTheStart) {
    QRandomGenerator random(24);
    TQMLangProjectDB db;
    for (int i = 0; i < 3000; ++i) {
        const QString native = QString::number(random.bounded(700));
        db.AddValue(u"G%1"_s.arg(random.bounded(9)), native, native, {}, TextCRC(native), quint32(i), false, {});
    }
    std::vector<quint32> crcs;
    std::vector<qint32> groups;
    for (int g = 0; g < db.GroupCount(); ++g) {
        for (const pQMLangItem item : db.GetValue(quint32(g))->Items) {
            crcs.push_back(item->OValueCRC);
            groups.push_back(g);
        }
    }
    const TQMStringNames names(db);
    for (std::size_t i = 0; i < crcs.size(); i += 7) {
        const auto first = qint32(std::find(crcs.begin(), crcs.end(), crcs[i]) - crcs.begin());
        const auto nth = qint32(std::count(crcs.begin(), crcs.begin() + qint32(i) + 1, crcs[i]));
        const auto of = qint32(std::count(crcs.begin(), crcs.end(), crcs[i]));
        EXPECT_EQ(names.Name(qint32(i)),
                  FormatStringName(first + 1, db.GetValue(quint32(groups[i]))->GroupName, nth, of));
    }
}

TEST(OrdinalNumberTest, EnglishSuffixes) {
    const std::pair<qint32, const char*> cases[] = {
        {1, "1st"},   {2, "2nd"},   {3, "3rd"},   {4, "4th"},     {11, "11th"},   {12, "12th"},   {13, "13th"},
        {21, "21st"}, {22, "22nd"}, {23, "23rd"}, {101, "101st"}, {111, "111th"}, {112, "112th"}, {1000, "1000th"}};
    for (const auto& [n, text] : cases)
        EXPECT_EQ(OrdinalNumber(n), QString::fromLatin1(text)) << n;
}

// Every message of the core that names a string names it as the tree labels it.
TEST_F(StringNames, MessagesNameStringsByTheirLabels) {
    // The consistency check: the three "Open" differ in their translations.
    FDB.GetValue(0, 0)->TValue = u"Öffnen"_s;
    FDB.GetValue(1, 0)->TValue = u"Aufmachen"_s;
    FDB.GetValue(2, 2)->TValue = u"Öffnen"_s;
    TQMProjectChecker checker(FDB, TQMCheckSelection::All());
    checker.CheckAll();
    const auto inconsistent = [&checker](quint32 I) {
        for (const TQMCheckFinding& f : checker.FindingsOf(I)) {
            if (f.Id == kCheckInconsistent)
                return f.Message;
        }
        return QString();
    };
    EXPECT_EQ(inconsistent(0), u"the same native text is translated 'Aufmachen' in String-1 in Misc (2nd of 3)"_s);
    EXPECT_EQ(inconsistent(3), u"the same native text is translated 'Öffnen' in String-1 in File (1st of 3), "
                               u"'Öffnen' in String-1 in Toolbar (3rd of 3)"_s);
    EXPECT_EQ(&checker.Names(), &checker.Names());
    EXPECT_EQ(checker.Names().Name(6), u"String-1 in Toolbar (3rd of 3)"_s);

    // A text too long for the project file.
    FDB.GetValue(2, 1)->TValue = QString(600, u'x');
    EXPECT_EQ(CheckTextFields(FDB, TQMTextFieldSet::ProjectFile),
              u"String-2 in Toolbar (2nd of 2): the translation is longer than 511 characters (600)"_s);
}

} // namespace
