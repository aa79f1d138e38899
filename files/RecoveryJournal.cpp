/*
 * Keeps a recovery journal for a project: a header describing the base (a project file by size,
 * CRC-32, string count and stamp, or a copy lying beside the journal), then step records. Each
 * record holds a payload length, a CRC seeded with the journal's random key and the record's
 * sequence number, a type byte and an encoded step. TQMJournalFile writes and syncs the header,
 * then buffers records in FPending and counts them as written only once synced; a failed write
 * cuts the file back to the last whole record. Read takes records until the first that does not
 * check, and ApplyJournalSteps replays them onto a loaded base. The identify functions compute a
 * file's CRC-32 and size against its stamp, during a load or save through TQMCrcDevice.
 */
#include "files/RecoveryJournal.h"

#include "files/BoundedFile.h"
#include "files/LoadLangProjectDB.h"
#include "files/OpenForReading.h"
#include "files/SaveLangProjectDB.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QtEndian>

#include <array>
#include <cstring>
#include <zlib.h>

#ifdef Q_OS_UNIX
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace {

// The fourth byte is the format version; DecodeHeader checks the first three apart from it, to
// tell a foreign file from a newer journal.
constexpr char kMagic[4] = {'Q', 'L', 'J', 1};
// Adds to 64: magic 4, header size 4, key 8, kind 1, replaced-by 1 plus 2 padding, base size 8,
// CRC 4, string count 4, time 8, device 8, inode 8, name length 4. The whole header is this plus
// the name and a 4-byte CRC, e.g. 73 bytes for a 5-byte name.
constexpr int kFixedHeaderSize = 4 + 4 + 8 + 1 + 3 + 8 + 4 + 4 + 8 + 8 + 8 + 4; // up to the name's bytes
constexpr int kMaxHeaderSize = 64 * 1024;
// Payload length 4, check value 4, type 1; the length counts only the payload after the type byte.
constexpr int kRecordHeaderSize = 4 + 4 + 1;
// The only record type; any other type byte ends reading.
constexpr quint8 kStepRecord = 1;
// No step comes near it (Mark All Completed of a million strings is about 30 MiB); a length
// beyond it is garbage, not a record.
constexpr quint32 kMaxPayload = 256u << 20;

// The seed is the CRC so far, so Crc(Crc(0, a), b) is the CRC of a followed by b; Crc(0, nullptr,
// 0) gives zlib's initial value.
quint32 Crc(quint32 Seed, const char* Data, qint64 Size) {
    return quint32(crc32_z(Seed, reinterpret_cast<const Bytef*>(Data), z_size_t(Size)));
}

// Little-endian writes onto the end of a byte array.
class TQMEncoder {
public:
    explicit TQMEncoder(QByteArray& Out) : FOut(Out) {}
    template <typename T>
    void Put(T Value) {
        char bytes[sizeof(T)];
        qToLittleEndian<T>(Value, bytes);
        FOut.append(bytes, qsizetype(sizeof(T)));
    }
    // A text is its length in UTF-16 units followed by the units, e.g. "Hi" becomes 02 00 00 00 48
    // 00 69 00. On a little-endian host the string's memory already has that form and is copied
    // directly.
    void PutText(const QString& Text) {
        Put<quint32>(quint32(Text.size()));
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            FOut.append(reinterpret_cast<const char*>(Text.utf16()), Text.size() * 2);
        } else {
            for (const QChar c : Text)
                Put<quint16>(c.unicode());
        }
    }

private:
    QByteArray& FOut;
};

