/*
 * Writes a project either as a language file or as UTF-16 CSV, and picks the date stamped into the
 * language file. The language file is a header of kItemTable bytes followed by one record of
 * kItemRecordSize bytes per string, in group order. The records go through TQMItemTableSink, which
 * either passes them to the device or runs them through one zlib stream that must be opened,
 * written and then finished in that order. The overloads that take a file name hand a
 * device-writing lambda and the decorator to WriteFileAtomically; the overloads that take a device
 * write to it directly.
 */
#include "files/ExportLangProjectDB.h"

#include "files/LanguageFileLayout.h"
#include "files/TextField.h"
#include "model/CRC32.h"
#include "model/LangProjectDB.h"
#include "model/ParagraphText.h"

#include <QDateTime>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <vector>
#include <zlib.h>

using namespace LngLayout;

// Date is cleared first, so an unset variable gives true with a null date. For example, "86400"
// gives 1970-01-02 and "-86400" gives 1969-12-31, while "", "-", " 5" and "1.5" are refused.
bool SourceDateEpochDate(QDate& Date, QString& Error) {
    Date = QDate();
    if (!qEnvironmentVariableIsSet("SOURCE_DATE_EPOCH"))
        return true;
    const QByteArray value = qgetenv("SOURCE_DATE_EPOCH");
    // An optional minus and digits, nothing else: an empty value, blanks or a fraction are mistakes.
    const qsizetype first = value.startsWith('-') ? 1 : 0;
    // value.size() > first demands at least one digit, so a lone "-" is refused.
    bool ok = value.size() > first &&
              std::all_of(value.begin() + first, value.end(), [](char c) { return c >= '0' && c <= '9'; });
    // The digit check sets no limit on length, so toLongLong can still fail on a value past the
    // qint64 range.
    const qint64 epoch = ok ? value.toLongLong(&ok) : 0;
    if (ok)
        Date = QDateTime::fromSecsSinceEpoch(epoch, Qt::UTC).date();
    if (ok && Date.isValid())
        return true;
    // The date is reset so that a false return never comes with a partial date.
    Date = QDate();
    Error = QStringLiteral("SOURCE_DATE_EPOCH is \"%1\", not a whole number of seconds since 1970-01-01 00:00 UTC")
                .arg(QString::fromLocal8Bit(value));
    return false;
}

QDate ExportDate() {
    QDate date;
    QString error;
    // A true result with a null date means the variable is unset, so today's date is used.
    if (SourceDateEpochDate(date, error) && date.isValid())
        return date;
    return QDate::currentDate();
}

// The two hashes are joined as decimal text before hashing: 10 and 7 give the bytes "107".
quint32 CsvKey(quint32 OValueCRC, quint32 OwnerCRC) {
    return StringCRC(QByteArray::number(OValueCRC) + QByteArray::number(OwnerCRC));
}

namespace {

// Feeds the item records either straight to the device or through one zlib stream.
class TQMItemTableSink {
public:
    // With Compress false, Open and Finish succeed at once and Write goes straight to the device.
    TQMItemTableSink(QIODevice& Device, bool Compress) : FDevice(Device), FCompress(Compress) {}
    ~TQMItemTableSink() {
        // deflateEnd runs only after a successful Open, which also frees the zlib state when an
        // error ends the write early.
        if (FStreamOpen)
            deflateEnd(&FStream);
    }

    bool Open(QString& Error) {
        if (!FCompress)
            return true;
        FStream = {};
        // Level 1 is the fastest setting, and windowBits 15 gives a zlib-wrapped stream (header
        // and trailer) rather than raw deflate or gzip.
        if (deflateInit2(&FStream, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK) {
            Error = QStringLiteral("cannot start the compressor");
            return false;
        }
        FStreamOpen = true;
        // A 64 KiB output buffer is reused by every deflate call.
        FOut.resize(1 << 16);
        return true;
    }

    bool Write(const char* Data, qsizetype Size, QString& Error) {
        if (!FCompress)
            return WriteAll(FDevice, Data, Size, Error);
        // zlib's next_in is not const, but deflate only reads the input; callers pass at most one
        // block of 64 records.
        FStream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(Data));
        FStream.avail_in = uInt(Size);
        return Deflate(Z_NO_FLUSH, Error);
    }

