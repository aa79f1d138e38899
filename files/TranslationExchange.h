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

// How an import reads what a file leaves unsaid.
struct TQMImportOptions {
    // A unit that changes a string's translation and states nothing of its completion (no XLIFF
    // state or approved, as some tools write) makes the string complete. PO always states it.
    bool CompleteChanged = false;
};

// What one unit of an import brings to string Index: its new state.
struct TQMImportedString {
    qint32 Index = -1;
    TQMStringState State;
};

// What an import did, for the user.
struct TQMImportReport {
    qint64 Units = 0;        // units read
    qint64 Changed = 0;      // strings whose translation, mark or new flag the import changes
    qint64 Unchanged = 0;    // units that match their string and bring nothing new
    qint64 Refused = 0;      // units whose source is no longer the string's native text
    qint64 Unknown = 0;      // units that name no string of the project
    qint64 Untouched = 0;    // strings of the project that no unit names
    qint64 Unstorable = 0;   // units of the project whose target the project cannot hold (inline codes, entities)
    qint64 EmptyTargets = 0; // units of the project with an empty target: no translation offered, none changed
    // The project's language as the file changes it ("fr-FR (language identifier 1036)"); empty
    // when it stays.
    QString NewLanguage;
    // The file names no string of the project: it changed nothing, not even the language.
    QString NothingBelongs; // the file's name when so
    // One line per refused or unknown unit, "FILE:LINE: ...", then notes (the language).
    QStringList Lines;

    // The six counts first, then what else changed or was refused, then the lines.
    QStringList Text() const;
};

struct TQMImportResult {
    // False: the file cannot be used; Error names the file and the line, and nothing applies.
    bool Ok = true;
    QString Error;
    std::vector<TQMImportedString> Changes;
    // The project's language as the file names it, when that is another one of the table and at
    // least one unit of the file names a string of the project.
    std::optional<qint32> LangCode;
    TQMImportReport Report;

    // Whether applying the result changes the project at all (a string or the language).
    bool ChangesProject() const { return Ok && (!Changes.empty() || LangCode.has_value()); }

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
TQMImportResult ReadXliff(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMImportOptions Options = {});
TQMImportResult ReadPo(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMImportOptions Options = {});
TQMImportResult ReadTranslations(const QString& FileName, const TQMLangProjectDB& ProjectDB, TQMExchangeFormat Format,
                                 TQMImportOptions Options = {});

// Puts the changes of a successful read into the project it was read against.
void ApplyImport(TQMLangProjectDB& ProjectDB, const TQMImportResult& Result);
