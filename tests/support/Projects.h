#pragma once

#include "model/LangProjectDB.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

#include "tests/support/Printers.h"

// Three small projects, each made for what its tests look at. Each builder adds to DB as it is,
// except where it says it empties it.

// Four strings in three groups (one unnamed) touching every field: a child project with all six
// properties set, every flag combination that matters, paragraph breaks in a text, a translation
// and a comment, and hashes chosen by hand rather than computed (0xFFFFFFFE among them).
void FillEveryFieldProject(TQMLangProjectDB& DB);

// Empties DB, then eight strings in two groups, three of them complete and one new, with every
// owner kind, every flag, comments, a paragraph break, placeholders, accelerators and characters
// JSON must escape. Hashes are the real text hashes.
void FillEveryOwnerProject(TQMLangProjectDB& DB);

// Empties DB, then the small project the editor's window tests share (hashes computed):
//   group "Menu":  0 "Open"          text, translated as "Öffnen", complete
//                  1 "Save<CR>all"   preset, lfDontTranslate, comment "short"
//                  2 "Open"          control, lfProVersion (same native text as item 0)
//   group "":      3 "Misc text"     owner hash 1, lfNewValue
//                  4 "All three"     all three flags
//   group "Tools": 5 "Brush", 6 "Pen"
void FillWindowProject(TQMLangProjectDB& DB);

// Equal properties, groups (names, order) and items (all seven fields); the failure names the
// first difference.
::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B);

// Saves DB as a project file; fails the test when it cannot.
void SaveProject(const QString& FileName, const TQMLangProjectDB& DB);
// The bytes of DB as a project file, written into memory.
QByteArray ProjectBytes(const TQMLangProjectDB& DB);
