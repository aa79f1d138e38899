/*
 * Tests the binary project format from both sides: saving through TQMLangProjectWriter and loading
 * through TQMLangProjectReader, to files and to QIODevices, with expected bytes built by hand
 * through the fixture's Head, Group and Item helpers. The tests rely on this layout: a 3089-byte
 * header and property block (four magic bytes, the group count, three 1024-byte text fields, a
 * 32-bit code, four version bytes and a type byte). Then, for each group, a 1028-byte record of
 * name and item count, followed by its 3084-byte item records. Each text field holds 512
 * little-endian UTF-16 code units and ends at the first zero unit. Further tests cover failed
 * saves that leave the old file untouched, damaged and lenient input, and the shared rule for
 * texts their fields cannot hold.
 */
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>
#include <iterator>
#include <utility>
#include <vector>

#include "tests/support/FailAfterDevice.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/Files.h"
#include "tests/support/Projects.h"

#ifdef Q_OS_UNIX
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#endif

namespace {

using Status = TQMLoadResult::Status;

class ProjectFile : public ::testing::Test {
protected:
    // Every test file goes into the fixture's own temporary folder, which QTemporaryDir removes
    // when the fixture is destroyed.
    QString Path(const QString& Name) const { return dir.filePath(Name); }

    // Save goes by file name; tests that need an in-memory device or the error text call the
    // buffer overload of SaveProjectDB directly.
    TQMWriteResult Save(const TQMLangProjectDB& db, const QString& file) {
        return TQMLangProjectWriter().SaveProjectDB(file, db);
    }
    TQMLoadResult Load(const QString& file, TQMLangProjectDB& db) {
        return TQMLangProjectReader().LoadProjectDB(file, db);
    }

    // The bytes of a header and property block for a project with the given group count.
    static QByteArray Head(qint32 groups, const QString& author = {}, char type = 0) {
        // Four magic bytes, the group count, then the author, name and comment fields. The name is
        // always "Name" and the comment empty, so only the author and the type byte vary. Size: 4
        // + 4 + 3 × 1024 + 4 + 4 + 1 = 3089.
        QByteArray b("QLP\x01", 4);
        b += Le32(quint32(groups));
        b += TextFieldBytes(author) + TextFieldBytes(QStringLiteral("Name")) + TextFieldBytes(QString());
        b += Le32(1031);
        b += QByteArray("\x04\x00\x01\x02", 4);
        // The type byte: the layout test writes 0xFF for a child project, and LenientBytes shows
        // that any other value loads as master.
        b += type;
        return b;
    }
    // A group record: its 1024-byte name field and its item count, 1028 bytes in all.
    static QByteArray Group(const QString& name, qint32 items) { return TextFieldBytes(name) + Le32(quint32(items)); }
    // An item record of 4 + 4 + 1024 + 1024 + 1 + 3 + 1024 = 3084 bytes: the two CRCs, the native
    // and translated texts, the done byte, three flag bytes and the comment. The defaults give an
    // untranslated item with no flags and no comment.
    static QByteArray Item(quint32 crc, quint32 owner, const QString& o, const QString& t, char done = 0,
                           QByteArray flags = QByteArray(3, '\0'), const QString& comment = {}) {
        return Le32(crc) + Le32(owner) + TextFieldBytes(o) + TextFieldBytes(t) + QByteArray(1, done) + flags +
               TextFieldBytes(comment);
    }

    QTemporaryDir dir;
};

TEST_F(ProjectFile, RoundTripKeepsEveryPropertyGroupAndItemField) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    ASSERT_TRUE(Save(db, Path(QStringLiteral("p.qlp"))));
    // The expected size implies three groups and four items in the filled project: 3089 + 3 × 1028
    // + 4 × 3084 = 18509 bytes.
    EXPECT_EQ(QFileInfo(Path(QStringLiteral("p.qlp"))).size(), 3089 + 1028 * 3 + 3084 * 4);
    TQMLangProjectDB loaded;
    const TQMLoadResult result = Load(Path(QStringLiteral("p.qlp")), loaded);
    EXPECT_TRUE(result) << result.Message().toStdString();
    // SameContent compares the whole model, so every property, group and item field must come back
    // unchanged.
    EXPECT_TRUE(SameContent(loaded, db));
}

