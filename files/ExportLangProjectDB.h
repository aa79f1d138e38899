#pragma once

#include "files/AtomicWrite.h"

#include <QDate>

class TQMLangProjectDB;

// The date written into language files: today's local date, or the UTC date of
// SOURCE_DATE_EPOCH when that is set, so that builds can produce identical files. A value that
// SourceDateEpochDate refuses is ignored here; qmlang asks SourceDateEpochDate first.
QDate ExportDate();

// The UTC date of SOURCE_DATE_EPOCH; a null date when the variable is not set. False, with Error
// naming the variable and its value, when it is set to anything but a whole number of seconds
// since 1970-01-01 00:00 UTC as `date +%s` prints it: a build that asked for a fixed date must
// not get today's without a word.
bool SourceDateEpochDate(QDate& Date, QString& Error);

// Writes a project as a language file (".lng") or as CSV. Both outputs replace an existing file
// only when they were written completely, and report a failure with its reason.
class TQMLangProjectExporter {
public:
    // Whether the language file's item table is one zlib stream (the editor always sets this).
    bool UseCompression = true;

    TQMWriteResult ProjectDBtoLng(const QString& FileName, const TQMLangProjectDB& ProjectDB, bool Official);
    bool ProjectDBtoLng(QIODevice& Device, const TQMLangProjectDB& ProjectDB, bool Official, const QDate& Date,
                        QString& Error);

    TQMWriteResult ProjectDBtoCSV(const QString& FileName, const TQMLangProjectDB& ProjectDB);
    bool ProjectDBtoCSV(QIODevice& Device, const TQMLangProjectDB& ProjectDB, QString& Error);

    // Test seam: every file write goes through the device the decorator returns.
    void SetDeviceDecorator(TQMDeviceDecorator Decorator) { FDecorator = std::move(Decorator); }

private:
    bool WriteLng(QIODevice& Device, const TQMLangProjectDB& ProjectDB, bool Official, const QDate& Date,
                  QString& Error);

    TQMDeviceDecorator FDecorator;
};

// The first field of a CSV line: the text hash of the two hashes written as unsigned decimals.
quint32 CsvKey(quint32 OValueCRC, quint32 OwnerCRC);
