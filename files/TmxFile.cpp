/*
 * Reads and writes TMX translation memories. Reading pulls the file in blocks into an incremental
 * QXmlStreamReader. TQMTmxReader keeps a stack of element kinds so each start tag, end tag and
 * text run is placed by its parent. Start fills the current unit and variant, End completes them,
 * and each unit goes to the caller's callback when its </tu> closes. Writing runs inside
 * WriteFileAtomically through a block output: a fixed header, then one <tu> per entry the caller's
 * generator yields, flushing as blocks fill. TmxDate and TmxDateText convert the compact UTC date
 * form both ways.
 */
#include "files/TmxFile.h"

#include "files/AtomicWrite.h"
#include "files/BlockOutput.h"
#include "files/BoundedFile.h"
#include "files/ExchangeUnits.h"

#include <QFile>
#include <QLocale>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace {

// Bytes the parser may be given without completing a token: a text or a tag this long is no
// interface string, and it is refused before it fills the memory.
constexpr qint64 kMaxPendingBytes = 8 * 1024 * 1024;
// Feed reads this much per call and adds it to FPending, so with 64 KiB blocks the pending limit
// trips only once more than 128 blocks have arrived without a complete token.
constexpr qint64 kReadBlock = 64 * 1024;

// The elements the reader tells apart; everything else is passed over.
enum class TQMTmxElement { Other, Tmx, Header, Body, Unit, Prop, Variant, Segment, InlineCode, Highlight };

// Matches the local name only; such an element, with everything nested in it, is left out of
// segment text.
bool IsInlineCode(QStringView Name) {
    return Name == u"bpt" || Name == u"ept" || Name == u"it" || Name == u"ph" || Name == u"ut" || Name == u"sub";
}

// One instance serves one read: its fields are state shared by Start, End and Run, and they are
// not reset between files.
class TQMTmxReader {
public:
    // Keeps references to File and the callback, so both must outlive the reader; ReadTmx holds
    // them on its own stack for the whole read.
    TQMTmxReader(const QString& FileName, QFile& File,
                 const std::function<bool(const TQMTmxUnit& Unit, QString& Error)>& Unit)
        : FFileName(FileName), FFile(File), FUnit(Unit) {}

    // Error is written only on failure, from the FError that Fault set.
    bool Read(QString& Error) {
        const bool ok = Run();
        if (!ok)
            Error = FError;
        return ok;
    }

private:
    // Line defaults to the parser's current line; End passes the unit's opening line instead,
    // giving messages like "memory.tmx:42: reason" that point at the <tu>.
    bool Fault(const QString& Reason, qint64 Line = -1) {
        FError = QStringLiteral("%1:%2: %3").arg(FFileName).arg(Line >= 0 ? Line : FXml.lineNumber()).arg(Reason);
        return false;
    }

    // FPending counts the bytes fed since the last complete token; an empty read marks the end of
    // the file, which lets Run tell truncated input from input still to come.
    bool Feed() {
        const QByteArray block = FFile.read(kReadBlock);
        if (FFile.error() != QFileDevice::NoError)
            return Fault(QStringLiteral("cannot read the file: %1").arg(FFile.errorString()));
        if (block.isEmpty()) {
            FAtEnd = true;
            return true;
        }
        FPending += block.size();
        FXml.addData(block);
        return true;
    }

    TQMTmxElement Parent() const { return FStack.empty() ? TQMTmxElement::Other : FStack.back(); }
    // Text counts only when it sits directly in <seg> or <hi> and no inline code is being skipped.
    bool InSegmentText() const {
        if (!FInSegment || FSkipping > 0)
            return false;
        return Parent() == TQMTmxElement::Segment || Parent() == TQMTmxElement::Highlight;
    }