TEST_F(ProjectFile, WrittenBytesMatchTheLayout) {
    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("Me");
    db.LangName = QStringLiteral("Name");
    db.LangCode = 1031;
    db.LangVersion = {4, 0, 1, 2};
    db.LangType = ltChild;
    // The first item fills every field the layout carries: a CRC with the high bit set, an owner
    // of 0xFFFFFFFF, the done flag and two flags.
    db.AddValue(QStringLiteral("G"), QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), 0xA1B2C3D4,
                0xFFFFFFFF, true, lfProVersion | lfNewValue);
    db.AddValue(QStringLiteral("G"), QStringLiteral("d"), QStringLiteral("e"), QString(), 5, 0, false, lfDontTranslate);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(buffer, db, error)) << error.toStdString();

    // Flags are three bytes in the order don't-translate, pro-version, new-value. So pro-version |
    // new-value gives 00 01 01, and don't-translate gives 01 00 00. The child type is the byte
    // 0xFF.
    const QByteArray expected = Head(1, QStringLiteral("Me"), char(0xFF)) + Group(QStringLiteral("G"), 2) +
                                Item(0xA1B2C3D4, 0xFFFFFFFF, QStringLiteral("a"), QStringLiteral("b"), 1,
                                     QByteArray("\x00\x01\x01", 3), QStringLiteral("c")) +
                                Item(5, 0, QStringLiteral("d"), QStringLiteral("e"), 0, QByteArray("\x01\x00\x00", 3));
    // 3089 + 1028 + 2 × 3084 = 10285. The ASSERT stops the test on a wrong length before the
    // byte-by-byte compare.
    ASSERT_EQ(buffer.data().size(), 10285);
    EXPECT_EQ(buffer.data(), expected);
}

TEST_F(ProjectFile, EmptyProjectIsHeaderAndPropertiesOnly) {
    TQMLangProjectDB db;
    db.LangName = QStringLiteral("Leer");
    db.LangType = ltChild;
    ASSERT_TRUE(Save(db, Path(QStringLiteral("e.qlp"))));
    const QByteArray bytes = ReadFile(Path(QStringLiteral("e.qlp")));
    // With no groups, the file is exactly the 3089-byte header and property block.
    ASSERT_EQ(bytes.size(), 3089);
    // Bytes 4 to 7 hold the group count as a little-endian 32-bit value.
    EXPECT_EQ(bytes.mid(4, 4), Le32(0));
    // The last byte of the block is the type; ltChild is written as 255.
    EXPECT_EQ(quint8(bytes[3088]), 255);
    TQMLangProjectDB loaded;
    EXPECT_TRUE(Load(Path(QStringLiteral("e.qlp")), loaded));
    EXPECT_EQ(loaded.GroupCount(), 0);
    EXPECT_EQ(loaded.LangName, QStringLiteral("Leer"));
    EXPECT_EQ(loaded.LangType, ltChild);
}

TEST_F(ProjectFile, TextFieldsHold511CodeUnitsAndRead512WithoutTerminator) {
    TQMLangProjectDB db;
    // 511 code units is the most a field can hold on save, since one of its 512 units is taken by
    // the terminator.
    db.AddValue(QStringLiteral("G"), TextOfLength(511), TextOfLength(511, u'y'), QString(), 1, 0, false, {});
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(buffer, db, error));
    const QByteArray bytes = buffer.data();
    // Offset of the first item's native text: the header and properties, one group record, then
    // the two 4-byte CRCs.
    const int oValue = 3089 + 1028 + 8;
    EXPECT_EQ(bytes.mid(oValue + 1020, 4), QByteArray("x\0\0\0", 4)); // last unit of text, then the terminator

    // A field whose 512 code units are all set loads as 512 code units.
    QByteArray file = Head(1) + Group(QStringLiteral("G"), 1) + Item(1, 0, QString(), QString());
    // 1024 bytes of 'z' fill all 512 code units with 0x7A7A, leaving no zero unit to end the text.
    QByteArray full(1024, 'z');
    file.replace(oValue, 1024, full);
    WriteFile(Path(QStringLiteral("512.qlp")), file);
    TQMLangProjectDB loaded;
    ASSERT_TRUE(Load(Path(QStringLiteral("512.qlp")), loaded));
    // With no terminator the reader stops at the end of the field, so the text is 512 units, one
    // more than a save accepts.
    EXPECT_EQ(loaded.GetValue(0, 0)->OValue.size(), 512);
}

