// Open shows the project first and checks it after, in slices of the event loop: the tree and the
// editor are usable at once, the Warnings count says it is pending and the status bar how far the
// checks have come; what is typed meanwhile is checked as ever and keeps its findings when the
// whole check ends; a project replaced or a window closed meanwhile takes its check along.
#include "model/AnsiCodePage.h"
#include "operations/ProjectChecker.h"
#include "ui/controls/QMRowViews.h"
#include "ui/main/ChecksNote.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/WarningsModel.h"
#include "ui/session/ProjectSession.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QLabel>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

// Groups of menu strings with placeholders, end marks, shared native texts and accelerators.
void FillMenus(TQMLangProjectDB& DB, int Groups, int PerGroup) {
    DB.ClearDB();
    static const char* const natives[] = {"&Open...", "&Save", "E&xit", "Copy %s", "Delete:", "&Print", "&Paste"};
    static const char* const translations[] = {"Ö&ffnen...", "&Speichern", "&Beenden", "Kopiere %s",
                                               "Löschen",    "&Drucken",   "&Einfügen"};
    for (int g = 0; g < Groups; ++g) {
        for (int i = 0; i < PerGroup; ++i) {
            const int k = (g * 3 + i) % 7;
            const QString native = QString::fromUtf8(natives[k]) + QString::number(i % 4);
            QString translation = QString::fromUtf8(translations[(k + (i % 11 == 0 ? 1 : 0)) % 7]);
            DB.AddValue(QStringLiteral("Menu %1").arg(g), native, translation + QString::number(i % 4), {},
                        TextCRC(native), kOwnerText, true, {});
        }
    }
}

std::vector<TQMCheckFinding> FreshFindings(const TQMProjectSession& Session) {
    TQMProjectChecker fresh(Session.DB(), TQMCheckSelection::All(), &Session.CheckIgnores());
    fresh.CheckAll();
    return fresh.AllFindings();
}

class BackgroundChecksTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        // Even this small project is checked after it is shown, as a big one is.
        Session().SetBackgroundChecksFrom(1);
    }

    TQMProjectSession& Session() { return FForm->Session(); }

    QString WriteProject(const QString& Name, int Groups, int PerGroup) {
        TQMLangProjectDB db;
        FillMenus(db, Groups, PerGroup);
        const QString path = FDir.filePath(Name);
        SaveProject(path, db);
        return path;
    }
    void Open(const QString& Path) {
        FPrompts.ExpectFile(true, Path);
        FForm->MenuOpenClick();
        ASSERT_TRUE(FPrompts.AllAnswered());
        ASSERT_TRUE(FForm->DBValid());
    }
    // Lets the event loop run the slices until the check ends.
    bool WaitForChecks() {
        return QTest::qWaitFor([this] { return !Session().ChecksPending(); }, 20000);
    }
    QModelIndex StringNode(qint32 Index) const {
        qint32 group = 0;
        qint32 value = 0;
        EXPECT_TRUE(FForm->DB().FindValue(Index, group, value));
        return FForm->DBViewModel->ItemNode(group, value);
    }
    QStringList EditorFindings() const {
        QStringList lines;
        for (int row = 0; row < FForm->FindingsList->count(); ++row)
            lines << FForm->FindingsList->item(row)->text();
        return lines;
    }
    int PaneFindingCount() const {
        const TQMWarningsModel& model = *FForm->WarningsModel;
        int count = 0;
        for (int group = 0; group < model.rowCount(); ++group)
            count += model.rowCount(model.index(group, 0));
        return count;
    }
    QString WarningsCaption() const { return FForm->StateFilterBox->itemText(FForm->StateFilterBox->count() - 1); }
    QLabel* Note() const { return FForm->findChild<QLabel*>(u"ChecksNote"_s); }
};

TEST_F(BackgroundChecksTest, TheTreeAndTheEditorAreUsableBeforeTheChecksEndAndWhatIsTypedKeepsItsFindings) {
    Open(WriteProject(u"menus.qlp"_s, 4, 100));
    ASSERT_TRUE(Session().ChecksPending());
    EXPECT_EQ(FForm->DB().ValueCount(), 400);
    EXPECT_TRUE(CurrentNode().isValid()) << "the tree is shown with a row focused";

    // A string focused and typed into before any slice ran: its own finding shows at once.
    constexpr qint32 kTyped = 203;
    FForm->DBView->setCurrentIndex(StringNode(kTyped));
    ASSERT_EQ(Session().FocusedIndex(), kTyped);
    ASSERT_TRUE(FForm->TranslationEdit->isEnabled());
    FForm->TranslationEdit->selectAll();
    QTest::keyClicks(FForm->TranslationEdit, u"Kopiere "_s);
    EXPECT_EQ(FForm->DB().GetValue(2, 3)->TValue, u"Kopiere "_s);
    ASSERT_TRUE(Session().ChecksPending()) << "typing ran no slice";
    const QStringList typedFindings = EditorFindings();
    EXPECT_FALSE(typedFindings.isEmpty());

    // Navigation goes on meanwhile.
    FForm->DBView->setCurrentIndex(StringNode(7));
    EXPECT_EQ(Session().FocusedIndex(), 7);
    EXPECT_EQ(FForm->TranslationEdit->toPlainText(), FForm->DB().GetValue(0, 7)->TValue);

    QSignalSpy changed(&Session(), &TQMProjectSession::Changed);
    ASSERT_TRUE(WaitForChecks());
    ASSERT_FALSE(changed.isEmpty());
    EXPECT_TRUE(changed.last().at(0).value<TQMSessionChange>().AllFindings);
    // Every finding is the one a check from nothing finds, the typed string's own among them.
    const std::vector<TQMCheckFinding> fresh = FreshFindings(Session());
    EXPECT_EQ(Session().Checker()->AllFindings(), fresh);
    EXPECT_GT(fresh.size(), 50u);
    EXPECT_EQ(PaneFindingCount(), int(fresh.size()));
    FForm->DBView->setCurrentIndex(StringNode(kTyped));
    EXPECT_EQ(EditorFindings(), typedFindings);
    EXPECT_NE(FForm->DB().GetValue(2, 3)->TValue, FForm->DB().GetValue(2, 3)->OValue);
    EXPECT_EQ(FForm->DB().GetValue(2, 3)->TValue, u"Kopiere "_s) << "the results overwrote no typing";
}

