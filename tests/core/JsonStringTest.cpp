/*
 * Checks that AppendJsonString writes each text in one fixed form, and that a standard JSON reader
 * returns that form as the same UTF-16 code units. The second test writes the same texts through
 * the ignore file and the project's JSON form and expects the same bytes in both.
 */
#include "files/JsonString.h"

#include "files/CheckIgnores.h"
#include "files/ProjectJson.h"
#include "model/LangProjectDB.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

namespace {

struct JsonCase {
    const char* Name;
    QString Text;
    // The quotes are included, so the whole output is compared, delimiters and all.
    QByteArray Written; // quotes included
};

const JsonCase kCases[] = {
    {"plain", QStringLiteral("Print"), "\"Print\""},
    {"shortEscapes", QStringLiteral("a\"b\\c\bd\fe\nf\rg\th"), "\"a\\\"b\\\\c\\bd\\fe\\nf\\rg\\th\""},
    {"otherControls", QString(QChar(1)) + QChar(0x1B) + QChar(0x1F), "\"\\u0001\\u001b\\u001f\""},
    {"latinAndCjk", QStringLiteral("Grüße 日本"),
     "\"Gr\xC3\xBC\xC3\x9F"
     "e \xE6\x97\xA5\xE6\x9C\xAC\""},
    // A pair is one character, and UTF-8 carries it as one.
    {"surrogatePair", QStringLiteral("\U0001F600"), "\"\xF0\x9F\x98\x80\""},
    {"loneHigh", QString(QChar(0xD83D)) + u'x', "\"\\ud83dx\""},
    {"loneLow", QString(QChar(0xDE00)), "\"\\ude00\""},
    {"lowThenHigh", QString(QChar(0xDE00)) + QChar(0xD83D), "\"\\ude00\\ud83d\""},
    {"byteOrderMark", QString(QChar(0xFEFF)) + u'a', "\"\\ufeffa\""},
};

TEST(JsonString, WritesOneFormThatReadsBackAsTheSameCodeUnits) {
    for (const JsonCase& row : kCases) {
        QByteArray out;
        AppendJsonString(out, row.Text);
        EXPECT_EQ(out, row.Written) << row.Name;
        // Wrapping the output in a list makes it a complete document whose element 0 is the
        // string.
        const QJsonDocument read = QJsonDocument::fromJson("[" + out + "]");
        ASSERT_TRUE(read.isArray()) << row.Name;
        // Comparing QStrings checks every code unit, so a lone surrogate that was dropped or
        // replaced would fail here.
        EXPECT_EQ(read.array().at(0).toString(), row.Text) << row.Name;
    }
}

// The ignore file and the project's JSON form write a text alike.
TEST(JsonString, IgnoreFileAndProjectJsonWriteTextsAlike) {
    for (const JsonCase& row : kCases) {
        TQMCheckIgnores ignores;
        const TQMLangItem item{7, 8, QStringLiteral("Print"), QStringLiteral("Drucken"), true, {}, {}};
        // The row's text is used as the note of an ignore entry for the "identical" check.
        ignores.AddIgnore(item, QStringLiteral("identical"), row.Text);
        const QByteArray ignoreJson = ignores.ToJson();
        // The note is written after "Note": and one space, in exactly the bytes AppendJsonString
        // produced.
        EXPECT_TRUE(ignoreJson.contains("\"Note\": " + row.Written)) << row.Name << ": " << ignoreJson.toStdString();
        TQMCheckIgnores back;
        QString error;
        ASSERT_TRUE(back.FromJson(ignoreJson, error)) << row.Name << ": " << error.toStdString();
        EXPECT_EQ(back, ignores) << row.Name;

        TQMLangProjectDB db;
        db.LangComment = row.Text;
        // The project's LangComment is written with the same bytes.
        EXPECT_TRUE(ProjectDBToJson(db).contains("\"LangComment\": " + row.Written)) << row.Name;
    }
}

} // namespace
