// The programs as a user gets them: `cmake --install` into a folder of the test's own, the
// installed files checked by the desktop's validators and by each other, the file type found by
// shared-mime-info, and the Debian package's contents.
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <memory>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

const QString kAppId = QStringLiteral("example.quillmark.LanguageEditor");
const QString kMimeType = QStringLiteral("application/x-quillmark-project");

struct TQMRun {
    int Exit = -1;
    QString Out;
    QString Err;
};

TQMRun RunTool(const QString& Program, const QStringList& Arguments,
               const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment()) {
    QProcess process;
    process.setProcessEnvironment(Environment);
    process.start(Program, Arguments);
    TQMRun run;
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit) {
        run.Err = QStringLiteral("%1 did not finish: %2").arg(Program, process.errorString());
        return run;
    }
    run.Exit = process.exitCode();
    run.Out = QString::fromUtf8(process.readAllStandardOutput());
    run.Err = QString::fromUtf8(process.readAllStandardError());
    return run;
}

// The environment of a program started from a desktop session's menu, minus the display: what
// needs none must run without one.
QProcessEnvironment WithoutDisplay() {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(QString::fromLatin1(name));
    return environment;
}

// The value of a desktop entry's line Key=, or empty.
QString EntryValue(const QString& Entry, const QString& Key) {
    const QRegularExpression line(QStringLiteral("^%1=(.*)$").arg(QRegularExpression::escape(Key)),
                                  QRegularExpression::MultilineOption);
    return line.match(Entry).captured(1);
}

// Skips the test, saying which Debian package brings the tool, when the tool is missing.
#define QM_REQUIRE_TOOL(Variable, Name, Package)                                                                       \
    const QString Variable = QStandardPaths::findExecutable(QStringLiteral(Name));                                     \
    if (Variable.isEmpty())                                                                                            \
    GTEST_SKIP() << Name " is not installed (Debian package " Package "; scripts/deps.sh installs it)"

class Installed : public ::testing::Test {
protected:
    // Each test runs in a process of its own, and installs afresh: a test never sees what another
    // did to the tree.
    static void SetUpTestSuite() {
        FPrefix = std::make_unique<QTemporaryDir>();
        FInstall = RunTool(QStringLiteral(QM_CMAKE_COMMAND), {QStringLiteral("--install"), QStringLiteral(QM_BUILD_DIR),
                                                              QStringLiteral("--prefix"), FPrefix->path()});
    }
    static void TearDownTestSuite() { FPrefix.reset(); }

    void SetUp() override {
        ASSERT_TRUE(FPrefix->isValid());
        ASSERT_EQ(FInstall.Exit, 0) << FInstall.Err.toStdString();
    }

    static QString Path(const QString& Relative) { return FPrefix->filePath(Relative); }
    static QString DesktopEntry() { return Path(QStringLiteral("share/applications/%1.desktop").arg(kAppId)); }
    static QString Metainfo() { return Path(QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId)); }
    static QString MimeInfo() { return Path(QStringLiteral("share/mime/packages/%1.xml").arg(kAppId)); }

    static inline std::unique_ptr<QTemporaryDir> FPrefix;
    static inline TQMRun FInstall;
};

} // namespace

TEST_F(Installed, PutsEveryFileInItsPlace) {
    struct TQMExpected {
        QString File;
        bool Executable;
    };
    const TQMExpected expected[] = {
        {QStringLiteral("bin/qmlangedit"), true},
        {QStringLiteral("bin/qmlang"), true},
        {QStringLiteral("share/applications/%1.desktop").arg(kAppId), false},
        {QStringLiteral("share/mime/packages/%1.xml").arg(kAppId), false},
        {QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId), false},
        {QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId), false},
    };
    for (const TQMExpected& file : expected) {
        SCOPED_TRACE(file.File.toStdString());
        const QFileInfo info(Path(file.File));
        EXPECT_TRUE(info.isFile());
        EXPECT_EQ(info.isExecutable(), file.Executable);
    }
}

