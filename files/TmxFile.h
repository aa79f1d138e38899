#pragma once

#include "files/IoResult.h"

#include <QDateTime>
#include <QString>

#include <functional>
#include <vector>

// TMX 1.4b, the interchange format of translation memories: <tmx version="1.4"> with a <header>
// and a <body> of <tu> units, each with one <tuv xml:lang="..."><seg>text</seg></tuv> per
// language. Inline codes inside a segment (<bpt>, <ept>, <it>, <ph>, <ut>) are the formatting of
// another program: the reader leaves them and their contents out and keeps the text around them
// (and inside <hi>). The group and the project of an entry travel as <prop type="x-group"> and
// <prop type="x-project">.

// What a reader takes at most.
inline constexpr qsizetype kMaxTmxSegment = 65536; // characters
inline constexpr int kMaxTmxDepth = 64;            // nested elements

struct TQMTmxVariant {
    QString Language; // as in the file ("de-DE")
    QString Text;     // paragraph breaks stored as CR, as in a project
    QDateTime Time;   // invalid when the file gives none
};

struct TQMTmxUnit {
    QString SourceLanguage; // the unit's srclang, else the header's
    std::vector<TQMTmxVariant> Variants;
    QString Group;
    QString Project;
    QDateTime Time; // the unit's changedate (else creationdate); invalid when none
    qint64 Line = 0;
};

// Reads a TMX file unit by unit, without ever holding more than one unit and a bounded buffer.
// Unit is called for each <tu> in file order and may stop the read by returning false with
// Error set. Returns false with "FILE:LINE: reason" when the file cannot be used: not XML, not
// TMX 1.4, no <body>, a DOCTYPE that declares entities, elements nested deeper than
// kMaxTmxDepth, a segment longer than kMaxTmxSegment, not a regular file or too large. The caller
// keeps what Unit got only when the whole read succeeds.
bool ReadTmx(const QString& FileName, const std::function<bool(const TQMTmxUnit& Unit, QString& Error)>& Unit,
             QString& Error);

// One entry of a memory as exported.
struct TQMTmxEntry {
    QString SourceLanguage;
    QString Source;
    QString TargetLanguage;
    QString Target;
    QString Group;
    QString Project;
    QDateTime Time;
};

// Writes a TMX 1.4 file atomically, one <tu> per entry that Next gives (it returns false at the
// end, or on a fault with Error set, which fails the write).
TQMWriteResult WriteTmx(const QString& FileName, const QString& SourceLanguage,
                        const std::function<bool(TQMTmxEntry& Entry, QString& Error)>& Next);

// TMX's date form, "20261217T153000Z" (UTC); an invalid time for anything else.
QDateTime TmxDate(QStringView Text);
QString TmxDateText(const QDateTime& Time);
