// The editor on the desktop: the command line, a project file dropped on the window, and File >
// "Recent Projects". Every question goes through the scripted prompts.
#include "files/ProjectFileLayout.h"
#include "ui/main/ApplicationSetup.h"
#include "ui/main/DBView.h"
#include "ui/main/ProjectPreload.h"
#include "ui/main/RecentProjects.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMimeData>
#include <QSettings>
#include <QTest>
#include <QTextEdit>
#include <QUrl>

#include <functional>
#include <optional>
#include <sys/stat.h>

#include "tests/ui/UiTestUtil.h"

using namespace Qt::StringLiterals;

namespace {

using TQMAction = TQMEditorCommandLine::TQMAction;
using TQMAnswer = TQMPrompts::TQMAnswer;
using TQMKind = TQMFakePrompts::TQMKind;

const QString kNotOpened = QStringLiteral("\nThe project was not opened.");

} // namespace

TEST(EditorCommandLine, ReadsTheProjectHelpVersionAndUsageErrors) {
    struct TQMCase {
        QList<QByteArray> Arguments; // after the program's name
        TQMAction Action;
        QString ProjectFile; // relative names are resolved in the working folder
        QString Fault;
        QString TextStart;
    };
    const QString here = QDir::currentPath() + u'/';
    const TQMCase cases[] = {
        {{}, TQMAction::Run, {}, {}, {}},
        {{"story.qlp"}, TQMAction::Run, here + QStringLiteral("story.qlp"), {}, {}},
        {{"/work/other/story.qlp"}, TQMAction::Run, QStringLiteral("/work/other/story.qlp"), {}, {}},
        {{"caf\xc3\xa9 & co.qlp"}, TQMAction::Run, here + QStringLiteral("caf\u00e9 & co.qlp"), {}, {}},
        {{"--", "-odd.qlp"}, TQMAction::Run, here + QStringLiteral("-odd.qlp"), {}, {}},
        {{"caf\xe9.qlp"},
         TQMAction::Run,
         {},
         QStringLiteral("\"caf\\xE9.qlp\" is not valid UTF-8; the editor takes file names in UTF-8 only"),
         {}},
        {{"--help"}, TQMAction::Help, {}, {}, QStringLiteral("Usage: qmlangedit [options] [PROJECT.qlp]\n")},
        {{"story.qlp", "-h"}, TQMAction::Help, {}, {}, QStringLiteral("Usage: qmlangedit [options] [PROJECT.qlp]\n")},
        {{"--version"}, TQMAction::Version, {}, {}, QStringLiteral("qmlangedit 4.")},
        {{"story.qlp", "-v"}, TQMAction::Version, {}, {}, QStringLiteral("qmlangedit 4.")},
        {{"--bogus"}, TQMAction::Fail, {}, {}, QStringLiteral("Unknown option 'bogus'.")},
        {{"a.qlp", "b.qlp"},
         TQMAction::Fail,
         {},
         {},
         QStringLiteral("2 projects named; the editor opens one project at a time.")},
    };
    for (const TQMCase& c : cases) {
        SCOPED_TRACE(QByteArrayList(c.Arguments).join(' ').toStdString());
        QList<QByteArray> arguments{"/usr/bin/qmlangedit"};
        arguments += c.Arguments;
        const TQMEditorCommandLine line = ParseEditorCommandLine(arguments);
        EXPECT_EQ(line.Action, c.Action);
        EXPECT_EQ(line.ProjectFile, c.ProjectFile);
        EXPECT_EQ(line.ProjectFault, c.Fault);
        EXPECT_TRUE(line.Text.startsWith(c.TextStart)) << line.Text.toStdString();
        EXPECT_EQ(line.Text.isEmpty(), c.TextStart.isEmpty()) << line.Text.toStdString();
        if (c.Action == TQMAction::Help) {
            EXPECT_TRUE(line.Text.contains(QStringLiteral("sample project")) && line.Text.contains(u"README.md"));
        }
    }
}

