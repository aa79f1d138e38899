// XLIFF 1.2: one <file> per project, one <group resname="..."> per group, one <trans-unit> per
// string, read and written with Qt's XML streams.
#include "files/AtomicWrite.h"
#include "files/BlockOutput.h"
#include "files/BoundedFile.h"
#include "files/ExchangeUnits.h"
#include "files/MessageText.h"
#include "model/LangIDTable.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

constexpr QStringView kXliffNamespace = u"urn:oasis:names:tc:xliff:document:1.2";
constexpr QStringView kXliff11Namespace = u"urn:oasis:names:tc:xliff:document:1.1";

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
            // Tools that read completion from approved, not from the target's state, see it too.
            if (item->IsTranslated)
                xml.writeAttribute(QStringLiteral("approved"), QStringLiteral("yes"));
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

// Reads one XLIFF file into a collector, token by token: the nesting of groups and of inline
// elements costs no stack, however deep a file makes it. Everything that is not ours to read
// (headers, inline markup's attributes, alternatives, tool extensions) is passed over.
class TQMXliffReader {
public:
    TQMXliffReader(const QByteArray& Data, TQMImportCollector& Collector)
        : FData(Data), FXml(Data), FCollector(Collector) {}

    // False with Error set when the file cannot be used.
    bool Read() {
        while (!FXml.atEnd() && FXml.readNext() != QXmlStreamReader::StartElement) {
            if (FXml.tokenType() != QXmlStreamReader::DTD)
                continue;
            // An external entity is never read (a file must not make us read others), and the
            // parser drops a reference to one without a token: its name is looked for instead.
            for (const QXmlStreamEntityDeclaration& entity : FXml.entityDeclarations()) {
                if (!entity.systemId().isEmpty() || !entity.publicId().isEmpty())
                    FExternalEntities << u'&' + entity.name().toString() + u';';
            }
        }
        if (!FXml.isStartElement())
            return Fault(FXml.hasError() ? FXml.errorString() : QStringLiteral("no XML element in the file"));
        FNamespace = FXml.namespaceUri().toString();
        // 1.1 names the elements we read as 1.2 does; tools still write it.
        if (FXml.name() != u"xliff" || (FNamespace != kXliffNamespace && FNamespace != kXliff11Namespace))
            return Fault(QStringLiteral("not an XLIFF 1.2 file: the first element is <%1> in namespace \"%2\", not "
                                        "<xliff> in \"%3\"")
                             .arg(OneLine(FXml.qualifiedName().toString(), kShownNameLength),
                                  OneLine(FNamespace, kShownNameLength), kXliffNamespace.toString()));
        bool languageSeen = false;
        // The name of the nearest group of each open <file>, <body> and <group>.
        std::vector<QString> containers;
        while (!FXml.atEnd()) {
            const QXmlStreamReader::TokenType token = FXml.readNext();
            if (token == QXmlStreamReader::EndElement) {
                if (containers.empty())
                    break; // the end of <xliff>
                containers.pop_back();
                continue;
            }
            if (token != QXmlStreamReader::StartElement)
                continue;
            const QStringView name = FXml.name();
            if (!Ours()) {
                FXml.skipCurrentElement();
            } else if (containers.empty()) {
                if (name != u"file") {
                    FXml.skipCurrentElement();
                    continue;
                }
                if (!languageSeen) {
                    languageSeen = true;
                    FCollector.SetLanguage(FXml.attributes().value(QStringLiteral("target-language")).toString(),
                                           FXml.lineNumber());
                }
                containers.emplace_back();
            } else if (name == u"body") {
                containers.push_back(containers.back());
            } else if (name == u"group") {
                const auto attributes = FXml.attributes();
                containers.push_back(attributes.hasAttribute(QStringLiteral("resname"))
                                         ? attributes.value(QStringLiteral("resname")).toString()
                                         : containers.back());
            } else if (name == u"trans-unit") {
                if (!ReadUnit(containers.back()))
                    return false;
            } else {
                FXml.skipCurrentElement();
            }
        }
        // Whatever follows the root element (a second export pasted after the first) makes the
        // file not well-formed: its changes must not be dropped without a word.
        while (!FXml.atEnd() && !FXml.hasError())
            FXml.readNext();
        if (FXml.hasError())
            return Fault(FXml.errorString());
        return true;
    }

    const QString& Error() const { return FError; }

private:
    bool Ours() const { return FXml.namespaceUri() == FNamespace; }

    bool Fault(const QString& Message) {
        // The parser's messages end in a full stop; ours go on after a semicolon.
        const QString message = Message.endsWith(u'.') ? Message.chopped(1) : Message;
        if (FError.isEmpty())
            FError = QStringLiteral("%1: %2").arg(FCollector.Where(FXml.lineNumber()), OneLine(message));
        return false;
    }

    // The text of the current element, of any depth of inline elements, read to its end. In a
    // target, an inline code stands for something of the original that a text cannot hold: the
    // first one found is named in Unstorable. So is an entity that was never expanded, wherever.
    void ReadText(bool Target, QString& Text, QString& Unstorable) {
        const qint64 begin = FXml.characterOffset();
        ReadElementText(Target, Text, Unstorable);
        if (!FExternalEntities.isEmpty() && Unstorable.isEmpty())
            FindExternalEntity(begin, FXml.characterOffset(), Unstorable);
    }