// The field is read several code units at a time; a zero byte that is only half of a unit, or
// two zero bytes straddling two units, must not end the text, wherever in a word they fall.
TEST(TextField, EndsAtTheFirstZeroCodeUnitOnly) {
    // Each unit has a zero byte in its low half, its high half, or neither. Rotating the start
    // through all eight and taking lengths 0 to 13 puts each unit at many offsets next to
    // different neighbours. For example, 0x00FF followed by 0xFF00 gives the bytes FF 00 00 FF,
    // two adjacent zero bytes spread over two units.
    const char16_t units[] = {0x0001, 0x0100, 0x8000, 0x00FF, 0xFF00, 0xFFFF, 0x0080, 0x7F7F};
    std::vector<char> field(kTextFieldSize);
    for (int length = 0; length <= 13; ++length) {
        for (std::size_t start = 0; start < std::size(units); ++start) {
            QString text;
            for (int i = 0; i < length; ++i)
                text += QChar(units[(start + std::size_t(i)) % std::size(units)]);
            WriteTextField(field.data(), text);
            EXPECT_EQ(ReadTextField(field.data()), text) << "length " << length << ", start " << start;
        }
    }
    // Garbage after the terminator is not part of the text.
    WriteTextField(field.data(), QStringLiteral("abc"));
    // Byte 10 lies in code unit 5, two units past the terminator at unit 3 that follows "abc".
    field[10] = 'q';
    EXPECT_EQ(ReadTextField(field.data()), QStringLiteral("abc"));
}

// Saving, exporting and qmlang check judge texts by the same rule: each text its field cannot
// hold, in file order, and only the texts the output stores.
TEST(TextField, UnfitTextsAreFoundPartByPartForTheOutputThatStoresThem) {
    TQMLangProjectDB db;
    // 512 units is one over the limit, so the language name is unfit in a project file and in a
    // language file alike.
    db.LangName = TextOfLength(512);
    // A 600-unit group name, a 512-unit native text, a translation with an embedded U+0000 and a
    // 513-unit comment: four unfit texts in one item and its group.
    const pQMLangItem item =
        db.AddValue(TextOfLength(600, u'g'), TextOfLength(512), QStringLiteral("a") + QChar(0) + QStringLiteral("b"),
                    TextOfLength(513), 1, 0, false, {});
    const auto messages = [](const std::vector<TQMUnfitText>& Found) {
        QStringList lines;
        for (const TQMUnfitText& text : Found)
            lines << text.Message();
        return lines;
    };

    std::vector<TQMUnfitText> found;
    // Properties are checked on their own and reported with a "Properties:" prefix.
    FindUnfitProperties(db, found);
    EXPECT_EQ(messages(found),
              QStringList{QStringLiteral("Properties: the language name is longer than 511 characters (512)")});

    found.clear();
    // The numbers passed in are the ones the messages show: group 1 and String-7.
    FindUnfitGroupName(*db.GetValue(0), 1, TQMTextFieldSet::ProjectFile, found);
    FindUnfitItemTexts(*item, 7, TQMTextFieldSet::ProjectFile, found);
    // Findings come in file order: the group name, then the native text, the translation and the
    // comment.
    EXPECT_EQ(messages(found),
              (QStringList{QStringLiteral("Group 1: the group name is longer than 511 characters (600)"),
                           QStringLiteral("String-7: the native text is longer than 511 characters (512)"),
                           QStringLiteral("String-7: the translation contains a zero character"),
                           QStringLiteral("String-7: the comment is longer than 511 characters (513)")}));
    ASSERT_EQ(found.size(), 4u);
    // An embedded zero gets a kind of its own rather than TooLong.
    EXPECT_EQ(found[2].Kind, TQMUnfitText::TQMKind::ZeroCharacter);
    EXPECT_EQ(found[3].Kind, TQMUnfitText::TQMKind::TooLong);

    // A language file stores no group names, native texts or comments.
    found.clear();
    // With the language-file set only the translation is checked among these, so its zero
    // character is the one finding.
    FindUnfitGroupName(*db.GetValue(0), 1, TQMTextFieldSet::LanguageFile, found);
    FindUnfitItemTexts(*item, 7, TQMTextFieldSet::LanguageFile, found);
    EXPECT_EQ(messages(found), QStringList{QStringLiteral("String-7: the translation contains a zero character")});
    // CheckTextFields returns a single message here, the language name's, although the translation
    // is unfit too; it has no "Properties:" prefix.
    EXPECT_EQ(CheckTextFields(db, TQMTextFieldSet::LanguageFile),
              QStringLiteral("The language name is longer than 511 characters (512)"));
}

