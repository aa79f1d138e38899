#pragma once

#include <QIcon>

// The window's pictures, drawn at start-up rather than shipped as files.

// The tool bar's image list: 0 open, 1 save, 2 revert, 3 cut, 4 copy, 5 paste, 6 find,
// 7 properties, 8 toggle view, 9 export.
QIcon ToolBarImage(int Index);

// The tree's image list: 0 a sheet with a ticked box (string complete), 1 a red cross.
QIcon DBViewFlagImage(int Index);

// The marks of a string that the checks found fault with: an error (a red disc) and a warning
// (an amber triangle), each with an exclamation mark, told apart by shape as well as colour.
enum class TQMFindingGlyph { Error, Warning };
QIcon FindingImage(TQMFindingGlyph Glyph);

enum class TQMEditorGlyph { Revert, Previous, Next, Continue, History };
QIcon EditorButtonGlyph(TQMEditorGlyph Glyph);
