// TMX 1.4b in and out: files made by hand as other tools write them, a round trip, and every way
// a file can be unusable.
#include "files/TmxFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include "tests/support/Files.h"

namespace {

// Each test gets a fresh temporary folder, which is removed with the fixture, so files written
// under Path do not carry over between tests.
class Tmx : public ::testing::Test {
protected:
    // Every test reads and writes memory.tmx unless it gives another name.
    QString Path(const char* Name = "memory.tmx") const { return FDir.filePath(QString::fromUtf8(Name)); }
    // Reads the file; the units, or the error as "ERROR: ...".
    std::vector<TQMTmxUnit> Read(QString& Error) const {
        std::vector<TQMTmxUnit> units;
        // On failure the units already gathered are cleared, so a test sees either all units or
        // none.
        if (!ReadTmx(
                Path(),
                [&units](const TQMTmxUnit& Unit, QString&) {
                    // Returning true lets the reader go on to the next unit.
                    units.push_back(Unit);
                    return true;
                },
                Error))
            units.clear();
        return units;
    }
    QTemporaryDir FDir;
};

// As an OmegaT project memory looks: a DOCTYPE, srclang on the header, the language in xml:lang,
// dates on the tuv, inline codes in the segment.
const char kOmegaStyle[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<!DOCTYPE tmx SYSTEM "tmx11.dtd">
<tmx version="1.4">
  <header creationtool="OmegaT" o-tmf="OmegaT TMX" adminlang="EN-US" datatype="plaintext" creationtoolversion="6.0.0" segtype="sentence" srclang="EN-US"/>
  <body>
    <tu>
      <tuv xml:lang="EN-US">
        <seg>Merge <bpt i="1" x="1">&lt;b&gt;</bpt>visible<ept i="1">&lt;/b&gt;</ept> layers</seg>
      </tuv>
      <tuv xml:lang="DE-DE" changeid="anna" changedate="20240131T101500Z" creationdate="20240130T090000Z">
        <seg>Sichtbare <ph x="2">&lt;br/&gt;</ph>Ebenen &amp; Masken zusammenführen</seg>
      </tuv>
    </tu>
  </body>
</tmx>
)";

// As Okapi writes one: tuid, a note and props, <hi> around kept text, a <sub> inside a code, a
// line break in a segment, a tu in two target languages.
const char kOkapiStyle[] = R"(<?xml version="1.0" encoding="UTF-8"?>
<tmx version="1.4"><header creationtool="okapi" creationtoolversion="1.45" segtype="paragraph" o-tmf="unknown" adminlang="en" srclang="en" datatype="x-undefined"></header><body>
<tu tuid="7" changedate="20230505T050505Z"><note>From the manual</note><prop type="x-group">Tools</prop><prop type="x-project">story.qlp</prop>
<tuv xml:lang="en"><seg>Pick a <hi type="b">brush</hi><ph x="1"><sub>alt text</sub></ph> size
now</seg></tuv>
<tuv xml:lang="fr-FR"><seg>Choisir une taille de <hi>pinceau</hi></seg></tuv>
<tuv xml:lang="de"><seg>Pinselgröße wählen</seg></tuv>
</tu>
</body></tmx>
)";

