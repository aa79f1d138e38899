// The editor as a user runs it, for the crash-recovery test: the real window with its real
// timers, settings and data folder (from the environment the test gives it), typed into with
// simulated keys. The test kills it and starts it again.
//
//   editor_crash_driver edit PROJECT TEXT
//       opens PROJECT through File > Open, types TEXT as the translation of its first string,
//       prints "autosaved" once the editor has written its recovery copy and goes on running
//       until it is killed.
//   editor_crash_driver recover BUTTON
//       starts as the editor starts, answers the recovery offer with BUTTON, prints what the
//       window then holds ("asked:", "file:", "modified:", "translation:"), saves and exits.
//
// Any other question the editor asks ends the driver with exit code 3.
#include "files/RecoveryStore.h"
#include "ui/main/ApplicationSetup.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/Prompts.h"
#include "ui/session/Autosave.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTextEdit>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

void Say(const QString& Line) {
    std::fputs(Line.toUtf8().constData(), stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

[[noreturn]] void Fail(const QString& What) {
    std::fputs((QStringLiteral("unexpected ") + What + QLatin1Char('\n')).toUtf8().constData(), stderr);
    std::fflush(stderr);
    std::_Exit(3);
}

// Answers the file dialog with a given file and a choice with a given button; nothing else is
// expected.
class TQMDriverPrompts : public TQMPrompts {
public:
    QString FileName;
    QString Button;
    QStringList Asked;

    bool ChooseFile(QWidget*, TQMFileDialog& Dialog) override {
        if (FileName.isEmpty())
            Fail(QStringLiteral("file dialog: ") + Dialog.Title());
        Dialog.PrepareForShow();
        Dialog.SetFileName(FileName);
        return true;
    }
    TQMAnswer Ask(QWidget*, const QString& Text, TQMButtons) override { Fail(QStringLiteral("question: ") + Text); }
    using TQMPrompts::Choose;
    int Choose(QWidget*, const QString&, const QString& Text, const QStringList& Buttons, int) override {
        const qsizetype index = Buttons.indexOf(Button);
        if (index < 0)
            Fail(QStringLiteral("choice: ") + Text);
        Asked << Text;
        return int(index);
    }
    void ShowError(QWidget*, const QString& Text) override { Fail(QStringLiteral("error: ") + Text); }
    void ShowInformation(QWidget*, const QString& Text) override { Fail(QStringLiteral("information: ") + Text); }
    bool InputText(QWidget*, const QString&, const QString& Label, QString&) override {
        Fail(QStringLiteral("input: ") + Label);
    }
    int RunDialog(QDialog& Dialog) override { Fail(QStringLiteral("dialog: ") + Dialog.windowTitle()); }
};

int Edit(const QString& Project, const QString& Text) {
    TQMDriverPrompts prompts;
    prompts.FileName = Project;
    TMainform form(&prompts);
    form.show();
    form.ShowStartUpDialog();
    form.MenuOpen->trigger();
    if (!form.DBValid())
        Fail(QStringLiteral("project not opened: ") + Project);
    form.DBView->setCurrentIndex(form.DBViewModel->ItemNode(0, 0));
    form.TranslationEdit->setFocus();
    form.TranslationEdit->selectAll();
    QTest::keyClicks(form.TranslationEdit, Text);
    Say(QStringLiteral("typed"));

    // Waits, with the event loop running as the editor's does, for the copy the timer writes.
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, [&form, &poll] {
        for (const TQMRecoveryCopy& copy : ListRecoveryCopies(form.DataFolder())) {
            if (copy.ProcessId == QCoreApplication::applicationPid() && !form.Autosave().Writing()) {
                poll.stop();
                Say(QStringLiteral("autosaved"));
                return;
            }
        }
    });
    poll.start(20);
    // Never ends by itself before the test has killed it, unless something hangs.
    QTimer::singleShot(60000, [] { Fail(QStringLiteral("wait: no kill came")); });
    return QApplication::exec();
}

int Recover(const QString& Button) {
    TQMDriverPrompts prompts;
    prompts.Button = Button;
    TMainform form(&prompts);
    form.show();
    form.ShowStartUpDialog();
    for (const QString& text : prompts.Asked)
        Say(QStringLiteral("asked: ") + QString(text).replace(QLatin1Char('\n'), QLatin1Char(' ')));
    Say(QStringLiteral("file: ") + form.FileName());
    Say(QStringLiteral("modified: ") + QString::number(form.Modified()));
    const pQMLangItem first = form.DBValid() ? form.DB().GetValue(0, 0) : nullptr;
    Say(QStringLiteral("translation: ") + (first ? first->TValue : QString()));
    if (form.Modified())
        form.MenuSave->trigger();
    return 0;
}

} // namespace

int main(int argc, char* argv[]) {
    QApplication application(argc, argv);
    SetUpApplication();
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() == 4 && arguments[1] == QStringLiteral("edit"))
        return Edit(arguments[2], arguments[3]);
    if (arguments.size() == 3 && arguments[1] == QStringLiteral("recover"))
        return Recover(arguments[2]);
    std::fputs("usage: editor_crash_driver edit PROJECT TEXT | recover BUTTON\n", stderr);
    return 2;
}