// Little-endian reads with a bounds check each; once a read fails every later one fails too.
class TQMDecoder {
public:
    TQMDecoder(const char* Data, qint64 Size) : FData(Data), FSize(Size) {}
    template <typename T>
    T Get() {
        if (!Need(sizeof(T)))
            return T{};
        const T value = qFromLittleEndian<T>(FData + FPos);
        FPos += qint64(sizeof(T));
        return value;
    }
    // The length is checked against the remaining bytes before anything is allocated, so a garbage
    // length of 4 billion allocates nothing; the 64-bit product cannot overflow.
    QString GetText() {
        const quint32 length = Get<quint32>();
        if (!Need(qint64(length) * 2))
            return {};
        QString text(qsizetype(length), Qt::Uninitialized);
        if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
            std::memcpy(text.data(), FData + FPos, std::size_t(length) * 2);
        } else {
            for (quint32 i = 0; i < length; ++i)
                text[i] = QChar(qFromLittleEndian<quint16>(FData + FPos + 2 * i));
        }
        FPos += qint64(length) * 2;
        return text;
    }
    QByteArray GetBytes(quint32 Length) {
        if (!Need(Length))
            return {};
        const QByteArray bytes(FData + FPos, qsizetype(Length));
        FPos += Length;
        return bytes;
    }
    bool Ok() const { return FOk; }
    // Also requires every byte to have been used, so trailing bytes make a payload invalid.
    bool AtEnd() const { return FOk && FPos == FSize; }
    qint64 Pos() const { return FPos; }

private:
    // Comparing with what is left, rather than adding Size to FPos, keeps huge sizes from
    // overflowing.
    bool Need(qint64 Size) {
        FOk = FOk && Size <= FSize - FPos;
        return FOk;
    }
    const char* FData;
    qint64 FSize;
    qint64 FPos = 0;
    bool FOk = true;
};

// Layout: kind, a 0/1 byte for properties, then (if set) code, type, four version bytes and three
// texts; then the string count and, per string, index, two CRCs, translated byte, flag byte and
// text. The smallest string entry, with empty text, is 4+4+4+1+1+4 = 18 bytes.
void EncodeStep(const TQMJournalStep& Step, QByteArray& Payload) {
    TQMEncoder out(Payload);
    out.Put<quint8>(quint8(Step.Kind));
    out.Put<quint8>(Step.Properties ? 1 : 0);
    if (const auto& p = Step.Properties) {
        out.Put<qint32>(p->LangCode);
        out.Put<quint8>(quint8(p->LangType));
        for (const quint8 part : {p->LangVersion.Major, p->LangVersion.Minor, p->LangVersion.High, p->LangVersion.Low})
            out.Put<quint8>(part);
        for (const QString* text : {&p->LangAuthor, &p->LangName, &p->LangComment})
            out.PutText(*text);
    }
    out.Put<quint32>(quint32(Step.Strings.size()));
    for (const TQMJournalString& s : Step.Strings) {
        out.Put<qint32>(s.Index);
        out.Put<quint32>(s.OValueCRC);
        out.Put<quint32>(s.OwnerCRC);
        out.Put<quint8>(s.State.IsTranslated ? 1 : 0);
        out.Put<quint8>(quint8(s.State.Flags.toInt()));
        out.PutText(s.State.TValue);
    }
}

// Every enumerated byte is range-checked, so an unknown kind, type or flag bit rejects the whole
// record rather than being stored.
bool DecodeStep(const char* Data, qint64 Size, TQMJournalStep& Step) {
    TQMDecoder in(Data, Size);
    const quint8 kind = in.Get<quint8>();
    if (kind > quint8(TQMJournalStep::TQMKind::Redo))
        return false;
    Step.Kind = TQMJournalStep::TQMKind(kind);
    const quint8 hasProperties = in.Get<quint8>();
    if (hasProperties > 1)
        return false;
    if (hasProperties == 1) {
        TQMProjectProperties p;
        p.LangCode = in.Get<qint32>();
        const quint8 type = in.Get<quint8>();
        if (type > quint8(ltChild))
            return false;
        p.LangType = TQMLangType(type);
        for (quint8* part : {&p.LangVersion.Major, &p.LangVersion.Minor, &p.LangVersion.High, &p.LangVersion.Low})
            *part = in.Get<quint8>();
        for (QString* text : {&p.LangAuthor, &p.LangName, &p.LangComment})
            *text = in.GetText();
        Step.Properties = std::move(p);
    }
    const quint32 count = in.Get<quint32>();
    // Each string takes at least 18 bytes: a count beyond what is left is garbage.
    if (!in.Ok() || count > quint64(Size - in.Pos()) / 18)
        return false;
    // A short read inside the loop yields zeros that pass the byte checks; the final AtEnd is what
    // rejects such a record.
    Step.Strings.resize(count);
    for (TQMJournalString& s : Step.Strings) {
        s.Index = in.Get<qint32>();
        s.OValueCRC = in.Get<quint32>();
        s.OwnerCRC = in.Get<quint32>();
        const quint8 translated = in.Get<quint8>();
        const quint8 flags = in.Get<quint8>();
        if (translated > 1 || (flags & ~quint8(lfDontTranslate | lfProVersion | lfNewValue)) != 0)
            return false;
        s.State.IsTranslated = translated == 1;
        s.State.Flags = TQMLangFlags(flags);
        s.State.TValue = in.GetText();
    }
    return in.AtEnd();
}