TEST_F(Tmx, ReadsAFileInTheStyleOfOmegaT) {
    WriteFile(Path(), kOmegaStyle);
    QString error;
    const std::vector<TQMTmxUnit> units = Read(error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(units.size(), 1u);
    EXPECT_EQ(units[0].SourceLanguage, QStringLiteral("EN-US"));
    ASSERT_EQ(units[0].Variants.size(), 2u);
    // Inline codes drop out with their content, bpt, ept and ph alike, leaving only the segment's
    // own text with & unescaped.
    EXPECT_EQ(units[0].Variants[0].Text, QStringLiteral("Merge visible layers"));
    EXPECT_EQ(units[0].Variants[1].Language, QStringLiteral("DE-DE"));
    EXPECT_EQ(units[0].Variants[1].Text, QStringLiteral("Sichtbare Ebenen & Masken zusammenführen"));
    // The changedate on the tuv becomes the variant's Time, checked against TmxDate and against
    // the same instant in ISO form.
    EXPECT_EQ(units[0].Variants[1].Time, TmxDate(u"20240131T101500Z"));
    EXPECT_EQ(units[0].Variants[1].Time, QDateTime::fromString(QStringLiteral("2024-01-31T10:15:00Z"), Qt::ISODate));
    EXPECT_EQ(units[0].Line, 6);
}

TEST_F(Tmx, ReadsAFileInTheStyleOfOkapi) {
    WriteFile(Path(), kOkapiStyle);
    QString error;
    const std::vector<TQMTmxUnit> units = Read(error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(units.size(), 1u);
    const TQMTmxUnit& unit = units[0];
    // The x-group and x-project props fill Group and Project, and the tu's changedate fills the
    // unit's Time.
    EXPECT_EQ(unit.Group, QStringLiteral("Tools"));
    EXPECT_EQ(unit.Project, QStringLiteral("story.qlp"));
    EXPECT_EQ(unit.Time, TmxDate(u"20230505T050505Z"));
    // Variants keep document order: the source, then fr-FR, then de.
    ASSERT_EQ(unit.Variants.size(), 3u);
    // The <hi> text is kept, while the <sub> inside <ph> is dropped together with the code.
    EXPECT_EQ(unit.Variants[0].Text, QStringLiteral("Pick a brush size\rnow")) << "a line break is a paragraph break";
    EXPECT_EQ(unit.Variants[1].Text, QStringLiteral("Choisir une taille de pinceau"));
    EXPECT_EQ(unit.Variants[2].Language, QStringLiteral("de"));
}

TEST_F(Tmx, WritesWhatItReadsBackAndAnXmlParserAccepts) {
    // The first entry mixes an accelerator, XML special characters, quotes, a paragraph break and
    // \x01, which XML 1.0 cannot carry; the second has no group, project or time.
    const std::vector<TQMTmxEntry> entries{
        {QStringLiteral("en"), QStringLiteral("&Open <file> & \"more\"\rsecond"), QStringLiteral("de-DE"),
         QStringLiteral("Ö&ffnen\x01"), QStringLiteral("Menu"), QStringLiteral("a.qlp"),
         QDateTime::fromString(QStringLiteral("2025-03-04T05:06:07Z"), Qt::ISODate)},
        {QStringLiteral("en"), QStringLiteral("Brush"), QStringLiteral("fr-FR"), QStringLiteral("Pinceau"), QString(),
         QString(), QDateTime()},
    };
    std::size_t next = 0;
    // The callback fills Entry in place and returns false once the list is used up, which ends the
    // file.
    const TQMWriteResult written = WriteTmx(Path(), QStringLiteral("en"), [&](TQMTmxEntry& Entry, QString&) {
        if (next == entries.size())
            return false;
        Entry = entries[next++];
        return true;
    });
    ASSERT_TRUE(written.Ok) << written.Message().toStdString();

    // Well-formed, with the elements and attributes TMX 1.4 asks for.
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&file);
    QStringList elements;
    while (!xml.atEnd()) {
        if (xml.readNext() == QXmlStreamReader::StartElement)
            elements << xml.name().toString();
        // Checked while the reader stands on the header's start tag, where attributes() lists that
        // element's attributes.
        if (xml.name() == u"header" && xml.isStartElement()) {
            for (const char* required :
                 {"creationtool", "creationtoolversion", "segtype", "o-tmf", "adminlang", "srclang", "datatype"})
                EXPECT_TRUE(xml.attributes().hasAttribute(QString::fromLatin1(required))) << required;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    // Group and project are written as two prop elements before the first tuv.
    EXPECT_EQ(elements.mid(0, 7), (QStringList{QStringLiteral("tmx"), QStringLiteral("header"), QStringLiteral("body"),
                                               QStringLiteral("tu"), QStringLiteral("prop"), QStringLiteral("prop"),
                                               QStringLiteral("tuv")}));

    QString error;
    const std::vector<TQMTmxUnit> units = Read(error);
    ASSERT_TRUE(error.isEmpty()) << error.toStdString();
    ASSERT_EQ(units.size(), 2u);
    // The source comes back unchanged, \r included.
    EXPECT_EQ(units[0].Variants[0].Text, entries[0].Source);
    EXPECT_EQ(units[0].Variants[1].Text, QStringLiteral("Ö&ffnen\uFFFD")) << "what XML cannot carry is replaced";
    EXPECT_EQ(units[0].Group, QStringLiteral("Menu"));
    EXPECT_EQ(units[0].Project, QStringLiteral("a.qlp"));
    EXPECT_EQ(units[0].Time, entries[0].Time);
    EXPECT_EQ(units[1].Variants[1].Language, QStringLiteral("fr-FR"));
    // An invalid time on write comes back as no time.
    EXPECT_FALSE(units[1].Time.isValid());
}

TEST_F(Tmx, RefusesWhatItCannotUseWithFileAndLine) {
    const QByteArray head = "<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/>\n";
    QByteArray deep = head + "<body><tu><tuv xml:lang=\"en\"><seg>";
    // 100000 open <hi> tags, far past the 64-level limit that the reader reports.
    for (int i = 0; i < 100000; ++i)
        deep += "<hi>";
    const struct {
        QByteArray Bytes;
        const char* Message;
    } rows[] = {
        {"this is not XML", ":1: "},
        {"<?xml version=\"1.0\"?>\n<xliff version=\"1.2\"/>", ":2: not a TMX file: the first element is <xliff>"},
        {"<?xml version=\"1.0\"?>\n<tmx version=\"2.0\"><body/></tmx>", ":2: TMX version \"2.0\"; only version 1.4"},
        {head + "</tmx>", ":3: the file has no <body>"},
        {head + "<body><tu><tuv xml:lang=\"en\"><seg>cut", ":3: the file ends inside an element"},
        {"<?xml version=\"1.0\"?>\n<!DOCTYPE tmx [\n<!ENTITY a \"aaaaaaaaaa\">\n<!ENTITY b \"&a;&a;&a;&a;\">\n]>\n"
         "<tmx version=\"1.4\"><body><tu><tuv xml:lang=\"en\"><seg>&b;</seg></tuv></tu></body></tmx>",
         ":5: the DOCTYPE declares entities"},
        {deep, ":3: elements nested more than 64 deep"},
        {head + "<body><tu><tuv xml:lang=\"en\"><seg>" + QByteArray(kMaxTmxSegment + 10, 'a') +
             "</seg></tuv></tu></body></tmx>",
         ":3: a segment longer than 65536 characters"},
    };
    // Each row's error must begin with the path, the line of the problem and the message, and no
    // unit may reach the callback.
    for (const auto& row : rows) {
        WriteFile(Path(), row.Bytes);
        QString error;
        int units = 0;
        EXPECT_FALSE(ReadTmx(
            Path(),
            [&units](const TQMTmxUnit&, QString&) {
                ++units;
                return true;
            },
            error))
            << row.Message;
        // The first row checks only the line number, not the wording after it.
        EXPECT_TRUE(error.startsWith(Path() + QString::fromUtf8(row.Message))) << error.toStdString();
        EXPECT_EQ(units, 0) << row.Message;
    }
}

TEST_F(Tmx, ASegmentOf200MBIsRefusedWithoutReadingItAll) {
    // Written in blocks, so the test itself holds little of it.
    QFile file(Path());
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<?xml version=\"1.0\"?>\n<tmx version=\"1.4\"><header srclang=\"en\"/>\n"
               "<body><tu><tuv xml:lang=\"en\"><seg>");
    const QByteArray block(1 << 20, 'x');
    // 200 blocks of 1 MiB give a single segment of 209715200 characters.
    for (int i = 0; i < 200; ++i)
        ASSERT_EQ(file.write(block), block.size());
    file.write("</seg></tuv></tu></body></tmx>\n");
    file.close();
    QString error;
    EXPECT_FALSE(ReadTmx(
        Path(), [](const TQMTmxUnit&, QString&) { return true; }, error));
    EXPECT_TRUE(error.startsWith(Path() + QStringLiteral(":3: a segment longer than"))) << error.toStdString();
    // Deletes the 200 MiB file at once instead of leaving it for the folder's removal.
    QFile::remove(Path());
}

TEST_F(Tmx, ReadsOnlyRegularFiles) {
    QString error;
    // The fixture's folder itself is passed, so the read must fail on the file type.
    EXPECT_FALSE(ReadTmx(
        FDir.path(), [](const TQMTmxUnit&, QString&) { return true; }, error));
    EXPECT_TRUE(error.contains(QStringLiteral("folder"))) << error.toStdString();
    // Reading /dev/zero would never end; the error names it a character device instead.
    EXPECT_FALSE(ReadTmx(
        QStringLiteral("/dev/zero"), [](const TQMTmxUnit&, QString&) { return true; }, error));
    EXPECT_TRUE(error.contains(QStringLiteral("it is a character device, not a file"))) << error.toStdString();
}

TEST_F(Tmx, AUnitCallbackCanStopTheRead) {
    WriteFile(Path(), kOkapiStyle);
    QString error;
    EXPECT_FALSE(ReadTmx(
        Path(),
        [](const TQMTmxUnit&, QString& Error) {
            Error = QStringLiteral("no room");
            return false;
        },
        error));
    EXPECT_EQ(error, Path() + QStringLiteral(":3: no room"));
}

} // namespace