    // The reader reports PrematureEndOfDocumentError whenever its buffer runs out; that only means
    // more data is needed, so the loop feeds another block and tries again. Every other parser
    // error fails the read.
    bool Run() {
        if (!Feed())
            return false;
        while (true) {
            const QXmlStreamReader::TokenType token = FXml.readNext();
            if (FXml.hasError()) {
                if (FXml.error() != QXmlStreamReader::PrematureEndOfDocumentError)
                    return Fault(FXml.errorString());
                // With the whole file fed, a premature end is accepted only after </tmx> has
                // closed; otherwise the message says whether any element was opened at all.
                if (FAtEnd) {
                    if (FRootClosed)
                        break;
                    return Fault(FStack.empty() ? QStringLiteral("no XML element in the file")
                                                : QStringLiteral("the file ends inside an element"));
                }
                if (FPending > kMaxPendingBytes)
                    return Fault(FInSegment ? QStringLiteral("a segment longer than %1 characters")
                                                  .arg(QLocale::c().toString(kMaxTmxSegment))
                                            : QStringLiteral("more than %1 bytes without the end of a tag or text")
                                                  .arg(QLocale::c().toString(kMaxPendingBytes)));
                if (!Feed())
                    return false;
                continue;
            }
            // A completed token proves the parser is making progress, so the byte budget starts
            // over.
            FPending = 0;
            switch (token) {
            case QXmlStreamReader::DTD:
                // A plain DOCTYPE such as the one WriteTmx emits passes; any entity or notation
                // declaration is refused.
                if (!FXml.entityDeclarations().isEmpty() || !FXml.notationDeclarations().isEmpty())
                    return Fault(QStringLiteral("the DOCTYPE declares entities, which a memory file does not need"));
                break;
            case QXmlStreamReader::StartElement:
                if (!Start())
                    return false;
                break;
            case QXmlStreamReader::EndElement:
                if (!End())
                    return false;
                break;
            case QXmlStreamReader::Characters:
                if (InSegmentText()) {
                    FVariant.Text += FXml.text();
                    // Checked after each append, so one text token can carry the segment past the
                    // limit before the read fails.
                    if (FVariant.Text.size() > kMaxTmxSegment)
                        return Fault(QStringLiteral("a segment longer than %1 characters")
                                         .arg(QLocale::c().toString(kMaxTmxSegment)));
                } else if (Parent() == TQMTmxElement::Prop && FProp.size() < kMaxTmxSegment) {
                    FProp += FXml.text();
                }
                break;
            case QXmlStreamReader::EndDocument:
                FAtEnd = true;
                break;
            default:
                break;
            }
            if (token == QXmlStreamReader::EndDocument)
                break;
        }
        // The line reported is the parser's last one.
        if (!FBodySeen)
            return Fault(QStringLiteral("the file has no <body>"));
        return true;
    }

    bool Start() {
        // Checked before the push, so the stack never exceeds kMaxTmxDepth: with 64 open elements,
        // the 65th start tag fails.
        if (FStack.size() >= std::size_t(kMaxTmxDepth))
            return Fault(QStringLiteral("elements nested more than %1 deep").arg(kMaxTmxDepth));
        const QStringView name = FXml.name();
        const QXmlStreamAttributes attributes = FXml.attributes();
        TQMTmxElement kind = TQMTmxElement::Other;
        if (FStack.empty()) {
            if (name != u"tmx")
                return Fault(QStringLiteral("not a TMX file: the first element is <%1>, not <tmx>")
                                 .arg(FXml.qualifiedName().toString()));
            const QStringView version = attributes.value(QStringLiteral("version"));
            if (version != u"1.4" && version != u"1.4b")
                return Fault(QStringLiteral("TMX version \"%1\"; only version 1.4 is read").arg(version.toString()));
            kind = TQMTmxElement::Tmx;
        } else if (FSkipping > 0) {
            ++FSkipping;
            kind = TQMTmxElement::InlineCode;
        } else {
            // The kind depends on the parent's kind: a known name in the wrong place becomes
            // Other, and since no case matches an Other parent, its whole subtree is ignored.
            switch (Parent()) {
            case TQMTmxElement::Tmx:
                if (name == u"header") {
                    kind = TQMTmxElement::Header;
                    FSourceLanguage = attributes.value(QStringLiteral("srclang")).toString();
                } else if (name == u"body") {
                    kind = TQMTmxElement::Body;
                    FBodySeen = true;
                }
                break;
            case TQMTmxElement::Body:
                if (name == u"tu") {
                    kind = TQMTmxElement::Unit;
                    // Each <tu> starts from an empty unit; without its own srclang it takes the
                    // header's.
                    FCurrent = TQMTmxUnit();
                    FCurrent.Line = FXml.lineNumber();
                    FCurrent.SourceLanguage = attributes.hasAttribute(QStringLiteral("srclang"))
                                                  ? attributes.value(QStringLiteral("srclang")).toString()
                                                  : FSourceLanguage;
                    FCurrent.Time = DateOf(attributes);
                }
                break;
            case TQMTmxElement::Unit:
                if (name == u"prop") {
                    kind = TQMTmxElement::Prop;
                    FPropType = attributes.value(QStringLiteral("type")).toString();
                    FProp.clear();
                } else if (name == u"tuv") {
                    kind = TQMTmxElement::Variant;
                    FVariant = TQMTmxVariant();
                    // TMX 1.4 names the language xml:lang; older files say lang.
                    FVariant.Language = attributes.hasAttribute(QStringLiteral("xml:lang"))
                                            ? attributes.value(QStringLiteral("xml:lang")).toString()
                                            : attributes.value(QStringLiteral("lang")).toString();
                    FVariant.Time = DateOf(attributes);
                    // A <tuv> with no <seg> leaves this false and adds no variant at its end.
                    FSegmentSeen = false;
                }
                break;
            case TQMTmxElement::Variant:
                if (name == u"seg") {
                    kind = TQMTmxElement::Segment;
                    FInSegment = true;
                    FSegmentSeen = true;
                }
                break;
            case TQMTmxElement::Segment:
            case TQMTmxElement::Highlight:
                if (name == u"hi") {
                    kind = TQMTmxElement::Highlight;
                } else if (IsInlineCode(name)) {
                    kind = TQMTmxElement::InlineCode;
                    FSkipping = 1;
                }
                break;
            default:
                break;
            }
        }
        FStack.push_back(kind);
        return true;
    }