// A record's check value: the journal's key and the record's position come first, so that a
// record is taken only in its own journal at its own place.
quint32 RecordCrc(quint64 Key, qint64 Position, const char* TypeAndPayload, qint64 Size) {
    char prefix[16];
    qToLittleEndian<quint64>(Key, prefix);
    qToLittleEndian<quint64>(quint64(Position), prefix + 8);
    return Crc(Crc(0, prefix, sizeof prefix), TypeAndPayload, Size);
}

// Eight bytes are reserved, then the type byte and payload appended, then the length and CRC
// filled in. The header pointer is taken only after all appends, since appending can move Out's
// buffer. The CRC covers the type byte and the payload, payload + 1 bytes.
void AppendRecord(QByteArray& Out, quint64 Key, qint64 Position, const TQMJournalStep& Step) {
    const qsizetype start = Out.size();
    Out.resize(start + 8); // length and check value, filled in below
    Out.append(char(kStepRecord));
    EncodeStep(Step, Out);
    const qint64 payload = Out.size() - start - kRecordHeaderSize;
    char* header = Out.data() + start;
    qToLittleEndian<quint32>(quint32(payload), header);
    qToLittleEndian<quint32>(RecordCrc(Key, Position, header + 8, payload + 1), header + 4);
}

// The size field counts the whole header, its trailing CRC included. ReplacedBy is stored as its
// kind plus one, with zero for none, and the trailing CRC covers every byte before it, magic
// included.
QByteArray EncodeHeader(const TQMJournalBase& Base, quint64 Key) {
    QByteArray header;
    TQMEncoder out(header);
    header.append(kMagic, sizeof kMagic);
    const QByteArray name = Base.FileName.toUtf8();
    out.Put<quint32>(quint32(kFixedHeaderSize + name.size() + 4));
    out.Put<quint64>(Key);
    out.Put<quint8>(quint8(Base.Kind));
    out.Put<quint8>(Base.ReplacedBy ? quint8(*Base.ReplacedBy) + 1 : 0);
    header.append(2, '\0');
    out.Put<qint64>(Base.Size);
    out.Put<quint32>(Base.Crc);
    out.Put<qint32>(Base.StringCount);
    out.Put<qint64>(Base.Stamp.ModifiedNs);
    out.Put<quint64>(Base.Stamp.Device);
    out.Put<quint64>(Base.Stamp.Inode);
    out.Put<quint32>(quint32(name.size()));
    header.append(name);
    out.Put<quint32>(Crc(0, header.constData(), header.size()));
    return header;
}

