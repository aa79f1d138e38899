// XLIFF 1.2: one <file> per project, one <group resname="..."> per group, one <trans-unit> per
// string, read and written with Qt's XML streams.
#include "files/AtomicWrite.h"
#include "files/BlockOutput.h"
#include "files/ExchangeUnits.h"
#include "files/OpenForReading.h"
#include "model/LangIDTable.h"

#include <QFile>
#include <QFileInfo>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr QStringView kXliffNamespace = u"urn:oasis:names:tc:xliff:document:1.2";

// A completion the translator gave; anything else is work still to do.
bool IsCompleteState(QStringView State) {
    return State == u"translated" || State == u"final" || State == u"signed-off";
}

QString StateOf(const TQMLangItem& Item) {
    if (Item.IsTranslated)
        return QStringLiteral("translated");
    // Untouched: the translation is empty or still the native text.
    if (Item.TValue.isEmpty() || Item.TValue == Item.OValue)
        return QStringLiteral("needs-translation");
    return QStringLiteral("needs-review-translation");
}

bool WriteXliff(QIODevice& Device, const TQMLangProjectDB& ProjectDB, const QString& Original, QString& Error) {
    TQMBlockOutput output(Device);
    QXmlStreamWriter xml(output.Device());
    xml.setAutoFormatting(true);
    xml.setAutoFormattingIndent(1);
    xml.writeStartDocument();
    xml.writeDefaultNamespace(kXliffNamespace.toString());
    xml.writeStartElement(QStringLiteral("xliff"));
    xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.2"));
    xml.writeStartElement(QStringLiteral("file"));
    xml.writeAttribute(QStringLiteral("original"), ExchangeText(Original));
    xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
    xml.writeAttribute(QStringLiteral("source-language"), kSourceLanguage.toString());
    if (const QString tag = LangIDToLanguageTag(ProjectDB.LangCode); !tag.isEmpty())
        xml.writeAttribute(QStringLiteral("target-language"), tag);
    xml.writeStartElement(QStringLiteral("body"));

    const std::vector<QString> ids = UnitIds(ProjectDB);
    std::size_t index = 0;
    const QString from = kFlagNoteFrom.toString();
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        xml.writeStartElement(QStringLiteral("group"));
        xml.writeAttribute(QStringLiteral("id"), QStringLiteral("g%1").arg(g + 1));
        xml.writeAttribute(QStringLiteral("resname"), ExchangeText(group.GroupName));
        for (const pQMLangItem item : group.Items) {
            xml.writeStartElement(QStringLiteral("trans-unit"));
            xml.writeAttribute(QStringLiteral("id"), ids[index++]);
            xml.writeAttribute(QStringLiteral("xml:space"), QStringLiteral("preserve"));
            if (item->Flags.testFlag(lfDontTranslate))
                xml.writeAttribute(QStringLiteral("translate"), QStringLiteral("no"));
            xml.writeTextElement(QStringLiteral("source"), ExchangeText(item->OValue));
            xml.writeStartElement(QStringLiteral("target"));
            xml.writeAttribute(QStringLiteral("state"), StateOf(*item));
            xml.writeCharacters(ExchangeText(item->TValue));
            xml.writeEndElement();
            if (!item->Comment.isEmpty()) {
                xml.writeStartElement(QStringLiteral("note"));
                xml.writeAttribute(QStringLiteral("from"), QStringLiteral("developer"));
                xml.writeCharacters(ExchangeText(item->Comment));
                xml.writeEndElement();
            }
            // Do-not-translate travels as translate="no"; the other two as notes that come back.
            for (const TQMLangFlag flag : {lfProVersion, lfNewValue}) {
                if (!item->Flags.testFlag(flag))
                    continue;
                xml.writeStartElement(QStringLiteral("note"));
                xml.writeAttribute(QStringLiteral("from"), from);
                xml.writeCharacters(FlagWords(flag).front());
                xml.writeEndElement();
            }
            xml.writeEndElement();
        }
        xml.writeEndElement();
        if (!output.FlushIfFull(Error))
            return false;
    }
    xml.writeEndDocument();
    return output.Flush(Error);
}

// Reads one XLIFF file into a collector. Everything that is not ours to read (headers, inline
// markup's attributes, alternatives, tool extensions) is passed over.
class TQMXliffReader {
public:
    TQMXliffReader(QIODevice& Device, TQMImportCollector& Collector) : FXml(&Device), FCollector(Collector) {}

