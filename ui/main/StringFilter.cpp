/*
 * Holds the tree's built-in state filters and its text filter. TQMTextFilter::Set prepares the
 * filter once: a compiled expression in regular-expression mode, otherwise the needle without
 * accelerators, plus a case-folded ASCII copy when the needle allows one. Matches tests the native
 * text, the translation and the comment, and strips accelerators from a text only when it holds an
 * ampersand. Contains searches through the ASCII copy when there is one and falls back to
 * QString's case-insensitive search otherwise.
 */
#include "ui/main/StringFilter.h"

#include <algorithm>

std::vector<TQMStateFilter> DefaultStateFilters() {
    // The order must follow TQMStateFilterIndex. Each of these answers from the string alone, so
    // ItemAlone is true and Pending stays null.
    return {
        {QStringLiteral("All"), [](const TQMLangItem&, qint32) { return true; }, nullptr, true},
        {QStringLiteral("To do"), [](const TQMLangItem& Item, qint32) { return StringToDo(Item); }, nullptr, true},
        {QStringLiteral("New"), [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfNewValue); },
         nullptr, true},
        {QStringLiteral("Pro version"),
         [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfProVersion); }, nullptr, true},
        {QStringLiteral("Do not translate"),
         [](const TQMLangItem& Item, qint32) { return Item.Flags.testFlag(lfDontTranslate); }, nullptr, true},
        {QStringLiteral("With comment"), [](const TQMLangItem& Item, qint32) { return !Item.Comment.isEmpty(); },
         nullptr, true},
    };
}

// "Save &As" gives "Save As", "R&&D" gives "R&D", and "a & b" and a trailing "&" stay as they are.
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
            // The ampersand is dropped; the letter itself is copied on the next pass.
            if (next.isLetterOrNumber())
                continue;
        }
        result += c;
    }
    return result;
}

QString TQMTextFilter::Set(const QString& Text, bool RegularExpression) {
    // An empty text in regular-expression mode clears the expression; Matches then accepts every
    // text.
    if (RegularExpression && !Text.isEmpty()) {
        QRegularExpression expression(Text, QRegularExpression::CaseInsensitiveOption |
                                                QRegularExpression::UseUnicodePropertiesOption);
        // Returns before any member is written, so a rejected text leaves the filter as it was.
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
    FAscii.clear();
    const QString folded = FNeedle.toCaseFolded();
    // FAscii is filled only for a plain search whose folded needle lies wholly below 0x80;
    // otherwise it stays empty.
    if (!FRegex && std::all_of(folded.begin(), folded.end(), [](QChar C) { return C.unicode() < 0x80; }))
        for (const QChar c : folded)
            FAscii += char(c.unicode());
    return {};
}

bool TQMTextFilter::Narrows(const TQMTextFilter& Other) const {
    if (Other.Empty())
        return true;
    // With "open" narrowing "pen": "open" contains "pen", so only the strings "pen" matched need
    // testing. A regular expression narrows only an empty filter.
    return !FRegex && !Other.FRegex && FNeedle.contains(Other.FNeedle, Qt::CaseInsensitive);
}

bool TQMTextFilter::Matches(const QString& Text) const {
    if (FText.isEmpty())
        return true;
    if (FRegex)
        return FExpression.match(Text).hasMatch();
    // Most texts hold no ampersand: they are searched as they are, without a copy.
    if (!Text.contains(u'&'))
        return Contains(Text);
    return Contains(WithoutAccelerators(Text));
}

namespace {

char16_t Folded(char16_t C) {
    // ASCII capitals are lowered by arithmetic; any other character goes through QChar's folding.
    if (C < 0x80)
        return C >= u'A' && C <= u'Z' ? char16_t(C + (u'a' - u'A')) : C;
    return QChar(C).toCaseFolded().unicode();
}

} // namespace

bool TQMTextFilter::Contains(QStringView Text) const {
    if (FAscii.empty())
        return Text.contains(FNeedle, Qt::CaseInsensitive);
    // Every character whose folded form is the needle's first: the letter in both cases, and the
    // two signs outside ASCII that fold to an ASCII letter.
    const char16_t first = char16_t(FAscii[0]);
    // For a first letter of 'o' this is 'o', 'O', 0. For a first character with no upper case,
    // both entries are equal and the second is skipped below.
    char16_t starts[3] = {first, QChar(first).toUpper().unicode(), 0};
    if (first == u'k')
        starts[2] = u'\u212A'; // KELVIN SIGN
    else if (first == u's')
        starts[2] = u'\u017F'; // LATIN SMALL LETTER LONG S
    const qsizetype length = qsizetype(FAscii.size());
    for (int k = 0; k < 3; ++k) {
        if (starts[k] == 0 || (k == 1 && starts[1] == starts[0]))
            continue;
        // Each candidate start is tried until the rest of the text is shorter than the needle. For
        // the needle "save" in "Do SAVE": there is no 's', 'S' is found at 3, and "AVE" folds to
        // "ave", so it matches.
        for (qsizetype at = Text.indexOf(QChar(starts[k])); at >= 0 && at + length <= Text.size();
             at = Text.indexOf(QChar(starts[k]), at + 1)) {
            qsizetype i = 1;
            while (i < length && Folded(Text[at + i].unicode()) == char16_t(FAscii[std::size_t(i)]))
                ++i;
            if (i == length)
                return true;
        }
    }
    return false;
}

bool TQMTextFilter::Matches(const TQMLangItem& Item) const {
    return Matches(Item.OValue) || Matches(Item.TValue) || Matches(Item.Comment);
}