TEST(RecentProjectList, KeepsEachFileOnceNewestFirstAndAtMostEight) {
    QStringList list;
    for (int i = 1; i <= 10; ++i)
        list = WithRecentProject(list, QStringLiteral("/p/%1.qlp").arg(i));
    ASSERT_EQ(list.size(), kRecentProjectCount);
    EXPECT_EQ(list.front(), u"/p/10.qlp"_s);
    EXPECT_EQ(list.back(), u"/p/3.qlp"_s);

    // Opened again, under another spelling of the same path: moved to the front, not added twice.
    list = WithRecentProject(list, QStringLiteral("/p/x/../5.qlp"));
    EXPECT_EQ(list.size(), kRecentProjectCount);
    EXPECT_EQ(list.front(), u"/p/x/../5.qlp"_s);
    EXPECT_FALSE(list.contains(u"/p/5.qlp"_s));
    EXPECT_EQ(list.back(), u"/p/3.qlp"_s);
}

TEST(RecentProjectList, CaptionsAreNumberedAndShowTheFolderOnlyWhereNamesRepeat) {
    const QStringList all{QStringLiteral("/a/story.qlp"), QStringLiteral("/b/story.qlp"),
                          QStringLiteral("/a/Tom & Jerry.qlp")};
    EXPECT_EQ(RecentProjectCaption(1, all[0], all), u"&1 /a/story.qlp"_s);
    EXPECT_EQ(RecentProjectCaption(2, all[1], all), u"&2 /b/story.qlp"_s);
    EXPECT_EQ(RecentProjectCaption(3, all[2], all), u"&3 Tom && Jerry.qlp"_s);
    EXPECT_EQ(ShownCaption(RecentProjectCaption(3, all[2], all)), u"3 Tom & Jerry.qlp"_s);
    EXPECT_EQ(Accelerator(RecentProjectCaption(3, all[2], all)), u'3');
}

class DesktopTest : public TQMMainformTest {
protected:
    QString Path(const QString& Name) const { return FDir.filePath(Name); }

    // A project file of the sample project's strings, with Translation as its first string's.
    QString WriteProject(const QString& Name, const QString& Translation = QStringLiteral("\u00d6ffnen")) {
        TQMLangProjectDB db;
        FillWindowProject(db);
        db.GetValue(0, 0)->TValue = Translation;
        SaveProject(Path(Name), db);
        return Path(Name);
    }

    // The error File > Open shows for File, and what it did to the window.
    QString OpenErrorOf(const QString& File) {
        FPrompts.ExpectFile(true, File);
        FPrompts.ExpectError();
        FForm->MenuOpen->trigger();
        return FPrompts.Asked.back().Text;
    }

    // The Recent Projects items as the File menu shows them, before the separator.
    QList<QAction*> RecentItems() {
        emit FForm->MenuFile->aboutToShow();
        QList<QAction*> items;
        for (QAction* action : FForm->MenuRecentProjects->actions()) {
            if (action->isSeparator())
                break;
            items << action;
        }
        return items;
    }
    QStringList RecentCaptions() {
        QStringList captions;
        for (const QAction* action : RecentItems())
            captions << action->text();
        return captions;
    }

    // Drops Files on Target as the file manager would: the drag enters, then drops. Whether the
    // window took the drag and the drop; the drop's work then runs.
    bool Drop(QWidget& Target, const QStringList& Files) {
        QMimeData data;
        QList<QUrl> urls;
        for (const QString& file : Files)
            urls << QUrl::fromLocalFile(file);
        data.setUrls(urls);
        // As file managers do: the paths as text too, which an editor would insert.
        data.setText(Files.join(u'\n'));
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                              Qt::NoModifier);
        QApplication::sendEvent(&Target, &enter);
        if (!enter.isAccepted())
            return false;
        QDropEvent drop(QPointF(5, 5), Qt::CopyAction | Qt::MoveAction | Qt::LinkAction, &data, Qt::LeftButton,
                        Qt::NoModifier);
        QApplication::sendEvent(&Target, &drop);
        QCoreApplication::processEvents();
        return drop.isAccepted();
    }
};

