/*
 * Checks the bytes the exporter writes: the language file, a 3098-byte header with fields at fixed
 * offsets ending in an item count, followed by a table of 1032-byte records stored raw or as a
 * zlib stream; the CSV export as UTF-16LE with a byte-order mark; and how SOURCE_DATE_EPOCH fixes
 * the export date in any time zone. Lng exports into a memory buffer and Inflate undoes
 * compression so raw and compressed tables can be compared. File exports run in a temporary
 * directory, where failure tests confirm a refused or interrupted export leaves the old file in
 * place.
 */
#include "files/ExportLangProjectDB.h"
#include "model/CRC32.h"
#include "model/LangProjectDB.h"

#include <QBuffer>
#include <QDir>
#include <QTemporaryDir>
#include <QtEndian>

#include <ctime>
#include <gtest/gtest.h>
#include <zlib.h>

#include "tests/support/FailAfterDevice.h"
#include "tests/support/FieldBytes.h"
#include "tests/support/Files.h"
#include "tests/support/Projects.h"

namespace {

// Inflates in 64 KiB steps until inflate stops returning Z_OK. Complete is true only when the
// stream ended and no input was left over, so a truncated stream or bytes trailing it leave it
// false while the return holds whatever was decoded.
QByteArray Inflate(const QByteArray& Stream, bool* Complete) {
    z_stream z{};
    inflateInit(&z);
    QByteArray out;
    char buf[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Stream.constData()));
    z.avail_in = uInt(Stream.size());
    int rc;
    do {
        z.next_out = reinterpret_cast<Bytef*>(buf);
        z.avail_out = sizeof buf;
        rc = inflate(&z, Z_NO_FLUSH);
        out.append(buf, qsizetype(sizeof buf - z.avail_out));
    } while (rc == Z_OK);
    *Complete = rc == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return out;
}

// A failed export is flagged by the EXPECT and still returns what was written; the fixed default
// date lets header bytes be compared with constant values.
QByteArray Lng(const TQMLangProjectDB& db, bool compress, bool official = false, QDate date = QDate(2024, 3, 5)) {
    TQMLangProjectExporter exporter;
    exporter.UseCompression = compress;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    EXPECT_TRUE(exporter.ProjectDBtoLng(buffer, db, official, date, error)) << error.toStdString();
    return buffer.data();
}

// Writes each UTF-16 code unit little-endian whatever the host's byte order, the encoding the CSV
// body uses after its byte-order mark.
QByteArray Utf16LE(const QString& s) {
    QByteArray b(s.size() * 2, '\0');
    qToLittleEndian<quint16>(s.utf16(), s.size(), b.data());
    return b;
}

TEST(LanguageFile, EmptyProjectGivesHeaderAndTheEightByteStream) {
    TQMLangProjectDB db;
    const QByteArray compressed = Lng(db, true);
    // 3098 header bytes plus an 8-byte zlib stream for the empty table; the raw file is the header
    // alone. Offset 3094 holds the item count, zero here.
    ASSERT_EQ(compressed.size(), 3106);
    EXPECT_EQ(compressed.mid(3094, 4), Le32(0));
    EXPECT_EQ(compressed.mid(3098), QByteArray("\x78\x01\x03\x00\x00\x00\x00\x01", 8));
    const QByteArray raw = Lng(db, false);
    EXPECT_EQ(raw.size(), 3098);
    // Raw and compressed files differ in the fourth magic byte, which is why later header
    // comparisons start at offset 4.
    EXPECT_EQ(raw.left(8), QByteArray("QLF\x03\x00\x00\x00\x00", 8));
    EXPECT_EQ(compressed.left(8), QByteArray("QLF\x0B\x00\x00\x00\x00", 8));
}

