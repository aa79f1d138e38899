/*
 * Tests the JSON form of a project. ProjectDBToJson writes the model as indented JSON in a fixed
 * key order, and ProjectDBFromJson reads it back into a TQMLangProjectDB or fails with a message
 * naming where the fault lies. The tests pin the exact output text, round trips of awkward texts
 * (control characters, lone surrogates and U+FEFF), reading rules that match the binary loader,
 * and one expected message per malformed input. The Project helper builds a valid one-group
 * document; the error cases splice into it a single changed property or a second item.
 */
#include "files/ProjectJson.h"

#include "model/AnsiCodePage.h"

#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

#include "tests/support/Projects.h"

namespace {

TEST(ProjectJson, WritesTheModelOrderIndented) {
    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("A");
    // LangCode is written as a signed number, and the version as a dotted text of its four bytes.
    db.LangCode = -1;
    db.LangVersion = {4, 0, 1, 255};
    // A CRC above 2^31 and an owner of 0xFFFFFFFF must come out as unsigned decimals.
    db.AddValue(QStringLiteral("G"), QStringLiteral("abc"), QStringLiteral("x\ry"), QStringLiteral("c"), 3535673738u,
                0xFFFFFFFFu, true, lfNewValue | lfDontTranslate);
    db.AddValue(QStringLiteral("G"), QStringLiteral("d"), QStringLiteral("d"), {}, 7, 0, false, {});
    // Keys follow the model's order with four-space indents, and the flags list puts
    // lfDontTranslate before lfNewValue. The carriage return is escaped as \r, and the unset
    // LangName and LangComment appear as empty strings. A newline follows the closing brace.
    const QByteArray expected = R"({
    "LangAuthor": "A",
    "LangName": "",
    "LangComment": "",
    "LangCode": -1,
    "LangVersion": "4.0.1.255",
    "LangType": "ltMaster",
    "Groups": [
        {
            "GroupName": "G",
            "Items": [
                {
                    "OValueCRC": 3535673738,
                    "OwnerCRC": 4294967295,
                    "OValue": "abc",
                    "TValue": "x\ry",
                    "Comment": "c",
                    "IsTranslated": true,
                    "Flags": ["lfDontTranslate", "lfNewValue"]
                },
                {
                    "OValueCRC": 7,
                    "OwnerCRC": 0,
                    "OValue": "d",
                    "TValue": "d",
                    "Comment": "",
                    "IsTranslated": false,
                    "Flags": []
                }
            ]
        }
    ]
}
)";
    EXPECT_EQ(ProjectDBToJson(db), expected);
}

TEST(ProjectJson, EmptyProjectHasAnEmptyGroupList) {
    TQMLangProjectDB db;
    const QByteArray json = ProjectDBToJson(db);
    // An empty project still writes its Groups key, as an empty list, just before the closing
    // brace and the final newline.
    EXPECT_TRUE(json.contains("\"Groups\": []\n}\n")) << json.constData();
    TQMLangProjectDB back;
    QString error;
    ASSERT_TRUE(ProjectDBFromJson(json, back, error)) << error.toStdString();
    // Reading back that minimal document gives a project equal to a fresh one.
    EXPECT_TRUE(SameContent(db, back));
}