// Reads the header at the start of Data into Content; returns its size, 0 when it is not whole.
qint64 DecodeHeader(const QByteArray& Data, const QString& FileName, TQMJournalContent& Content, quint64& Key) {
    const auto fail = [&](const QString& Reason) {
        Content.Reason = QStringLiteral("the journal \"%1\" %2").arg(FileName, Reason);
        return qint64(0);
    };
    if (Data.size() < 8 || std::memcmp(Data.constData(), kMagic, 3) != 0)
        return fail(QStringLiteral("is not a recovery journal"));
    if (Data[3] != kMagic[3])
        return fail(QStringLiteral("is of a version (%1) this editor does not read").arg(int(quint8(Data[3]))));
    const quint32 size = qFromLittleEndian<quint32>(Data.constData() + 4);
    // The least valid size is 68, a header with an empty name.
    if (size < quint32(kFixedHeaderSize + 4) || size > quint32(kMaxHeaderSize))
        return fail(QStringLiteral("has a damaged header"));
    if (Data.size() < qsizetype(size))
        return fail(QStringLiteral("ends inside its header"));
    if (Crc(0, Data.constData(), size - 4) != qFromLittleEndian<quint32>(Data.constData() + size - 4))
        return fail(QStringLiteral("has a damaged header (its check value differs)"));
    // The decoder covers the bytes after magic and size up to the header's end, so the name length
    // cannot lead past the header.
    TQMDecoder in(Data.constData() + 8, size - 8);
    Key = in.Get<quint64>();
    TQMJournalBase& base = Content.Base;
    const quint8 kind = in.Get<quint8>();
    const quint8 replacedBy = in.Get<quint8>();
    // Skips the two padding bytes.
    in.GetBytes(2);
    base.Size = in.Get<qint64>();
    base.Crc = in.Get<quint32>();
    base.StringCount = in.Get<qint32>();
    base.Stamp.ModifiedNs = in.Get<qint64>();
    base.Stamp.Device = in.Get<quint64>();
    base.Stamp.Inode = in.Get<quint64>();
    const QByteArray name = in.GetBytes(in.Get<quint32>());
    if (!in.Ok() || kind > quint8(TQMJournalBase::TQMKind::Copy) || base.StringCount < 0 || base.Size < 0 ||
        replacedBy > quint8(TQMJournalStep::TQMKind::Redo) + 1)
        return fail(QStringLiteral("has a damaged header"));
    base.Kind = TQMJournalBase::TQMKind(kind);
    if (replacedBy != 0)
        base.ReplacedBy = TQMJournalStep::TQMKind(replacedBy - 1);
    base.FileName = QString::fromUtf8(name);
    // For a file base the stamp is rebuilt from the header, with its size equal to the base's
    // size.
    base.Stamp.Exists = true;
    base.Stamp.Size = base.Size;
    if (base.Kind == TQMJournalBase::TQMKind::Copy) {
        // A copy lies beside its journal: a name leading anywhere else is not ours to read.
        if (base.FileName.isEmpty() || base.FileName.contains(u'/') || base.FileName.startsWith(u'.'))
            return fail(QStringLiteral("names no valid copy"));
        // The copy's name is resolved against the journal's own folder. Its stamp keeps only that
        // it exists and its size; the other fields are zero.
        base.FileName = QFileInfo(FileName).dir().filePath(base.FileName);
        base.Stamp = {true, base.Size, 0, 0, 0};
    }
    Content.Ok = true;
    return size;
}