TEST(LanguageFile, HeaderFieldsSitAtTheirOffsets) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    // Offsets trace the layout: 8 magic bytes, a type byte at 8, the language id at 9, three
    // 1024-byte text fields at 13, 1037 and 2061, the date at 3085, further fields at 3089 and
    // 3093, and the item count at 3094, ending at 3098.
    const QByteArray f = Lng(db, false, true);
    EXPECT_EQ(quint8(f[8]), 0xFF); // child
    EXPECT_EQ(f.mid(9, 4), Le32(1031));
    EXPECT_EQ(f.mid(13, 1024), TextFieldBytes(db.LangAuthor));
    EXPECT_EQ(f.mid(1037, 1024), TextFieldBytes(db.LangName));
    EXPECT_EQ(f.mid(2061, 1024), TextFieldBytes(db.LangComment));
    EXPECT_EQ(f.mid(3085, 4), QByteArray("\x05\x03\xE8\x07", 4));
    EXPECT_EQ(f.mid(3089, 4), QByteArray("\x04\x00\x01\x02", 4));
    EXPECT_EQ(quint8(f[3093]), 1);
    // FillEveryFieldProject adds four items, the count here and the four records the next test
    // expects.
    EXPECT_EQ(f.mid(3094, 4), Le32(4));
    db.LangType = ltMaster;
    db.LangAuthor.clear();
    // Second pass with the master type, an empty author and a date five years before year 1; the
    // empty field becomes 1024 zero bytes.
    const QByteArray m = Lng(db, false, false, QDate(1, 1, 1).addYears(-5));
    EXPECT_EQ(quint8(m[8]), 0x00);
    EXPECT_EQ(m.mid(13, 1024), QByteArray(1024, '\0'));
    EXPECT_EQ(quint8(m[3093]), 0);
    EXPECT_EQ(m.mid(3087, 2), QByteArray("\x01\x00", 2)); // a year below 1 is clamped
}

TEST(LanguageFile, ItemTableIsTheSameRecordsRawOrCompressed) {
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    // 511 characters is the longest translation the exporter accepts; the field is 1024 bytes, 512
    // UTF-16 units, and the check below reads its last unit at 3098 + 8 + 1022.
    db.GetValue(0, 0)->TValue = TextOfLength(511);
    const QByteArray raw = Lng(db, false);
    // Each record is 4 + 4 + 1024 = 1032 bytes: OValueCRC, OwnerCRC and the translation field, in
    // group order.
    ASSERT_EQ(raw.size(), 3098 + 1032 * 4);
    QByteArray expected;
    for (int g = 0; g < db.GroupCount(); ++g)
        for (const pQMLangItem item : db.GetValue(quint32(g))->Items)
            expected += Le32(item->OValueCRC) + Le32(item->OwnerCRC) + TextFieldBytes(item->TValue);
    EXPECT_EQ(raw.mid(3098), expected);
    EXPECT_EQ(raw.mid(3098 + 8 + 1022, 2), QByteArray(2, '\0')); // 511 units leave the last unit zero

    const QByteArray compressed = Lng(db, true);
    // Compression changes only the fourth header byte and what follows the header; the table must
    // inflate back to exactly the raw records.
    EXPECT_EQ(compressed.left(3098).mid(4), raw.left(3098).mid(4));
    EXPECT_EQ(compressed.mid(3098, 2), QByteArray("\x78\x01", 2));
    bool complete = false;
    EXPECT_EQ(Inflate(compressed.mid(3098), &complete), expected);
    EXPECT_TRUE(complete);
}