// The welcome dialog first, then the project; no offer of other projects' recovery copies.
TEST_F(DesktopTest, AProjectNamedOnTheCommandLineOpensAfterTheWelcomeDialog) {
    const QString project = WriteProject(QStringLiteral("story.qlp"));
    FPrompts.ExpectDialog(QDialog::Rejected);
    FForm->ShowStartUpDialog(project);
    ASSERT_EQ(FPrompts.Asked.size(), 1u);
    EXPECT_EQ(FPrompts.Asked[0].Text, u"Welcome"_s);
    EXPECT_TRUE(FForm->DBValid());
    EXPECT_EQ(FForm->FileName(), project);
    EXPECT_FALSE(FForm->Modified());
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, u"\u00d6ffnen"_s);
    EXPECT_EQ(LoadRecentProjects(), QStringList{project});
}

// A named file that cannot be opened gets File > Open's own message; the window stays empty and
// the file does not join the recent projects.
TEST_F(DesktopTest, ANamedProjectThatCannotBeOpenedIsReportedAsOpenReportsIt) {
    WriteFile(Path(QStringLiteral("wrong-magic.qlp")), QByteArray("QLX\x01\0\0\0\0", 8));
    WriteFile(Path(QStringLiteral("cut-in-header.qlp")), QByteArray(QlpLayout::kMagic, 3));
    const QString files[] = {Path(QStringLiteral("missing.qlp")), Path(QStringLiteral("wrong-magic.qlp")),
                             Path(QStringLiteral("cut-in-header.qlp")), FDir.path()};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        const QString openSays = OpenErrorOf(file);
        EXPECT_TRUE(openSays.endsWith(kNotOpened)) << openSays.toStdString();

        FPrompts.ExpectDialog(QDialog::Rejected);
        FPrompts.ExpectError();
        FForm->ShowStartUpDialog(file);
        EXPECT_EQ(FPrompts.Asked.back().Text, openSays);
        EXPECT_FALSE(FForm->DBValid());
        EXPECT_EQ(FForm->FileName(), QString());
    }
    EXPECT_EQ(LoadRecentProjects(), QStringList());

    // A name that is not UTF-8 never reaches the file system: it is reported the same way.
    const TQMEditorCommandLine line =
        ParseEditorCommandLine({"qmlangedit", QFile::encodeName(FDir.path()) + "/\xe9.qlp"});
    FPrompts.ExpectDialog(QDialog::Rejected);
    FPrompts.ExpectError();
    FForm->ShowStartUpDialog(line.ProjectFile, line.ProjectFault);
    EXPECT_EQ(FPrompts.Asked.back().Text,
              QStringLiteral("\"%1/\\xE9.qlp\" is not valid UTF-8; the editor takes file names in UTF-8 only.")
                      .arg(FDir.path()) +
                  kNotOpened);
    EXPECT_FALSE(FForm->DBValid());
}

// The project named on the command line is read while the window is built; the window takes
// that read only for the same file unchanged since, and once: anything else is read as File >
// Open reads it, failures included.
TEST_F(DesktopTest, APreloadedProjectServesOnlyTheSameUnchangedFileOnce) {
    const QString project = WriteProject(QStringLiteral("story.qlp"), QStringLiteral("preloaded"));
    {
        TQMProjectPreload preload(project);
        EXPECT_FALSE(TakePreloadedProject(Path(QStringLiteral("other.qlp")), TQMFileStamp::Of(project)))
            << "another file";
        // Asked for another file first, it serves no later Open either.
        EXPECT_FALSE(TakePreloadedProject(project, TQMFileStamp::Of(project)));
    }
    {
        TQMProjectPreload preload(project);
        const std::optional<TQMPreloadedProject> taken = TakePreloadedProject(project, TQMFileStamp::Of(project));
        ASSERT_TRUE(taken);
        EXPECT_TRUE(taken->Result);
        EXPECT_EQ(taken->DB->GetValue(0, 0)->TValue, u"preloaded"_s);
        // Read as Open reads: the stamp alone, the bytes summed later by the journal's worker.
        EXPECT_TRUE(taken->Identity.Deferred);
        EXPECT_EQ(taken->Identity.Stamp, TQMFileStamp::Of(project));
        EXPECT_FALSE(TakePreloadedProject(project, TQMFileStamp::Of(project))) << "served once";
    }
    EXPECT_FALSE(TakePreloadedProject(project, TQMFileStamp::Of(project))) << "no preload running";
}