// With Steps false only the first kMaxHeaderSize bytes are read and no records are decoded.
// Otherwise records are taken in order until one is short, too long, fails its check value, has
// another type or does not decode. Everything from there on is reported in CutBytes while
// Content.Ok stays true.
TQMJournalContent Read(const QString& FileName, bool Steps) {
    TQMJournalContent content;
    QFile file(FileName);
    if (const TQMLoadResult opened = OpenBoundedFile(file, kJournalFileBound); !opened) {
        content.Reason = QStringLiteral("the journal \"%1\" cannot be read: %2").arg(FileName, opened.Reason);
        return content;
    }
    const QByteArray data = Steps ? file.readAll() : file.read(kMaxHeaderSize);
    quint64 key = 0;
    qint64 pos = DecodeHeader(data, FileName, content, key);
    if (!content.Ok || !Steps)
        return content;
    // The counter matches the position AppendRecord used, so a record out of place fails its check
    // value.
    for (qint64 position = 0;; ++position) {
        const qint64 left = data.size() - pos;
        if (left < kRecordHeaderSize)
            break;
        const char* record = data.constData() + pos;
        const quint32 payload = qFromLittleEndian<quint32>(record);
        // The payload bounds are tested before the CRC, so RecordCrc never reads past the data.
        if (payload > kMaxPayload || qint64(payload) > left - kRecordHeaderSize ||
            RecordCrc(key, position, record + 8, qint64(payload) + 1) != qFromLittleEndian<quint32>(record + 4) ||
            record[8] != char(kStepRecord))
            break;
        TQMJournalStep step;
        if (!DecodeStep(record + kRecordHeaderSize, payload, step))
            break;
        content.Steps.push_back(std::move(step));
        pos += kRecordHeaderSize + qint64(payload);
    }
    // For example, a 1000-byte file whose last good record ends at 940 reports 60 cut bytes.
    content.CutBytes = data.size() - pos;
    return content;
}

// On Unix the file's data is forced to disk before a write is counted; elsewhere nothing is done
// and success is reported.
bool SyncData(QFile& File, QString& Error) {
#ifdef Q_OS_UNIX
    if (::fdatasync(File.handle()) != 0) {
        Error = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
#else
    Q_UNUSED(File);
    Q_UNUSED(Error);
#endif
    return true;
}

// A new file's name is only durable once its folder is synced.
void SyncFolder(const QString& FileName) {
#ifdef Q_OS_UNIX
    const int folder =
        ::open(QFile::encodeName(QFileInfo(FileName).absolutePath()).constData(), O_RDONLY | O_DIRECTORY);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
#else
    Q_UNUSED(FileName);
#endif
}

// Passes writes through to another device and keeps the CRC-32 and count of the bytes that went
// through.
class TQMCrcDevice : public QIODevice {
public:
    TQMCrcDevice(QIODevice& Target, OpenMode Mode) : FTarget(Target) { open(Mode | QIODevice::Unbuffered); }
    bool isSequential() const override { return true; }
    quint32 Value() const { return FCrc; }
    qint64 Bytes() const { return FBytes; }

protected:
    qint64 readData(char* Data, qint64 Size) override { return Count(Data, FTarget.read(Data, Size)); }
    qint64 writeData(const char* Data, qint64 Size) override { return Count(Data, FTarget.write(Data, Size)); }

private:
    qint64 Count(const char* Data, qint64 Done) {
        if (Done > 0) {
            FCrc = Crc(FCrc, Data, Done);
            FBytes += Done;
        } else if (Done < 0) {
            setErrorString(FTarget.errorString());
        }
        return Done;
    }
    QIODevice& FTarget;
    quint32 FCrc = Crc(0, nullptr, 0);
    qint64 FBytes = 0;
};

} // namespace

// Index not found in DB gives a step with no strings. The recorded state is the given State, not
// the item's current one; the two CRCs still come from the item.
TQMJournalStep TQMJournalStep::OfString(const TQMLangProjectDB& DB, qint32 Index, const TQMStringState& State,
                                        TQMKind Kind) {
    qint32 group = 0;
    qint32 value = 0;
    TQMJournalStep step;
    step.Kind = Kind;
    if (DB.FindValue(Index, group, value)) {
        const pQMLangItem item = DB.GetValue(quint32(group), quint32(value));
        step.Strings.push_back({Index, item->OValueCRC, item->OwnerCRC, State});
    }
    return step;
}

// Indexes not found are skipped. Each string's state is taken from the item as it is now, and
// Properties adds a snapshot of the project properties.
TQMJournalStep TQMJournalStep::OfStrings(const TQMLangProjectDB& DB, const std::vector<qint32>& Indexes, TQMKind Kind,
                                         bool Properties) {
    TQMJournalStep step;
    step.Kind = Kind;
    step.Strings.reserve(Indexes.size());
    for (const qint32 index : Indexes) {
        qint32 group = 0;
        qint32 value = 0;
        if (!DB.FindValue(index, group, value))
            continue;
        const pQMLangItem item = DB.GetValue(quint32(group), quint32(value));
        step.Strings.push_back({index, item->OValueCRC, item->OwnerCRC, TQMStringState::Of(*item)});
    }
    if (Properties)
        step.Properties = TQMProjectProperties::Of(DB);
    return step;
}

