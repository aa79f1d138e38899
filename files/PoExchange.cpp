// PO through GNU gettext's own library, so that what we write and read is what gettext's tools
// write and read: msgctxt names the unit ("Group|1A2B3C4D-00000000"), msgid is the native text,
// msgstr the translation, "#, fuzzy" an incomplete string, "#." the comment, and a translator
// comment "# quillmark: ..." the flags.
#include "files/AtomicWrite.h"
#include "files/BoundedFile.h"
#include "files/ExchangeUnits.h"
#include "files/MessageText.h"
#include "model/LangIDTable.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

#include <cctype>
#include <cerrno>
#include <csetjmp>
#include <gettext-po.h>
#include <memory>
#include <sys/mman.h>
#include <unistd.h>

namespace {

// libgettextpo reports through callbacks without a context argument; a thread's read or write
// keeps its first complaint here. A fatal one must not return into the library, so it jumps back
// to the call that started the work.
struct TQMPoComplaints {
    // Only the first error or fatal error is kept; warnings are never recorded.
    QString FirstMessage;
    // 0 when the library gives no line for the complaint.
    qint64 FirstLine = 0;
    bool Fatal = false;
    // Set by ReadPoFile or WritePoFile before their library call. Without it, a fatal complaint
    // returns into the library.
    std::jmp_buf* Escape = nullptr;
};
// Complain does nothing while this is null, so any library report outside a TQMComplaintScope is
// dropped.
thread_local TQMPoComplaints* CurrentComplaints = nullptr;

// A line of size_t(-1) from the library is stored as 0, which means "no line" to the messages
// built from it.
void Complain(int Severity, size_t Line, const char* Text) {
    TQMPoComplaints* complaints = CurrentComplaints;
    if (complaints == nullptr)
        return;
    if (Severity != PO_SEVERITY_WARNING && complaints->FirstMessage.isEmpty()) {
        complaints->FirstMessage = QString::fromUtf8(Text != nullptr ? Text : "error").trimmed();
        complaints->FirstLine = Line == size_t(-1) ? 0 : qint64(Line);
    }
    // longjmp leaves the library at once and brings the setjmp in ReadPoFile or WritePoFile back
    // with 1.
    if (Severity == PO_SEVERITY_FATAL_ERROR && complaints->Escape != nullptr) {
        complaints->Fatal = true;
        std::longjmp(*complaints->Escape, 1);
    }
}

// Both handler forms pass only the severity, the first message's line and its text on to Complain;
// the second message of XError2 is ignored.
void XError(int Severity, po_message_t, const char*, size_t Line, size_t, int, const char* Text) {
    Complain(Severity, Line, Text);
}

void XError2(int Severity, po_message_t, const char*, size_t Line, size_t, int, const char* Text, po_message_t,
             const char*, size_t, size_t, int, const char*) {
    Complain(Severity, Line, Text);
}

// One handler pair is shared by every read and write, since the per-thread state lives in
// CurrentComplaints.
const po_xerror_handler kHandler = {XError, XError2};

// The two library calls that may end in a fatal complaint, each behind its own jump target with
// nothing to destroy between it and the library.
po_file_t ReadPoFile(const char* FileName) {
    // Requires a live TQMComplaintScope on this thread, because CurrentComplaints is dereferenced.
    // After a jump from a fatal complaint, the function returns nullptr instead of a file.
    std::jmp_buf escape;
    CurrentComplaints->Escape = &escape;
    if (setjmp(escape) != 0)
        return nullptr;
    return po_file_read(FileName, &kHandler);
}

bool WritePoFile(po_file_t File, const char* FileName) {
    // The same pattern as ReadPoFile: false after a fatal jump, otherwise whether the library
    // returned a file.
    std::jmp_buf escape;
    CurrentComplaints->Escape = &escape;
    if (setjmp(escape) != 0)
        return false;
    return po_file_write(File, FileName, &kHandler) != nullptr;
}

// Writes all of Data into the descriptor and goes back to its start.
bool WriteDescriptor(int Handle, const QByteArray& Data, QString& Error) {
    // A write interrupted by a signal is retried. A return of zero or any other error stops with
    // the system's reason, and a partial write adds its bytes to done.
    qsizetype done = 0;
    while (done < Data.size()) {
        const ssize_t written = ::write(Handle, Data.constData() + done, std::size_t(Data.size() - done));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            Error = qt_error_string(errno);
            return false;
        }
        done += written;
    }
    // The offset is moved back to 0 after writing, and a failed seek also counts as a failure.
    if (::lseek(Handle, 0, SEEK_SET) != 0) {
        Error = qt_error_string(errno);
        return false;
    }
    return true;
}