TEST_F(DesktopTest, TheWindowOpensWhatTheFileHoldsWhenItOpensItWhetherPreloadedOrNot) {
    const QByteArray wrongMagic("QLX\x01\0\0\0\0", 8);
    struct TQMCase {
        const char* Name;
        // The file as the preload finds it (nothing: no file), then what is done to it after the
        // preload read it and before the window opens it.
        std::function<void(const QString&)> Before, Change;
        QString Expected; // the first translation shown; empty when the file cannot be opened
    };
    const auto project = [&](const QString& Translation) {
        return [=, this](const QString& File) { WriteProject(QFileInfo(File).fileName(), Translation); };
    };
    const auto nothing = [](const QString&) {};
    const auto remove = [](const QString& File) { QFile::remove(File); };
    const auto bad = [&](const QString& File) {
        QFile::remove(File);
        WriteFile(File, wrongMagic);
    };
    // A name that leads to a pipe: nothing may wait for a writer.
    const auto pipe = [](const QString& File) { ASSERT_EQ(mkfifo(QFile::encodeName(File).constData(), 0600), 0); };
    const TQMCase cases[] = {
        {"unchanged", project(u"before"_s), nothing, u"before"_s},
        {"rewritten", project(u"before"_s), project(u"after, longer"_s), u"after, longer"_s},
        {"no project from the start", bad, nothing, {}},
        {"replaced by a file of another kind", project(u"before"_s), bad, {}},
        {"deleted", project(u"before"_s), remove, {}},
        {"missing, then written", nothing, project(u"created"_s), u"created"_s},
        {"a pipe", pipe, nothing, {}},
    };
    int n = 0;
    for (const TQMCase& c : cases) {
        SCOPED_TRACE(c.Name);
        const QString file = Path(QStringLiteral("named%1.qlp").arg(n++));
        c.Before(file);
        TQMProjectPreload preload(file);
        preload.WaitForRead();
        c.Change(file);
        const QString shownBefore = FForm->FileName();
        FPrompts.ExpectDialog(QDialog::Rejected);
        if (c.Expected.isEmpty())
            FPrompts.ExpectError();
        FForm->ShowStartUpDialog(file);
        EXPECT_TRUE(FPrompts.AllAnswered());
        if (c.Expected.isEmpty()) {
            EXPECT_EQ(FForm->FileName(), shownBefore) << "the project shown stays";
            // Word for word what File > Open says of the file as it is now.
            const QString said = FPrompts.Asked.back().Text;
            EXPECT_EQ(said, OpenErrorOf(file));
        } else {
            ASSERT_TRUE(FForm->DBValid());
            EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, c.Expected);
            EXPECT_EQ(FForm->FileName(), file);
            EXPECT_FALSE(FForm->Modified());
        }
    }
}

TEST_F(DesktopTest, ADroppedProjectOpensOnTheWindowAndOnEitherEditor) {
    QWidget* targets[] = {FForm.get(), FForm->DBView->viewport(), FForm->DefaultEdit->viewport(),
                          FForm->TranslationEdit->viewport()};
    int n = 0;
    for (QWidget* target : targets) {
        SCOPED_TRACE(n);
        const QString project = WriteProject(QStringLiteral("dropped%1.qlp").arg(n), QStringLiteral("T%1").arg(n));
        ++n;
        EXPECT_TRUE(Drop(*target, {Path(QStringLiteral("notes.txt")), project}));
        EXPECT_EQ(FForm->FileName(), project);
        EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, QStringLiteral("T%1").arg(n - 1));
        EXPECT_FALSE(FForm->Modified()) << "no path was typed into an editor";
    }
    EXPECT_TRUE(FPrompts.Asked.empty());
    EXPECT_EQ(LoadRecentProjects().size(), 4);
}

