#include "tests/cli/CliTestUtil.h"

#include "cli/QMLangCommands.h"
#include "files/SaveLangProjectDB.h"
#include "model/AnsiCodePage.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QProcess>

void FillProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    DB.LangAuthor = QStringLiteral("Anna Übersetzer");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangComment = QStringLiteral("Line one\rline two");
    DB.LangCode = 1031;
    DB.LangVersion = {4, 0, 1, 2};
    DB.LangType = ltChild;
    const auto add = [&DB](const char* Group, const QString& OValue, const QString& TValue, const QString& Comment,
                           quint32 Owner, bool Done, TQMLangFlags Flags) {
        DB.AddValue(QString::fromLatin1(Group), OValue, TValue, Comment, TextCRC(OValue), Owner, Done, Flags);
    };
    add("Menus", QStringLiteral("&File"), QStringLiteral("&Datei"), {}, kOwnerText, true, {});
    add("Menus", QStringLiteral("&Open..."), QStringLiteral("Ö&ffnen..."), QStringLiteral("File menu"), kOwnerText,
        true, {});
    add("Menus", QStringLiteral("Save"), QStringLiteral("Save"), {}, kOwnerText, false, {});
    add("Messages", QStringLiteral("Saved %s.\rDone."), QStringLiteral("%s gespeichert.\rFertig."),
        QStringLiteral("%s is a file name"), kOwnerText, true, {});
    add("Messages", QStringLiteral("Brush"), QStringLiteral("Pinsel"), {}, TextCRC(QStringLiteral("Palette.Brush")),
        false, lfProVersion);
    add("Messages", QStringLiteral("Quillmark"), QStringLiteral("Quillmark"), {}, kOwnerText, false, lfDontTranslate);
    add("Messages", QStringLiteral("Soft Round"), QStringLiteral("Soft Round"), {}, kOwnerPreset, false,
        lfNewValue | lfProVersion | lfDontTranslate);
    add("Messages", QStringLiteral("Tab\there \"quoted\" back\\slash\nnew line"),
        QStringLiteral("Tab\thier „zitiert“ \\ 😀\nneue Zeile"), QStringLiteral("\x01 control"), 0x80000000u, false, {});
}

::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B) {
    const QString difference = ProjectDifference(A, B);
    if (difference.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.toStdString();
}

void SaveProject(const QString& FileName, const TQMLangProjectDB& DB) {
    TQMLangProjectWriter writer;
    const TQMWriteResult result = writer.SaveProjectDB(FileName, DB);
    ASSERT_TRUE(result.Ok) << result.Message().toStdString();
}

QByteArray ReadFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

void WriteFile(const QString& FileName, const QByteArray& Bytes) {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(file.write(Bytes), Bytes.size());
}

QStringList FilesIn(const QString& Folder) {
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TQMRun RunInProcess(const QStringList& Arguments) {
    QBuffer out;
    QBuffer err;
    out.open(QIODevice::WriteOnly);
    err.open(QIODevice::WriteOnly);
    TQMRun run;
    run.Exit = RunQmlang(Arguments, out, err);
    run.Out = out.data();
    run.Err = err.data();
    return run;
}

TQMRun RunBinary(const QStringList& Arguments, const QProcessEnvironment& Environment) {
    QProcess process;
    process.setProcessEnvironment(Environment);
    process.start(QStringLiteral(QMLANG_PATH), Arguments);
    TQMRun run;
    if (!process.waitForFinished(120000) || process.exitStatus() != QProcess::NormalExit) {
        ADD_FAILURE() << "qmlang did not finish normally: " << process.errorString().toStdString();
        return run;
    }
    run.Exit = process.exitCode();
    run.Out = process.readAllStandardOutput();
    run.Err = process.readAllStandardError();
    return run;
}