// The launcher starts the installed program with the file, shows the installed icon and claims
// the type the MIME file defines; the catalogue entry names the launcher and the same type.
TEST_F(Installed, TheFilesNameEachOther) {
    const QString entry = QString::fromUtf8(ReadFile(DesktopEntry()));
    EXPECT_EQ(EntryValue(entry, QStringLiteral("Exec")), QStringLiteral("qmlangedit %f"));
    EXPECT_TRUE(QFileInfo(Path(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg")
                                   .arg(EntryValue(entry, QStringLiteral("Icon")))))
                    .isFile());
    EXPECT_EQ(EntryValue(entry, QStringLiteral("MimeType")), kMimeType + u';');

    const QString mime = QString::fromUtf8(ReadFile(MimeInfo()));
    EXPECT_TRUE(mime.contains(QStringLiteral("<mime-type type=\"%1\">").arg(kMimeType)));

    const QString metainfo = QString::fromUtf8(ReadFile(Metainfo()));
    EXPECT_TRUE(metainfo.contains(
        QStringLiteral("<launchable type=\"desktop-id\">%1</launchable>").arg(QFileInfo(DesktopEntry()).fileName())));
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<mediatype>%1</mediatype>").arg(kMimeType)));
    EXPECT_TRUE(metainfo.contains(QStringLiteral("<release version=\"%1\"").arg(QStringLiteral(QM_PROJECT_VERSION))));
}

TEST_F(Installed, TheDesktopEntryPassesDesktopFileValidate) {
    QM_REQUIRE_TOOL(validator, "desktop-file-validate", "desktop-file-utils");
    const TQMRun run = RunTool(validator, {DesktopEntry()});
    EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
    // Hints are printed but do not fail the validator; we want none either.
    EXPECT_EQ(run.Out + run.Err, QString());
}

TEST_F(Installed, TheMetainfoPassesAppstreamValidation) {
    QM_REQUIRE_TOOL(appstreamcli, "appstreamcli", "appstream");
    const TQMRun run = RunTool(appstreamcli, {QStringLiteral("validate"), QStringLiteral("--no-net"), Metainfo()});
    EXPECT_EQ(run.Exit, 0) << run.Out.toStdString() << run.Err.toStdString();
    EXPECT_TRUE(run.Out.contains(QStringLiteral("Validation was successful"))) << run.Out.toStdString();
}

// The MIME database built from our file alone knows a project by its first bytes, whatever its
// name, and a .qlp by its name; a file of another format version is not taken for one.
TEST_F(Installed, TheMimeDatabaseKnowsAProjectByItsFirstBytes) {
    QM_REQUIRE_TOOL(updater, "update-mime-database", "shared-mime-info");
    const QString mimeFolder = Path(QStringLiteral("share/mime"));
    const TQMRun update = RunTool(updater, {mimeFolder});
    ASSERT_EQ(update.Exit, 0) << update.Err.toStdString();

    TQMLangProjectDB project;
    FillWindowProject(project);
    const QByteArray bytes = ProjectBytes(project);
    QByteArray otherVersion = bytes;
    otherVersion[3] = 2;
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    struct TQMCase {
        QString Name;
        QByteArray Bytes;
        bool Project;
    };
    const TQMCase cases[] = {
        {QStringLiteral("project-without-extension"), bytes, true},
        {QStringLiteral("project.data"), bytes, true},
        {QStringLiteral("by-name-only.qlp"), QByteArray("no header"), true},
        {QStringLiteral("version-2"), otherVersion, false},
        {QStringLiteral("text"), QByteArray("QL plain text\n"), false},
    };
    QStringList names;
    for (const TQMCase& c : cases) {
        names << files.filePath(c.Name);
        WriteFile(names.back(), c.Bytes);
    }

    // Only our database: the system's is left out, so that what is found comes from our file.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("XDG_DATA_DIRS"), Path(QStringLiteral("share")));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), files.filePath(QStringLiteral("no-user-data")));
    const TQMRun probe = RunTool(QStringLiteral(QM_MIME_PROBE), names, environment);
    ASSERT_EQ(probe.Exit, 0) << probe.Err.toStdString();
    const QStringList found = probe.Out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(found.size(), qsizetype(std::size(cases))) << probe.Out.toStdString();
    for (qsizetype i = 0; i < found.size(); ++i) {
        SCOPED_TRACE(cases[i].Name.toStdString());
        EXPECT_EQ(found[i] == kMimeType, cases[i].Project) << found[i].toStdString();
    }
}

TEST_F(Installed, TheInstalledProgramsRunAndTellTheirVersion) {
    const QRegularExpression version(QStringLiteral("^(qmlangedit|qmlang) \\d+\\.\\d+\\n$"));
    for (const QString& program : {QStringLiteral("qmlangedit"), QStringLiteral("qmlang")}) {
        SCOPED_TRACE(program.toStdString());
        const TQMRun run =
            RunTool(Path(QStringLiteral("bin/") + program), {QStringLiteral("--version")}, WithoutDisplay());
        EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
        EXPECT_TRUE(version.match(run.Out).hasMatch()) << run.Out.toStdString();
        EXPECT_TRUE(run.Out.startsWith(program + u' '));
    }
}

