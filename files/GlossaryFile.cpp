/*
 * Reads and writes a project's glossary as CSV text. LoadGlossary first checks that the file
 * exists, opens it within a size bound, decodes it as UTF-8 and drops a leading byte-order mark.
 * It then pulls records one at a time from TQMCsvParser, skips blank lines and an optional header,
 * and checks each row. SaveGlossary takes the other direction: it sorts with SortedGlossary,
 * quotes fields with CsvField and writes the whole text in one atomic write. A failure at any
 * stage returns at once with a "FILE:LINE: reason" message, and Entries is assigned only after
 * every record has passed.
 */
#include "files/GlossaryFile.h"

#include "files/AtomicWrite.h"
#include "files/BoundedFile.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include <algorithm>

namespace {

// The header SaveGlossary writes. LoadGlossary also accepts these three names or only the first
// two, after trimming and lowering the case.
const QStringList kHeader = {QStringLiteral("term"), QStringLiteral("translation"), QStringLiteral("note")};

// Quotes a field only when it holds a comma, a quote, CR or LF, doubling any quote inside; for
// example say "hi" becomes "say ""hi""" inside outer quotes.
QString CsvField(const QString& Text) {
    if (!Text.contains(u',') && !Text.contains(u'"') && !Text.contains(u'\n') && !Text.contains(u'\r'))
        return Text;
    QString quoted = Text;
    quoted.replace(QStringLiteral("\""), QStringLiteral("\"\""));
    return u'"' + quoted + u'"';
}

// Splits RFC 4180 text into records, each with the line it starts on. Stops at the first fault.
class TQMCsvParser {
public:
    // Holds only a view, so the text passed in must outlive the parser.
    explicit TQMCsvParser(QStringView Text) : FText(Text) {}

    // The next record; false at the end or on a fault (Error() then says which).
    bool Next(QStringList& Fields, qint64& Line) {
        Fields.clear();
        // Once a fault is recorded, every later call returns false, so the caller's loop ends and
        // it can read Error().
        if (FPos >= FText.size() || !FError.isEmpty())
            return false;
        // A record's line is where it starts, even when a quoted field inside it spans several
        // lines.
        Line = FLine;
        QString field;
        // quoted means inside an open quote; wasQuoted means the current field began with a quote,
        // so only a comma or a line end may follow its closing quote.
        bool quoted = false;
        bool wasQuoted = false;
        while (FPos < FText.size()) {
            const QChar c = FText[FPos];
            if (quoted) {
                if (c == u'"') {
                    // Inside quotes a doubled quote stands for one literal quote, and a single
                    // quote closes the field.
                    if (FPos + 1 < FText.size() && FText[FPos + 1] == u'"') {
                        field += u'"';
                        FPos += 2;
                        continue;
                    }
                    quoted = false;
                    ++FPos;
                    continue;
                }
                // Only LF advances the line count inside a quoted field, and the break is kept as
                // part of the field's text.
                if (c == u'\n')
                    ++FLine;
                field += c;
                ++FPos;
            } else if (c == u'"') {
                // A quote may only open an empty field: a"b, or a second quote after a field's
                // closing quote, is refused here.
                if (!field.isEmpty() || wasQuoted)
                    return Fault(FLine, QStringLiteral("a quote inside a field that does not start with one"));
                quoted = true;
                wasQuoted = true;
                ++FPos;
            } else if (c == u',') {
                Fields << field;
                field.clear();
                wasQuoted = false;
                ++FPos;
            } else if (c == u'\r' || c == u'\n') {
                // CRLF, a lone CR and a lone LF each end one record and count as one line.
                FPos += c == u'\r' && FPos + 1 < FText.size() && FText[FPos + 1] == u'\n' ? 2 : 1;
                ++FLine;
                break;
            } else {
                if (wasQuoted)
                    return Fault(FLine, QStringLiteral("text after the closing quote of a field"));
                field += c;
                ++FPos;
            }
            // Checked after every character added, so a field of exactly kMaxGlossaryField
            // characters passes and one more fails, reported at the record's first line.
            if (field.size() > kMaxGlossaryField)
                return Fault(Line, QStringLiteral("a field longer than %1 characters").arg(kMaxGlossaryField));
        }
        // Reaching the end of the text inside quotes is a fault rather than a short record.
        if (quoted)
            return Fault(Line, QStringLiteral("a quoted field that is never closed"));
        // The last field is always appended: "a," gives two fields, "a" and "", and a blank line
        // gives a single empty field.
        Fields << field;
        return true;
    }
    const QString& Error() const { return FError; }
    qint64 ErrorLine() const { return FErrorLine; }

private:
    bool Fault(qint64 Line, const QString& Reason) {
        FError = Reason;
        FErrorLine = Line;
        return false;
    }

    QStringView FText;
    qsizetype FPos = 0;
    qint64 FLine = 1;
    QString FError;
    qint64 FErrorLine = 0;
};

} // namespace