// Loads reuse the read block of the previous one; a small file after a large one (and the other
// way round) must still read exactly its own bytes.
TEST_F(ProjectFile, LoadsOfDifferentSizesInTurnReadTheirOwnContent) {
    TQMLangProjectDB large, small;
    for (int i = 0; i < 700; ++i) // over 2 MiB: more than one read block
        large.AddValue(QStringLiteral("G%1").arg(i / 100), QStringLiteral("native %1").arg(i),
                       QStringLiteral("translated %1").arg(i), QString(), quint32(i), 0, i % 2 == 0, {});
    FillEveryFieldProject(small);
    ASSERT_TRUE(Save(large, Path(QStringLiteral("large.qlp"))));
    ASSERT_TRUE(Save(small, Path(QStringLiteral("small.qlp"))));
    TQMLangProjectDB loaded;
    // Alternating large, small, large, small makes each load follow one of the other size.
    for (const bool isLarge : {true, false, true, false}) {
        ASSERT_TRUE(Load(Path(isLarge ? QStringLiteral("large.qlp") : QStringLiteral("small.qlp")), loaded));
        // An empty difference text means the loaded project matches the saved one; the bool is
        // streamed so a failure shows which file it was.
        EXPECT_EQ(ProjectDifference(loaded, isLarge ? large : small), QString()) << isLarge;
    }
}

// A translation equal to its native text is shared with it on load; one that only starts or
// ends the same way must still load as itself.
TEST_F(ProjectFile, TranslationsThatEqualOrExtendTheNativeTextLoadAsWritten) {
    const std::pair<QString, QString> cases[] = {{QStringLiteral("abc"), QStringLiteral("abc")},
                                                 {QStringLiteral("abc"), QStringLiteral("abcd")},
                                                 {QStringLiteral("abcd"), QStringLiteral("abc")},
                                                 {QString(), QString()},
                                                 {QStringLiteral("x"), QString()},
                                                 {QString(), QStringLiteral("x")},
                                                 {TextOfLength(511), TextOfLength(511)},
                                                 {TextOfLength(511), TextOfLength(510)}};
    // One group holding one item per case, all with CRC 1 and owner 0; Item writes an empty
    // comment.
    QByteArray file = Head(1) + Group(QStringLiteral("G"), qint32(std::size(cases)));
    for (const auto& [native, translated] : cases)
        file += Item(1, 0, native, translated);
    WriteFile(Path(QStringLiteral("shared.qlp")), file);
    TQMLangProjectDB loaded;
    ASSERT_TRUE(Load(Path(QStringLiteral("shared.qlp")), loaded));
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        EXPECT_EQ(loaded.GetValue(0, quint32(i))->OValue, cases[i].first) << i;
        EXPECT_EQ(loaded.GetValue(0, quint32(i))->TValue, cases[i].second) << i;
    }
    // Editing the shared translation leaves the native text alone.
    loaded.GetValue(0, 0)->TValue += QStringLiteral("!");
    EXPECT_EQ(loaded.GetValue(0, 0)->OValue, QStringLiteral("abc"));
}

// One too-long case. The field letter picks where the 512-unit text goes, and item is the
// zero-based index of the item it goes into, or -1 when none is used. Message is the exact Reason
// expected.
struct TooLongCase {
    const char* name;
    int item;
    const char* field;
    const char* message;
};

