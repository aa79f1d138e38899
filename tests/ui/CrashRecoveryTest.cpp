// A crash the real way: the editor runs as a process of its own with its real timers, settings
// and data folder, a translation is typed into it, and once its autosave has written the recovery
// copy it is killed with SIGKILL, so nothing of its own runs at the end. Started again, it offers
// the copy, and the recovered project holds what was typed.
#include "files/LoadLangProjectDB.h"
#include "files/RecoveryStore.h"
#include "files/SaveLangProjectDB.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>

#include <csignal>
#include <gtest/gtest.h>

#include "tests/ui/UiTestUtil.h"

namespace {

const QString kDriver = QStringLiteral(QM_EDITOR_CRASH_DRIVER);

class CrashRecoveryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(FHome.isValid());
        // The editor's own settings in its own home: a short autosave interval keeps the test
        // short, and no welcome dialog stands in the way.
        QSettings settings(FHome.filePath(QStringLiteral("config/Quillmark/Phrasebench.conf")), QSettings::IniFormat);
        settings.setValue(QStringLiteral("AutosaveInterval"), 1);
        settings.setValue(QStringLiteral("WelcomeDialog"), QStringLiteral("0"));
        settings.sync();
        ASSERT_EQ(settings.status(), QSettings::NoError);

        FEnvironment = QProcessEnvironment::systemEnvironment();
        FEnvironment.insert(QStringLiteral("HOME"), FHome.path());
        FEnvironment.insert(QStringLiteral("XDG_CONFIG_HOME"), FHome.filePath(QStringLiteral("config")));
        FEnvironment.insert(QStringLiteral("XDG_DATA_HOME"), FHome.filePath(QStringLiteral("data")));
        FEnvironment.insert(QStringLiteral("XDG_RUNTIME_DIR"), FHome.path());
        FEnvironment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    }

    void Start(QProcess& Editor, const QStringList& Arguments) {
        Editor.setProcessEnvironment(FEnvironment);
        Editor.setProcessChannelMode(QProcess::SeparateChannels);
        Editor.start(kDriver, Arguments);
        ASSERT_TRUE(Editor.waitForStarted(10000)) << Editor.errorString().toStdString();
    }

    // Reads the editor's output until Line comes; false when it ends or 30 seconds pass first.
    static bool WaitForLine(QProcess& Editor, const QByteArray& Line, QByteArray& Output) {
        const QDeadlineTimer deadline(30000);
        while (!deadline.hasExpired()) {
            Output += Editor.readAllStandardOutput();
            if (Output.split('\n').contains(Line))
                return true;
            if (Editor.state() == QProcess::NotRunning)
                return false;
            Editor.waitForReadyRead(int(qMin<qint64>(deadline.remainingTime(), 500)));
        }
        return false;
    }

    QTemporaryDir FHome;
    QProcessEnvironment FEnvironment;
};

TEST_F(CrashRecoveryTest, TheWorkTypedBeforeAKillIsRecoveredAtTheNextStart) {
    const QString project = FHome.filePath(QStringLiteral("german.qlp"));
    TQMLangProjectDB db;
    FillWindowProject(db);
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(project, db));
    QFile file(project);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray original = file.readAll();
    file.close();
    const QString typed = QStringLiteral("Gerettete Arbeit");

    QProcess editor;
    Start(editor, {QStringLiteral("edit"), project, typed});
    QByteArray output;
    const bool autosaved = WaitForLine(editor, "autosaved", output);
    ::kill(pid_t(editor.processId()), SIGKILL);
    ASSERT_TRUE(editor.waitForFinished(10000));
    ASSERT_TRUE(autosaved) << "output: " << output.toStdString()
                           << "\nerrors: " << editor.readAllStandardError().toStdString();
    EXPECT_EQ(editor.exitStatus(), QProcess::CrashExit);

    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_TRUE(file.readAll() == original) << "the editor never saved: the work is only in the recovery copy";
    file.close();
    const QString data = FHome.filePath(QStringLiteral("data/Quillmark/Phrasebench"));
    const std::vector<TQMRecoveryCopy> left = ListRecoveryCopies(data);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_FALSE(left[0].InUse) << "its editor is gone";

    QProcess again;
    Start(again, {QStringLiteral("recover"), QStringLiteral("Recover")});
    ASSERT_TRUE(again.waitForFinished(30000));
    const QString errors = QString::fromUtf8(again.readAllStandardError());
    ASSERT_EQ(again.exitStatus(), QProcess::NormalExit) << errors.toStdString();
    ASSERT_EQ(again.exitCode(), 0) << errors.toStdString();
    const QStringList lines = QString::fromUtf8(again.readAllStandardOutput()).split(QLatin1Char('\n'));
    ASSERT_FALSE(lines.filter(QStringLiteral("asked: ")).isEmpty()) << "the copy was offered";
    EXPECT_TRUE(lines.filter(QStringLiteral("asked: "))[0].contains(project));
    EXPECT_TRUE(lines.contains(QStringLiteral("file: ") + project)) << lines.join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(lines.contains(QStringLiteral("modified: 1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("translation: ") + typed)) << lines.join(QLatin1Char('\n')).toStdString();

    // It saved the recovered work into the project, and nothing is left to recover.
    TQMLangProjectDB saved;
    ASSERT_TRUE(TQMLangProjectReader().LoadProjectDB(project, saved));
    EXPECT_EQ(saved.GetValue(0, 0)->TValue, typed);
    EXPECT_TRUE(ListRecoveryCopies(data).empty());
}

} // namespace