// Reads 1 MiB blocks and checks Stop before each one. The stamp is taken before reading and
// compared after, and the bytes read must equal the stamp's size; a file written during the read
// fails on one of these.
TQMContentIdentity IdentifyFile(const QString& FileName, const std::atomic<bool>* Stop) {
    TQMContentIdentity identity;
    QFile file(FileName);
    if (const TQMLoadResult opened =
            OpenBoundedFile(file, kProjectFileBound, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened) {
        identity.Reason = opened.Reason;
        return identity;
    }
    identity.Stamp = TQMFileStamp::Of(FileName);
    constexpr qint64 kBlock = 1 << 20;
    QByteArray block(kBlock, Qt::Uninitialized);
    quint32 crc = Crc(0, nullptr, 0);
    for (;;) {
        if (Stop && Stop->load(std::memory_order_relaxed)) {
            identity.Reason = QStringLiteral("it was no longer needed");
            return identity;
        }
        const qint64 got = file.read(block.data(), kBlock);
        if (got < 0) {
            identity.Reason = file.errorString();
            return identity;
        }
        if (got == 0)
            break;
        crc = Crc(crc, block.constData(), got);
        identity.Size += got;
    }
    identity.Crc = crc;
    if (TQMFileStamp::Of(FileName) != identity.Stamp || identity.Size != identity.Stamp.Size) {
        identity.Reason = QStringLiteral("it was changed while it was read");
        return identity;
    }
    identity.Ok = true;
    return identity;
}

// With Later the file is loaded by name and no CRC is computed; Deferred is true only when the
// stamp is the same before and after. Otherwise the load reads through TQMCrcDevice, so the sum
// needs no second pass.
TQMLoadResult LoadIdentifiedProject(const QString& FileName, TQMLangProjectDB& DB, TQMContentIdentity& Identity,
                                    TQMIdentify When) {
    Identity = {};
    if (When == TQMIdentify::Later) {
        // Stamped before and after: a file changed while it was read has no identity to sum later.
        const TQMFileStamp before = TQMFileStamp::Of(FileName);
        const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(FileName, DB);
        if (!loaded) {
            Identity.Reason = loaded.Message();
            return loaded;
        }
        Identity.Stamp = before;
        Identity.Deferred = before.Exists && TQMFileStamp::Of(FileName) == before;
        if (!Identity.Deferred)
            Identity.Reason = QStringLiteral("it was changed while it was read");
        return loaded;
    }
    DB.ClearDB();
    QFile file(FileName);
    if (const TQMLoadResult opened =
            OpenBoundedFile(file, kProjectFileBound, QIODevice::ReadOnly | QIODevice::Unbuffered);
        !opened) {
        Identity.Reason = opened.Reason;
        return opened;
    }
    const TQMFileStamp before = TQMFileStamp::Of(FileName);
    // The CRC-32 of the bytes as the load reads them: one pass over the file, no second read.
    TQMCrcDevice summed(file, QIODevice::ReadOnly);
    const TQMLoadResult loaded = TQMLangProjectReader().LoadProjectDB(summed, DB, FileName);
    if (!loaded) {
        Identity.Reason = loaded.Message();
        return loaded;
    }
    // Bytes after the last record count too.
    QByteArray rest(1 << 16, Qt::Uninitialized);
    while (summed.read(rest.data(), rest.size()) > 0) {
    }
    Identity.Stamp = before;
    Identity.Crc = summed.Value();
    Identity.Size = summed.Bytes();
    // The one file the stamp names, unchanged from before the load to after it, read whole.
    Identity.Ok = before.Exists && TQMFileStamp::Of(FileName) == before && Identity.Size == before.Size;
    if (!Identity.Ok)
        Identity.Reason = QStringLiteral("it was changed while it was read");
    return loaded;
}

// The writer's output device is wrapped so the CRC and size of what it writes are known without
// reading the file back. The sums travel through a shared pair that the wrapping device fills on
// close.
TQMWriteResult SaveIdentifiedProject(const QString& FileName, const TQMLangProjectDB& DB,
                                     TQMContentIdentity& Identity) {
    Identity = {};
    auto crc = std::make_shared<std::pair<quint32, qint64>>();
    TQMLangProjectWriter writer;
    writer.SetDeviceDecorator([crc](QIODevice& Target) {
        // The device reports its sums as it closes, which the atomic write does once all is written.
        class TQMReporting : public TQMCrcDevice {
        public:
            TQMReporting(QIODevice& Target, std::shared_ptr<std::pair<quint32, qint64>> Sums)
                : TQMCrcDevice(Target, QIODevice::WriteOnly), FSums(std::move(Sums)) {}
            // Records the sums before closing the underlying device.
            void close() override {
                *FSums = {Value(), Bytes()};
                TQMCrcDevice::close();
            }

        private:
            std::shared_ptr<std::pair<quint32, qint64>> FSums;
        };
        return std::make_unique<TQMReporting>(Target, crc);
    });
    const TQMWriteResult written = writer.SaveProjectDB(FileName, DB);
    if (!written) {
        Identity.Reason = written.Reason;
        return written;
    }
    Identity.Stamp = TQMFileStamp::Of(FileName);
    Identity.Crc = crc->first;
    Identity.Size = crc->second;
    // Ok needs the saved file to exist with exactly the number of bytes written.
    Identity.Ok = Identity.Stamp.Exists && Identity.Stamp.Size == Identity.Size;
    if (!Identity.Ok)
        Identity.Reason = QStringLiteral("it was changed as it was written");
    return written;
}

TQMJournalFile::~TQMJournalFile() {
    Close();
}

// NewOnly refuses an existing file. A fresh random key per journal means records from any other
// journal never pass the check. The header is written straight to the file and synced, then the
// folder is synced; on failure the file is removed. Only later record writes go through the
// decorator.
TQMWriteResult TQMJournalFile::Create(const QString& FileName, const TQMJournalBase& Base) {
    Close();
    FBase = Base;
    FKey = QRandomGenerator::system()->generate64();
    FWritten = 0;
    FPending.clear();
    FPendingSteps = 0;
    FFile.setFileName(FileName);
    if (!FFile.open(QIODevice::ReadWrite | QIODevice::NewOnly | QIODevice::Unbuffered))
        return TQMWriteResult::Failure(FileName, FFile.errorString());
    const QByteArray header = EncodeHeader(Base, FKey);
    QString error;
    if (!WriteAll(FFile, header.constData(), header.size(), error) || !SyncData(FFile, error)) {
        FFile.close();
        FFile.remove();
        return TQMWriteResult::Failure(FileName, error);
    }
    SyncFolder(FileName);
    // FGoodSize marks the end of the last whole record, here the end of the header.
    FGoodSize = header.size();
    FLastBytes = header.size();
    if (FDecorator)
        FDevice = FDecorator(FFile);
    return TQMWriteResult::Success(FileName);
}

// The device is released first because it may wrap FFile.
void TQMJournalFile::Close() {
    FDevice.reset();
    if (FFile.isOpen())
        FFile.close();
}

// The position is FWritten + FPendingSteps, so steps left pending by a failed write keep their
// numbers. The next Append or Flush writes them again ahead of the new ones.
TQMWriteResult TQMJournalFile::Append(const TQMJournalStep& Step) {
    if (!FFile.isOpen())
        return TQMWriteResult::Failure(FFile.fileName(), QStringLiteral("the journal is not open"));
    AppendRecord(FPending, FKey, FWritten + FPendingSteps, Step);
    ++FPendingSteps;
    return WritePending();
}

TQMWriteResult TQMJournalFile::Append(const std::vector<TQMJournalStep>& Steps) {
    if (!FFile.isOpen())
        return TQMWriteResult::Failure(FFile.fileName(), QStringLiteral("the journal is not open"));
    for (const TQMJournalStep& step : Steps) {
        AppendRecord(FPending, FKey, FWritten + FPendingSteps, step);
        ++FPendingSteps;
    }
    return WritePending();
}

// With nothing pending this succeeds even when the journal is closed.
TQMWriteResult TQMJournalFile::Flush() {
    if (FPending.isEmpty())
        return TQMWriteResult::Success(FFile.fileName());
    if (!FFile.isOpen())
        return TQMWriteResult::Failure(FFile.fileName(), QStringLiteral("the journal is not open"));
    return WritePending();
}

// A link count of zero means the file's name was removed while it stayed open. Off Unix this never
// reports removal.
bool TQMJournalFile::Removed() const {
#ifdef Q_OS_UNIX
    struct stat st {};
    return FFile.isOpen() && ::fstat(FFile.handle(), &st) == 0 && st.st_nlink == 0;
#else
    return false;
#endif
}

// The file is first placed at FGoodSize in case a failed write moved its position. A batch counts
// only after both the write and the sync succeed, and FLastBytes is then that batch's size.
TQMWriteResult TQMJournalFile::WritePending() {
    QString error;
    // A journal whose name was removed (a whole recovery copy replaced it, or the work was
    // forgotten) would take the steps into a file nobody finds: that is a failure, not a success.
    if (Removed())
        return TQMWriteResult::Failure(FFile.fileName(), QStringLiteral("the journal was removed"));
    QIODevice& device = FDevice ? *FDevice : static_cast<QIODevice&>(FFile);
    if (FFile.pos() != FGoodSize)
        FFile.seek(FGoodSize);
    if (WriteAll(device, FPending.constData(), FPending.size(), error) && SyncData(FFile, error)) {
        FGoodSize += FPending.size();
        FWritten += FPendingSteps;
        FLastBytes = FPending.size();
        FPending.clear();
        FPendingSteps = 0;
        return TQMWriteResult::Success(FFile.fileName());
    }
    // Back to the last whole record: a part of a record left there would hide every record
    // written after it. Should the cut fail too, the next write still starts at that end and
    // the check values tell what is left beyond it from a record.
    FFile.resize(FGoodSize);
    FFile.seek(FGoodSize);
    return TQMWriteResult::Failure(FFile.fileName(), error);
}

TQMJournalContent ReadJournal(const QString& FileName) {
    return Read(FileName, true);
}

TQMJournalContent ReadJournalHeader(const QString& FileName) {
    return Read(FileName, false);
}

// Steps are applied in order, and each string must be found by index with both CRCs matching. The
// first mismatch stops, leaving DB with the steps applied before it; the message counts from one,
// so the first step's String index 4 reads "change 1 ... String-5". A step's properties are
// applied after its strings.
bool ApplyJournalSteps(const std::vector<TQMJournalStep>& Steps, TQMLangProjectDB& DB, QString& Error) {
    for (std::size_t n = 0; n < Steps.size(); ++n) {
        const TQMJournalStep& step = Steps[n];
        for (const TQMJournalString& s : step.Strings) {
            qint32 group = 0;
            qint32 value = 0;
            const pQMLangItem item =
                DB.FindValue(s.Index, group, value) ? DB.GetValue(quint32(group), quint32(value)) : nullptr;
            if (item == nullptr || item->OValueCRC != s.OValueCRC || item->OwnerCRC != s.OwnerCRC) {
                Error = QStringLiteral("change %1 of the journal is to String-%2, which the base does not hold as the "
                                       "journal names it")
                            .arg(n + 1)
                            .arg(qint64(s.Index) + 1);
                return false;
            }
            s.State.ApplyTo(*item);
        }
        if (step.Properties)
            step.Properties->ApplyTo(DB);
    }
    return true;
}