TEST_F(ProjectFile, TextThatDoesNotFitFailsBeforeWritingAndLeavesTheOldFile) {
    const QString file = Path(QStringLiteral("keep.qlp"));
    // These bytes must still be in the file after every failed save.
    WriteFile(file, QByteArray("previous contents"));
    const QString tooLong = TextOfLength(512);
    // Messages number items from 1, so index 0 is String-1 and index 1 is String-2.
    const TooLongCase cases[] = {
        {"native", 1, "o", "String-2: the native text is longer than 511 characters (512)"},
        {"translation", 0, "t", "String-1: the translation is longer than 511 characters (512)"},
        {"comment", 1, "c", "String-2: the comment is longer than 511 characters (512)"},
        {"author", -1, "a", "The author is longer than 511 characters (512)"},
        {"group", -1, "g", "Group 2: the group name is longer than 511 characters (512)"}};
    for (const TooLongCase& c : cases) {
        SCOPED_TRACE(c.name);
        TQMLangProjectDB db;
        // Two items in group G give indices 0 and 1. The group case adds a second group whose name
        // is too long, hence "Group 2".
        db.AddValue(QStringLiteral("G"), QStringLiteral("a"));
        db.AddValue(QStringLiteral("G"), QStringLiteral("b"));
        const QString f = QString::fromLatin1(c.field);
        if (f == u"g")
            db.AddValue(tooLong, QStringLiteral("c"));
        else if (f == u"a")
            db.LangAuthor = tooLong;
        else if (f == u"z")
            db.GetValue(0, quint32(c.item))->TValue = QStringLiteral("cut").insert(1, QChar(0));
        else {
            pQMLangItem item = db.GetValue(0, quint32(c.item));
            (f == u"o" ? item->OValue : f == u"t" ? item->TValue : item->Comment) = tooLong;
        }
        const TQMWriteResult result = Save(db, file);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Reason, QString::fromLatin1(c.message));
        EXPECT_EQ(ReadFile(file), QByteArray("previous contents"));
    }
    // After all cases, no temporary or partial file may be left beside keep.qlp.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QStringLiteral("keep.qlp")});
}

TEST_F(ProjectFile, FailedSaveLeavesTheExistingFileAndNoTemporaryFile) {
    const QString file = Path(QStringLiteral("keep.qlp"));
    TQMLangProjectDB old;
    old.AddValue(QStringLiteral("G"), QStringLiteral("old"));
    ASSERT_TRUE(Save(old, file));
    const QByteArray before = ReadFile(file);

    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    // Every limit passed to FailAfter must end in a failed save with "No space left on device".
    // 3089 is exactly the header and property block, and 5000 lies past the first group record,
    // which ends at 4117.
    for (qint64 limit : {0, 1, 100, 3089, 5000, 3089 + 1028 + 3084 * 2 + 7}) {
        SCOPED_TRACE(limit);
        TQMLangProjectWriter writer;
        writer.SetDeviceDecorator(FailAfter(limit));
        const TQMWriteResult result = writer.SaveProjectDB(file, db);
        EXPECT_FALSE(result);
        EXPECT_EQ(result.Reason, QStringLiteral("No space left on device"));
        EXPECT_EQ(ReadFile(file), before);
        // QDir::Hidden also lists dot files, so a hidden temporary file left by the failed save
        // would show up here.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QStringLiteral("keep.qlp")});
    }
}

TEST_F(ProjectFile, SaveIntoMissingOrUnwritableFolderFailsWithAReason) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    const TQMWriteResult missing = Save(db, Path(QStringLiteral("no/such/folder/p.qlp")));
    EXPECT_FALSE(missing);
    EXPECT_FALSE(missing.Reason.isEmpty());
    // Message must name the file, not only give the system's Reason.
    EXPECT_TRUE(missing.Message().contains(QStringLiteral("p.qlp")));
    // Even root cannot create files in /proc, so this stands for a read-only folder on any account.
    const TQMWriteResult readOnly = Save(db, QStringLiteral("/proc/qm-test.qlp"));
    EXPECT_FALSE(readOnly);
    EXPECT_FALSE(readOnly.Reason.isEmpty());
    // A path naming an existing folder cannot be saved over either.
    const TQMWriteResult folder = Save(db, dir.path());
    EXPECT_FALSE(folder);
}

// Expected outcome of loading one set of bytes: the status, and how many items end up in the
// project and in ItemsRead. propertiesRead says whether the property block was applied, which
// shows as the author becoming "Author".
struct BadFileCase {
    const char* name;
    QByteArray bytes;
    Status status;
    int items;
    bool propertiesRead;
};

// Reuses the ProjectFile fixture for its temporary folder and Path, with one BadFileCase per
// instance.
class BadFiles : public ProjectFile, public ::testing::WithParamInterface<BadFileCase> {};