// Every code unit must come back: escapes, characters outside the BMP and lone surrogates, which
// UTF-8 cannot carry, included.
TEST(ProjectJson, EveryTextSurvivesTheRoundTrip) {
    TQMLangProjectDB db;
    FillEveryOwnerProject(db);
    QString allControls;
    // Every control character from U+0001 to U+001F; U+0000 is left out, since a text cannot hold
    // it.
    for (char16_t u = 1; u < 0x20; ++u)
        allControls += QChar(u);
    // Two lone high surrogates and a lone low one, split by a letter so none of them forms a pair.
    const QString lone = QString(QChar(0xD800)) + u'a' + QChar(0xDFFF) + QChar(0xDBFF);
    db.AddValue(QStringLiteral("Edge"), allControls, lone, QStringLiteral("\u007f\u0080\u00ff\uffff"), 1, 2, true,
                lfProVersion);
    // Slashes, backslashes and quotes, which need or allow escaping, with the largest CRC.
    db.AddValue(QStringLiteral("Edge"), QStringLiteral("/ \\/ \"\""), QString(), QString(), 0xFFFFFFFFu, 0, false, {});
    // U+FEFF, which a JSON reader may take for a byte-order mark at the start of a text; the two
    // groups must stay two.
    db.AddValue(QStringLiteral("\uFEFFMenu"), QStringLiteral("\uFEFFOpen"), QStringLiteral("a\uFEFF"),
                QStringLiteral("\uFEFF"), 3, 4, false, {});
    db.AddValue(QStringLiteral("Menu"), QStringLiteral("Open"), QStringLiteral("\uFEFF\uFEFF"), {}, 5, 6, false, {});

    const QByteArray json = ProjectDBToJson(db);
    // Any JSON reader must accept it, and paragraph breaks are visible as \r.
    QJsonParseError error;
    // Qt's own parser stands in for any JSON reader.
    QJsonDocument::fromJson(json, &error);
    EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString();
    // The paragraph break in a text from FillEveryOwnerProject must be written as the escape \r.
    EXPECT_TRUE(json.contains("Saved %s.\\rDone.")) << json.constData();
    // U+FEFF is written as an escape, and the raw UTF-8 byte-order mark never appears in the
    // output.
    EXPECT_TRUE(json.contains(R"("GroupName": "\ufeffMenu")")) << json.constData();
    EXPECT_FALSE(json.contains("\xEF\xBB\xBF"));

    TQMLangProjectDB back;
    QString message;
    ASSERT_TRUE(ProjectDBFromJson(json, back, message)) << message.toStdString();
    EXPECT_TRUE(SameContent(db, back));
    // Writing the read-back project gives the same bytes again, so a second round trip changes
    // nothing.
    EXPECT_EQ(ProjectDBToJson(back), json);
}

TEST(ProjectJson, ReadsWhatTheDatabaseWouldLoad) {
    // Groups equal ignoring case collapse into the first, as on load; optional keys take the
    // values of a fresh item; flags may come in any order; a byte-order mark is ignored.
    const QByteArray json = "\xEF\xBB\xBF"
                            R"({"LangAuthor": "", "LangName": "", "LangComment": "",
        "LangCode": -2147483648, "LangVersion": "0.0.0.0", "LangType": "ltChild",
        "Groups": [
          {"GroupName": "Menus", "Items": [{"OValueCRC": 0, "OwnerCRC": 4294967295, "OValue": "a", "TValue": "b"}]},
          {"GroupName": "Empty", "Items": []},
          {"GroupName": "MENUS", "Items": [{"OValueCRC": 4294967295, "OwnerCRC": 0, "OValue": "c", "TValue": "d",
             "Comment": "x", "IsTranslated": true, "Flags": ["lfNewValue", "lfDontTranslate"]}]}]})";
    TQMLangProjectDB db;
    QString error;
    ASSERT_TRUE(ProjectDBFromJson(json, db, error)) << error.toStdString();
    // The smallest signed 32-bit code is accepted.
    EXPECT_EQ(db.LangCode, std::numeric_limits<qint32>::min());
    EXPECT_EQ(db.LangType, ltChild);
    ASSERT_EQ(db.GroupCount(), 1);
    // MENUS merges into the first spelling, Menus, and the group with no items makes no group.
    EXPECT_EQ(db.GetValue(0)->GroupName, QStringLiteral("Menus"));
    ASSERT_EQ(db.ValueCount(), 2);
    const TQMLangItem& first = *db.GetValue(0, 0);
    EXPECT_EQ(first.OwnerCRC, 0xFFFFFFFFu);
    // Keys left out take a fresh item's values: an empty comment, not translated, no flags.
    EXPECT_EQ(first.Comment, QString());
    EXPECT_FALSE(first.IsTranslated);
    EXPECT_EQ(first.Flags, TQMLangFlags());
    const TQMLangItem& second = *db.GetValue(0, 1);
    EXPECT_EQ(second.OValueCRC, 0xFFFFFFFFu);
    EXPECT_TRUE(second.IsTranslated);
    EXPECT_EQ(second.Flags, lfNewValue | lfDontTranslate);
}