// Installs its own complaints record for the current thread while alive, and sets the pointer back
// to null when destroyed.
struct TQMComplaintScope {
    TQMPoComplaints Complaints;
    TQMComplaintScope() { CurrentComplaints = &Complaints; }
    ~TQMComplaintScope() { CurrentComplaints = nullptr; }
};

// Lets unique_ptr release library objects with the library's own free functions on every return
// path.
struct TQMPoFileDeleter {
    void operator()(po_file_t File) const { po_file_free(File); }
};
using TQMPoFile = std::unique_ptr<std::remove_pointer_t<po_file_t>, TQMPoFileDeleter>;

struct TQMIteratorDeleter {
    void operator()(po_message_iterator_t Iterator) const { po_message_iterator_free(Iterator); }
};
using TQMPoIterator = std::unique_ptr<std::remove_pointer_t<po_message_iterator_t>, TQMIteratorDeleter>;

// Every text passed to the library is UTF-8.
QByteArray Utf8(const QString& Text) {
    return Text.toUtf8();
}

QString HeaderText(const TQMLangProjectDB& ProjectDB) {
    const auto& v = ProjectDB.LangVersion;
    const QString version = QStringLiteral("%1.%2.%3.%4").arg(v.Major).arg(v.Minor).arg(v.High).arg(v.Low);
    QString name = ExchangeText(ProjectDB.LangName).simplified();
    QString author = ExchangeText(ProjectDB.LangAuthor).simplified();
    return QStringLiteral("Project-Id-Version: %1\n"
                          "PO-Revision-Date: %2\n"
                          "Last-Translator: %3\n"
                          "Language-Team: %4\n"
                          "Language: %5\n"
                          "MIME-Version: 1.0\n"
                          "Content-Type: text/plain; charset=UTF-8\n"
                          "Content-Transfer-Encoding: 8bit\n"
                          "X-Generator: Quillmark Language Editor\n")
        .arg(name.isEmpty() ? version : name + u' ' + version,
             QDateTime::currentDateTimeUtc().toString(QStringLiteral("yyyy-MM-dd HH:mm+0000")), author,
             name.isEmpty() ? author : name, LangIDToLanguageTag(ProjectDB.LangCode));
}

// A null Context leaves msgctxt unset, which is how the header entry is made. Any non-null array,
// even an empty one, sets a msgctxt.
po_message_t NewMessage(const QByteArray& Context, const QByteArray& Id, const QByteArray& Text) {
    po_message_t message = po_message_create();
    if (!Context.isNull())
        po_message_set_msgctxt(message, Context.constData());
    po_message_set_msgid(message, Id.constData());
    po_message_set_msgstr(message, Text.constData());
    return message;
}

// The header entry, with its empty msgid and no context, goes in first.
bool BuildPo(po_file_t File, const TQMLangProjectDB& ProjectDB) {
    const TQMPoIterator iterator(po_message_iterator(File, nullptr));
    po_message_insert(iterator.get(), NewMessage(QByteArray(), QByteArray(""), Utf8(HeaderText(ProjectDB))));
    const std::vector<QString> ids = UnitIds(ProjectDB);
    std::size_t index = 0;
    const QString prefix = kPoFlagPrefix.toString() + u' ';
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const TQMLangGroup& group = *ProjectDB.GetValue(quint32(g));
        const QString groupName = ExchangeText(group.GroupName);
        // Relies on UnitIds giving one id per item in the same group-then-item order as this loop,
        // since index only ever advances.
        for (const pQMLangItem item : group.Items) {
            po_message_t message = NewMessage(Utf8(UnitName(groupName, ids[index++])), Utf8(ExchangeText(item->OValue)),
                                              Utf8(ExchangeText(item->TValue)));
            if (!item->Comment.isEmpty())
                po_message_set_extracted_comments(message, Utf8(ExchangeText(item->Comment)).constData());
            if (item->Flags)
                po_message_set_comments(message,
                                        Utf8(prefix + FlagWords(item->Flags).join(QStringLiteral(", "))).constData());
            // An untranslated string is marked fuzzy; ReadPo turns a fuzzy message back into an
            // incomplete unit.
            po_message_set_fuzzy(message, !item->IsTranslated);
            po_message_insert(iterator.get(), message);
        }
    }
    return true;
}

