// The provided checks in the editor: the session sets up spelling, glossary and fit for the project
// it shows and its file, the translation editor underlines misspelt words without touching the
// text or its bold keywords, its context menu corrects, teaches and ignores words, and the fit
// counter follows every keystroke.
#include "files/CheckIgnores.h"
#include "model/LangProjectDB.h"
#include "operations/ProjectChecker.h"
#include "ui/main/EditorPane.h"
#include "ui/main/FitCounter.h"
#include "ui/main/SpellHighlighter.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

#include <QFile>
#include <QMenu>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QUndoStack>

#include <gtest/gtest.h>
#include <memory>

#include "fit/TextFit.h"
#include "spelling/ProjectDictionary.h"
#include "spelling/SpellDictionary.h"

using namespace Qt::StringLiterals;

namespace {

const QString kTinyDictionary = QStringLiteral(QM_ENGINE_TEST_DATA "/tiny.dic");

// 0 misspelt twice, 1 misses the glossary's translation of "Brush" (and "Stift" is not in the
// dictionary), 2 far wider than its native text; every word of 2 is in the dictionary.
void FillProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    DB.LangCode = 99999;
    const auto add = [&DB](const QString& Native, const QString& Translation) {
        pQMLangItem item = DB.AddValue(u"Menu"_s, Native);
        item->TValue = Translation;
        item->IsTranslated = true; // only completed translations are checked
    };
    add(u"Open %1 file"_s, u"Opne %1 fiel"_s);
    add(u"Brush"_s, u"Stift"_s);
    add(u"Save"_s, u"save save save save save"_s);
}

bool HasFinding(const TQMProjectSession& Session, quint32 String, QLatin1StringView Id) {
    for (const TQMCheckFinding& finding : Session.Checker()->FindingsOf(String)) {
        if (finding.Id == Id)
            return true;
    }
    return false;
}

struct SpellingFitTest : ::testing::Test {
    QTemporaryDir Data;
    QString Project = Data.filePath(u"P.qlp"_s);
    TQMProjectSession Session{Data.path()};

    void SetUp() override {
        QFile glossary(GlossaryPath(Project));
        ASSERT_TRUE(glossary.open(QIODevice::WriteOnly));
        glossary.write("term,translation,note\nBrush,Pinsel,\n");
        glossary.close();
        // The project says where room is short; fit is quiet in the editor until it does.
        QFile limits(CheckIgnoresPath(Project));
        ASSERT_TRUE(limits.open(QIODevice::WriteOnly));
        limits.write(R"({"SwitchedOff": [], "Ignored": [], "Fit": {"Ratio": 1.3}})");
        limits.close();
        Session.ProvidedChecks().SetOn(true);
        Session.ProvidedChecks().SetDictionaryOverride(kTinyDictionary);
        Session.ProvidedChecks().SetFitFont({u"DejaVu Sans"_s, 11});
        FillProject(Session.DB());
    }
};

// A project shown and then named: the spelling findings come with the project, the glossary and
// the fit limits beside the file with its name.
TEST_F(SpellingFitTest, TheSessionInstallsSpellingFitAndGlossary) {
    QSignalSpy changed(&Session, &TQMProjectSession::Changed);
    Session.TakeContents();
    EXPECT_TRUE(HasFinding(Session, 0, kCheckSpelling));
    EXPECT_FALSE(HasFinding(Session, 2, kCheckFit)) << "no limits of the project's own yet";
    EXPECT_FALSE(HasFinding(Session, 2, kCheckSpelling));
    EXPECT_FALSE(HasFinding(Session, 1, kCheckGlossary));

    Session.SetFileName(Project);
    EXPECT_TRUE(HasFinding(Session, 1, kCheckGlossary));
    EXPECT_TRUE(HasFinding(Session, 2, kCheckFit));
    ASSERT_GE(changed.count(), 1);
    EXPECT_TRUE(changed.back().front().value<TQMSessionChange>().AllFindings);
}

// A dictionary opened ahead (the editor opens the named project's one while its window is built)
// serves the set-up that chooses the same file, and no other: one of another file is dropped.
TEST_F(SpellingFitTest, ADictionaryOpenedAheadServesOnlyTheChoiceOfTheSameFile) {
    QString error;
    const std::shared_ptr<const TQMSpellDictionary> ahead = TQMSpellDictionary::Open(kTinyDictionary, error);
    ASSERT_TRUE(ahead) << error.toStdString();
    TQMSessionChecks::OfferOpenedDictionary(ahead);
    Session.TakeContents();
    EXPECT_EQ(Session.ProvidedChecks().Spelling().Dictionary(), ahead.get());
    EXPECT_TRUE(HasFinding(Session, 0, kCheckSpelling));

    const QString other = Data.filePath(u"other.dic"_s);
    for (const char* part : {".dic", ".aff"})
        ASSERT_TRUE(QFile::copy(QStringLiteral(QM_ENGINE_TEST_DATA "/tiny") + QLatin1StringView(part),
                                Data.filePath(u"other"_s + QLatin1StringView(part))));
    const std::shared_ptr<const TQMSpellDictionary> wrong = TQMSpellDictionary::Open(other, error);
    ASSERT_TRUE(wrong) << error.toStdString();
    TQMSessionChecks::OfferOpenedDictionary(wrong);
    for (const QString& named : {kTinyDictionary, other}) {
        SCOPED_TRACE(named.toStdString());
        TQMProjectSession session{Data.path()};
        session.ProvidedChecks().SetOn(true);
        session.ProvidedChecks().SetDictionaryOverride(named);
        FillProject(session.DB());
        session.TakeContents();
        ASSERT_NE(session.ProvidedChecks().Spelling().Dictionary(), nullptr);
        EXPECT_EQ(session.ProvidedChecks().Spelling().Dictionary()->FileName(), named);
        EXPECT_NE(session.ProvidedChecks().Spelling().Dictionary(), wrong.get());
        EXPECT_TRUE(HasFinding(session, 0, kCheckSpelling));
    }
}

