/*
 * Helpers for the core tests: a filled sample project, a gtest comparison of two projects,
 * whole-file reads and writes, and byte builders for fixed-size UTF-16 fields and little-endian
 * 32-bit words.
 */
#include "TestUtil.h"

#include <QFile>
#include <QtEndian>

// The numeric arguments include 0, 0xFFFFFFFF and 0xFFFFFFFE, values at both ends of the 32-bit
// range, and texts use \r as the paragraph break.
void FillSampleProject(TQMLangProjectDB& DB) {
    DB.LangAuthor = QStringLiteral("Anna Übersetzer");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangComment = QStringLiteral("Sample\rproject");
    DB.LangCode = 1031;
    DB.LangVersion = {4, 0, 1, 2};
    DB.LangType = ltChild;
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("&File"), QStringLiteral("&Datei"), QStringLiteral("menu"),
                0x11111111, 0, true, {});
    DB.AddValue(QStringLiteral("Menu"), QStringLiteral("&Open..."), QStringLiteral("Ö&ffnen..."), QString(), 0x22222222,
                0xFFFFFFFF, false, lfNewValue);
    DB.AddValue(QStringLiteral(""), QStringLiteral("Line one\rLine two"), QStringLiteral("Zeile eins\rZeile zwei"),
                QStringLiteral("two\rlines"), 0x33333333, 0x12345678, true, lfDontTranslate | lfProVersion);
    DB.AddValue(QStringLiteral("Dialogs"), QStringLiteral("%d files"), QStringLiteral("%d Dateien"), QString(),
                0xFFFFFFFE, 7, false, lfDontTranslate | lfProVersion | lfNewValue);
}

::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B) {
    const QString difference = ProjectDifference(A, B);
    if (difference.isEmpty())
        return ::testing::AssertionSuccess();
    // A non-empty difference text becomes the failure message, so gtest prints what differs.
    return ::testing::AssertionFailure() << difference.toStdString();
}

QByteArray ReadAll(const QString& FileName) {
    QFile f(FileName);
    // A file that cannot be opened gives an empty array, the same as an empty file.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return f.readAll();
}

void WriteBytes(const QString& FileName, const QByteArray& Bytes) {
    QFile f(FileName);
    // ASSERT_* in a void helper returns only from the helper; the caller keeps running and must
    // check for a fatal failure itself.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(f.write(Bytes), Bytes.size());
}

QByteArray TextFieldBytes(const QString& Text) {
    QByteArray field(1024, '\0');
    // Stops at 512 code units (1024 bytes); shorter texts leave zero bytes after them, e.g. "Hi"
    // gives 48 00 69 00 and then 1020 zeros.
    for (qsizetype i = 0; i < Text.size() && i < 512; ++i)
        qToLittleEndian<quint16>(Text.at(i).unicode(), field.data() + 2 * i);
    return field;
}

QByteArray Le32(quint32 Value) {
    QByteArray b(4, '\0');
    // 0x12345678 becomes the bytes 78 56 34 12.
    qToLittleEndian<quint32>(Value, b.data());
    return b;
}

QString TextOfLength(int Length, char16_t Unit) {
    return QString(Length, QChar(Unit));
}
