#pragma once

#include <QByteArray>
#include <QString>

class TQMLangProjectDB;

// The JSON form of a language project: UTF-8, indented, keys in the model's own order and
// with the model's own names, so that two projects can be compared with any diff tool.
//
//   { "LangAuthor": "...", "LangName": "...", "LangComment": "...", "LangCode": 1031,
//     "LangVersion": "4.0.1.2", "LangType": "ltMaster" | "ltChild",
//     "Groups": [ { "GroupName": "...",
//       "Items": [ { "OValueCRC": 3535673738, "OwnerCRC": 0, "OValue": "...", "TValue": "...",
//                    "Comment": "...", "IsTranslated": true,
//                    "Flags": ["lfDontTranslate", "lfProVersion", "lfNewValue"] } ] } ] }
//
// Every UTF-16 text survives the trip through this form unchanged, a lone surrogate included
// (it is written as a \u escape, and so is U+FEFF, which some JSON readers, Qt's among them, drop
// at the start of a text).
QByteArray ProjectDBToJson(const TQMLangProjectDB& ProjectDB);

// Empties ProjectDB and fills it from the JSON form; items are added in file order with the full
// AddValue form, so groups whose names differ only in case become one, as on load. A byte-order mark
// may start the file; a U+FEFF inside a string is kept, written as it is or as \ufeff. Comment,
// IsTranslated and Flags of an item may be left out; every other key is required and no other
// key is accepted. On failure returns false with Error naming the place in the JSON, e.g.
// "Groups[2].Items[5].OValueCRC: expected an unsigned 32-bit integer"; ProjectDB then holds
// whatever was added before the failure and must not be written.
bool ProjectDBFromJson(const QByteArray& Json, TQMLangProjectDB& ProjectDB, QString& Error);