    // False with Error set when the file cannot be used.
    bool Read() {
        if (!FXml.readNextStartElement())
            return Fault(FXml.hasError() ? FXml.errorString() : QStringLiteral("no XML element in the file"));
        if (FXml.name() != u"xliff" || FXml.namespaceUri() != kXliffNamespace)
            return Fault(
                QStringLiteral("not an XLIFF 1.2 file: the first element is <%1> in namespace \"%2\", not "
                               "<xliff> in \"%3\"")
                    .arg(FXml.qualifiedName().toString(), FXml.namespaceUri().toString(), kXliffNamespace.toString()));
        bool languageSeen = false;
        while (FXml.readNextStartElement()) {
            if (!Ours() || FXml.name() != u"file") {
                FXml.skipCurrentElement();
                continue;
            }
            if (!languageSeen) {
                languageSeen = true;
                FCollector.SetLanguage(FXml.attributes().value(QStringLiteral("target-language")).toString(),
                                       FXml.lineNumber());
            }
            if (!ReadContainer(QString()))
                return false;
        }
        if (FXml.hasError())
            return Fault(FXml.errorString());
        return true;
    }

    const QString& Error() const { return FError; }

private:
    bool Ours() const { return FXml.namespaceUri() == kXliffNamespace; }

    bool Fault(const QString& Message) {
        if (FError.isEmpty())
            FError = QStringLiteral("%1: %2").arg(FCollector.Where(FXml.lineNumber()), Message);
        return false;
    }

    // The children of <file>, <body> or <group>; Group is the name of the nearest group.
    bool ReadContainer(const QString& Group) {
        while (FXml.readNextStartElement()) {
            if (!Ours()) {
                FXml.skipCurrentElement();
            } else if (FXml.name() == u"body") {
                if (!ReadContainer(Group))
                    return false;
            } else if (FXml.name() == u"group") {
                const auto attributes = FXml.attributes();
                const QString name = attributes.hasAttribute(QStringLiteral("resname"))
                                         ? attributes.value(QStringLiteral("resname")).toString()
                                         : Group;
                if (!ReadContainer(name))
                    return false;
            } else if (FXml.name() == u"trans-unit") {
                if (!ReadUnit(Group))
                    return false;
            } else {
                FXml.skipCurrentElement();
            }
        }
        return !FXml.hasError() || Fault(FXml.errorString());
    }

    bool ReadUnit(const QString& Group) {
        TQMReadUnit unit;
        unit.Group = Group;
        unit.Line = FXml.lineNumber();
        unit.Id = FXml.attributes().value(QStringLiteral("id")).toString();
        if (unit.Id.isEmpty())
            return Fault(QStringLiteral("a <trans-unit> without an id"));
        bool hasSource = false;
        while (FXml.readNextStartElement()) {
            if (!Ours()) {
                FXml.skipCurrentElement();
            } else if (FXml.name() == u"source") {
                hasSource = true;
                unit.Source = FXml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (FXml.name() == u"target") {
                const auto state = FXml.attributes().value(QStringLiteral("state"));
                if (!state.isEmpty())
                    unit.Complete = IsCompleteState(state);
                unit.Target = FXml.readElementText(QXmlStreamReader::IncludeChildElements);
            } else if (FXml.name() == u"note") {
                const bool flagNote = FXml.attributes().value(QStringLiteral("from")) == kFlagNoteFrom;
                const QString text = FXml.readElementText(QXmlStreamReader::IncludeChildElements);
                if (flagNote && text.trimmed() == kFlagNew)
                    unit.New = true;
            } else {
                FXml.skipCurrentElement();
            }
        }
        if (FXml.hasError())
            return Fault(FXml.errorString());
        if (!hasSource) {
            FError = QStringLiteral("%1: unit \"%2\" has no <source>")
                         .arg(FCollector.Where(unit.Line), UnitName(unit.Group, unit.Id));
            return false;
        }
        if (!FCollector.Add(unit)) {
            FError = FCollector.Error();
            return false;
        }
        return true;
    }

    QXmlStreamReader FXml;
    TQMImportCollector& FCollector;
    QString FError;
};

} // namespace

TQMWriteResult ExportXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB, const QString& Original) {
    const QString original = Original.isEmpty() ? QFileInfo(FileName).completeBaseName() + QStringLiteral(".qlp")
                                                : QFileInfo(Original).fileName();
    return WriteFileAtomically(
        FileName, [&](QIODevice& Device, QString& Error) { return WriteXliff(Device, ProjectDB, original, Error); });
}

TQMImportResult ReadXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB) {
    QFile file(FileName);
    if (const TQMLoadResult opened = OpenForReading(file); !opened)
        return TQMImportResult::Failure(opened.Message());
    TQMImportCollector collector(ProjectDB, FileName);
    TQMXliffReader reader(file, collector);
    if (!reader.Read())
        return TQMImportResult::Failure(reader.Error());
    if (file.error() != QFileDevice::NoError)
        return TQMImportResult::Failure(QStringLiteral("Cannot read \"%1\": %2").arg(FileName, file.errorString()));
    return collector.Finish();
}