// Without a dictionary for the language the spell check is off, and the user is told once, not
// once per word.
TEST_F(SpellingFitTest, AMissingDictionaryIsOneMessage) {
    Session.ProvidedChecks().SetDictionaryOverride({});
    QSignalSpy messages(&Session, &TQMProjectSession::ProvidedChecksMessage);
    Session.SetFileName(Project);
    Session.TakeContents();
    ASSERT_EQ(messages.count(), 1);
    EXPECT_TRUE(messages.front().front().toString().contains(u"99999"_s))
        << messages.front().front().toString().toStdString();
    EXPECT_FALSE(HasFinding(Session, 0, kCheckSpelling));
    EXPECT_TRUE(HasFinding(Session, 1, kCheckGlossary));
}

// A word added goes into NAME.qlp.dic.txt and counts at once; a word ignored counts until the
// session goes, without a file.
TEST_F(SpellingFitTest, AddedAndIgnoredWordsAreNoLongerFindings) {
    Session.SetFileName(Project);
    Session.TakeContents();
    EXPECT_EQ(Session.AddToProjectDictionary(u"Opne"_s), QString());
    TQMProjectDictionary written;
    QString error;
    ASSERT_TRUE(written.Load(ProjectDictionaryPath(Project), error)) << error.toStdString();
    EXPECT_EQ(written.Words(), QStringList{u"Opne"_s});
    ASSERT_TRUE(HasFinding(Session, 0, kCheckSpelling));
    EXPECT_FALSE(Session.Checker()->FindingsOf(0).front().Message.contains(u"Opne"_s));

    Session.IgnoreSpelling(u"fiel"_s);
    EXPECT_FALSE(HasFinding(Session, 0, kCheckSpelling));
    ASSERT_TRUE(written.Load(ProjectDictionaryPath(Project), error));
    EXPECT_EQ(written.Words(), QStringList{u"Opne"_s});
}

struct EditorSpellingTest : SpellingFitTest {
    std::unique_ptr<TQMEditorPane> Pane;
    void SetUp() override {
        SpellingFitTest::SetUp();
        Session.SetFileName(Project);
        Session.TakeContents();
        Pane = std::make_unique<TQMEditorPane>(Session, nullptr);
        Pane->EnableEditor(true);
        Pane->show();
    }
    QList<QTextLayout::FormatRange> Underlines() const {
        QList<QTextLayout::FormatRange> found;
        for (const QTextLayout::FormatRange& range :
             Pane->TranslationEdit->document()->firstBlock().layout()->formats()) {
            if (range.format.underlineStyle() == QTextCharFormat::WaveUnderline)
                found << range;
        }
        return found;
    }
};

// The misspelt words are underlined over the keywords' bold, and the underline changes neither
// the text, the project nor any undo history.
TEST_F(EditorSpellingTest, MisspeltWordsAreUnderlinedBesideTheBoldKeywords) {
    QSignalSpy typed(Pane.get(), &TQMEditorPane::TypingChanged);
    Session.SetFocusedIndex(0);
    QCoreApplication::processEvents();
    const QList<QTextLayout::FormatRange> underlines = Underlines();
    ASSERT_EQ(underlines.size(), 2);
    EXPECT_EQ(underlines[0].start, 0);
    EXPECT_EQ(underlines[0].length, 4);
    EXPECT_EQ(underlines[1].start, 8);
    EXPECT_EQ(underlines[1].length, 4);
    EXPECT_EQ(underlines[0].format.underlineColor(), QColor(Qt::red));
    EXPECT_FALSE(underlines[0].format.hasProperty(QTextFormat::FontWeight));

    QTextCursor percent(Pane->TranslationEdit->document());
    percent.setPosition(6); // after "%"
    EXPECT_EQ(percent.charFormat().fontWeight(), QFont::Bold);
    EXPECT_EQ(Pane->TranslationEdit->toPlainText(), u"Opne %1 fiel"_s);
    EXPECT_EQ(typed.count(), 0);
    EXPECT_EQ(Session.UndoStack()->count(), 0);
    EXPECT_FALSE(Session.Modified());

    // A word taught elsewhere loses its line at once.
    Session.IgnoreSpelling(u"fiel"_s);
    ASSERT_EQ(Underlines().size(), 1);
    EXPECT_EQ(Underlines()[0].start, 0);
}