TEST(LanguageFile, LargeTableInflatesBackExactly) {
    TQMLangProjectDB db;
    // 3000 items over nine groups give a table of 3000 × 1032 = 3,096,000 bytes, far more than
    // Inflate's 64 KiB buffer, so many inflate rounds run.
    for (int i = 0; i < 3000; ++i)
        db.AddValue(QStringLiteral("G%1").arg(i % 9), QStringLiteral("Text number %1").arg(i));
    const QByteArray f = Lng(db, true);
    bool complete = false;
    const QByteArray table = Inflate(f.mid(3098), &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(table, Lng(db, false).mid(3098));
}

class ExportFiles : public ::testing::Test {
protected:
    QString Path(const QString& n) const { return dir.filePath(n); }
    QTemporaryDir dir;
};

// Sets an environment variable (null: unsets it) until the end of the scope.
class ScopedEnvironment {
public:
    // Records the old value and whether it was set, so a variable that was set but empty comes
    // back set. Name is kept as a pointer and must outlive the object.
    ScopedEnvironment(const char* Name, const char* Value)
        : FName(Name), FOld(qgetenv(Name)), FWasSet(qEnvironmentVariableIsSet(Name)) {
        Set(Value);
    }
    ~ScopedEnvironment() { Set(FWasSet ? FOld.constData() : nullptr); }

private:
    void Set(const char* Value) {
        if (Value != nullptr)
            qputenv(FName, Value);
        else
            qunsetenv(FName);
        tzset(); // TZ is read again only when asked to
    }
    const char* FName;
    QByteArray FOld;
    bool FWasSet;
};

TEST_F(ExportFiles, DateIsTheUtcDateOfSourceDateEpochInEveryTimeZone) {
    const struct {
        const char* epoch;
        QDate date;
    } cases[] = {{"1709596800", QDate(2024, 3, 5)}, // 00:00:00 UTC
                 {"1709683199", QDate(2024, 3, 5)}, // 23:59:59 UTC
                 {"0", QDate(1970, 1, 1)},
                 {"-1", QDate(1969, 12, 31)}};
    // Twelve hours behind UTC and fourteen ahead: at those moments both are on another day.
    for (const char* zone : {"UTC0", "QMWEST+12", "QMEAST-14"}) {
        // In QMWEST+12, 00:00 UTC on 5 March is noon on 4 March local time; in QMEAST-14, 23:59:59
        // UTC is 13:59:59 on 6 March. Both must still give the UTC date.
        const ScopedEnvironment timeZone("TZ", zone);
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(zone) + " " + c.epoch);
            // Locals are destroyed in reverse order, so SOURCE_DATE_EPOCH is restored before TZ.
            const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", c.epoch);
            QDate date;
            QString error;
            EXPECT_TRUE(SourceDateEpochDate(date, error)) << error.toStdString();
            EXPECT_EQ(date, c.date);
            // ExportDate must follow the valid variable exactly as SourceDateEpochDate does.
            EXPECT_EQ(ExportDate(), c.date);
        }
        const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", "1709596800");
        TQMLangProjectDB db;
        ASSERT_TRUE(TQMLangProjectExporter().ProjectDBtoLng(Path(QStringLiteral("a.lng")), db, false));
        // The file export reads the epoch on its own: its date bytes must equal those the buffer
        // export wrote for 2024-03-05.
        EXPECT_EQ(ReadFile(Path(QStringLiteral("a.lng"))).mid(3085, 4), QByteArray("\x05\x03\xE8\x07", 4));
    }
    // With the variable unset, SourceDateEpochDate succeeds but leaves a null date, and ExportDate
    // falls back to today.
    const ScopedEnvironment unset("SOURCE_DATE_EPOCH", nullptr);
    QDate date;
    QString error;
    EXPECT_TRUE(SourceDateEpochDate(date, error));
    EXPECT_TRUE(date.isNull());
    EXPECT_EQ(ExportDate(), QDate::currentDate());
}

TEST_F(ExportFiles, MalformedSourceDateEpochIsNamedAndTheEditorUsesToday) {
    // Every non-canonical form is refused: fractions, trailing or leading junk, signs, exponents,
    // the empty string and values beyond 64 bits; even the largest 64-bit value is refused.
    for (const char* value : {"1709596800.0", "1709596800abc", "", " 1709596800", "+1709596800", "-", "1e9",
                              "99999999999999999999", "9223372036854775807"}) {
        SCOPED_TRACE(value);
        const ScopedEnvironment epoch("SOURCE_DATE_EPOCH", value);
        // Starts non-null to show that a failure clears the date.
        QDate date(2000, 1, 1);
        QString error;
        EXPECT_FALSE(SourceDateEpochDate(date, error));
        EXPECT_TRUE(date.isNull());
        EXPECT_EQ(error, QStringLiteral("SOURCE_DATE_EPOCH is \"%1\", not a whole number of seconds since 1970-01-01 "
                                        "00:00 UTC")
                             .arg(QLatin1StringView(value)));
        // A bad value does not block exports: the date falls back to today.
        EXPECT_EQ(ExportDate(), QDate::currentDate());
    }
}