// One malformed input: name labels the test instance and is what gets printed, and json is the
// whole document.
struct TQMBadJson {
    const char* name;
    QByteArray json;
    const char* error; // the whole message, or its start for parse errors
};

// Google Test finds this overload by argument-dependent lookup and prints only the case name
// instead of the raw bytes.
void PrintTo(const TQMBadJson& Case, std::ostream* Stream) {
    *Stream << Case.name;
}

// A valid project with one item; cases replace one piece of it.
QByteArray Project(const QByteArray& Properties, const QByteArray& Item) {
    // Properties go in without braces and items as complete objects, so a case can drop, rename or
    // retype one piece by text replacement.
    return "{" + Properties + R"(, "Groups": [{"GroupName": "G", "Items": [)" + Item + "]}]}";
}
// Every property with a valid value; cases replace one substring of it.
const QByteArray kProperties =
    R"("LangAuthor": "", "LangName": "", "LangComment": "", "LangCode": 0, "LangVersion": "1.2.3.4", "LangType": "ltMaster")";
// An item with only the CRCs and texts; the keys it leaves out take fresh-item values.
const QByteArray kItem = R"({"OValueCRC": 1, "OwnerCRC": 2, "OValue": "a", "TValue": "b"})";

// QByteArray::replace changes every match, so From should occur once in kProperties.
QByteArray WithProperty(const char* From, const char* To) {
    return Project(QByteArray(kProperties).replace(From, To), kItem);
}
// The case's item follows a valid one, which is why the expected messages name Items[1].
QByteArray WithItem(const char* Item) {
    return Project(kProperties, kItem + QByteArray(", ") + Item);
}

TEST(ProjectJson, KeepsAByteOrderMarkWrittenAsItIsInsideAString) {
    // As a hand-written file or an older to-json has it: the character itself, not the escape.
    QByteArray json = "{" + kProperties + R"(, "Groups": [
        {"GroupName": "@Menu", "Items": [{"OValueCRC": 1, "OwnerCRC": 2, "OValue": "@Open", "TValue": "a\"@"}]},
        {"GroupName": "Menu", "Items": [{"OValueCRC": 3, "OwnerCRC": 4, "OValue": "x", "TValue": "@"}]}]})";
    // Each @ stands for the three UTF-8 bytes of U+FEFF, spliced in after the text is built.
    json.replace('@', "\xEF\xBB\xBF");
    TQMLangProjectDB db;
    QString error;
    ASSERT_TRUE(ProjectDBFromJson(json, db, error)) << error.toStdString();
    ASSERT_EQ(db.GroupCount(), 2);
    EXPECT_EQ(db.GetValue(0)->GroupName, QStringLiteral("\uFEFFMenu"));
    EXPECT_EQ(db.GetValue(0, 0)->OValue, QStringLiteral("\uFEFFOpen"));
    // A mark right after an escaped quote must be kept too.
    EXPECT_EQ(db.GetValue(0, 0)->TValue, QStringLiteral("a\"\uFEFF"));
    EXPECT_EQ(db.GetValue(1)->GroupName, QStringLiteral("Menu"));
    EXPECT_EQ(db.GetValue(1, 0)->TValue, QStringLiteral("\uFEFF"));
}

class ProjectJsonErrors : public ::testing::TestWithParam<TQMBadJson> {};