// File > Open writes the recent projects and the last folder on a thread of their own: in the
// order asked, all of them before the window goes, and a Clear List right after an Open is not
// undone by the Open's write.
TEST_F(DesktopTest, OpenWritesTheRecentProjectsAndTheFolderBeforeTheWindowGoes) {
    QStringList opened;
    for (const QString& name : {u"a.qlp"_s, u"b.qlp"_s, u"c.qlp"_s}) {
        const QString project = WriteProject(name);
        FPrompts.ExpectFile(true, project);
        FForm->MenuOpen->trigger();
        ASSERT_EQ(FForm->FileName(), project);
        opened.prepend(project);
    }
    FForm.reset();
    {
        // As another window or the next start reads them.
        QSettings settings(u"Quillmark"_s, u"Phrasebench"_s);
        EXPECT_EQ(settings.value(u"RecentProjects"_s).toStringList(), opened);
        EXPECT_EQ(settings.value(u"LastFolder"_s).toString(), QFileInfo(opened[0]).absolutePath());
    }
    FForm = std::make_unique<TMainform>(&FPrompts);
    FPrompts.ExpectFile(true, opened[1]);
    FForm->MenuOpen->trigger();
    QAction* clear = FForm->findChild<QAction*>(QStringLiteral("MenuClearRecentProjects"));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(LoadRecentProjects(), QStringList());
    EXPECT_TRUE(FPrompts.AllAnswered());
}

TEST_F(DesktopTest, ADropOfNoProjectIsRefused) {
    LoadSampleProject();
    WriteFile(Path(QStringLiteral("notes.txt")), "QLP\x01 not a project by name");
    EXPECT_FALSE(Drop(*FForm, {Path(QStringLiteral("notes.txt"))}));
    EXPECT_FALSE(Drop(*FForm, {}));
    EXPECT_TRUE(FForm->DBValid());
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, u"\u00d6ffnen"_s);
    EXPECT_TRUE(FPrompts.Asked.empty());
}

// Unsaved work first: Cancel keeps it and the project shown, No gives it up for the dropped one.
TEST_F(DesktopTest, ADroppedProjectAsksToSaveUnsavedWorkFirst) {
    LoadSampleProject();
    FForm->StoreTranslation(0, QStringLiteral("unsaved"));
    const QString project = WriteProject(QStringLiteral("dropped.qlp"), QStringLiteral("dropped"));

    FPrompts.ExpectQuestion(TQMAnswer::Cancel);
    EXPECT_TRUE(Drop(*FForm, {project}));
    EXPECT_TRUE(FPrompts.AllAnswered());
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, u"unsaved"_s);
    EXPECT_TRUE(FForm->Modified());

    FPrompts.ExpectQuestion(TQMAnswer::No);
    EXPECT_TRUE(Drop(*FForm, {project}));
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, u"dropped"_s);
    EXPECT_EQ(FForm->FileName(), project);
    EXPECT_FALSE(FForm->Modified());
}

