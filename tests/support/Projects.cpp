/*
 * Builds the shared test projects and compares or serializes them. The builders call the
 * database's AddValue overloads directly; FillEveryFieldProject adds to whatever DB already holds,
 * while the other two clear it first. SameContent turns ProjectDifference into a gtest assertion,
 * and the two savers run TQMLangProjectWriter to a file or into memory.
 */
#include "tests/support/Projects.h"

#include "files/SaveLangProjectDB.h"
#include "model/AnsiCodePage.h"

#include <QBuffer>

void FillEveryFieldProject(TQMLangProjectDB& DB) {
    DB.LangAuthor = QStringLiteral("Anna Übersetzer");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangComment = QStringLiteral("Sample\rproject");
    DB.LangCode = 1031;
    DB.LangVersion = {4, 0, 1, 2};
    DB.LangType = ltChild;
    // The arguments after the comment are hash, owner, completion and flags, the same order the
    // add lambda below uses; here the hashes are literals.
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("&File"), QStringLiteral("&Datei"), QStringLiteral("menu"),
                0x11111111, 0, true, {});
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("&Open..."), QStringLiteral("Ö&ffnen..."), QString(), 0x22222222,
                0xFFFFFFFF, false, lfNewValue);
    // An empty group name gives the unnamed group; \r is the paragraph break in the native text,
    // the translation and the comment.
    DB.AddValue(QStringLiteral(""), QStringLiteral("Line one\rLine two"), QStringLiteral("Zeile eins\rZeile zwei"),
                QStringLiteral("two\rlines"), 0x33333333, 0x12345678, true, lfDontTranslate | lfProVersion);
    DB.AddValue(QStringLiteral("Dialogs"), QStringLiteral("%d files"), QStringLiteral("%d Dateien"), QString(),
                0xFFFFFFFE, 7, false, lfDontTranslate | lfProVersion | lfNewValue);
}

void FillEveryOwnerProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    DB.LangAuthor = QStringLiteral("Anna Übersetzer");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangComment = QStringLiteral("Line one\rline two");
    DB.LangCode = 1031;
    DB.LangVersion = {4, 0, 1, 2};
    DB.LangType = ltChild;
    // Each string's hash is TextCRC of its native text, so only the group, the texts, the owner,
    // the completion and the flags vary per call.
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
    // This owner is the hash of another text rather than kOwnerText or kOwnerPreset.
    add("Messages", QStringLiteral("Brush"), QStringLiteral("Pinsel"), {}, TextCRC(QStringLiteral("Palette.Brush")),
        false, lfProVersion);
    add("Messages", QStringLiteral("Quillmark"), QStringLiteral("Quillmark"), {}, kOwnerText, false, lfDontTranslate);
    add("Messages", QStringLiteral("Soft Round"), QStringLiteral("Soft Round"), {}, kOwnerPreset, false,
        lfNewValue | lfProVersion | lfDontTranslate);
    // Tab, quotes, backslash and newline in the texts, a surrogate pair in the translation and a
    // control character in the comment.
    add("Messages", QStringLiteral("Tab\there \"quoted\" back\\slash\nnew line"),
        QStringLiteral("Tab\thier „zitiert“ \\ 😀\nneue Zeile"), QStringLiteral("\x01 control"), 0x80000000u, false, {});
}

void FillWindowProject(TQMLangProjectDB& DB) {
    DB.ClearDB();
    // AddValue returns the added item, so its translation and completion are set on it directly.
    pQMLangItem open = DB.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"));
    open->TValue = QStringLiteral("Öffnen");
    open->IsTranslated = true;
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("Save\rall"), kOwnerPreset, lfDontTranslate,
                QStringLiteral("short"));
    // This has the same native text as the first item in the group, and the header lists it as
    // control-owned.
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"), QStringLiteral("MenuOpen"), lfProVersion, QString());
    DB.AddValue(QString(), QStringLiteral("Misc text"), 1u, lfNewValue, QString());
    DB.AddValue(QString(), QStringLiteral("All three"), kOwnerText, lfDontTranslate | lfProVersion | lfNewValue,
                QString());
    DB.AddValue(QStringLiteral("Tools"), QStringLiteral("Brush"));
    DB.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"));
}

::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B) {
    // An empty difference text means the projects are equal; otherwise that text, naming the first
    // difference, becomes the failure message.
    const QString difference = ProjectDifference(A, B);
    if (difference.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << difference.toStdString();
}

void SaveProject(const QString& FileName, const TQMLangProjectDB& DB) {
    const TQMWriteResult result = TQMLangProjectWriter().SaveProjectDB(FileName, DB);
    // A failed ASSERT_TRUE returns only from this helper, so a caller that must stop has to check
    // for a fatal failure itself.
    ASSERT_TRUE(result.Ok) << result.Message().toStdString();
}

QByteArray ProjectBytes(const TQMLangProjectDB& DB) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    // This uses EXPECT rather than ASSERT because a fatal gtest assertion only works in a function
    // returning void; on failure, whatever bytes were written are still returned.
    EXPECT_TRUE(TQMLangProjectWriter().SaveProjectDB(buffer, DB, error)) << error.toStdString();
    return buffer.data();
}