TEST_P(ProjectJsonErrors, NameTheirPlace) {
    TQMLangProjectDB db;
    QString error;
    // Each case must be refused. Only the start of the message is compared, so a parse error need
    // only match its line and column prefix.
    EXPECT_FALSE(ProjectDBFromJson(GetParam().json, db, error));
    EXPECT_TRUE(error.startsWith(QString::fromUtf8(GetParam().error))) << error.toStdString();
}

// Parse errors report a line and column. Errors found after parsing name the offending key by its
// path, such as Groups[0].Items[1].OValueCRC. A byte-order mark in a key is not stripped, so the
// key is unknown. 2147483648 and 4294967296 are one past the signed and unsigned 32-bit ranges.
INSTANTIATE_TEST_SUITE_P(
    Cases, ProjectJsonErrors,
    ::testing::Values(
        TQMBadJson{"Empty", "", "line 1, column 1: "},
        TQMBadJson{"Cut", "{\n  \"LangAuthor\": \"x\",\n  \"LangName\": \"y", "line 3, column "},
        TQMBadJson{"TrailingComma", "{\"a\": 1,}", "line 1, column "},
        TQMBadJson{"InvalidUtf8", "{\"LangAuthor\": \"\xff\"}", "line 1, column "},
        TQMBadJson{"Array", "[]", "expected an object at the top level"},
        TQMBadJson{"MissingProperty",
                   Project(QByteArray(kProperties).replace(R"(, "LangType": "ltMaster")", ""), kItem),
                   "missing \"LangType\""},
        TQMBadJson{"UnknownProperty", WithProperty("\"LangName\"", "\"Language\""), "unknown key \"Language\""},
        TQMBadJson{"ByteOrderMarkInKey", WithProperty("\"LangName\"", "\"\xEF\xBB\xBFLangName\""),
                   "unknown key \"\xEF\xBB\xBFLangName\""},
        TQMBadJson{"AuthorNumber", WithProperty("\"LangAuthor\": \"\"", "\"LangAuthor\": 5"),
                   "LangAuthor: expected a string"},
        TQMBadJson{"CodeFraction", WithProperty("\"LangCode\": 0", "\"LangCode\": 1.5"),
                   "LangCode: expected a signed 32-bit integer"},
        TQMBadJson{"CodeTooBig", WithProperty("\"LangCode\": 0", "\"LangCode\": 2147483648"),
                   "LangCode: expected a signed 32-bit integer"},
        TQMBadJson{"CodeText", WithProperty("\"LangCode\": 0", "\"LangCode\": \"1031\""),
                   "LangCode: expected a signed 32-bit integer"},
        TQMBadJson{"VersionThreeParts", WithProperty("1.2.3.4", "1.2.3"), "LangVersion: expected a version"},
        TQMBadJson{"VersionPartTooBig", WithProperty("1.2.3.4", "1.2.3.256"), "LangVersion: expected a version"},
        TQMBadJson{"VersionSigned", WithProperty("1.2.3.4", "1.2.3.-4"), "LangVersion: expected a version"},
        TQMBadJson{"VersionNumber", WithProperty("\"1.2.3.4\"", "1.2"), "LangVersion: expected a version"},
        TQMBadJson{"Type", WithProperty("ltMaster", "master"), "LangType: expected \"ltMaster\" or \"ltChild\""},
        TQMBadJson{"GroupsObject", "{" + kProperties + R"(, "Groups": {}})", "Groups: expected an array"},
        TQMBadJson{"GroupNotObject", "{" + kProperties + R"(, "Groups": [{"GroupName": "G", "Items": []}, 3]})",
                   "Groups[1]: expected an object"},
        TQMBadJson{"GroupWithoutName", "{" + kProperties + R"(, "Groups": [{"Items": []}]})",
                   "Groups[0]: missing \"GroupName\""},
        TQMBadJson{"ItemsNotArray", "{" + kProperties + R"(, "Groups": [{"GroupName": "G", "Items": 1}]})",
                   "Groups[0].Items: expected an array"},
        TQMBadJson{"ItemNotObject", WithItem("[]"), "Groups[0].Items[1]: expected an object"},
        TQMBadJson{"HashNegative", WithItem(R"({"OValueCRC": -1, "OwnerCRC": 0, "OValue": "", "TValue": ""})"),
                   "Groups[0].Items[1].OValueCRC: expected an unsigned 32-bit integer"},
        TQMBadJson{"HashTooBig", WithItem(R"({"OValueCRC": 4294967296, "OwnerCRC": 0, "OValue": "", "TValue": ""})"),
                   "Groups[0].Items[1].OValueCRC: expected an unsigned 32-bit integer"},
        TQMBadJson{"HashFraction", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0.5, "OValue": "", "TValue": ""})"),
                   "Groups[0].Items[1].OwnerCRC: expected an unsigned 32-bit integer"},
        TQMBadJson{"HashText", WithItem(R"({"OValueCRC": "1", "OwnerCRC": 0, "OValue": "", "TValue": ""})"),
                   "Groups[0].Items[1].OValueCRC: expected an unsigned 32-bit integer"},
        TQMBadJson{"MissingOwner", WithItem(R"({"OValueCRC": 1, "OValue": "", "TValue": ""})"),
                   "Groups[0].Items[1]: missing \"OwnerCRC\""},
        TQMBadJson{"MissingTranslation", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": ""})"),
                   "Groups[0].Items[1]: missing \"TValue\""},
        TQMBadJson{"MisspeltKey",
                   WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "", "Coment": ""})"),
                   "Groups[0].Items[1]: unknown key \"Coment\""},
        TQMBadJson{"TextNull", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": null, "TValue": ""})"),
                   "Groups[0].Items[1].OValue: expected a string"},
        TQMBadJson{"ZeroCharacter", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "a\u0000b"})"),
                   "Groups[0].Items[1].TValue: a text cannot hold the character U+0000"},
        TQMBadJson{"CompleteText",
                   WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "", "IsTranslated": 1})"),
                   "Groups[0].Items[1].IsTranslated: expected true or false"},
        TQMBadJson{"FlagsText",
                   WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "", "Flags": "lfNewValue"})"),
                   "Groups[0].Items[1].Flags: expected an array"},
        TQMBadJson{"FlagUnknown", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "",
                   "Flags": ["lfNewValue", "lfNew"]})"),
                   "Groups[0].Items[1].Flags[1]: expected \"lfDontTranslate\", \"lfProVersion\" or \"lfNewValue\""},
        TQMBadJson{"FlagTwice", WithItem(R"({"OValueCRC": 1, "OwnerCRC": 0, "OValue": "", "TValue": "",
                   "Flags": ["lfProVersion", "lfProVersion"]})"),
                   "Groups[0].Items[1].Flags: \"lfProVersion\" is listed twice"}),
    [](const ::testing::TestParamInfo<TQMBadJson>& Info) { return std::string(Info.param.name); });

TEST(ProjectJson, ParseErrorColumnCountsCharacters) {
    // The parser stops after the stray "x", which follows two two-byte characters: that is
    // column 8 counted in characters, 10 counted in bytes. Two U+FEFF, which the reader turns into
    // escapes before parsing, count as two characters too.
    TQMLangProjectDB db;
    // Both inputs reuse the same db and error; each must fail and leave its own message in error.
    QString error;
    for (const char* json : {"\n[\"ää\" x", "\n[\"\xEF\xBB\xBF\xEF\xBB\xBF\" x"}) {
        ASSERT_FALSE(ProjectDBFromJson(QByteArray(json), db, error));
        EXPECT_TRUE(error.startsWith(QStringLiteral("line 2, column 8: "))) << error.toStdString();
    }
}

} // namespace
