#include "files/FitSettings.h"
#include "model/AnsiCodePage.h"
#include "model/LangProjectDB.h"
#include "operations/ProjectChecker.h"

#include <gtest/gtest.h>

#include "fit/TextFit.h"

namespace {

// Debian's fonts-dejavu-core: the same file, so the same widths, on every machine.
const QString& DejaVuSans() {
    static const QString family = [] {
        QString error;
        const QString added = AddFitFontFile(QStringLiteral("/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"), error);
        EXPECT_FALSE(added.isEmpty()) << error.toStdString();
        return added;
    }();
    return family;
}

class Fit : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(FMeasure.FamilyUsed(), QStringLiteral("DejaVu Sans")); }
    TQMTextWidth FMeasure{TQMFitFont{DejaVuSans(), 12}};
};

TEST_F(Fit, AFontThatIsNotInstalledIsReplaced) {
    QString error;
    EXPECT_TRUE(AddFitFontFile(QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.aff"), error).isEmpty());
    EXPECT_TRUE(error.contains(QStringLiteral("is not a font file"))) << error.toStdString();
    EXPECT_NE(TQMTextWidth(TQMFitFont{QStringLiteral("No Such Font Family"), 12}).FamilyUsed(),
              QStringLiteral("No Such Font Family"));
}

// Widths of DejaVu Sans at 12 pixels without hinting, and what accelerators do to them: "&x"
// draws "x", "&&" one "&", "& " the sign itself.
TEST_F(Fit, WidthsAsDrawn) {
    const struct {
        const char16_t* Text;
        double Width;
    } rows[] = {
        {u"Open", 32.02}, {u"&Open", 32.02},     {u"Öffnen", 40.27},        {u"Ö&ffnen", 40.27},
        {u"Save", 29.42}, {u"Speichern", 59.80}, {u"Save && Print", 73.97}, {u"Save & Print", 73.97},
        {u"", 0},         {u"iiii", 13.31},      {u"WWWW", 47.44},
    };
    for (const auto& row : rows)
        EXPECT_NEAR(FMeasure.Width(row.Text), row.Width, 0.01) << QString::fromUtf16(row.Text).toStdString();
}

TEST_F(Fit, RatiosPerParagraph) {
    const struct {
        const char16_t* Native;
        const char16_t* Translation;
        int Paragraph;
        int Percent;
        bool Over;
    } rows[] = {
        {u"Open", u"Öffnen", 0, 126, false},
        {u"&Open", u"Ö&ffnen", 0, 126, false},
        {u"Save", u"Speichern", 0, 203, true},
        {u"&Save", u"Spei&chern", 0, 203, true},
        {u"Save", u"Save", 0, 100, false},
        {u"File", u"Datei", 0, 160, true},
        // Paragraph by paragraph: the second one is what is too wide.
        {u"Open the file\rSave", u"Open the file\rSave all of them", 1, 332, true},
        // The editor's form gives the same.
        {u"Open the file #PARA Save", u"Open the file #PARA Save all of them", 1, 332, true},
        // Different numbers of paragraphs: each against the widest.
        {u"Open the file\rSave", u"Open\rSave it\rAll", 1, 53, false},
        {u"", u"Öffnen", 0, 0, false},
    };
    // The ratio alone: no slack.
    const TQMFitLimit ratioAlone{kDefaultFitRatio, 0, 0};
    for (const auto& row : rows) {
        const TQMFitMeasure m = MeasureFit(FMeasure, row.Native, row.Translation, ratioAlone);
        const QString name = QString::fromUtf16(row.Translation);
        EXPECT_EQ(m.Paragraph, row.Paragraph) << name.toStdString();
        EXPECT_EQ(int(std::lround(m.Ratio * 100)), row.Percent) << name.toStdString();
        EXPECT_EQ(m.IsOver(), row.Over) << name.toStdString();
    }
}

// Past the ratio, a translation must also be wider than its native text by more than the slack
// (1.5 em by default: 18 px at 12 px), so that a short word one letter longer is no finding.
TEST_F(Fit, TheSlackKeepsShortWordsQuiet) {
    const struct {
        const char16_t* Native;
        const char16_t* Translation;
        double Slack;
        int Paragraph;
        bool Over;
    } rows[] = {
        {u"File", u"Datei", kDefaultFitSlack, 0, false},     // 160 %, 9 px wider
        {u"File", u"Datei", 0, 0, true},                     // the ratio alone
        {u"Edit", u"Bearbeiten", kDefaultFitSlack, 0, true}, // far past the slack
        {u"Save", u"Speichern", kDefaultFitSlack, 0, true},  // 203 %, 30 px wider
        {u"Save", u"Speichern", 3, 0, false},                // 36 px of slack
        {u"Open", u"Öffnen", 0, 0, false},                   // 126 %: within the ratio however small the slack
        {u"Save as a copy", u"Als Kopie", kDefaultFitSlack, 0, false},
        // The second paragraph has the larger ratio (300 %) but is within the slack; the first is past both
        // and is the one shown.
        {u"Open the file\ri", u"Die Datei jetzt sofort öffnen\rIii", kDefaultFitSlack, 0, true},
        // Neither paragraph past the slack: the larger ratio is shown.
        {u"Open\rGo", u"Öffnen\rGehe", kDefaultFitSlack, 1, false},
    };
    for (const auto& row : rows) {
        const TQMFitLimit limit{kDefaultFitRatio, 0, row.Slack};
        const TQMFitMeasure m = MeasureFit(FMeasure, row.Native, row.Translation, limit);
        const QString name =
            QString::fromUtf16(row.Translation) + QStringLiteral(" slack ") + QString::number(row.Slack);
        EXPECT_EQ(m.IsOver(), row.Over) << name.toStdString() << " " << m.Ratio << " " << m.Width - m.NativeWidth;
        EXPECT_EQ(m.Paragraph, row.Paragraph) << name.toStdString();
    }
    EXPECT_EQ(TQMFitLimit{}.Slack, kDefaultFitSlack);
    // A group's width in pixels is absolute: no slack.
    EXPECT_TRUE(MeasureFit(FMeasure, u"File", u"Datei", TQMFitLimit{kDefaultFitRatio, 30}).OverMaxWidth);
}

TEST_F(Fit, TheCounterUnderTheEditor) {
    const TQMFitMeasure m = MeasureFit(FMeasure, u"Open", u"Öffnen", TQMFitLimit{});
    EXPECT_EQ(FitCounterText(m, u"Öffnen"), QStringLiteral("6 chars \u00B7 126 % of the original width"));
    EXPECT_EQ(FitCounterText(MeasureFit(FMeasure, u"", u"x", TQMFitLimit{}), u"x"), QStringLiteral("1 char"));
    // A character outside the first plane is one character.
    EXPECT_TRUE(FitCounterText(m, u"a\U0001F600").startsWith(QStringLiteral("2 chars")));
}

TEST_F(Fit, ALimitOfTheGroupInPixels) {
    const TQMFitLimit narrow{3.0, 30};
    const TQMFitMeasure m = MeasureFit(FMeasure, u"Save", u"Speichern", narrow);
    EXPECT_FALSE(m.OverRatio);
    EXPECT_TRUE(m.OverMaxWidth);
    EXPECT_EQ(FitMessage(m, narrow), QStringLiteral("60 px wide, the group allows 30 px"));
    const TQMFitMeasure both = MeasureFit(FMeasure, u"Save", u"Speichern", TQMFitLimit{1.3, 30});
    EXPECT_EQ(FitMessage(both, TQMFitLimit{1.3, 30}),
              QStringLiteral("203 % of the native text's width, 130 % allowed (60 px against 30 px); 60 px wide, the "
                             "group allows 30 px"));
    const TQMFitMeasure paragraphs = MeasureFit(FMeasure, u"Open\rSave", u"Open\rSpeichern", TQMFitLimit{});
    EXPECT_EQ(FitMessage(paragraphs, TQMFitLimit{}),
              QStringLiteral("paragraph 2: 203 % of the native text's width, 130 % allowed (60 px against 30 px)"));
}

// The check with the project's and the groups' limits from the ignore file.
TEST_F(Fit, TheCheckTakesEachGroupsLimits) {
    TQMLangProjectDB db;
    const auto add = [&db](const char* Group, const char16_t* Native, const char16_t* Translation,
                           TQMLangFlags Flags = {}) {
        const QString native = QString::fromUtf16(Native);
        db.AddValue(QString::fromUtf8(Group), native, QString::fromUtf16(Translation), {}, TextCRC(native), 0, true,
                    Flags);
    };
    add("Menus", u"Save", u"Speichern");                  // 0: 203 %
    add("Menus", u"Open", u"Open");                       // 1
    add("Menus", u"Qwrt", u"Qwrt qwrt", lfDontTranslate); // 2: not checked
    add("Dialogs", u"Save", u"Speichern");                // 3: the group allows 250 %
    add("Tools", u"Save all", u"Save all");               // 4: wider than the group's 40 px
    add("Edit", u"File", u"Datei");                       // 5: 160 %, but within the slack
    TQMFitSettings settings;
    settings.SetGroup(QStringLiteral("Dialogs"), 2.5, 0);
    settings.SetGroup(QStringLiteral("Tools"), 0, 40);
    TQMFitProvider provider(db, FMeasure, &settings);
    EXPECT_EQ(provider.LimitOf(3), (TQMFitLimit{2.5, 0}));
    EXPECT_EQ(provider.LimitOf(4), (TQMFitLimit{1.3, 40}));
    EXPECT_EQ(provider.LimitOf(99), TQMFitLimit{});

    TQMCheckSelection fitOnly = TQMCheckSelection::None();
    fitOnly.Set(kCheckFit, true);
    TQMProjectChecker checker(db, fitOnly);
    checker.SetProviders({&provider});
    checker.CheckAll();
    std::vector<quint32> strings;
    for (const TQMCheckFinding& f : checker.AllFindings())
        strings.push_back(f.String);
    EXPECT_EQ(strings, (std::vector<quint32>{0, 4}));
    EXPECT_EQ(checker.FindingsOf(0)[0].Message,
              QStringLiteral("203 % of the native text's width, 130 % allowed (60 px against 30 px)"));

    // A project ratio reaches the groups without one of their own.
    settings.SetRatio(2.5);
    provider.SetSettings(&settings);
    checker.SetProviders({&provider});
    EXPECT_TRUE(checker.FindingsOf(0).empty());
}

} // namespace