    // Finishes the zlib stream; anything but its proper end is an error.
    bool Finish(QString& Error) { return !FCompress || Deflate(Z_FINISH, Error); }

private:
    // Each round resets the output buffer, calls deflate and writes what it produced. With
    // Z_NO_FLUSH it stops once all input is consumed and the buffer was not filled, since a full
    // buffer may mean output is still pending. With Z_FINISH it loops until Z_STREAM_END, treating
    // Z_OK and Z_BUF_ERROR as "more to do".
    bool Deflate(int Flush, QString& Error) {
        for (;;) {
            FStream.next_out = reinterpret_cast<Bytef*>(FOut.data());
            FStream.avail_out = uInt(FOut.size());
            const int rc = deflate(&FStream, Flush);
            if (rc == Z_STREAM_ERROR) {
                Error = QStringLiteral("the compressor failed");
                return false;
            }
            const qsizetype produced = qsizetype(FOut.size()) - FStream.avail_out;
            if (produced > 0 && !WriteAll(FDevice, FOut.data(), produced, Error))
                return false;
            if (Flush == Z_FINISH) {
                if (rc == Z_STREAM_END)
                    return true;
                if (rc != Z_OK && rc != Z_BUF_ERROR) {
                    Error = QStringLiteral("the compressor failed");
                    return false;
                }
            } else if (FStream.avail_in == 0 && FStream.avail_out != 0) {
                return true;
            }
        }
    }

    QIODevice& FDevice;
    bool FCompress;
    bool FStreamOpen = false;
    z_stream FStream{};
    std::vector<char> FOut;
};

} // namespace

TQMWriteResult TQMLangProjectExporter::ProjectDBtoLng(const QString& FileName, const TQMLangProjectDB& ProjectDB,
                                                      bool Official) {
    // Text lengths are checked before the file is touched, so an over-long text leaves an existing
    // file as it was.
    const QString tooLong = CheckTextFields(ProjectDB, TQMTextFieldSet::LanguageFile);
    if (!tooLong.isEmpty())
        return TQMWriteResult::Failure(FileName, tooLong);
    // The date is taken once, outside the lambda that does the writing.
    const QDate date = ExportDate();
    return WriteFileAtomically(
        FileName, [&](QIODevice& device, QString& error) { return WriteLng(device, ProjectDB, Official, date, error); },
        FDecorator);
}

bool TQMLangProjectExporter::ProjectDBtoLng(QIODevice& Device, const TQMLangProjectDB& ProjectDB, bool Official,
                                            const QDate& Date, QString& Error) {
    // The assignment also clears any earlier Error when the check passes.
    Error = CheckTextFields(ProjectDB, TQMTextFieldSet::LanguageFile);
    return Error.isEmpty() && WriteLng(Device, ProjectDB, Official, Date, Error);
}

