/*
 * Writes a language project in the binary project-file layout. The layout is a header, then a
 * properties block, then for each group a record of its name and item count followed directly by
 * that group's item records. Saving to a file checks every text field first and then writes
 * through WriteFileAtomically. Saving to a device runs the same check and writes straight into it.
 * The item writer keeps its buffer in FBlock, reused across groups by the same writer.
 */
#include "files/SaveLangProjectDB.h"

#include "files/ProjectFileLayout.h"
#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QtEndian>

#include <array>
#include <cstring>

using namespace QlpLayout;

TQMWriteResult TQMLangProjectWriter::SaveProjectDB(const QString& FileName, const TQMLangProjectDB& ProjectDB) {
    // Checked before the file is touched, so a project that cannot be stored leaves no trace.
    const QString tooLong = CheckTextFields(ProjectDB, TQMTextFieldSet::ProjectFile);
    if (!tooLong.isEmpty())
        return TQMWriteResult::Failure(FileName, tooLong);
    return WriteFileAtomically(
        FileName, [&](QIODevice& device, QString& error) { return WriteProject(device, ProjectDB, error); }, FDecorator,
        FKeep);
}

// Error is set by the field check; when a field is too long, nothing reaches Device and false is
// returned with that message.
bool TQMLangProjectWriter::SaveProjectDB(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    Error = CheckTextFields(ProjectDB, TQMTextFieldSet::ProjectFile);
    return Error.isEmpty() && WriteProject(Device, ProjectDB, Error);
}

// The parts must go in this order, and && stops at the first failed write, leaving that write's
// Error and a partly written device.
bool TQMLangProjectWriter::WriteProject(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    return WriteHeader(Device, ProjectDB, Error) && WriteProperties(Device, ProjectDB, Error) &&
           WriteGroups(Device, ProjectDB, Error);
}

bool TQMLangProjectWriter::WriteHeader(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    std::array<char, kHeaderSize> header{};
    std::memcpy(header.data(), kMagic, sizeof kMagic);
    // The version goes at byte 3 and the group count as a little-endian 32-bit value at byte 4;
    // header bytes left unset stay zero from the value-initialized array.
    header[3] = char(kVersion);
    qToLittleEndian<qint32>(ProjectDB.GroupCount(), header.data() + 4);
    return WriteAll(Device, header.data(), header.size(), Error);
}

bool TQMLangProjectWriter::WriteProperties(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    std::array<char, kPropertiesSize> block{};
    char* p = block.data();
    WriteTextField(p, ProjectDB.LangAuthor);
    WriteTextField(p + kTextFieldSize, ProjectDB.LangName);
    WriteTextField(p + 2 * kTextFieldSize, ProjectDB.LangComment);
    // Past the three text fields, p addresses the numeric tail: code at offsets 0 to 3, version
    // bytes at 4 to 7, type at 8. Any LangType other than ltChild is stored as master.
    p += 3 * kTextFieldSize;
    qToLittleEndian<qint32>(ProjectDB.LangCode, p);
    p[4] = char(ProjectDB.LangVersion.Major);
    p[5] = char(ProjectDB.LangVersion.Minor);
    p[6] = char(ProjectDB.LangVersion.High);
    p[7] = char(ProjectDB.LangVersion.Low);
    p[8] = char(ProjectDB.LangType == ltChild ? kTypeChild : kTypeMaster);
    return WriteAll(Device, block.data(), block.size(), Error);
}

bool TQMLangProjectWriter::WriteGroups(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error) {
    std::array<char, kGroupRecordSize> record{};
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        const pQMLangGroup group = ProjectDB.GetValue(quint32(g));
        // One record buffer serves every group; the item count follows the name field, and the
        // group's items are written right after the record.
        WriteTextField(record.data(), group->GroupName);
        qToLittleEndian<qint32>(qint32(group->Items.size()), record.data() + kTextFieldSize);
        if (!WriteAll(Device, record.data(), record.size(), Error) || !WriteItems(Device, ProjectDB, g, Error))
            return false;
    }
    return true;
}

bool TQMLangProjectWriter::WriteItems(QIODevice& Device, const TQMLangProjectDB& ProjectDB, int GroupIndex,
                                      QString& Error) {
    // Records are gathered into one block per batch: a write call per 3 KiB record would cost more
    // than the copying.
    constexpr std::size_t kBatch = 64;
    const auto& items = ProjectDB.GetValue(quint32(GroupIndex))->Items;
    // One block for the whole save, grown to what the largest group so far needs: projects of
    // many small groups must neither pay for a fresh block per group nor for a large one.
    std::vector<char>& block = FBlock;
    // For example, a group of 10 items needs 10 records and one of 200 needs 64; the block never
    // shrinks, and an empty group needs nothing.
    const std::size_t needed = std::min(kBatch, items.size()) * kItemRecordSize;
    if (block.size() < needed)
        block.resize(needed);
    int pending = 0;
    const auto flush = [&] {
        // With 64 pending records this writes 64 × kItemRecordSize bytes; pending is reset even
        // when the write fails.
        const bool ok = WriteAll(Device, block.data(), qint64(pending) * kItemRecordSize, Error);
        pending = 0;
        return ok;
    };
    for (const pQMLangItem item : items) {
        char* r = block.data() + std::size_t(pending) * kItemRecordSize;
        qToLittleEndian<quint32>(item->OValueCRC, r + kItemOValueCRC);
        qToLittleEndian<quint32>(item->OwnerCRC, r + kItemOwnerCRC);
        WriteTextField(r + kItemOValue, item->OValue);
        WriteTextField(r + kItemTValue, item->TValue);
        // Each flag takes one byte, 1 or 0.
        r[kItemIsTranslated] = item->IsTranslated ? 1 : 0;
        r[kItemDontTranslate] = item->Flags.testFlag(lfDontTranslate) ? 1 : 0;
        r[kItemProVersion] = item->Flags.testFlag(lfProVersion) ? 1 : 0;
        r[kItemNewValue] = item->Flags.testFlag(lfNewValue) ? 1 : 0;
        WriteTextField(r + kItemComment, item->Comment);
        if (std::size_t(++pending) == kBatch && !flush())
            return false;
    }
    // The last partial batch goes here; for 150 items, two flushes of 64 happen in the loop and 22
    // records here.
    return pending == 0 || flush();
}
