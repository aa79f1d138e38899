/*
 * Reads a project file in a fixed order: the header, then the properties, then each group's record
 * followed by its items. Everything goes through a TQMChunkReader, whose Take returns null once
 * too few bytes remain. The name-based LoadProjectDB opens the file within a size bound and passes
 * it to the device-based one, which owns the result. Any short read in the properties or groups
 * turns the result into Damaged, with the database keeping everything appended before the cut.
 */
#include "files/LoadLangProjectDB.h"

#include "files/BoundedFile.h"
#include "files/ChunkReader.h"
#include "files/ProjectFileLayout.h"
#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QFile>
#include <QtEndian>

#include <algorithm>
#include <cstring>
#include <new>

using namespace QlpLayout;

TQMLoadResult TQMLangProjectReader::LoadProjectDB(const QString& FileName, TQMLangProjectDB& ProjectDB) {
    // Cleared here as well, so the database is empty even when the file cannot be opened.
    ProjectDB.ClearDB();
    QFile file(FileName);
    // A name that leads to a pipe or a device would block or never end: only a regular file is read.
    const TQMLoadResult opened = OpenBoundedFile(file, kProjectFileBound, QIODevice::ReadOnly | QIODevice::Unbuffered);
    if (!opened)
        return opened;
    return LoadProjectDB(file, ProjectDB, FileName);
}

TQMLoadResult TQMLangProjectReader::LoadProjectDB(QIODevice& Device, TQMLangProjectDB& ProjectDB, const QString& Name) {
    // Cleared again for callers that pass a device directly.
    ProjectDB.ClearDB();
    TQMLoadResult result;
    result.FileName = Name;
    try {
        TQMChunkReader reader(Device);
        qint32 groupCount = 0;
        if (!ReadHeader(reader, groupCount)) {
            result.status = TQMLoadResult::Status::NotAProject;
            return result;
        }
        // ReadGroups is called only if the properties were read in full. The same Damaged result
        // covers a cut in either part.
        if (!ReadProperties(reader, ProjectDB) || !ReadGroups(reader, ProjectDB, groupCount, result.ItemsRead)) {
            result.status = TQMLoadResult::Status::Damaged;
            // ItemsRead is replaced by the number of values the database actually holds, rather
            // than the counter passed to ReadGroups.
            result.ItemsRead = ProjectDB.ValueCount();
            if (!reader.ErrorString().isEmpty())
                result.Reason = reader.ErrorString();
        }
    } catch (const std::bad_alloc&) {
        // Only the texts read so far take memory, so this means the machine ran out, not a bad count.
        result.status = TQMLoadResult::Status::Damaged;
        result.ItemsRead = ProjectDB.ValueCount();
        result.Reason = QStringLiteral("out of memory");
    }
    return result;
}

bool TQMLangProjectReader::ReadHeader(TQMChunkReader& Reader, qint32& GroupCount) {
    // The header must be complete, start with kMagic, and have kVersion in byte 3; otherwise the
    // file is NotAProject and nothing after it is read.
    const char* header = Reader.Take(kHeaderSize);
    if (header == nullptr || std::memcmp(header, kMagic, sizeof kMagic) != 0 ||
        static_cast<unsigned char>(header[3]) != kVersion)
        return false;
    // The little-endian group count sits at offset 4. A negative count leaves the group loop
    // empty.
    GroupCount = qFromLittleEndian<qint32>(header + 4);
    return true;
}

bool TQMLangProjectReader::ReadProperties(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB) {
    // Field by field: a file cut inside the block keeps the properties before the cut.
    for (QString* text : {&ProjectDB.LangAuthor, &ProjectDB.LangName, &ProjectDB.LangComment}) {
        const char* field = Reader.Take(kTextFieldSize);
        if (field == nullptr)
            return false;
        *text = ReadTextField(field);
    }
    // After the three text fields come a 4-byte little-endian language code, four version bytes
    // (Major, Minor, High, Low) and one type byte.
    const char* code = Reader.Take(4);
    if (code == nullptr)
        return false;
    ProjectDB.LangCode = qFromLittleEndian<qint32>(code);
    quint8* version[] = {&ProjectDB.LangVersion.Major, &ProjectDB.LangVersion.Minor, &ProjectDB.LangVersion.High,
                         &ProjectDB.LangVersion.Low};
    for (quint8* part : version) {
        const char* byte = Reader.Take(1);
        if (byte == nullptr)
            return false;
        *part = static_cast<quint8>(*byte);
    }
    const char* type = Reader.Take(1);
    if (type == nullptr)
        return false;
    // Only kTypeChild marks a child project; any other byte value is read as a master.
    ProjectDB.LangType = static_cast<unsigned char>(*type) == kTypeChild ? ltChild : ltMaster;
    return true;
}

bool TQMLangProjectReader::ReadGroups(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB, qint32 GroupCount,
                                      qint32& ItemsRead) {
    for (qint32 g = 0; g < GroupCount; ++g) {
        const char* record = Reader.Take(kGroupRecordSize);
        if (record == nullptr)
            return false;
        const QString name = ReadTextField(record);
        // A group record holds the name's text field and then its 32-bit item count. A negative
        // count reads no items.
        const qint32 itemCount = qFromLittleEndian<qint32>(record + kTextFieldSize);
        if (!ReadItems(Reader, ProjectDB, name, itemCount, ItemsRead))
            return false;
    }
    return true;
}

bool TQMLangProjectReader::ReadItems(TQMChunkReader& Reader, TQMLangProjectDB& ProjectDB, const QString& GroupName,
                                     qint32 ItemCount, qint32& ItemsRead) {
    for (qint32 v = 0; v < ItemCount; ++v) {
        // Every item takes a fixed-size record; a short one stops the load, and the items before
        // it stay in the database.
        const char* r = Reader.Take(kItemRecordSize);
        if (r == nullptr)
            return false;
        TQMLangFlags flags;
        // Any nonzero flag byte sets its flag.
        if (r[kItemDontTranslate] != 0)
            flags |= lfDontTranslate;
        if (r[kItemProVersion] != 0)
            flags |= lfProVersion;
        if (r[kItemNewValue] != 0)
            flags |= lfNewValue;
        QString oValue = ReadTextField(r + kItemOValue);
        // An untranslated string holds its native text as translation (every string of a master
        // project does): the two then share one copy instead of two.
        const std::size_t used = std::size_t(std::min<qsizetype>(oValue.size() + 1, kTextFieldSize / 2)) * 2;
        // The comparison covers the native text's units plus its terminating unit, at two bytes
        // each, capped at half of kTextFieldSize units. For "Open" that is 5 × 2 = 10 bytes. When
        // they match, the translation is a copy of oValue's QString, so the two share one buffer.
        QString tValue =
            std::memcmp(r + kItemOValue, r + kItemTValue, used) == 0 ? oValue : ReadTextField(r + kItemTValue);
        ProjectDB.AppendItem(GroupName, TQMLangItem{qFromLittleEndian<quint32>(r + kItemOValueCRC),
                                                    qFromLittleEndian<quint32>(r + kItemOwnerCRC), std::move(oValue),
                                                    std::move(tValue), r[kItemIsTranslated] != 0, flags,
                                                    ReadTextField(r + kItemComment)});
        // Counted only after AppendItem, so the counter matches the items actually stored.
        ++ItemsRead;
    }
    return true;
}