TEST_F(BackgroundChecksTest, TheWarningsCountIsPendingAndTheStatusBarSaysHowFarTheChecksHaveCome) {
    QSignalSpy pending(&Session(), &TQMProjectSession::ChecksPendingChanged);
    Open(WriteProject(u"menus.qlp"_s, 4, 100));
    ASSERT_TRUE(Session().ChecksPending());
    ASSERT_FALSE(pending.isEmpty());
    EXPECT_TRUE(pending.last().at(0).toBool());
    EXPECT_EQ(WarningsCaption(), u"Warnings (checking\u2026)"_s);
    ASSERT_NE(Note(), nullptr);
    EXPECT_FALSE(Note()->isHidden());
    EXPECT_EQ(Note()->text(), TQMChecksNote::NoteText(400, 0));
    EXPECT_TRUE(Note()->text().startsWith(u"Checking "_s));

    ASSERT_TRUE(WaitForChecks());
    EXPECT_FALSE(pending.last().at(0).toBool());
    EXPECT_TRUE(Note()->isHidden());
    int withFindings = 0;
    for (qint32 i = 0; i < 400; ++i)
        withFindings += Session().StringHasFindings(i) ? 1 : 0;
    EXPECT_GT(withFindings, 0);
    EXPECT_EQ(WarningsCaption(), u"Warnings (%1)"_s.arg(withFindings));
}

TEST(ChecksNoteTest, SaysTheStringsAndTheShareDone) {
    const struct {
        qint64 Strings;
        double Done;
        const char* Percent;
    } rows[] = {{1000, 0, "0 %"}, {200000, 0.456, "45 %"}, {7, 1.0, "100 %"}, {7, 1.5, "100 %"}, {7, -1, "0 %"}};
    for (const auto& row : rows) {
        const QString text = TQMChecksNote::NoteText(row.Strings, row.Done);
        EXPECT_TRUE(text.startsWith(u"Checking "_s)) << text.toStdString();
        EXPECT_TRUE(text.contains(u" strings\u2026 "_s)) << text.toStdString();
        EXPECT_TRUE(text.endsWith(QString::fromUtf8(row.Percent))) << text.toStdString();
        EXPECT_EQ(QString(text).remove(QRegularExpression(u"[^0-9]"_s)).left(QString::number(row.Strings).size()),
                  QString::number(row.Strings))
            << text.toStdString();
    }
}

// What replaces the project, or ends the window, while a check runs.
struct TQMInterruptRow {
    const char* Name;
    bool OpenAnother; // another project is opened; otherwise the window goes
};

class ChecksInterruptedTest : public BackgroundChecksTest, public ::testing::WithParamInterface<TQMInterruptRow> {};

TEST_P(ChecksInterruptedTest, NoResultOfTheCheckLeftBehindReachesWhatCameAfter) {
    Open(WriteProject(u"big.qlp"_s, 40, 500));
    // Some slices, not all of them.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    ASSERT_TRUE(Session().ChecksPending()) << "20,000 strings take more than two slices";
    if (!GetParam().OpenAnother) {
        FForm.reset();
        QTest::qWait(50);
        return;
    }
    Open(WriteProject(u"small.qlp"_s, 2, 60));
    ASSERT_TRUE(Session().ChecksPending());
    ASSERT_TRUE(WaitForChecks());
    QTest::qWait(30);
    EXPECT_EQ(FForm->DB().ValueCount(), 120);
    EXPECT_EQ(Session().Checker()->StringCount(), 120u);
    EXPECT_EQ(Session().Checker()->AllFindings(), FreshFindings(Session()));
    EXPECT_EQ(PaneFindingCount(), int(FreshFindings(Session()).size()));
    EXPECT_TRUE(Note()->isHidden());
}

const TQMInterruptRow kInterruptRows[] = {{"AnotherProjectOpened", true}, {"WindowClosed", false}};
INSTANTIATE_TEST_SUITE_P(Rows, ChecksInterruptedTest, ::testing::ValuesIn(kInterruptRows),
                         [](const ::testing::TestParamInfo<TQMInterruptRow>& Info) { return Info.param.Name; });

} // namespace