TEST_F(DesktopTest, RecentProjectsListsWhatWasOpenedOrSavedAndOpensIt) {
    EXPECT_FALSE(FForm->MenuRecentProjects->menuAction()->isEnabled()) << "nothing to list yet";
    EXPECT_EQ(ShownCaption(FForm->MenuRecentProjects->title()), u"Recent Projects"_s);
    const QString first = WriteProject(QStringLiteral("first.qlp"), QStringLiteral("one"));
    const QString second = WriteProject(QStringLiteral("second.qlp"), QStringLiteral("two"));
    FForm->OpenProject(first);
    FForm->OpenProject(second);
    FPrompts.ExpectFile(true, Path(QStringLiteral("saved & renamed.qlp")));
    FForm->MenuSaveAs->trigger();
    EXPECT_TRUE(FForm->MenuRecentProjects->menuAction()->isEnabled());
    EXPECT_EQ(RecentCaptions(), (QStringList{u"&1 saved && renamed.qlp"_s, u"&2 second.qlp"_s, u"&3 first.qlp"_s}));

    // Chosen from the menu, it opens and comes first.
    RecentItems()[2]->trigger();
    EXPECT_EQ(FForm->FileName(), first);
    EXPECT_EQ(FForm->DB().GetValue(0, 0)->TValue, u"one"_s);
    EXPECT_EQ(RecentCaptions(), (QStringList{u"&1 first.qlp"_s, u"&2 saved && renamed.qlp"_s, u"&3 second.qlp"_s}));

    // Another window, as at the next start, sees the same list.
    FForm = std::make_unique<TMainform>(&FPrompts);
    EXPECT_EQ(RecentItems().size(), 3);
    EXPECT_TRUE(FPrompts.Asked.size() == 1u) << "only the Save As dialog was shown";
}

// A file gone since (deleted, or on a drive not mounted) stays listed, greyed out and said to be
// missing, and is back once the file is; Clear List empties the list.
TEST_F(DesktopTest, AMissingRecentProjectIsGreyedOutUntilItIsBack) {
    const QString kept = WriteProject(QStringLiteral("kept.qlp"));
    const QString gone = WriteProject(QStringLiteral("gone.qlp"));
    FForm->OpenProject(kept);
    FForm->OpenProject(gone);
    const QByteArray bytes = ReadFile(gone);
    ASSERT_TRUE(QFile::remove(gone));

    QList<QAction*> items = RecentItems();
    ASSERT_EQ(items.size(), 2);
    EXPECT_EQ(items[0]->text(), u"&1 gone.qlp (not found)"_s);
    EXPECT_FALSE(items[0]->isEnabled());
    EXPECT_EQ(items[1]->text(), u"&2 kept.qlp"_s);
    EXPECT_TRUE(items[1]->isEnabled());

    WriteFile(gone, bytes);
    items = RecentItems();
    EXPECT_EQ(items[0]->text(), u"&1 gone.qlp"_s);
    EXPECT_TRUE(items[0]->isEnabled());

    QAction* clear = FForm->findChild<QAction*>(QStringLiteral("MenuClearRecentProjects"));
    ASSERT_NE(clear, nullptr);
    clear->trigger();
    EXPECT_EQ(LoadRecentProjects(), QStringList());
    EXPECT_FALSE(FForm->MenuRecentProjects->menuAction()->isEnabled());
    EXPECT_TRUE(RecentItems().isEmpty());
    EXPECT_TRUE(FPrompts.Asked.empty());
}

// Alt+F, J opens the list and a digit picks an entry: every item has an accelerator of its own.
TEST_F(DesktopTest, EveryRecentProjectHasAnAcceleratorOfItsOwn) {
    QStringList projects;
    for (int i = 0; i < kRecentProjectCount + 2; ++i)
        projects = WithRecentProject(projects, WriteProject(QStringLiteral("p%1.qlp").arg(i)));
    SaveRecentProjects(projects);
    emit FForm->MenuFile->aboutToShow();

    EXPECT_EQ(Accelerator(FForm->MenuRecentProjects->menuAction()->text()), u'J');

    QSet<QChar> keys;
    int items = 0;
    for (QAction* action : FForm->MenuRecentProjects->actions()) {
        if (action->isSeparator())
            continue;
        ++items;
        const QChar key = Accelerator(action->text());
        EXPECT_FALSE(key.isNull()) << action->text().toStdString();
        EXPECT_FALSE(keys.contains(key)) << action->text().toStdString();
        keys.insert(key);
    }
    EXPECT_EQ(items, kRecentProjectCount + 1) << "eight projects and Clear List";
    EXPECT_TRUE(keys.contains(u'1') && keys.contains(u'8'));
}
