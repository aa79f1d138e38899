#include "ui/main/TranslationHistory.h"

#include <QSet>

QList<TQMHistoryEntry> BuildHistory(const TQMLangProjectDB& ProjectDB, const TQMLangItem* Current) {
    QList<TQMHistoryEntry> entries;
    if (!Current)
        return entries;
    QSet<QString> offered;
    for (int g = 0; g < ProjectDB.GroupCount(); ++g) {
        for (const pQMLangItem item : ProjectDB.GetValue(quint32(g))->Items) {
            if (item == Current || item->OValue != Current->OValue || item->OValue == item->TValue)
                continue;
            if (offered.contains(item->TValue))
                continue;
            offered.insert(item->TValue);
            entries.append({item, HistoryCaption(int(entries.size()) + 1, item->TValue)});
        }
    }
    return entries;
}

QString HistoryCaption(int Number, const QString& TValue) {
    QString caption = QString::number(Number) + QStringLiteral(": ") + TValue.left(kHistoryCaptionLength);
    if (TValue.size() > kHistoryCaptionLength)
        caption += QStringLiteral("...");
    return caption;
}

QString HistoryMenuText(const QString& Caption) {
    QString text = Caption;
    text.replace(u'&', QStringLiteral("&&"));
    return text;
}
