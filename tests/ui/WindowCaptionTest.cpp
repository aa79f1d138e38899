// Every window's caption as the window manager shows it: exactly the caption the window sets.
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "ui/dialogs/QMFindDialog.h"
#include "ui/main/ApplicationSetup.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/Prompts.h"

#include <QAction>
#include <QDialog>

// The rule the X11 and Wayland platforms apply to a window title before the window manager sees
// it (Qt private API: tested against the Qt this is built with).
#include <qpa/qplatformwindow.h>

#include "tests/ui/UiTestUtil.h"

namespace {

struct TQMPlatformTitle : QPlatformWindow {
    using QPlatformWindow::formatWindowTitle;
};

QString ShownTitle(const QString& Title) {
    return TQMPlatformTitle::formatWindowTitle(Title, QStringLiteral(" \u2014 "));
}

} // namespace

class WindowCaptionTest : public TQMMainformTest {
protected:
    void SetUp() override {
        TQMMainformTest::SetUp();
        SetUpApplication();
        // A window with the real dialogs and message boxes, holding a project from sample.qlp.
        FReal = std::make_unique<TMainform>();
        TQMLangProjectDB db;
        FillWindowProject(db);
        FPath = FDir.filePath(QStringLiteral("sample.qlp"));
        ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(FPath, db).Ok);
        ASSERT_TRUE(TQMLangProjectReader().LoadProjectDB(FPath, FReal->DB()));
        FReal->DBViewClear();
        FReal->UpdateDBView();
        FReal->SetFileName(FPath);
    }
    void TearDown() override {
        FReal.reset();
        TQMMainformTest::TearDown();
    }

    // The caption of the modal window that Open brings up.
    QString ModalCaption(const std::function<void()>& Open) {
        QString caption = QStringLiteral("<no window came up>");
        InspectModalDialog(Open, [&](QDialog& Shown) { caption = Shown.windowTitle(); });
        return caption;
    }

    std::unique_ptr<TMainform> FReal;
    QString FPath;
};

TEST_F(WindowCaptionTest, EveryWindowShowsExactlyItsOwnCaption) {
    TMainform& f = *FReal;
    FReal->DBView->setCurrentIndex(FReal->DBViewModel->ItemNode(0, 0));
    TQMDefaultPrompts prompts;

    struct TQMWindow {
        const char16_t* Caption;
        QString Shown;
    };
    const auto trigger = [this](QAction* Action) { return ModalCaption([Action] { Action->trigger(); }); };
    const TQMWindow windows[] = {
        {u"Quillmark Language Editor [sample.qlp]", f.windowTitle()},
        {u"Open Quillmark Language Project", trigger(f.MenuOpen)},
        {u"Save Quillmark Language Project", trigger(f.MenuSaveAs)},
        {u"Export Quillmark Language Project", trigger(f.MenuExport)},
        {u"Export to CSV", trigger(f.MenuExportToCSV)},
        {u"Statistic", trigger(f.MenuStatistic)},
        {u"Properties", trigger(f.MenuProperties)},
        {u"Confirm", trigger(f.MenuMerge)},
        {u"Confirm", trigger(f.MenuDeleteTranslation)},
        {u"Go To", trigger(f.MenuGoTo)},
        {u"Preferences", trigger(f.MenuPreferences)},
        {u"Welcome", trigger(f.MenuWelcome)},
        {u"Information", trigger(f.MenuAbout)},
        {u"Error", ModalCaption([&] { prompts.ShowError(&f, QStringLiteral("x")); })},
        {u"Find",
         [&] {
             f.MenuFind->trigger();
             const QString shown = f.FindDialog ? f.FindDialog->windowTitle() : QString();
             if (f.FindDialog)
                 f.FindDialog->close();
             return shown;
         }()},
    };
    for (const TQMWindow& window : windows) {
        const QString caption = QString::fromUtf16(window.Caption);
        EXPECT_EQ(window.Shown.toStdString(), caption.toStdString());
        EXPECT_EQ(ShownTitle(window.Shown).toStdString(), caption.toStdString());
    }
    f.SetFileName(QString());
    EXPECT_EQ(ShownTitle(f.windowTitle()).toStdString(), "Quillmark Language Editor");
}
