/*
 * Builds the translation history offered for the current string: the earlier translations of other
 * strings with the same original text, each distinct translation once, under numbered captions. It
 * also prepares captions for a menu and places the history popup. BuildHistory walks every group's
 * items in project order and counts a global index along the way, so each entry carries the index
 * of the item it came from. HistoryPopupPosition fits the popup first into the window, then into
 * the screen, so the screen has the last word.
 */
#include "ui/main/TranslationHistory.h"

#include <QSet>

#include <algorithm>

QList<TQMHistoryEntry> BuildHistory(const TQMLangProjectDB& ProjectDB, const TQMLangItem* Current) {
    QList<TQMHistoryEntry> entries;
    // Without a current item the history is empty.
    if (!Current)
        return entries;
    QSet<QString> offered;
    // Counts every item of every group in project order, so itemIndex is the item's global index;
    // it is taken before any skip, so skipped items still use up their number.
    qint32 index = 0;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            const qint32 itemIndex = index++;
            // Skips the current item itself, items whose original text differs, and items whose
            // translation still equals the original.
            if (item == Current || item->OValue != Current->OValue || item->OValue == item->TValue)
                continue;
            // Only the first item with a given translation is offered; e.g. three matches
            // translated "Datei", "Datei", "Akte" give two entries.
            if (offered.contains(item->TValue))
                continue;
            offered.insert(item->TValue);
            // Numbers follow the entries already taken, so captions run 1, 2, 3 with no gaps left
            // by skipped items.
            entries.append({itemIndex, HistoryCaption(int(entries.size()) + 1, item->TValue)});
        }
    }
    return entries;
}

QString HistoryCaption(int Number, const QString& TValue) {
    // At most kHistoryCaptionLength characters of the translation are shown; "..." is added only
    // when some were cut.
    QString caption = QString::number(Number) + QStringLiteral(": ") + TValue.left(kHistoryCaptionLength);
    if (TValue.size() > kHistoryCaptionLength)
        caption += QStringLiteral("...");
    return caption;
}

QString HistoryMenuText(const QString& Caption) {
    QString text = Caption;
    // A doubled ampersand shows as one in a menu instead of marking an accelerator.
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}

namespace {

// Start moved as little as needed for [Start, Start + Size) to lie in [Low, Low + Room); false
// when it does not fit.
bool KeepInside(int& Start, int Size, int Low, int Room) {
    if (Size > Room)
        return false;
    // Worked example: Start 90, Size 30, Low 0, Room 100 gives clamp(90, 0, 70) = 70.
    Start = std::clamp(Start, Low, Low + Room - Size);
    return true;
}

} // namespace

QPoint HistoryPopupPosition(const QSize& Popup, const QPoint& Anchor, const QRect& Window, const QRect& Screen) {
    int x = Anchor.x();
    int y = Anchor.y();
    // The result is ignored here: on an axis where the popup is larger than the window, the anchor
    // position stays as it is.
    KeepInside(x, Popup.width(), Window.left(), Window.width());
    KeepInside(y, Popup.height(), Window.top(), Window.height());
    // The screen fit runs after the window fit, so it wins where the two disagree; an empty screen
    // rectangle skips it.
    if (!Screen.isEmpty()) {
        // Larger than the screen: its top left corner at least stays on it.
        if (!KeepInside(x, Popup.width(), Screen.left(), Screen.width()))
            x = Screen.left();
        if (!KeepInside(y, Popup.height(), Screen.top(), Screen.height()))
            y = Screen.top();
    }
    return {x, y};
}