    // Looks for a reference to an external entity in the element's markup, which the reader's
    // offsets count in characters of the decoded document.
    void FindExternalEntity(qint64 Begin, qint64 End, QString& Unstorable) {
        if (FDecoded.isNull()) {
            const QByteArray encoding = FXml.documentEncoding().toLatin1();
            QStringDecoder decoder(encoding.isEmpty() ? "UTF-8" : encoding.constData());
            if (!decoder.isValid())
                decoder = QStringDecoder(QStringDecoder::Utf8);
            FDecoded = decoder.decode(FData);
        }
        const QStringView markup = QStringView(FDecoded).mid(Begin, End - Begin);
        for (const QString& entity : FExternalEntities) {
            if (markup.contains(entity)) {
                Unstorable = QStringLiteral("the entity %1 is not expanded").arg(entity);
                return;
            }
        }
    }

    void ReadElementText(bool Target, QString& Text, QString& Unstorable) {
        qint64 depth = 1;
        while (depth > 0 && !FXml.atEnd()) {
            switch (FXml.readNext()) {
            case QXmlStreamReader::Characters:
                Text += FXml.text();
                break;
            case QXmlStreamReader::EntityReference:
                if (Unstorable.isEmpty())
                    Unstorable = QStringLiteral("the entity &%1; is not expanded").arg(FXml.name());
                break;
            case QXmlStreamReader::StartElement:
                if (Target && IsInlineCode(FXml.name())) {
                    if (Unstorable.isEmpty()) {
                        const QString id = FXml.attributes().value(QStringLiteral("id")).toString();
                        Unstorable =
                            QStringLiteral("inline code <%1%2> cannot be stored")
                                .arg(FXml.name(), id.isEmpty() ? QString() : QStringLiteral(" id=\"%1\"").arg(id));
                    }
                    // What a code holds is the original's markup, never text.
                    FXml.skipCurrentElement();
                } else {
                    ++depth;
                }
                break;
            case QXmlStreamReader::EndElement:
                --depth;
                break;
            default:
                break;
            }
        }
    }

    static bool IsInlineCode(QStringView Name) {
        return Name == u"x" || Name == u"bx" || Name == u"ex" || Name == u"ph" || Name == u"bpt" || Name == u"ept" ||
               Name == u"it";
    }

    bool ReadUnit(const QString& Group) {
        TQMReadUnit unit;
        unit.Group = Group;
        unit.Line = FXml.lineNumber();
        const auto unitAttributes = FXml.attributes();
        unit.Id = unitAttributes.value(QStringLiteral("id")).toString();
        if (unit.Id.isEmpty())
            return Fault(QStringLiteral("a <trans-unit> without an id"));
        // Tools that do not write a state say "done" with approved="yes".
        const auto approved = unitAttributes.value(QStringLiteral("approved"));
        if (approved == u"yes")
            unit.Complete = true;
        else if (approved == u"no")
            unit.Complete = false;
        bool hasSource = false;
        while (FXml.readNextStartElement()) {
            if (!Ours()) {
                FXml.skipCurrentElement();
            } else if (FXml.name() == u"source") {
                hasSource = true;
                ReadText(false, unit.Source, unit.Unstorable);
            } else if (FXml.name() == u"target") {
                const auto state = FXml.attributes().value(QStringLiteral("state"));
                if (!state.isEmpty())
                    unit.Complete = IsCompleteState(state);
                QString text;
                ReadText(true, text, unit.Unstorable);
                // An empty target offers no translation: several tools write one for every unit
                // nobody translated.
                if (text.isEmpty())
                    unit.EmptyTarget = true;
                else
                    unit.Target = text;
            } else if (FXml.name() == u"note") {
                const bool flagNote = FXml.attributes().value(QStringLiteral("from")) == kFlagNoteFrom;
                QString text;
                QString ignored;
                ReadText(false, text, ignored);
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
                         .arg(FCollector.Where(unit.Line), OneLine(UnitName(unit.Group, unit.Id), kShownNameLength));
            return false;
        }
        if (!FCollector.Add(unit)) {
            FError = FCollector.Error();
            return false;
        }
        return true;
    }

    const QByteArray& FData;
    QXmlStreamReader FXml;
    TQMImportCollector& FCollector;
    QStringList FExternalEntities; // "&name;" of each external entity the document declares
    QString FDecoded;              // the document as text, once an external entity is to be found
    QString FNamespace;
    QString FError;
};

} // namespace

TQMWriteResult ExportXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB, const QString& Original) {
    const QString original = Original.isEmpty() ? QFileInfo(FileName).completeBaseName() + QStringLiteral(".qlp")
                                                : QFileInfo(Original).fileName();
    return WriteFileAtomically(
        FileName, [&](QIODevice& Device, QString& Error) { return WriteXliff(Device, ProjectDB, original, Error); });
}

TQMImportResult ReadXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMImportOptions Options) {
    QByteArray data;
    if (const TQMLoadResult read = ReadBoundedFile(FileName, kExchangeFileBound, data); !read)
        return TQMImportResult::Failure(read.Message());
    TQMImportCollector collector(ProjectDB, FileName, Options);
    TQMXliffReader reader(data, collector);
    if (!reader.Read())
        return TQMImportResult::Failure(reader.Error());
    return collector.Finish();
}
