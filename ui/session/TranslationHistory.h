#pragma once

#include "model/LangProjectDB.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <chrono>
#include <vector>

// One translation offered for the focused string: the global index of the string that carries it
// and the entry's caption.
struct TQMHistoryEntry {
    qint32 Index = -1;
    QString Caption;
};

// How many code units of a translation an entry's caption shows.
inline constexpr qsizetype kHistoryCaptionLength = 25;

// The strings of a project by native text, so that the history of a string does not walk the
// whole project at every selection. Built at the first question, for the project as it is then;
// the native texts never change while a project is open, so it holds until Reset, which the
// owner calls whenever the project's contents are replaced.
class TQMSameTextIndex {
public:
    struct TQMEntry {
        size_t Hash;
        qint32 Index;
        const TQMLangItem* Item;
    };
    void Reset() { *this = {}; }
    // Builds the index now unless it is built: a project of many strings takes a noticeable
    // moment, which its owner may rather spend at a time the translator waits anyway.
    void Build(const TQMLangProjectDB& ProjectDB);
    // The same in steps of about Budget each, for an owner that answers keys meanwhile; true once
    // it is built. Build or Find in between finishes it at once.
    bool BuildSome(const TQMLangProjectDB& ProjectDB, std::chrono::steady_clock::duration Budget);
    bool Built() const { return FBuilt; }
    // The strings whose native text is Text, as global index and item, in project order.
    std::vector<TQMEntry> Find(const TQMLangProjectDB& ProjectDB, const QString& Text);

private:
    std::vector<TQMEntry> FEntries; // by hash, then by index
    bool FBuilt = false;
    // How far the steps have come: the next string to hash (its group and place there), then the
    // runs sorted so far, then the runs of FWidth entries merged so far.
    int FGroup = 0;
    std::size_t FItem = 0;
    std::size_t FSortedUpTo = 0;
    std::size_t FWidth = 0;
    std::size_t FMergeAt = 0;
};

// The earlier translations offered for Current, in project order: every other item with exactly
// the same native text (letter case counts) whose translation differs from its own native text,
// each translation once, under the first item that carries it. Current itself is never taken, but
// its own translation is offered when another item carries it too. Empty without a Current.
// With SameText, the same list found through the index instead of a walk over the project.
QList<TQMHistoryEntry> BuildHistory(const TQMLangProjectDB& ProjectDB, const TQMLangItem* Current,
                                    TQMSameTextIndex* SameText = nullptr);

// "<Number>: " and the first 25 code units of the stored translation (a paragraph break stays a
// carriage return), followed by "..." when the translation is longer.
QString HistoryCaption(int Number, const QString& TValue);

// A caption as the text of a menu entry: an ampersand would otherwise be taken as the mark of a
// keyboard accelerator and vanish, yet ampersands are exactly what a translator must see.
QString HistoryMenuText(const QString& Caption);

// Where the history popup of size Popup opens: its top left corner at Anchor (the history button's),
// moved as little as needed to lie inside Window on each axis where it fits there, and always
// inside Screen, the screen's available area (ignored when empty). The button sits at the window's
// right edge, so a popup at its corner would hang mostly outside.
QPoint HistoryPopupPosition(const QSize& Popup, const QPoint& Anchor, const QRect& Window, const QRect& Screen);
