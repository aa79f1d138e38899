#pragma once

#include <QString>

#include <optional>

class QMimeData;

// The text that Paste makes the new translation: the clipboard's plain text, or nothing when the
// clipboard offers no plain text (a picture only, or nothing at all). A list of files or links
// counts as no text, although Qt would spell it out as one. Zero characters are dropped: a text
// field ends at the first one, so such a translation could not be saved.
std::optional<QString> PastedText(const QMimeData* Data);
