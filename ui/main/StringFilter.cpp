#include "ui/main/StringFilter.h"

std::vector<TQMStateFilter> DefaultStateFilters() {
    return {
        {QStringLiteral("All"), [](const TQMLangItem&, qint32) { return true; }},
        {QStringLiteral("To do"), [](const TQMLangItem& Item, qint32) { return StringToDo(Item); }},
        {QStringLiteral("New"), [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfNewValue); }},
        {QStringLiteral("Pro version"),
         [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfProVersion); }},
        {QStringLiteral("Do not translate"),
         [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfDontTranslate); }},
        {QStringLiteral("With comment"), [](const TQMLangItem& Item, qint32) { return !Item.Comment.isEmpty(); }},
    };
}

QString WithoutAccelerators(const QString& Text) {
    if (!Text.contains(u'&'))
        return Text;
    QString result;
    result.reserve(Text.size());
    for (qsizetype i = 0; i < Text.size(); ++i) {
        const QChar c = Text[i];
        if (c == u'&' && i + 1 < Text.size()) {
            const QChar next = Text[i + 1];
            if (next == u'&') {
                result += c;
                ++i;
                continue;
            }
            if (next.isLetterOrNumber())
                continue;
        }
        result += c;
    }
    return result;
}

QString TQMTextFilter::Set(const QString& Text, bool RegularExpression) {
    if (RegularExpression && !Text.isEmpty()) {
        QRegularExpression expression(Text, QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
        if (!expression.isValid())
            return QStringLiteral("Not a valid regular expression: %1 at position %2")
                .arg(expression.errorString())
                .arg(expression.patternErrorOffset());
        expression.optimize();
        FExpression = expression;
    } else {
        FExpression = QRegularExpression();
    }
    FText = Text;
    FRegex = RegularExpression;
    FNeedle = WithoutAccelerators(Text);
    return {};
}

bool TQMTextFilter::Narrows(const TQMTextFilter& Other) const {
    if (Other.Empty())
        return true;
    return !FRegex && !Other.FRegex && FNeedle.contains(Other.FNeedle, Qt::CaseInsensitive);
}

bool TQMTextFilter::Matches(const QString& Text) const {
    if (FText.isEmpty())
        return true;
    if (FRegex)
        return FExpression.match(Text).hasMatch();
    // Most texts hold no ampersand: they are searched as they are, without a copy.
    if (!Text.contains(u'&'))
        return Text.contains(FNeedle, Qt::CaseInsensitive);
    return WithoutAccelerators(Text).contains(FNeedle, Qt::CaseInsensitive);
}

bool TQMTextFilter::Matches(const TQMLangItem& Item) const {
    return Matches(Item.OValue) || Matches(Item.TValue) || Matches(Item.Comment);
}
