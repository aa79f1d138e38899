#pragma once

#include "files/IoResult.h"
#include "model/StringState.h"

#include <QString>
#include <QStringList>

#include <optional>
#include <vector>

class TQMLangProjectDB;

// Projects travel to translation tools as XLIFF 1.2 or PO and come back. Every string is one unit
// named by its group and an id made of its two hashes; the native text is the source, the
// translation the target. The way back changes only translations, completion marks and the new
// flag, and only where a unit still matches its string.

enum class TQMExchangeFormat { Xliff, Po };

// The exchange file's format by its name: ".po" and ".pot" are PO, anything else XLIFF.
TQMExchangeFormat ExchangeFormatOf(const QString& FileName);

// What one unit of an import brings to string Index: its new state.
struct TQMImportedString {
    qint32 Index = -1;
    TQMStringState State;
};

// What an import did, for the user.
struct TQMImportReport {
    qint64 Units = 0;     // units read
    qint64 Changed = 0;   // strings whose translation, mark or new flag the import changes
    qint64 Unchanged = 0; // units that match their string and bring nothing new
    qint64 Refused = 0;   // units whose source is no longer the string's native text
    qint64 Unknown = 0;   // units that name no string of the project
    qint64 Untouched = 0; // strings of the project that no unit names
    // One line per refused or unknown unit, "FILE:LINE: ...", then notes (the language).
    QStringList Lines;

    // Counts first, then the lines.
    QStringList Text() const;
};

struct TQMImportResult {
    // False: the file cannot be used; Error names the file and the line, and nothing applies.
    bool Ok = true;
    QString Error;
    std::vector<TQMImportedString> Changes;
    // The project's language as the file names it, when that is another one of the table.
    std::optional<qint32> LangCode;
    TQMImportReport Report;

    static TQMImportResult Failure(const QString& Error) {
        TQMImportResult result;
        result.Ok = false;
        result.Error = Error;
        return result;
    }
};

// Write the whole project as an exchange file, atomically. Original: the project's file name, which
// XLIFF records; empty takes the output's name.
TQMWriteResult ExportXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB, const QString& Original = {});
TQMWriteResult ExportPo(const QString& FileName, const TQMLangProjectDB& ProjectDB);
TQMWriteResult ExportTranslations(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMExchangeFormat Format);

// Reads an exchange file against the project, which stays as it is: the result lists what
// applying it changes.
TQMImportResult ReadXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB);
TQMImportResult ReadPo(const QString& FileName, const TQMLangProjectDB& ProjectDB);
TQMImportResult ReadTranslations(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMExchangeFormat Format);

// Puts the changes of a successful read into the project it was read against.
void ApplyImport(TQMLangProjectDB& ProjectDB, const TQMImportResult& Result);