// The context menu of a misspelt word: suggestions that replace it as typing, then "Add to
// Project Dictionary" and "Ignore"; none on a word spelt right.
TEST_F(EditorSpellingTest, TheContextMenuCorrectsTeachesAndIgnores) {
    Session.SetFocusedIndex(0);
    QSignalSpy typed(Pane.get(), &TQMEditorPane::TypingChanged);
    const auto replace = [this](const QString& Text) { Pane->InsertAtCaret(Text); };

    QMenu onKeyword;
    EXPECT_FALSE(AddSpellingActions(onKeyword, *Pane->TranslationEdit, 6, Session, replace));
    EXPECT_TRUE(onKeyword.actions().isEmpty());

    QMenu menu;
    menu.addAction(u"Copy"_s);
    ASSERT_TRUE(AddSpellingActions(menu, *Pane->TranslationEdit, 2, Session, replace));
    QStringList captions;
    for (const QAction* action : menu.actions())
        captions << action->text();
    ASSERT_TRUE(captions.contains(u"Open"_s)) << captions.join(u',').toStdString();
    EXPECT_TRUE(captions.contains(u"Add to Project Dictionary"_s));
    EXPECT_TRUE(captions.contains(u"Ignore"_s));
    EXPECT_EQ(captions.back(), u"Copy"_s);
    EXPECT_LE(captions.indexOf(u"Add to Project Dictionary"_s), 8 + 1);

    menu.actions()[captions.indexOf(u"Open"_s)]->trigger();
    EXPECT_EQ(Pane->TranslationEdit->toPlainText(), u"Open %1 fiel"_s);
    ASSERT_GE(typed.count(), 1);
    EXPECT_EQ(typed.back()[1].toString(), u"Open %1 fiel"_s);

    QMenu second;
    ASSERT_TRUE(AddSpellingActions(second, *Pane->TranslationEdit, 12, Session, replace));
    second.findChild<QAction*>(u"AddToProjectDictionary"_s)->trigger();
    EXPECT_TRUE(QFile::exists(ProjectDictionaryPath(Project)));
    EXPECT_TRUE(Underlines().isEmpty());
}

// The counter under the translation editor measures as the check does, turns red past the limit
// and follows each key.
TEST_F(EditorSpellingTest, TheFitCounterFollowsEveryKeystroke) {
    auto* counter = Pane->findChild<TQMFitCounter*>(u"FitCounter"_s);
    ASSERT_NE(counter, nullptr);
    Session.SetFocusedIndex(2);
    const TQMTextWidth& measure = *Session.ProvidedChecks().FitMeasure();
    const TQMFitLimit limit = Session.ProvidedChecks().FitLimitOf(2);
    const QString wide = u"save save save save save"_s;
    EXPECT_EQ(counter->text(), FitCounterText(MeasureFit(measure, u"Save"_s, wide, limit), wide));
    EXPECT_TRUE(counter->text().startsWith(u"24 chars · "_s)) << counter->text().toStdString();
    EXPECT_TRUE(counter->IsOver());

    Pane->TranslationEdit->selectAll();
    QTest::keyClick(Pane->TranslationEdit, Qt::Key_Delete);
    QTest::keyClicks(Pane->TranslationEdit, u"Sav"_s);
    EXPECT_EQ(counter->text(), FitCounterText(MeasureFit(measure, u"Save"_s, u"Sav"_s, limit), u"Sav"_s));
    EXPECT_TRUE(counter->text().startsWith(u"3 chars · "_s));
    EXPECT_FALSE(counter->IsOver());
}

// Without limits of the project's own, fit gives no warning and the counter, still counting, is
// not red; a ratio set in the ignore file makes both speak.
TEST_F(EditorSpellingTest, FitIsQuietUntilTheProjectSetsItsLimits) {
    auto* counter = Pane->findChild<TQMFitCounter*>(u"FitCounter"_s);
    ASSERT_NE(counter, nullptr);
    TQMCheckIgnores none;
    Session.SetCheckIgnores(none, CheckIgnoresPath(Project));
    Session.SetFocusedIndex(2);
    EXPECT_FALSE(HasFinding(Session, 2, kCheckFit));
    EXPECT_FALSE(Session.ProvidedChecks().FitSpeaks());
    EXPECT_TRUE(counter->text().startsWith(u"24 chars · "_s)) << counter->text().toStdString();
    EXPECT_FALSE(counter->IsOver());

    TQMCheckIgnores limits;
    ASSERT_TRUE(limits.Fit().SetRatio(1.3));
    Session.SetCheckIgnores(limits, CheckIgnoresPath(Project));
    EXPECT_TRUE(HasFinding(Session, 2, kCheckFit));
    EXPECT_TRUE(counter->IsOver());
}

} // namespace