    bool End() {
        // Every EndElement follows a StartElement that Start pushed, so the stack is not empty
        // here.
        const TQMTmxElement kind = FStack.back();
        FStack.pop_back();
        switch (kind) {
        case TQMTmxElement::Tmx:
            FRootClosed = true;
            break;
        case TQMTmxElement::InlineCode:
            --FSkipping;
            break;
        case TQMTmxElement::Segment:
            FInSegment = false;
            break;
        case TQMTmxElement::Prop:
            // Other property types are dropped; a repeated type keeps the last value.
            if (FPropType == u"x-group")
                FCurrent.Group = FProp;
            else if (FPropType == u"x-project")
                FCurrent.Project = FProp;
            break;
        case TQMTmxElement::Variant:
            // The text passes through StoredText into the form TQMTmxVariant.Text documents, then
            // moves into the unit; the next <tuv> resets FVariant.
            if (FSegmentSeen) {
                FVariant.Text = StoredText(FVariant.Text);
                FCurrent.Variants.push_back(std::move(FVariant));
            }
            break;
        case TQMTmxElement::Unit: {
            QString error;
            // A false return from the callback stops the read, and its message is reported at the
            // unit's opening line.
            if (!FUnit(FCurrent, error))
                return Fault(error, FCurrent.Line);
            break;
        }
        default:
            break;
        }
        return true;
    }

    // changedate wins when it parses; creationdate is the fallback, and the result is invalid when
    // neither parses.
    static QDateTime DateOf(const QXmlStreamAttributes& Attributes) {
        const QDateTime changed = TmxDate(Attributes.value(QStringLiteral("changedate")));
        return changed.isValid() ? changed : TmxDate(Attributes.value(QStringLiteral("creationdate")));
    }

    const QString FFileName;
    QFile& FFile;
    const std::function<bool(const TQMTmxUnit& Unit, QString& Error)>& FUnit;
    QXmlStreamReader FXml;
    qint64 FPending = 0;
    bool FAtEnd = false;
    bool FRootClosed = false;
    bool FBodySeen = false;
    std::vector<TQMTmxElement> FStack;
    int FSkipping = 0; // depth inside an inline code
    bool FInSegment = false;
    bool FSegmentSeen = false;
    QString FSourceLanguage;
    TQMTmxUnit FCurrent;
    TQMTmxVariant FVariant;
    QString FPropType;
    QString FProp;
    QString FError;
};

} // namespace

QDateTime TmxDate(QStringView Text) {
    // The length of 16 is yyyyMMdd (8), the T, HHmmss (6) and the Z.
    if (Text.size() != 16 || Text[8] != u'T' || Text[15] != u'Z')
        return {};
    QDateTime time = QDateTime::fromString(Text.first(15).toString(), QStringLiteral("yyyyMMdd'T'HHmmss"));
    if (!time.isValid())
        return {};
    // The fields are parsed as a local time, and setting the zone reinterprets that wall-clock
    // time as UTC.
    time.setTimeZone(QTimeZone::utc());
    return time;
}