TEST_P(BadFiles, LoadEndsAsTheRulesSayAndTellsWhatHappened) {
    const BadFileCase& c = GetParam();
    const QString file = Path(QStringLiteral("bad.qlp"));
    WriteFile(file, c.bytes);
    // The project starts with an author and an item of its own. The item count is always compared
    // with the case's, so items from before the load must be gone; the author changes only when
    // properties were read.
    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("kept");
    db.AddValue(QStringLiteral("old"), QStringLiteral("old"));
    const TQMLoadResult result = Load(file, db);
    EXPECT_EQ(result.status, c.status) << result.Message().toStdString();
    EXPECT_EQ(db.ValueCount(), c.items);
    EXPECT_EQ(result.ItemsRead, c.items);
    EXPECT_EQ(db.LangAuthor, c.propertiesRead ? QStringLiteral("Author") : QStringLiteral("kept"));
    // Every status other than Loaded must give a message that names the file.
    if (c.status != Status::Loaded) {
        EXPECT_TRUE(result.Message().contains(file)) << result.Message().toStdString();
    }
}

// A valid two-item project built by hand: one group G with items of CRC 0 and 1, owner 0, and all
// text fields empty except the author. Size: 3089 + 1028 + 2 × 3084 = 10285 bytes.
QByteArray TwoItems() {
    QByteArray b("QLP\x01", 4);
    // The group count, the author field, the name and comment fields as 2048 zero bytes, the code,
    // then the four version bytes and the type byte as five zeros.
    b += Le32(1) + TextFieldBytes(QStringLiteral("Author")) + QByteArray(2048, '\0') + Le32(0) + QByteArray(5, '\0');
    b += TextFieldBytes(QStringLiteral("G")) + Le32(2);
    for (int i = 0; i < 2; ++i)
        b += Le32(quint32(i)) + Le32(0) + QByteArray(3076, '\0');
    return b;
}