bool TQMLangProjectExporter::WriteLng(QIODevice& Device, const TQMLangProjectDB& ProjectDB, bool Official,
                                      const QDate& Date, QString& Error) {
    // The header buffer starts zero-filled, so every byte that is not set below is written as
    // zero.
    std::vector<char> head(kItemTable, 0);
    char* h = head.data();
    std::memcpy(h, kMagic, sizeof kMagic);
    // Byte 3 is set after the magic is copied, so it holds the compressed or raw mark.
    h[3] = char(UseCompression ? kCompressed : kRaw);
    h[kFileType] = char(ProjectDB.LangType == ltChild ? 0xFF : 0x00);
    qToLittleEndian<qint32>(ProjectDB.LangCode, h + kLangCode);
    WriteTextField(h + kAuthor, ProjectDB.LangAuthor);
    WriteTextField(h + kName, ProjectDB.LangName);
    WriteTextField(h + kComment, ProjectDB.LangComment);
    // The clamps keep each value within its field; a null date, whose parts are 0, is written as
    // day 1, month 1, year 1.
    h[kDay] = char(std::clamp(Date.day(), 1, 31));
    h[kMonth] = char(std::clamp(Date.month(), 1, 12));
    qToLittleEndian<quint16>(quint16(std::clamp(Date.year(), 1, 9999)), h + kYear);
    h[kVersion] = char(ProjectDB.LangVersion.Major);
    h[kVersion + 1] = char(ProjectDB.LangVersion.Minor);
    h[kVersion + 2] = char(ProjectDB.LangVersion.High);
    h[kVersion + 3] = char(ProjectDB.LangVersion.Low);
    h[kOfficial] = char(Official ? 1 : 0);
    // The count comes from ValueCount(), while the loop below writes one record for each item of
    // each group.
    qToLittleEndian<qint32>(ProjectDB.ValueCount(), h + kItemCount);
    if (!WriteAll(Device, h, qint64(head.size()), Error))
        return false;

    TQMItemTableSink sink(Device, UseCompression);
    if (!sink.Open(Error))
        return false;
    // Records are gathered 64 at a time into one block, so each sink.Write, and each deflate call,
    // gets up to 64 records.
    constexpr int kBatch = 64;
    std::vector<char> block(std::size_t(kBatch) * kItemRecordSize);
    int pending = 0;
    const auto flush = [&] {
        // pending is reset even when the write fails; the caller then returns false.
        const bool ok = sink.Write(block.data(), qsizetype(pending) * kItemRecordSize, Error);
        pending = 0;
        return ok;
    };
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            char* r = block.data() + std::size_t(pending) * kItemRecordSize;
            // Record layout: OValueCRC at offset 0 and OwnerCRC at offset 4, both little-endian,
            // then the translated text field at offset 8.
            qToLittleEndian<quint32>(item->OValueCRC, r);
            qToLittleEndian<quint32>(item->OwnerCRC, r + 4);
            WriteTextField(r + 8, item->TValue);
            if (++pending == kBatch && !flush())
                return false;
        }
    }
    // The remainder is flushed before Finish, which writes the end of the zlib stream; without
    // Finish the compressed table would be cut short.
    if (pending > 0 && !flush())
        return false;
    return sink.Finish(Error);
}

TQMWriteResult TQMLangProjectExporter::ProjectDBtoCSV(const QString& FileName, const TQMLangProjectDB& ProjectDB) {
    // Unlike the language file, no text-length check comes first here.
    return WriteFileAtomically(
        FileName, [&](QIODevice& device, QString& error) { return ProjectDBtoCSV(device, ProjectDB, error); },
        FDecorator);
}

bool TQMLangProjectExporter::ProjectDBtoCSV(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    // The output is UTF-16LE after the FF FE byte order mark. Each line is
    // key;source;translation;comment followed by CR LF, with paragraph breaks turned into markers.
    // Fields are written without quoting.
    QByteArray out("\xFF\xFE", 2);
    QString line;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            line.clear();
            line += QString::number(CsvKey(item->OValueCRC, item->OwnerCRC));
            line += u';';
            line += ParagraphsToMarkers(item->OValue);
            line += u';';
            line += ParagraphsToMarkers(item->TValue);
            line += u';';
            line += item->Comment;
            line += u"\r\n";
            // Code units copied as they are: a lone surrogate in a text is kept, not replaced.
            const qsizetype at = out.size();
            // Each UTF-16 code unit takes two bytes.
            out.resize(at + line.size() * 2);
            qToLittleEndian<quint16>(line.utf16(), line.size(), out.data() + at);
            // The buffer goes to the device once it reaches 64 KiB, which keeps memory bounded for
            // large projects.
            if (out.size() >= (1 << 16)) {
                if (!WriteAll(Device, out.constData(), out.size(), Error))
                    return false;
                out.clear();
            }
        }
    }
    // This last write also covers an empty project, whose file then holds only the byte order
    // mark.
    return WriteAll(Device, out.constData(), out.size(), Error);
}