QString TmxDateText(const QDateTime& Time) {
    // Converting to UTC first means a local time is written as its UTC clock reading, the form
    // TmxDate reads back.
    return Time.toUTC().toString(QStringLiteral("yyyyMMdd'T'HHmmss'Z'"));
}

bool ReadTmx(const QString& FileName, const std::function<bool(const TQMTmxUnit& Unit, QString& Error)>& Unit,
             QString& Error) {
    QFile file(FileName);
    // The file is refused before any parsing when OpenBoundedFile rejects it.
    if (const TQMLoadResult opened = OpenBoundedFile(file, kTmxFileBound); !opened) {
        Error = opened.Message();
        return false;
    }
    TQMTmxReader reader(FileName, file, Unit);
    return reader.Read(Error);
}

TQMWriteResult WriteTmx(const QString& FileName, const QString& SourceLanguage,
                        const std::function<bool(TQMTmxEntry& Entry, QString& Error)>& Next) {
    return WriteFileAtomically(FileName, [&](QIODevice& Device, QString& Error) {
        TQMBlockOutput output(Device);
        QXmlStreamWriter xml(output.Device());
        xml.setAutoFormatting(true);
        xml.setAutoFormattingIndent(1);
        xml.writeStartDocument();
        // This DOCTYPE declares no entities, so the reader's DTD check accepts the files written
        // here.
        xml.writeDTD(QStringLiteral("<!DOCTYPE tmx SYSTEM \"tmx14.dtd\">"));
        xml.writeStartElement(QStringLiteral("tmx"));
        xml.writeAttribute(QStringLiteral("version"), QStringLiteral("1.4"));
        xml.writeEmptyElement(QStringLiteral("header"));
        xml.writeAttribute(QStringLiteral("creationtool"), QStringLiteral("Quillmark Language Editor"));
        xml.writeAttribute(QStringLiteral("creationtoolversion"), QStringLiteral("4.0"));
        xml.writeAttribute(QStringLiteral("segtype"), QStringLiteral("sentence"));
        xml.writeAttribute(QStringLiteral("o-tmf"), QStringLiteral("Quillmark memory"));
        xml.writeAttribute(QStringLiteral("adminlang"), QStringLiteral("en"));
        xml.writeAttribute(QStringLiteral("srclang"), SourceLanguage);
        xml.writeAttribute(QStringLiteral("datatype"), QStringLiteral("plaintext"));
        xml.writeStartElement(QStringLiteral("body"));
        TQMTmxEntry entry;
        QString fault;
        // Next returns false both at the end and on a fault; only a non-empty fault tells the two
        // apart.
        while (Next(entry, fault)) {
            xml.writeStartElement(QStringLiteral("tu"));
            if (entry.Time.isValid())
                xml.writeAttribute(QStringLiteral("changedate"), TmxDateText(entry.Time));
            const auto prop = [&xml](const QString& Type, const QString& Value) {
                xml.writeStartElement(QStringLiteral("prop"));
                xml.writeAttribute(QStringLiteral("type"), Type);
                xml.writeCharacters(ExchangeText(Value));
                xml.writeEndElement();
            };
            // x-group is always written, even when empty, while x-project appears only when set.
            prop(QStringLiteral("x-group"), entry.Group);
            if (!entry.Project.isEmpty())
                prop(QStringLiteral("x-project"), entry.Project);
            // Two variants per unit, source first and then target.
            for (const auto& [language, text] :
                 {std::pair{entry.SourceLanguage, entry.Source}, std::pair{entry.TargetLanguage, entry.Target}}) {
                xml.writeStartElement(QStringLiteral("tuv"));
                xml.writeAttribute(QStringLiteral("xml:lang"), language);
                xml.writeTextElement(QStringLiteral("seg"), ExchangeText(text));
                xml.writeEndElement();
            }
            xml.writeEndElement();
            // Flushing whenever a block fills keeps memory bounded however many entries come.
            if (!output.FlushIfFull(Error))
                return false;
            // The entry is reset so that fields Next leaves unset do not carry over from the
            // previous unit.
            entry = TQMTmxEntry();
        }
        // A fault from Next fails the write before the document is closed.
        if (!fault.isEmpty()) {
            Error = fault;
            return false;
        }
        // Closes the open <body> and <tmx>.
        xml.writeEndDocument();
        return output.Flush(Error);
    });
}