// Help and version are answered before the window system is reached: they work over ssh and in
// a package build, with no display at all.
TEST(EditorCommandLine, HelpAndVersionNeedNoDisplay) {
    TQMRun run = RunTool(QStringLiteral(QMLANGEDIT_PATH), {QStringLiteral("--help")}, WithoutDisplay());
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("Usage: qmlangedit [options] [PROJECT.qlp]\n")))
        << run.Out.toStdString();
    for (const char* option : {"--help", "--version", "project"})
        EXPECT_TRUE(run.Out.contains(QString::fromLatin1(option))) << option;

    run =
        RunTool(QStringLiteral(QMLANGEDIT_PATH), {QStringLiteral("some.qlp"), QStringLiteral("-v")}, WithoutDisplay());
    EXPECT_EQ(run.Exit, 0) << run.Err.toStdString();
    EXPECT_TRUE(run.Out.startsWith(QStringLiteral("qmlangedit "))) << run.Out.toStdString();
}

TEST(EditorCommandLine, AUsageErrorEndsWithExitTwoAndSaysWhy) {
    QProcessEnvironment offscreen = QProcessEnvironment::systemEnvironment();
    offscreen.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    struct TQMCase {
        QStringList Arguments;
        QString Says;
    };
    const TQMCase cases[] = {
        {{QStringLiteral("--bogus")}, QStringLiteral("qmlangedit: Unknown option 'bogus'.")},
        {{QStringLiteral("a.qlp"), QStringLiteral("b.qlp")}, QStringLiteral("qmlangedit: 2 projects named")},
    };
    for (const TQMCase& c : cases) {
        SCOPED_TRACE(c.Arguments.join(u' ').toStdString());
        const TQMRun run = RunTool(QStringLiteral(QMLANGEDIT_PATH), c.Arguments, offscreen);
        EXPECT_EQ(run.Exit, 2);
        EXPECT_TRUE(run.Err.contains(c.Says)) << run.Err.toStdString();
        EXPECT_EQ(run.Out, QString());
    }
}

// `cpack -G DEB` packages the same tree for /usr, and asks for the libraries and the platform
// plugins the programs need.
TEST(Package, TheDebianPackageHoldsTheProgramsAndNamesWhatTheyNeed) {
    QM_REQUIRE_TOOL(dpkgDeb, "dpkg-deb", "dpkg");
    QM_REQUIRE_TOOL(shlibdeps, "dpkg-shlibdeps", "dpkg-dev");
    QTemporaryDir output;
    ASSERT_TRUE(output.isValid());
    const TQMRun pack =
        RunTool(QStringLiteral(QM_CPACK_COMMAND),
                {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                 QStringLiteral(QM_BUILD_DIR "/CPackConfig.cmake"), QStringLiteral("-B"), output.path()});
    ASSERT_EQ(pack.Exit, 0) << pack.Out.toStdString() << pack.Err.toStdString();
    const QStringList packages = QDir(output.path()).entryList({QStringLiteral("*.deb")}, QDir::Files);
    ASSERT_EQ(packages.size(), 1) << pack.Out.toStdString();
    const QString package = QDir(output.path()).filePath(packages.front());

    const TQMRun contents = RunTool(dpkgDeb, {QStringLiteral("--contents"), package});
    ASSERT_EQ(contents.Exit, 0) << contents.Err.toStdString();
    for (const QString& file : {QStringLiteral("./usr/bin/qmlangedit"), QStringLiteral("./usr/bin/qmlang"),
                                QStringLiteral("./usr/share/applications/%1.desktop").arg(kAppId),
                                QStringLiteral("./usr/share/mime/packages/%1.xml").arg(kAppId),
                                QStringLiteral("./usr/share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId),
                                QStringLiteral("./usr/share/metainfo/%1.metainfo.xml").arg(kAppId)})
        EXPECT_TRUE(contents.Out.contains(QStringLiteral(" ") + file + u'\n')) << file.toStdString();

    const TQMRun depends = RunTool(dpkgDeb, {QStringLiteral("--field"), package, QStringLiteral("Depends")});
    ASSERT_EQ(depends.Exit, 0) << depends.Err.toStdString();
    for (const char* need : {"libqt6widgets6", "libqt6core6", "zlib1g", "qt6-qpa-plugins"})
        EXPECT_TRUE(depends.Out.contains(QString::fromLatin1(need))) << need << " in " << depends.Out.toStdString();
}
