#pragma once

#include "files/IoResult.h"

#include <QString>

#include <vector>

// A project's glossary: the program's terms and how this language translates them, in a CSV file
// beside the project, NAME.qlp.glossary.csv: UTF-8, RFC 4180 (fields with a comma, a quote or a
// line break quoted, quotes doubled), a header line "term,translation,note", then one term a line.
// A spreadsheet opens and edits it, and it travels with the project like the ignore file.

struct TQMGlossaryEntry {
    QString Term;
    QString Translation;
    QString Note;
    friend bool operator==(const TQMGlossaryEntry&, const TQMGlossaryEntry&) = default;
};

// Limits of what a glossary file may hold.
inline constexpr qsizetype kMaxGlossaryField = 4096;

// PROJECT.qlp.glossary.csv for PROJECT.qlp.
QString GlossaryPath(const QString& ProjectPath);

struct TQMGlossaryLoad {
    bool Ok = true;
    bool Found = false; // false: no such file, which is an empty glossary and no fault
    QString Error;      // "FILE:LINE: reason" when not Ok
};

// Reads a glossary file into Entries (replacing what they held), in file order. A damaged file
// (not UTF-8, a quote left open, a line with fewer than two or more than three fields, an empty
// term, a field or the file too large, not a regular file) is refused with its line and reason,
// and Entries stay as they were.
TQMGlossaryLoad LoadGlossary(const QString& FileName, std::vector<TQMGlossaryEntry>& Entries);

// Writes the header and the entries sorted by term (case-insensitive, then as given),
// atomically.
TQMWriteResult SaveGlossary(const QString& FileName, const std::vector<TQMGlossaryEntry>& Entries);

// The entries sorted as SaveGlossary writes them, the order a glossary is shown in.
std::vector<TQMGlossaryEntry> SortedGlossary(std::vector<TQMGlossaryEntry> Entries);