// The lines of the file's msgid keywords, live messages only: the n-th one belongs to the n-th
// message the library hands out, which names no line of its own.
std::vector<qint64> MessageLines(const QByteArray& Data) {
    // Lines are counted from 1. A match needs "msgid" at the very start of the line followed by a
    // space, tab or quote, so "msgid_plural", indented lines and "#~ msgid" are not counted.
    std::vector<qint64> lines;
    qint64 line = 0;
    qsizetype start = 0;
    while (start < Data.size()) {
        qsizetype end = Data.indexOf('\n', start);
        if (end < 0)
            end = Data.size();
        ++line;
        const QByteArrayView text(Data.constData() + start, end - start);
        if (text.startsWith("msgid") && text.size() > 5 && (text[5] == ' ' || text[5] == '\t' || text[5] == '"'))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

// Gives the charset value from the header's Content-Type field: "text/plain; charset=UTF-8" gives
// "UTF-8". It is empty when there is no header, no such field or no charset part.
QString Charset(const char* Header) {
    if (Header == nullptr)
        return {};
    char* contentType = po_header_field(Header, "Content-Type");
    if (contentType == nullptr)
        return {};
    const QString value = QString::fromUtf8(contentType);
    free(contentType); // NOLINT: the library's malloc
    static const QRegularExpression charset(QStringLiteral("charset\\s*=\\s*([^;\\s]+)"),
                                            QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = charset.match(value);
    return match.hasMatch() ? match.captured(1) : QString();
}

// The trimmed value of one header field, or empty when the header or the field is missing.
QString HeaderField(const char* Header, const char* Field) {
    if (Header == nullptr)
        return {};
    char* value = po_header_field(Header, Field);
    if (value == nullptr)
        return {};
    const QString text = QString::fromUtf8(value).trimmed();
    free(value); // NOLINT: the library's malloc
    return text;
}

// Well-formed UTF-8 (no overlong forms, no surrogates, nothing past U+10FFFF), checked without
// decoding: a file to import may be large.
bool IsUtf8(QByteArrayView Bytes) {
    // A byte below 0x80 stands alone. Lead bytes C0, C1, F5 and up and stray continuation bytes
    // fail. The second byte's range narrows for E0 (A0..BF, against overlong forms), ED (80..9F,
    // against surrogates), F0 (90..BF) and F4 (80..8F, which keeps values at or below U+10FFFF).
    // For example, ED A0 80 fails because A0 is above 9F.
    const auto* p = reinterpret_cast<const unsigned char*>(Bytes.data());
    const auto* const end = p + Bytes.size();
    while (p < end) {
        const unsigned char lead = *p;
        if (lead < 0x80) {
            ++p;
            continue;
        }
        int length = 0;
        unsigned char low = 0x80;
        unsigned char high = 0xBF;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            low = lead == 0xE0 ? 0xA0 : 0x80;
            high = lead == 0xED ? 0x9F : 0xBF;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            low = lead == 0xF0 ? 0x90 : 0x80;
            high = lead == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        // Also refuses a sequence cut off by the end of the bytes.
        if (end - p < length || p[1] < low || p[1] > high)
            return false;
        for (int i = 2; i < length; ++i) {
            if (p[i] < 0x80 || p[i] > 0xBF)
                return false;
        }
        p += length;
    }
    return true;
}

// Appended to each message about a non-UTF-8 file, telling the user to convert it with the
// standard gettext tool.
QString ConvertHint(const QString& FileName) {
    return QStringLiteral("; convert it with: msgconv --to-code=UTF-8 \"%1\"").arg(FileName);
}

// What the raw bytes of a PO file hold that no project can: a zero byte, a line that is not
// UTF-8, or an escape in a quoted string that stands for a zero ("\0", "\x00").
struct TQMPoFault {
    // An empty Message means no fault was found.
    QString Message;
    qint64 Line = 0;
    // True only for the UTF-8 fault, which is what decides whether ReadPo adds the conversion
    // hint.
    bool NotUtf8 = false;
};

// The value of the escape that starts at Text[At] (just after the backslash) when it is a number,
// cut to a byte as gettext does; -1 for any other escape. At moves past the escape.
int EscapedByte(QByteArrayView Text, qsizetype& At) {
    // Octal takes at most three digits, and hex takes every hex digit that follows. Only the low
    // byte counts, so "\101" gives 65, while "\400" and "\x100" both give 0, like "\0".
    const auto isOctal = [](char c) { return c >= '0' && c <= '7'; };
    if (At < Text.size() && isOctal(Text[At])) {
        int value = 0;
        for (int digits = 0; digits < 3 && At < Text.size() && isOctal(Text[At]); ++digits)
            value = value * 8 + (Text[At++] - '0');
        return value & 0xFF;
    }
    if (At + 1 < Text.size() && Text[At] == 'x' && std::isxdigit(static_cast<unsigned char>(Text[At + 1]))) {
        ++At;
        unsigned value = 0;
        while (At < Text.size() && std::isxdigit(static_cast<unsigned char>(Text[At]))) {
            const char c = Text[At++];
            value = value * 16 + unsigned(c <= '9' ? c - '0' : (c | 0x20) - 'a' + 10);
        }
        return int(value & 0xFF);
    }
    // Any other escape, such as \n or \", skips one character, so an escaped quote does not count
    // as the end of the string.
    if (At < Text.size())
        ++At;
    return -1;
}

// The whole file is checked for UTF-8 once. Only when that fails are single lines checked, so that
// the first bad line can be named.
TQMPoFault CheckPoBytes(const QByteArray& Data) {
    const bool utf8 = IsUtf8(Data);
    qint64 line = 0;
    for (qsizetype start = 0; start < Data.size();) {
        qsizetype end = Data.indexOf('\n', start);
        if (end < 0)
            end = Data.size();
        ++line;
        const QByteArrayView text(Data.constData() + start, end - start);
        start = end + 1;
        if (text.contains('\0'))
            return {QStringLiteral("a zero byte, which a project file cannot hold"), line, false};
        if (!utf8 && !IsUtf8(text))
            return {QStringLiteral("this line is not valid UTF-8; only UTF-8 PO files can be read"), line, true};
        const QByteArrayView trimmed = text.trimmed();
        // Comment lines still go through the zero-byte and UTF-8 checks above, but not the escape
        // check.
        if (trimmed.startsWith('#'))
            continue;
        // quoted flips at each unescaped quote, and escapes are decoded only between quotes.
        // EscapedByte moves i past the escape, so the next character looked at follows it.
        bool quoted = false;
        for (qsizetype i = 0; i < trimmed.size();) {
            const char c = trimmed[i++];
            if (c == '"') {
                quoted = !quoted;
            } else if (c == '\\' && quoted && EscapedByte(trimmed, i) == 0) {
                return {QStringLiteral("an escape stands for a zero character, which a project file cannot hold"), line,
                        false};
            }
        }
    }
    return {};
}

} // namespace

TQMWriteResult ExportPo(const QString& FileName, const TQMLangProjectDB& ProjectDB) {
    // The library writes to a file name of its own choosing; it writes into memory here, and the
    // bytes reach the output through the same atomic write as every other file.
    TQMComplaintScope scope;
    const TQMPoFile file(po_file_create());
    BuildPo(file.get(), ProjectDB);
    // The descriptor is closed on every path after it is created. The library gets it through its
    // /proc/self/fd path.
    const int fd = memfd_create("qmlang-po", MFD_CLOEXEC);
    if (fd < 0)
        return TQMWriteResult::Failure(FileName, QString::fromLocal8Bit(strerror(errno)));
    const QByteArray path = "/proc/self/fd/" + QByteArray::number(fd);
    QByteArray bytes;
    // WritePoFile is called only while the complaint scope is live; the same holds for ReadPoFile
    // in ReadPo.
    bool written = WritePoFile(file.get(), path.constData());
    if (written) {
        QFile memory;
        // QFile wraps the same descriptor, which the library has just written; the seek to 0 makes
        // readAll start at the beginning.
        written = memory.open(fd, QIODevice::ReadOnly) && memory.seek(0);
        if (written)
            bytes = memory.readAll();
        written = written && memory.error() == QFileDevice::NoError;
    }
    ::close(fd);
    // Without a complaint from the library, a generic reason is given, since a failed open, seek
    // or read leaves none.
    if (!written)
        return TQMWriteResult::Failure(FileName, scope.Complaints.FirstMessage.isEmpty()
                                                     ? QStringLiteral("the PO text could not be made")
                                                     : scope.Complaints.FirstMessage);
    return WriteFileAtomically(FileName, [&bytes](QIODevice& Device, QString& Error) {
        return WriteAll(Device, bytes.constData(), bytes.size(), Error);
    });
}

TQMImportResult ReadPo(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMImportOptions Options) {
    QByteArray data;
    // The file is read into memory within kExchangeFileBound once, and every later check works on
    // these same bytes.
    if (const TQMLoadResult read = ReadBoundedFile(FileName, kExchangeFileBound, data); !read)
        return TQMImportResult::Failure(read.Message());
    TQMImportCollector collector(ProjectDB, FileName, Options);
    // What the library would pass on silently: a zero cuts a text short, and bytes that are not
    // UTF-8 would come back as replacement characters.
    if (const TQMPoFault fault = CheckPoBytes(data); !fault.Message.isEmpty())
        return TQMImportResult::Failure(QStringLiteral("%1: %2").arg(collector.Where(fault.Line), fault.Message) +
                                        (fault.NotUtf8 ? ConvertHint(FileName) : QString()));
    // The scope must be live before ReadPoFile, which writes into CurrentComplaints.
    TQMComplaintScope scope;
    // The library reads only by name. It gets the bytes already read, through a file in memory:
    // a second read by name would find a pipe empty or a file changed, and it would take a
    // file named "-" for standard input.
    const int fd = memfd_create("qmlang-po-in", MFD_CLOEXEC);
    QString copyError;
    if (fd < 0 || !WriteDescriptor(fd, data, copyError)) {
        if (fd >= 0)
            ::close(fd);
        return TQMImportResult::Failure(
            QStringLiteral("Cannot read \"%1\": %2").arg(FileName, fd < 0 ? qt_error_string(errno) : copyError));
    }
    const TQMPoFile file(ReadPoFile(("/proc/self/fd/" + QByteArray::number(fd)).constData()));
    ::close(fd);
    // A single error that is not a warning fails the import, even when the library still returns a
    // file.
    if (!scope.Complaints.FirstMessage.isEmpty() || !file)
        return TQMImportResult::Failure(QStringLiteral("%1: %2").arg(collector.Where(scope.Complaints.FirstLine),
                                                                     scope.Complaints.FirstMessage.isEmpty()
                                                                         ? QStringLiteral("not a PO file")
                                                                         : OneLine(scope.Complaints.FirstMessage)));

    // Only live messages increment messageNumber, since obsolete ones are skipped first, which
    // matches how MessageLines counts.
    const std::vector<qint64> lines = MessageLines(data);
    std::size_t messageNumber = 0;
    bool languageSeen = false;
    const char* const* domains = po_file_domains(file.get());
    for (; domains != nullptr && *domains != nullptr; ++domains) {
        const char* header = po_file_domain_header(file.get(), *domains);
        const TQMPoIterator iterator(po_message_iterator(file.get(), *domains));
        while (po_message_t message = po_next_message(iterator.get())) {
            if (po_message_is_obsolete(message))
                continue;
            // When the file has fewer msgid lines than messages, the line is 0 and the message
            // carries no line.
            const qint64 line = messageNumber < lines.size() ? lines[messageNumber] : 0;
            ++messageNumber;
            const char* context = po_message_msgctxt(message);
            // A message with no context and an empty msgid is a header. Its charset must be UTF-8,
            // ASCII, US-ASCII, or the literal placeholder "CHARSET" that gettext templates carry.
            if (context == nullptr && *po_message_msgid(message) == '\0') {
                const QString charset = Charset(header);
                if (!charset.isEmpty() && charset.compare(QStringLiteral("UTF-8"), Qt::CaseInsensitive) != 0 &&
                    charset.compare(QStringLiteral("ASCII"), Qt::CaseInsensitive) != 0 &&
                    charset.compare(QStringLiteral("US-ASCII"), Qt::CaseInsensitive) != 0 &&
                    charset != QStringLiteral("CHARSET"))
                    return TQMImportResult::Failure(
                        QStringLiteral("%1: the file is in the character set \"%2\"; only UTF-8 PO files can be read")
                            .arg(collector.Where(line), OneLine(charset, kShownNameLength)) +
                        ConvertHint(FileName));
                // Only the first header sets the language, even when the file holds several
                // domains.
                if (!languageSeen) {
                    languageSeen = true;
                    collector.SetLanguage(HeaderField(header, "Language"), line);
                }
                continue;
            }
            // Checked again after parsing, because the escapes the library decodes can produce
            // bytes that were never in the raw file.
            for (const char* text : {context, po_message_msgid(message), po_message_msgstr(message)}) {
                if (text != nullptr && !IsUtf8(text))
                    return TQMImportResult::Failure(
                        QStringLiteral("%1: an escape in this message makes a text that is not valid UTF-8")
                            .arg(collector.Where(line)));
            }
            const QString contextText = context != nullptr ? QString::fromUtf8(context) : QString();
            // Splitting at the last bar lets group names hold "|": "Tool
            // Options|1A2B3C4D-00000000" gives the group "Tool Options" and the id
            // "1A2B3C4D-00000000".
            const qsizetype bar = contextText.lastIndexOf(u'|');
            const QString shownName = context != nullptr ? contextText : QString::fromUtf8(po_message_msgid(message));
            if (po_message_msgid_plural(message) != nullptr) {
                collector.AddUnknown(shownName, line,
                                     QStringLiteral("is a plural message; plural messages are not supported"));
                continue;
            }
            // A message with no context, or whose context has no bar, cannot name a unit and is
            // reported as unknown under its context or msgid.
            if (context == nullptr || bar < 0) {
                collector.AddUnknown(shownName, line);
                continue;
            }
            TQMReadUnit unit;
            unit.Group = contextText.left(bar);
            unit.Id = contextText.mid(bar + 1);
            unit.Line = line;
            unit.Source = QString::fromUtf8(po_message_msgid(message));
            const QString text = QString::fromUtf8(po_message_msgstr(message));
            const bool fuzzy = po_message_is_fuzzy(message) != 0;
            // An empty msgstr sets no Target. Without fuzzy it is an EmptyPoMessage; with fuzzy it
            // is neither complete nor empty.
            if (!text.isEmpty())
                unit.Target = text;
            unit.Complete = !fuzzy && !text.isEmpty();
            unit.EmptyPoMessage = !fuzzy && text.isEmpty();
            const QString comments = QString::fromUtf8(po_message_comments(message));
            // Flags come only from translator comment lines that start with kPoFlagPrefix. Of
            // their comma-separated words, only kFlagNew is acted on here.
            for (const QString& commentLine : comments.split(u'\n')) {
                const QString trimmed = commentLine.trimmed();
                if (!trimmed.startsWith(kPoFlagPrefix))
                    continue;
                for (const QString& word : trimmed.mid(kPoFlagPrefix.size()).split(u',')) {
                    if (word.trimmed() == kFlagNew)
                        unit.New = true;
                }
            }
            // The first unit the collector refuses ends the whole import with the collector's
            // error.
            if (!collector.Add(unit))
                return TQMImportResult::Failure(collector.Error());
        }
    }
    return collector.Finish();
}
