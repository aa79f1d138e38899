/*
 * Tests the per-project ignore file, which lies beside the project as "<project>.checks.json". It
 * holds ignored findings keyed by the native-text hash, the owner hash and the check id, the
 * checks that are switched off, and the group names that count as one menu. Save writes a fixed
 * JSON layout, and Load reads it back into an equal object. A missing file loads as empty without
 * error. A damaged file is reported with its path and reason, loads as empty, and is overwritten
 * by Save only when the force flag is passed.
 */
#include "files/CheckIgnores.h"

#include "model/LangProjectDB.h"
#include "operations/StringChecks.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "tests/support/Files.h"
#include "tests/support/Printers.h"

namespace {

class CheckIgnores : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }

    QTemporaryDir FDir;
    // The fields are, in order, the native-text hash, the owner hash, the native text and the
    // translation; the expected JSON below shows the first three.
    TQMLangItem FPrint{1406068743, 0, QStringLiteral("&Print..."), QStringLiteral("Drucken..."), true, {}, {}};
    // The native text and translation are equal, as a string that the identical check would flag.
    TQMLangItem FLasso{2000, 77, QStringLiteral("Lasso"), QStringLiteral("Lasso"), true, {}, {}};
};

TEST_F(CheckIgnores, LivesBesideTheProject) {
    // The suffix is appended to the full project name, extension included.
    EXPECT_EQ(CheckIgnoresPath(QStringLiteral("/work/de/german.qlp")),
              QStringLiteral("/work/de/german.qlp.checks.json"));
}

TEST_F(CheckIgnores, MatchesTheStringByBothHashesAndTheCheck) {
    TQMCheckIgnores ignores;
    // AddIgnore returns true only when it adds an entry; the same item and check a second time
    // returns false.
    EXPECT_TRUE(ignores.AddIgnore(FLasso, kCheckIdentical));
    EXPECT_FALSE(ignores.AddIgnore(FLasso, kCheckIdentical)); // once is enough
    EXPECT_TRUE(ignores.IsIgnored(FLasso, kCheckIdentical));
    EXPECT_FALSE(ignores.IsIgnored(FLasso, kCheckInconsistent));
    TQMLangItem otherOwner = FLasso;
    // A different owner hash makes a different key, even when the native-text hash is the same.
    otherOwner.OwnerCRC = 78;
    EXPECT_FALSE(ignores.IsIgnored(otherOwner, kCheckIdentical));
    // The native text is only a note for readers: the hashes decide.
    TQMLangItem sameHashes = FLasso;
    sameHashes.OValue = QStringLiteral("Lasso tool");
    EXPECT_TRUE(ignores.IsIgnored(sameHashes, kCheckIdentical));
    // RemoveIgnore returns whether an entry was removed, so the second call returns false.
    EXPECT_TRUE(ignores.RemoveIgnore(FLasso, kCheckIdentical));
    EXPECT_FALSE(ignores.RemoveIgnore(FLasso, kCheckIdentical));
    EXPECT_FALSE(ignores.IsIgnored(FLasso, kCheckIdentical));
    EXPECT_TRUE(ignores.IsEmpty());
}

TEST_F(CheckIgnores, WrittenAndReadBack) {
    TQMCheckIgnores ignores;
    // The note has quotes and a non-ASCII arrow, which test both escaping and UTF-8 output.
    ignores.AddIgnore(FPrint, kCheckAccelerator, QStringLiteral("German menus \"Datei\" → no key"));
    ignores.AddIgnore(FLasso, kCheckIdentical);
    ignores.SetSwitchedOff(kCheckDoubleSpace, true);
    ASSERT_TRUE(ignores.Save(Path("german.qlp.checks.json")));
    // Expected layout: SwitchedOff first, then Ignored with one entry per line in insertion order.
    // Note appears only when one was given, quotes are escaped and the arrow is written as it is.
    EXPECT_EQ(QString::fromUtf8(ReadFile(Path("german.qlp.checks.json"))),
              QStringLiteral("{\n"
                             "    \"SwitchedOff\": [\"double-space\"],\n"
                             "    \"Ignored\": [\n"
                             "        {\"OValueCRC\": 1406068743, \"OwnerCRC\": 0, \"Check\": \"accelerator\", "
                             "\"OValue\": \"&Print...\", \"Note\": \"German menus \\\"Datei\\\" → no key\"},\n"
                             "        {\"OValueCRC\": 2000, \"OwnerCRC\": 77, \"Check\": \"identical\", \"OValue\": "
                             "\"Lasso\"}\n"
                             "    ]\n"
                             "}\n"));
    TQMCheckIgnores back;
    QString error;
    ASSERT_TRUE(back.Load(Path("german.qlp.checks.json"), error)) << error.toStdString();
    EXPECT_EQ(back, ignores);
    EXPECT_TRUE(back.IsIgnored(FPrint, kCheckAccelerator));
    EXPECT_TRUE(back.IsSwitchedOff(kCheckDoubleSpace));
    EXPECT_FALSE(back.IsSwitchedOff(kCheckAccelerator));
    // Ignores() keeps insertion order, so index 0 is the FPrint entry.
    EXPECT_EQ(back.Ignores()[0].Note, QStringLiteral("German menus \"Datei\" → no key"));
}