// Cut lengths are offsets into TwoItems. 8 + 1024 + 10 stops 10 bytes into the name field, yet the
// author still counts as read. 3089 + 500 stops inside the group record, and 3089 + 1028 + 3084 +
// 1500 stops halfway through the second item, so one item survives. The count cases overwrite the
// group count at offset 4 or the item count at 3089 + 1024. 0x7FFFFFFF runs out of file after both
// items and is damaged, while 0xFFFFFFFF loads as an empty project.
INSTANTIATE_TEST_SUITE_P(
    Cases, BadFiles,
    ::testing::Values(
        BadFileCase{"valid", TwoItems(), Status::Loaded, 2, true},
        BadFileCase{"empty", QByteArray(), Status::NotAProject, 0, false},
        BadFileCase{"shorterThanHeader", QByteArray("QLP\x01\x00", 5), Status::NotAProject, 0, false},
        BadFileCase{"wrongMagic", QByteArray("qlp") + TwoItems().mid(3), Status::NotAProject, 0, false},
        BadFileCase{"version2", QByteArray("QLP\x02") + TwoItems().mid(4), Status::NotAProject, 0, false},
        BadFileCase{"cutInProperties", TwoItems().left(8 + 1024 + 10), Status::Damaged, 0, true},
        BadFileCase{"cutInGroupRecord", TwoItems().left(3089 + 500), Status::Damaged, 0, true},
        BadFileCase{"cutInsideSecondItem", TwoItems().left(3089 + 1028 + 3084 + 1500), Status::Damaged, 1, true},
        BadFileCase{"countsBeyondTheFile", TwoItems().replace(4, 4, Le32(0x7FFFFFFF)), Status::Damaged, 2, true},
        BadFileCase{"hugeItemCount", TwoItems().replace(3089 + 1024, 4, Le32(0x7FFFFFFF)), Status::Damaged, 2, true},
        BadFileCase{"negativeCounts", TwoItems().replace(4, 4, Le32(0xFFFFFFFF)), Status::Loaded, 0, true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ProjectFile, MissingFileOrFolderIsNotFoundAndKeepsProperties) {
    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("kept");
    db.AddValue(QStringLiteral("G"), QStringLiteral("x"));
    TQMLoadResult result = Load(Path(QStringLiteral("missing.qlp")), db);
    EXPECT_EQ(result.status, Status::NotFound);
    // The items are cleared although nothing was read, while the properties stay as they were.
    EXPECT_EQ(db.GroupCount(), 0);
    EXPECT_EQ(db.LangAuthor, QStringLiteral("kept"));
    // A folder path also counts as not found, not as a file that cannot be opened.
    result = Load(dir.path(), db);
    EXPECT_EQ(result.status, Status::NotFound);
}

#ifdef Q_OS_UNIX
// A name that exists but cannot be opened for reading, even by root: a socket.
TEST_F(ProjectFile, FileThatCannotBeOpenedSaysWhy) {
    const QByteArray path = QFile::encodeName(Path(QStringLiteral("socket.qlp")));
    const int server = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // sun_path must hold the path and a zero terminator; the zero-initialised address supplies the
    // terminator.
    ASSERT_LT(std::size_t(path.size()), sizeof address.sun_path);
    std::copy(path.begin(), path.end(), address.sun_path);
    ASSERT_EQ(::bind(server, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);

    TQMLangProjectDB db;
    db.LangAuthor = QStringLiteral("kept");
    db.AddValue(QStringLiteral("G"), QStringLiteral("x"));
    const TQMLoadResult result = Load(Path(QStringLiteral("socket.qlp")), db);
    ::close(server);
    // The status tells an entry that exists but cannot be read apart from a missing one, and the
    // message names the kind of entry.
    EXPECT_EQ(result.status, Status::CannotOpen);
    EXPECT_EQ(result.Message(),
              QStringLiteral("Cannot open \"%1\": it is a socket, not a file").arg(Path(QStringLiteral("socket.qlp"))));
    // As with a missing file, the items are cleared and the properties kept.
    EXPECT_EQ(db.GroupCount(), 0);
    EXPECT_EQ(db.LangAuthor, QStringLiteral("kept"));
}
#endif

TEST_F(ProjectFile, LenientBytesLoadAndSaveBackNormalised) {
    // Three groups announced, author "A" and type byte 7.
    QByteArray bytes = Head(3, QStringLiteral("A"), char(7));
    bytes += Group(QStringLiteral("Empty"), 0);
    bytes += Group(QStringLiteral("menu"), 1) +
             Item(1, 0, QStringLiteral("a"), QStringLiteral("b"), 2, QByteArray("\x02\x00\x09", 3));
    bytes += Group(QStringLiteral("MENU"), 1) + Item(2, 0, QStringLiteral("c"), QStringLiteral("d"));
    const QString file = Path(QStringLiteral("lenient.qlp"));
    WriteFile(file, bytes);
    TQMLangProjectDB db;
    ASSERT_TRUE(Load(file, db));
    EXPECT_EQ(db.LangType, ltMaster); // any type byte but 255
    ASSERT_EQ(db.GroupCount(), 1);    // the empty record makes no group, the two spellings one
    EXPECT_EQ(db.GetValue(0)->GroupName, QStringLiteral("menu"));
    EXPECT_EQ(db.GetValue(0)->Items.size(), 2u);
    const pQMLangItem item = db.GetValue(0, 0);
    EXPECT_TRUE(item->IsTranslated);
    // Any nonzero flag byte sets its flag: the first and third bytes give don't-translate and
    // new-value.
    EXPECT_EQ(item->Flags, lfDontTranslate | lfNewValue);

    ASSERT_TRUE(Save(db, file));
    const QByteArray saved = ReadFile(file);
    // Start of the first item record. Its 8 bytes of CRCs and two 1024-byte text fields put the
    // done byte at +2056.
    const int record = 3089 + 1028;
    // Saved back, done is 1 and the flags are 01 00 01.
    EXPECT_EQ(saved.mid(record + 2056, 4), QByteArray("\x01\x01\x00\x01", 4));
    // The master type is written as 0.
    EXPECT_EQ(quint8(saved[3088]), 0);
}

TEST_F(ProjectFile, LoadFromDeviceReportsTheNameGiven) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(buffer, db, error));
    // Dropping the last byte cuts the fourth item's comment field, so three complete items remain.
    QByteArray cut = buffer.data().left(buffer.data().size() - 1);
    QBuffer in(&cut);
    in.open(QIODevice::ReadOnly);
    TQMLangProjectDB loaded;
    // A device has no file name, so the message can only show the name given here.
    const TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(in, loaded, QStringLiteral("stream"));
    EXPECT_TRUE(result.IsDamaged());
    EXPECT_EQ(result.ItemsRead, 3);
    EXPECT_EQ(result.Message(),
              QStringLiteral("\"stream\" is damaged: it ends inside a record after 3 complete strings"));
}

} // namespace