TEST_F(ExportFiles, FailedExportsKeepTheOldFileAndSayWhy) {
    const QString lng = Path(QStringLiteral("old.lng"));
    const QString csv = Path(QStringLiteral("old.csv"));
    WriteFile(lng, "old lng");
    WriteFile(csv, "old csv");
    TQMLangProjectDB db;
    FillEveryFieldProject(db);
    // 600 characters exceed the 511 limit, so the export refuses and names the string and the
    // length.
    db.GetValue(1, 0)->TValue = TextOfLength(600);
    TQMWriteResult result = TQMLangProjectExporter().ProjectDBtoLng(lng, db, false);
    EXPECT_FALSE(result);
    EXPECT_EQ(result.Reason, QStringLiteral("String-3: the translation is longer than 511 characters (600)"));
    // A native text or comment that long is not part of a language file.
    db.GetValue(1, 0)->TValue = QStringLiteral("ok");
    db.GetValue(1, 0)->Comment = TextOfLength(600);
    EXPECT_TRUE(TQMLangProjectExporter().ProjectDBtoLng(Path(QStringLiteral("new.lng")), db, false));

    // FailAfter limits of 0, 5, 3097 and 3100 for the language file and a fortieth of each (0, 0,
    // 77, 77) for the CSV; every interrupted export must fail without touching the old files.
    for (qint64 limit : {0, 5, 3097, 3100}) {
        TQMLangProjectExporter exporter;
        exporter.SetDeviceDecorator(FailAfter(limit));
        EXPECT_FALSE(exporter.ProjectDBtoLng(lng, db, false));
        exporter.SetDeviceDecorator(FailAfter(limit / 40));
        EXPECT_FALSE(exporter.ProjectDBtoCSV(csv, db));
    }
    EXPECT_EQ(ReadFile(lng), QByteArray("old lng"));
    EXPECT_EQ(ReadFile(csv), QByteArray("old csv"));
    // Exactly three files remain, hidden ones included: old.lng, old.csv and new.lng, so failed
    // exports leave nothing behind.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), 3);

    // Exporting into a missing directory fails and does not create it.
    EXPECT_FALSE(TQMLangProjectExporter().ProjectDBtoLng(Path(QStringLiteral("none/x.lng")), db, false));
    EXPECT_FALSE(TQMLangProjectExporter().ProjectDBtoCSV(Path(QStringLiteral("none/x.csv")), db));
    EXPECT_FALSE(QFileInfo::exists(Path(QStringLiteral("none"))));
}

TEST(Csv, KeyIsTheHashOfBothHashesAsUnsignedDecimals) {
    // The key hashes both numbers written as unsigned decimals and concatenated: 12 and 345 give
    // "12345", and 0xFFFFFFFF with 0x80000000 give "4294967295" then "2147483648", with no minus
    // sign.
    EXPECT_EQ(CsvKey(12, 345), StringCRC(QByteArray("12345")));
    EXPECT_EQ(CsvKey(12, 0), StringCRC(QByteArray("120")));
    EXPECT_EQ(CsvKey(0xFFFFFFFF, 0x80000000), StringCRC(QByteArray("42949672952147483648")));
}

TEST(Csv, BytesOfASmallProject) {
    TQMLangProjectDB db;
    db.AddValue(QStringLiteral("G"), QStringLiteral("One\rTwo\rThree"), QStringLiteral("a\r\nb;\"c\""), QString(), 12,
                345, false, {});
    db.AddValue(QStringLiteral("H"), QStringLiteral("x"), QStringLiteral("y"), QStringLiteral("note\rkept"), 0xFFFFFFFF,
                0xFFFFFFFF, true, lfNewValue);
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(TQMLangProjectExporter().ProjectDBtoCSV(buffer, db, error));
    // Rows are key;text;translation;comment ending in CR LF. A CR in text or translation becomes "
    // #PARA " while an LF after it stays, semicolons and quotes are written unquoted, the comment
    // keeps its CR, and an empty comment still leaves the trailing semicolon.
    const QString lines = QString::number(CsvKey(12, 345)) +
                          QStringLiteral(";One #PARA Two #PARA Three;a #PARA \nb;\"c\";\r\n") +
                          QString::number(CsvKey(0xFFFFFFFF, 0xFFFFFFFF)) + QStringLiteral(";x;y;note\rkept\r\n");
    EXPECT_EQ(buffer.data(), QByteArray("\xFF\xFE", 2) + Utf16LE(lines));
}

TEST(Csv, ProjectWithoutItemsIsJustTheByteOrderMark) {
    TQMLangProjectDB db;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QString error;
    ASSERT_TRUE(TQMLangProjectExporter().ProjectDBtoCSV(buffer, db, error));
    // No items means no rows and no header line, only the two-byte byte-order mark.
    EXPECT_EQ(buffer.data(), QByteArray("\xFF\xFE", 2));
}

} // namespace