TEST_F(CheckIgnores, HandWrittenFileWithOptionalPartsLeftOut) {
    // Starts with a UTF-8 byte order mark, leaves out SwitchedOff, OValue and Note, and uses
    // 4294967295, the largest unsigned 32-bit value.
    WriteFile(Path("p.checks.json"), "\xEF\xBB\xBF{ \"Ignored\": [ { \"OValueCRC\": 4294967295, \"OwnerCRC\": 0, "
                                     "\"Check\": \"a-check-of-a-later-version\" } ] }");
    TQMCheckIgnores ignores;
    QString error;
    ASSERT_TRUE(ignores.Load(Path("p.checks.json"), error)) << error.toStdString();
    // The overload taking raw hashes and a check id matches an id that no check constant names.
    EXPECT_TRUE(ignores.IsIgnored(4294967295u, 0, u"a-check-of-a-later-version"));
    EXPECT_TRUE(ignores.SwitchedOff().isEmpty());
    // Kept for the version that knows it.
    ASSERT_TRUE(ignores.Save(Path("p.checks.json")));
    TQMCheckIgnores back;
    ASSERT_TRUE(back.Load(Path("p.checks.json"), error));
    EXPECT_EQ(back, ignores);
}

// The groups that are one menu: written only when there is one, read back, set and unset.
TEST_F(CheckIgnores, OneMenuGroupsWrittenAndReadBack) {
    TQMCheckIgnores ignores;
    // SetOneMenu returns true only when it changes the set, so adding "File menu" again returns
    // false.
    EXPECT_TRUE(ignores.SetOneMenu(QStringLiteral("File menu"), true));
    EXPECT_TRUE(ignores.SetOneMenu(QStringLiteral("Print \"dialog\""), true));
    EXPECT_FALSE(ignores.SetOneMenu(QStringLiteral("File menu"), true));
    EXPECT_FALSE(ignores.IsEmpty());
    ASSERT_TRUE(ignores.Save(Path("m.qlp.checks.json")));
    // OneMenu sits between SwitchedOff and Ignored, and both of those are written even when empty.
    EXPECT_EQ(QString::fromUtf8(ReadFile(Path("m.qlp.checks.json"))),
              QStringLiteral("{\n"
                             "    \"SwitchedOff\": [],\n"
                             "    \"OneMenu\": [\"File menu\", \"Print \\\"dialog\\\"\"],\n"
                             "    \"Ignored\": []\n"
                             "}\n"));
    TQMCheckIgnores back;
    QString error;
    ASSERT_TRUE(back.Load(Path("m.qlp.checks.json"), error)) << error.toStdString();
    EXPECT_EQ(back, ignores);
    EXPECT_TRUE(back.IsOneMenu(u"Print \"dialog\""));
    EXPECT_FALSE(back.IsOneMenu(u"file menu")); // names match exactly
    // Unsetting returns true once, then false once the name is gone.
    EXPECT_TRUE(back.SetOneMenu(QStringLiteral("File menu"), false));
    EXPECT_EQ(back.OneMenuGroups(), QStringList{QStringLiteral("Print \"dialog\"")});
    EXPECT_FALSE(back.SetOneMenu(QStringLiteral("File menu"), false));
}

TEST_F(CheckIgnores, MissingFileIsEmptyAndNoError) {
    TQMCheckIgnores ignores;
    ignores.AddIgnore(FLasso, kCheckIdentical);
    QString error;
    // Loading a missing file also clears what the object held before, so the earlier FLasso ignore
    // is gone.
    EXPECT_TRUE(ignores.Load(Path("none.qlp.checks.json"), error));
    EXPECT_TRUE(error.isEmpty());
    EXPECT_TRUE(ignores.IsEmpty());
}

// The name becomes the suffix of each generated test's name; the reason is the text expected after
// the path in the error.
struct TQMDamageCase {
    const char* name;
    QByteArray content;
    const char* reason;
};

class DamagedIgnoreFiles : public ::testing::TestWithParam<TQMDamageCase> {};

