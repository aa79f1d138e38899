#pragma once

#include "model/LangProjectDB.h"

// What the translator can change in one string: its translation, its completion mark and its
// flags. The native text, the hashes and the comment never change once the string exists.
//
// A change to a string replaces its state by another; the state it replaced is all it takes to
// undo the change exactly.
struct TQMStringState {
    QString TValue;
    bool IsTranslated = false;
    TQMLangFlags Flags;

    static TQMStringState Of(const TQMLangItem& Item) { return {Item.TValue, Item.IsTranslated, Item.Flags}; }
    void ApplyTo(TQMLangItem& Item) const {
        Item.TValue = TValue;
        Item.IsTranslated = IsTranslated;
        Item.Flags = Flags;
    }

    // Another translation; the mark and the flags stay.
    TQMStringState WithTranslation(const QString& Text) const { return {Text, IsTranslated, Flags}; }
    // The completion mark set or cleared. Either way the translator has looked at the string, so
    // it is no longer new: lfNewValue goes, the other flags stay.
    TQMStringState WithCompletion(bool Complete) const {
        TQMLangFlags flags = Flags;
        flags.setFlag(lfNewValue, false);
        return {TValue, Complete, flags};
    }

    friend bool operator==(const TQMStringState&, const TQMStringState&) = default;
};

// What a change of the completion marks alone (Mark All Completed) changes in string Index: its
// mark and its flags. The translation is left out, as such a change leaves it alone.
struct TQMStringMark {
    qint32 Index = -1;
    bool IsTranslated = false;
    TQMLangFlags Flags;

    static TQMStringMark Of(qint32 Index, const TQMLangItem& Item) { return {Index, Item.IsTranslated, Item.Flags}; }
    void ApplyTo(TQMLangItem& Item) const {
        Item.IsTranslated = IsTranslated;
        Item.Flags = Flags;
    }

    friend bool operator==(const TQMStringMark&, const TQMStringMark&) = default;
};