QString GlossaryPath(const QString& ProjectPath) {
    return ProjectPath + QStringLiteral(".glossary.csv");
}

TQMGlossaryLoad LoadGlossary(const QString& FileName, std::vector<TQMGlossaryEntry>& Entries) {
    TQMGlossaryLoad load;
    QFile file(FileName);
    // No file is an empty glossary; a dangling link counts as none.
    if (!QFileInfo::exists(FileName))
        return load;
    // A failure in OpenBoundedFile is reported without a line, using the reason it gives.
    const TQMLoadResult opened = OpenBoundedFile(file, kGlossaryFileBound);
    // Found is true from here on, even when the open or the read fails afterwards.
    load.Found = true;
    // Sets Ok to false and formats the message. A Line of 0 leaves the line out, which fits faults
    // that belong to the file as a whole.
    const auto fail = [&load, &FileName](qint64 Line, const QString& Reason) {
        load.Ok = false;
        load.Error = Line > 0 ? QStringLiteral("%1:%2: %3").arg(FileName).arg(Line).arg(Reason)
                              : QStringLiteral("%1: %2").arg(FileName, Reason);
        return load;
    };
    if (!opened)
        return fail(0, opened.Reason);
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        return fail(0, file.errorString());
    // The stateless decoder converts the whole file at once and only tells whether some byte was
    // invalid, not where.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(bytes);
    if (decoder.hasError()) {
        // The line of the first byte that is not UTF-8.
        QStringDecoder probe(QStringDecoder::Utf8);
        qint64 line = 1;
        for (qsizetype i = 0; i < bytes.size(); ++i) {
            const QString decoded = probe.decode(QByteArrayView(bytes).sliced(i, 1));
            if (probe.hasError() || decoded.contains(QChar::ReplacementCharacter))
                break;
            if (bytes[i] == '\n')
                ++line;
        }
        return fail(line, QStringLiteral("the file is not UTF-8"));
    }
    // The byte-order mark is dropped after decoding, so it is never part of the header or of the
    // first term.
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);

    std::vector<TQMGlossaryEntry> entries;
    TQMCsvParser parser(text);
    QStringList fields;
    qint64 line = 0;
    bool first = true;
    while (parser.Next(fields, line)) {
        // A blank line anywhere, before the header included, is skipped and does not count as the
        // first record.
        if (fields.size() == 1 && fields.front().isEmpty())
            continue; // an empty line
        // Only the first non-blank record may be the header. If it does not match, for example
        // "Term,Translation,Note,Extra", it is read as an entry and then fails the field count
        // below.
        if (first) {
            first = false;
            QStringList header;
            for (const QString& field : fields)
                header << field.trimmed().toLower();
            if (header == kHeader || header == kHeader.mid(0, 2))
                continue;
        }
        // Each row must have two or three fields; a missing note becomes an empty string.
        if (fields.size() < 2 || fields.size() > 3)
            return fail(line,
                        QStringLiteral("%1 fields where term, translation and note are expected").arg(fields.size()));
        if (fields[0].trimmed().isEmpty())
            return fail(line, QStringLiteral("the term is empty"));
        // Fields are stored as read, untrimmed; only the emptiness check on the term looks at
        // trimmed text.
        entries.push_back({fields[0], fields[1], fields.size() > 2 ? fields[2] : QString()});
    }
    // The parser's fault is checked after the loop, because Next returns false both at the end and
    // on a fault.
    if (!parser.Error().isEmpty())
        return fail(parser.ErrorLine(), parser.Error());
    Entries = std::move(entries);
    return load;
}

std::vector<TQMGlossaryEntry> SortedGlossary(std::vector<TQMGlossaryEntry> Entries) {
    // stable_sort keeps terms that differ only in case, such as "file" and "File", in the order
    // they were given.
    std::stable_sort(Entries.begin(), Entries.end(), [](const TQMGlossaryEntry& A, const TQMGlossaryEntry& B) {
        return QString::compare(A.Term, B.Term, Qt::CaseInsensitive) < 0;
    });
    return Entries;
}

TQMWriteResult SaveGlossary(const QString& FileName, const std::vector<TQMGlossaryEntry>& Entries) {
    // Every line ends in CRLF, and the header is written even when there are no entries.
    QString text = kHeader.join(u',') + QStringLiteral("\r\n");
    for (const TQMGlossaryEntry& entry : SortedGlossary(Entries))
        text += CsvField(entry.Term) + u',' + CsvField(entry.Translation) + u',' + CsvField(entry.Note) +
                QStringLiteral("\r\n");
    const QByteArray bytes = text.toUtf8();
    return WriteFileAtomically(FileName, [&bytes](QIODevice& Device, QString& Error) {
        return WriteAll(Device, bytes.constData(), bytes.size(), Error);
    });
}