// A damaged file is reported with its name and reason, read as empty, and never overwritten
// unless the caller says the user agreed.
TEST_P(DamagedIgnoreFiles, AreReportedAndNotOverwritten) {
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("p.qlp.checks.json"));
    WriteFile(path, GetParam().content);
    TQMCheckIgnores ignores;
    QString error;
    EXPECT_FALSE(ignores.Load(path, error));
    EXPECT_EQ(error,
              QStringLiteral("\"%1\" is not a valid ignore file: %2").arg(path, QString::fromUtf8(GetParam().reason)));
    EXPECT_TRUE(ignores.IsEmpty());

    TQMLangItem item{1, 2, QStringLiteral("Lasso"), QStringLiteral("Lasso"), true, {}, {}};
    ignores.AddIgnore(item, kCheckIdentical);
    // Saving to the path of the damaged file is refused, and the message begins with the path and
    // the reason.
    const TQMWriteResult refused = ignores.Save(path);
    EXPECT_FALSE(refused);
    EXPECT_TRUE(refused.Message().startsWith(
        QStringLiteral("Cannot write \"%1\": the file there is not a valid ignore file and was left as it is")
            .arg(path)))
        << refused.Message().toStdString();
    // The damaged file must be left byte for byte as it was.
    EXPECT_EQ(ReadFile(path), GetParam().content);

    // The second argument says the user agreed; only then is the damaged file replaced, and the
    // result reads back equal.
    ASSERT_TRUE(ignores.Save(path, true));
    TQMCheckIgnores back;
    ASSERT_TRUE(back.Load(path, error));
    EXPECT_EQ(back, ignores);
}

// Misspelt keys are refused at both levels rather than skipped: "Ignores" at the top, lowercase
// "note" in an entry. 4294967296 is one past the 32-bit range, a hash written as text is refused,
// and errors in lists name the index. The last case starts with bytes that are not valid UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedIgnoreFiles,
    ::testing::Values(
        TQMDamageCase{"Truncated", "{\"Ignored\": [{\"OValueCRC\": 1,", "line 1: unterminated object"},
        TQMDamageCase{"NotAnObject", "[]", "expected an object at the top level"},
        TQMDamageCase{"MisspeltKey", "{\"Ignores\": []}", "unknown key \"Ignores\""},
        TQMDamageCase{"HashOutOfRange",
                      "{\"Ignored\": [{\"OValueCRC\": 4294967296, \"OwnerCRC\": 0, \"Check\": \"x\"}]}",
                      "Ignored[0].OValueCRC: expected an unsigned 32-bit integer"},
        TQMDamageCase{"HashAsText", "{\"Ignored\": [{\"OValueCRC\": \"12\", \"OwnerCRC\": 0, \"Check\": \"x\"}]}",
                      "Ignored[0].OValueCRC: expected an unsigned 32-bit integer"},
        TQMDamageCase{"NoCheck", "{\"Ignored\": [{\"OValueCRC\": 1, \"OwnerCRC\": 0}]}",
                      "Ignored[0].Check: expected a string"},
        TQMDamageCase{"UnknownEntryKey",
                      "{\"Ignored\": [{\"OValueCRC\": 1, \"OwnerCRC\": 0, \"Check\": \"x\", \"note\": \"y\"}]}",
                      "Ignored[0]: unknown key \"note\""},
        TQMDamageCase{"SwitchedOffNotAList", "{\"SwitchedOff\": \"identical\"}",
                      "SwitchedOff: expected a list of check ids"},
        TQMDamageCase{"OneMenuNotAList", "{\"OneMenu\": \"File\"}", "OneMenu: expected a list of group names"},
        TQMDamageCase{"OneMenuNotAName", "{\"OneMenu\": [\"File\", 3]}", "OneMenu[1]: expected a group name"},
        TQMDamageCase{"NotUtf8Json", "\xFF\xFE{}", "line 1: illegal value"}),
    [](const ::testing::TestParamInfo<TQMDamageCase>& Info) { return std::string(Info.param.name); });

// Replacing a file that is already valid needs no force flag.
TEST_F(CheckIgnores, SaveWritesANewFileAndReplacesAValidOne) {
    TQMCheckIgnores ignores;
    ignores.AddIgnore(FLasso, kCheckIdentical);
    ASSERT_TRUE(ignores.Save(Path("a.checks.json")));
    ignores.SetSwitchedOff(kCheckIdentical, true);
    ASSERT_TRUE(ignores.Save(Path("a.checks.json")));
    TQMCheckIgnores back;
    QString error;
    ASSERT_TRUE(back.Load(Path("a.checks.json"), error));
    EXPECT_TRUE(back.IsSwitchedOff(kCheckIdentical));
    // SetSwitchedOff, like SetOneMenu, returns true only when the state actually changes.
    EXPECT_FALSE(ignores.SetSwitchedOff(kCheckIdentical, true));
    EXPECT_TRUE(ignores.SetSwitchedOff(kCheckIdentical, false));
}

TEST_F(CheckIgnores, AFolderInThePlaceOfTheFileIsAnError) {
    // Unlike a missing file, a folder in the file's place makes Load fail, with the path in the
    // error.
    ASSERT_TRUE(QDir(FDir.path()).mkdir(QStringLiteral("p.qlp.checks.json")));
    TQMCheckIgnores ignores;
    QString error;
    EXPECT_FALSE(ignores.Load(Path("p.qlp.checks.json"), error));
    EXPECT_TRUE(error.contains(QStringLiteral("p.qlp.checks.json"))) << error.toStdString();
}

} // namespace
