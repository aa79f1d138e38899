#include "operations/StringChecks.h"

#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QStringList>

#include <algorithm>
#include <array>

namespace {

using enum TQMCheckSeverity;

constexpr std::array<TQMCheckKind, 16> kKinds{{
    {kCheckTooLong, Error, false, QLatin1StringView("a text longer than the 511 characters a project file can hold")},
    {kCheckPlaceholders, Error, false,
     QLatin1StringView("place markers (%s, %5.2f, %1$s, %1, {0}) that differ from the native text's")},
    {kCheckParagraphs, Error, false, QLatin1StringView("a different number of paragraph breaks")},
    {kCheckAccelerator, Warning, false,
     QLatin1StringView("a different number of accelerators (\"&\" before a character; \"&&\" is a literal \"&\")")},
    {kCheckAcceleratorClash, Warning, true,
     QLatin1StringView("two strings of a group whose translations share an accelerator their native texts do not")},
    {kCheckWhitespace, Warning, false,
     QLatin1StringView("leading or trailing spaces that differ from the native text's")},
    {kCheckDoubleSpace, Warning, false,
     QLatin1StringView("two spaces in a row in the translation where the native text has none")},
    {kCheckEndPunctuation, Warning, false,
     QLatin1StringView("the native text ends with \"...\", \":\", \"?\" or \"!\" and the translation does not")},
    {kCheckIdentical, Warning, false,
     QLatin1StringView("a translatable string whose translation is its native text unchanged")},
    {kCheckDoNotTranslate, Warning, false,
     QLatin1StringView("a do-not-translate string whose translation differs from its native text")},
    {kCheckInconsistent, Warning, true,
     QLatin1StringView("the same native text translated differently in another complete string")},
    {kCheckNumbers, Warning, false,
     QLatin1StringView("a number of the native text that the translation does not have")},
    {kCheckMarkup, Warning, false,
     QLatin1StringView("markup tags (<b>, <i>, <a href=...>, <br>) or entities (&amp;) of the native text missing")},
    {kCheckGlossary, Warning, false,
     QLatin1StringView("a glossary term of the native text whose glossary translation the translation lacks"), true},
    {kCheckSpelling, Warning, false, QLatin1StringView("a word the dictionary of the project's language does not know"),
     true},
    {kCheckFit, Warning, false,
     QLatin1StringView("a translation wider than its native text allows in the interface font"), true},
}};

TQMCheckFinding Finding(int Kind, quint32 String, QString&& Message) {
    return {kKinds[std::size_t(Kind)].Id, kKinds[std::size_t(Kind)].Severity, String, std::move(Message)};
}

// Catalog positions, fixed by the table above.
enum : int {
    iTooLong,
    iPlaceholders,
    iParagraphs,
    iAccelerator,
    iAcceleratorClash,
    iWhitespace,
    iDoubleSpace,
    iEndPunctuation,
    iIdentical,
    iDoNotTranslate,
    iInconsistent
};

QString Counted(QStringView What, qsizetype Native, qsizetype Translated) {
    // One call for all three: a marker such as "%1" must not become a place for the numbers.
    return QStringLiteral("'%1': %2 in the native text, %3 in the translation")
        .arg(What, QString::number(Native), QString::number(Translated));
}

bool IsDigit(QChar C) {
    return C >= u'0' && C <= u'9';
}

// Whether C is one of the ASCII characters in Set; a loop, as a library search costs more than it
// saves on sets this small, called for every "%".
bool IsOneOf(QChar C, const char* Set) {
    for (; *Set != 0; ++Set) {
        if (C == QLatin1Char(*Set))
            return true;
    }
    return false;
}

bool IsAsciiLetter(QChar C) {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

// A printf conversion at Text[I] == '%': its length, or 0 when there is none. Accepts an argument
// number ("%1$s"), the flags -+#0' (not the space flag, which would read "100% done" as a
// conversion), a width and precision as digits or "*", the length modifiers and the conversion
// letters of C and Objective-C.
qsizetype PrintfLength(QStringView Text, qsizetype I) {
    const qsizetype n = Text.size();
    qsizetype p = I + 1;
    const auto digits = [&] {
        while (p < n && IsDigit(Text[p]))
            ++p;
    };
    // Argument number.
    if (p < n && Text[p] >= u'1' && Text[p] <= u'9') {
        qsizetype q = p;
        while (q < n && IsDigit(Text[q]))
            ++q;
        if (q < n && Text[q] == u'$')
            p = q + 1;
    }
    while (p < n && IsOneOf(Text[p], "-+#0'"))
        ++p;
    if (p < n && Text[p] == u'*')
        ++p;
    else
        digits();
    if (p < n && Text[p] == u'.') {
        ++p;
        if (p < n && Text[p] == u'*')
            ++p;
        else
            digits();
    }
    // Length modifiers.
    if (p + 2 < n && Text.sliced(p, 3) == u"I64")
        p += 3;
    else if (p + 2 < n && Text.sliced(p, 3) == u"I32")
        p += 3;
    else if (p + 1 < n && (Text.sliced(p, 2) == u"hh" || Text.sliced(p, 2) == u"ll"))
        p += 2;
    else if (p < n && IsOneOf(Text[p], "hlLqjztI"))
        ++p;
    if (p < n && IsOneOf(Text[p], "diouxXeEfFgGaAcspnCS@"))
        return p + 1 - I;
    return 0;
}

// The place markers of Text, in order: printf conversions, numbered markers %1..%99 (also %L1),
// brace markers {0}, {0:N2}, {name}, and any other "%" on its own. "%%", "{{" and "}}" are
// literal characters.
void PlaceMarkers(QStringView Text, std::vector<QStringView>& Markers) {
    Markers.clear();
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'%') {
            if (i + 1 < n && Text[i + 1] == u'%') {
                ++i;
                continue;
            }
            if (const qsizetype length = PrintfLength(Text, i); length > 0) {
                Markers.push_back(Text.sliced(i, length));
                i += length - 1;
                continue;
            }
            qsizetype p = i + 1;
            if (p < n && Text[p] == u'L')
                ++p;
            if (p < n && Text[p] >= u'1' && Text[p] <= u'9') {
                ++p;
                if (p < n && IsDigit(Text[p]))
                    ++p;
                Markers.push_back(Text.sliced(i, p - i));
                i = p - 1;
            } else {
                // A "%" that starts no marker: in prose ("100% done") it is harmless, but in a
                // format string one "%" of a "%%" lost turns the text after it into a conversion.
                Markers.push_back(Text.sliced(i, 1));
            }
        } else if (c == u'{') {
            if (i + 1 < n && Text[i + 1] == u'{') {
                ++i;
                continue;
            }
            qsizetype p = i + 1;
            if (p < n && IsDigit(Text[p])) {
                while (p < n && IsDigit(Text[p]))
                    ++p;
            } else if (p < n && (IsAsciiLetter(Text[p]) || Text[p] == u'_')) {
                while (p < n && (IsAsciiLetter(Text[p]) || IsDigit(Text[p]) || Text[p] == u'_'))
                    ++p;
            } else {
                continue;
            }
            if (p < n && (Text[p] == u',' || Text[p] == u':')) {
                while (p < n && Text[p] != u'}' && Text[p] != u'{')
                    ++p;
            }
            if (p < n && Text[p] == u'}') {
                Markers.push_back(Text.sliced(i, p + 1 - i));
                i = p;
            }
        }
    }
}

void CheckPlaceholders(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    // Kept between calls: a whole-project check would otherwise allocate four lists per string.
    thread_local std::vector<QStringView> a;
    thread_local std::vector<QStringView> b;
    thread_local std::vector<QStringView> sortedA;
    thread_local std::vector<QStringView> sortedB;
    PlaceMarkers(Item.OValue, a);
    PlaceMarkers(Item.TValue, b);
    sortedA.assign(a.begin(), a.end());
    sortedB.assign(b.begin(), b.end());
    std::sort(sortedA.begin(), sortedA.end());
    std::sort(sortedB.begin(), sortedB.end());
    if (sortedA == sortedB)
        return;
    // Each marker whose count differs, in the order the texts first use them.
    QStringList parts;
    std::vector<QStringView> seen;
    for (const std::vector<QStringView>* list : {&a, &b}) {
        for (const QStringView marker : *list) {
            if (std::find(seen.begin(), seen.end(), marker) != seen.end())
                continue;
            seen.push_back(marker);
            const auto inA = std::count(a.begin(), a.end(), marker);
            const auto inB = std::count(b.begin(), b.end(), marker);
            if (inA != inB)
                parts << Counted(marker, inA, inB);
        }
    }
    Found.push_back(Finding(iPlaceholders, String, parts.join(QStringLiteral("; "))));
}

// What one pass over a text tells the checks, so that most strings need no second look.
struct TQMTextTraits {
    bool MayHaveMarkers = false; // a "%" or a "{"
    bool HasAmpersand = false;
    bool HasDoubleSpace = false;
    qsizetype Paragraphs = 0;
};

TQMTextTraits TraitsOf(QStringView Text) {
    TQMTextTraits traits;
    char16_t previous = 0;
    for (const QChar c : Text) {
        switch (c.unicode()) {
        case u'%':
        case u'{':
            traits.MayHaveMarkers = true;
            break;
        case u'&':
            traits.HasAmpersand = true;
            break;
        case u'\r':
            ++traits.Paragraphs;
            break;
        case u' ':
            traits.HasDoubleSpace |= previous == u' ';
            break;
        default:
            break;
        }
        previous = c.unicode();
    }
    return traits;
}

// Calls Visit with the character of each accelerator of Text, in order, until it returns false:
// "&&" is a literal ampersand and "& " the sign itself, neither an accelerator.
template <typename TVisit>
void VisitAccelerators(QStringView Text, TVisit&& Visit) {
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i + 1 < n; ++i) {
        if (Text[i] != u'&')
            continue;
        if (Text[i + 1] == u'&') {
            ++i;
        } else if (!Text[i + 1].isSpace()) {
            if (!Visit(Text[i + 1]))
                return;
            ++i;
        }
    }
}

qsizetype AcceleratorCount(QStringView Text) {
    qsizetype count = 0;
    VisitAccelerators(Text, [&count](QChar) { return ++count, true; });
    return count;
}

bool IsBlank(QChar C) {
    return C != u'\r' && C != u'\n' && C.isSpace();
}

qsizetype LeadingBlanks(QStringView Text) {
    qsizetype i = 0;
    while (i < Text.size() && IsBlank(Text[i]))
        ++i;
    return i;
}

qsizetype TrailingBlanks(QStringView Text) {
    qsizetype i = 0;
    while (i < Text.size() && IsBlank(Text[Text.size() - 1 - i]))
        ++i;
    return i;
}

QString Spaces(qsizetype Count) {
    return Count == 1 ? QStringLiteral("1 space") : QStringLiteral("%1 spaces").arg(Count);
}

void CheckWhitespace(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    const qsizetype leadA = LeadingBlanks(Item.OValue);
    const qsizetype leadB = LeadingBlanks(Item.TValue);
    const qsizetype trailA = leadA == Item.OValue.size() ? 0 : TrailingBlanks(Item.OValue);
    const qsizetype trailB = leadB == Item.TValue.size() ? 0 : TrailingBlanks(Item.TValue);
    QStringList parts;
    if (leadA != leadB)
        parts << QStringLiteral("the native text starts with %1, the translation with %2")
                     .arg(Spaces(leadA), Spaces(leadB));
    if (trailA != trailB)
        parts << QStringLiteral("the native text ends with %1, the translation with %2")
                     .arg(Spaces(trailA), Spaces(trailB));
    if (!parts.isEmpty())
        Found.push_back(Finding(iWhitespace, String, parts.join(QStringLiteral("; "))));
}

void CheckDoubleSpace(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    const qsizetype at = Item.TValue.indexOf(QStringLiteral("  "));
    if (at < 0)
        return;
    const QStringView before = QStringView(Item.TValue).first(at).trimmed();
    QString where;
    if (before.isEmpty())
        where = QStringLiteral("at the start");
    else if (before.size() <= 20)
        where = QStringLiteral("after '%1'").arg(before);
    else {
        // The last words before it, starting at a word.
        QStringView tail = before.last(20);
        if (const qsizetype space = tail.indexOf(u' '); space >= 0 && !before[before.size() - 21].isSpace())
            tail = tail.sliced(space + 1);
        where = QStringLiteral("after '...%1'").arg(tail);
    }
    Found.push_back(
        Finding(iDoubleSpace, String, QStringLiteral("two spaces in a row %1; the native text has none").arg(where)));
}

// How a text ends, for end-punctuation: an ellipsis ("..." or "…"), ":", "?" or "!" (with their
// full-width forms and the Arabic question mark); an empty view for anything else, a full stop
// included. Blanks at the end are whitespace's concern and are passed over.
QStringView Ending(QStringView Text) {
    Text.chop(TrailingBlanks(Text));
    if (Text.endsWith(u"...") || Text.endsWith(u'\u2026'))
        return u"...";
    if (Text.isEmpty())
        return {};
    switch (Text.back().unicode()) {
    case u':':
    case u'\uFF1A':
        return u":";
    case u'?':
    case u'\uFF1F':
    case u'\u061F':
        return u"?";
    case u'!':
    case u'\uFF01':
        return u"!";
    default:
        return {};
    }
}

void CheckEndPunctuation(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    const QStringView native = Ending(Item.OValue);
    if (native.isEmpty() || Ending(Item.TValue) == native)
        return;
    QStringView translated(Item.TValue);
    translated.chop(TrailingBlanks(translated));
    QString message = QStringLiteral("the native text ends with '%1', the translation ").arg(native);
    if (translated.isEmpty())
        message += QStringLiteral("has only spaces");
    else if (translated.endsWith(u'.'))
        message += QStringLiteral("with '%1'").arg(translated.last(std::min<qsizetype>(3, translated.size())));
    else
        message += QStringLiteral("with '%1'").arg(translated.back());
    Found.push_back(Finding(iEndPunctuation, String, std::move(message)));
}

bool HasLetter(QStringView Text) {
    return std::any_of(Text.begin(), Text.end(), [](QChar C) { return C.isLetter(); });
}

} // namespace

std::span<const TQMCheckKind> AllCheckKinds() {
    return kKinds;
}

int CheckKindIndex(QAnyStringView Id) {
    for (std::size_t i = 0; i < kKinds.size(); ++i) {
        if (QAnyStringView::equal(Id, kKinds[i].Id))
            return int(i);
    }
    return -1;
}

const TQMCheckKind* FindCheckKind(QAnyStringView Id) {
    const int i = CheckKindIndex(Id);
    return i < 0 ? nullptr : &kKinds[std::size_t(i)];
}

TQMCheckSelection TQMCheckSelection::All() {
    TQMCheckSelection s;
    s.FBits = (1u << kKinds.size()) - 1;
    return s;
}

TQMCheckSelection TQMCheckSelection::None() {
    return {};
}

bool TQMCheckSelection::Parse(QStringView List, TQMCheckSelection& Selection, QString& Error) {
    TQMCheckSelection s;
    for (const QStringView part : List.split(u',')) {
        const QStringView id = part.trimmed();
        if (id.isEmpty())
            continue;
        const int i = CheckKindIndex(id);
        if (i < 0) {
            QStringList known;
            for (const TQMCheckKind& kind : kKinds)
                known << kind.Id;
            Error = QStringLiteral("unknown check \"%1\"; the checks are %2").arg(id, known.join(QStringLiteral(", ")));
            return false;
        }
        s.FBits |= 1u << i;
    }
    if (s.IsEmpty()) {
        Error = QStringLiteral("no check given");
        return false;
    }
    Selection = s;
    return true;
}

bool TQMCheckSelection::IsOn(QAnyStringView Id) const {
    return IsOn(CheckKindIndex(Id));
}

void TQMCheckSelection::Set(QAnyStringView Id, bool On) {
    const int i = CheckKindIndex(Id);
    if (i < 0)
        return;
    if (On)
        FBits |= 1u << i;
    else
        FBits &= ~(1u << i);
}

bool IsCheckedTranslation(const TQMLangItem& Item) {
    return Item.IsTranslated && !Item.TValue.isEmpty();
}

QChar AcceleratorOf(QStringView Text) {
    QChar first;
    VisitAccelerators(Text, [&first](QChar C) { return first = C.toCaseFolded(), false; });
    return first;
}

void CheckString(const TQMLangItem& Item, quint32 GlobalIndex, const TQMCheckSelection& Selection,
                 std::vector<TQMCheckFinding>& Found) {
    if (Selection.IsOn(iTooLong)) {
        // Only a text over the limit can be too long; most strings are passed over without a call.
        const auto over = [](const QString& Text) { return Text.size() > kMaxTextLength; };
        if (over(Item.OValue) || over(Item.TValue) || over(Item.Comment)) {
            std::vector<TQMUnfitText> unfit;
            FindUnfitItemTexts(Item, qint32(GlobalIndex + 1), TQMTextFieldSet::ProjectFile, unfit);
            for (const TQMUnfitText& text : unfit) {
                if (text.Kind == TQMUnfitText::TQMKind::TooLong)
                    Found.push_back(Finding(iTooLong, GlobalIndex, text.Problem()));
            }
        }
    }

    if (IsCheckedTranslation(Item)) {
        const TQMTextTraits native = TraitsOf(Item.OValue);
        const TQMTextTraits translated = TraitsOf(Item.TValue);
        if (Selection.IsOn(iPlaceholders) && (native.MayHaveMarkers || translated.MayHaveMarkers))
            CheckPlaceholders(Item, GlobalIndex, Found);
        if (Selection.IsOn(iParagraphs) && native.Paragraphs != translated.Paragraphs)
            Found.push_back(Finding(iParagraphs, GlobalIndex,
                                    QStringLiteral("paragraph breaks: %1 in the native text, %2 in the translation")
                                        .arg(native.Paragraphs)
                                        .arg(translated.Paragraphs)));
        if (Selection.IsOn(iAccelerator) && (native.HasAmpersand || translated.HasAmpersand)) {
            const qsizetype a = AcceleratorCount(Item.OValue);
            const qsizetype b = AcceleratorCount(Item.TValue);
            if (a != b)
                Found.push_back(Finding(iAccelerator, GlobalIndex, Counted(u"&", a, b)));
        }
        if (Selection.IsOn(iWhitespace))
            CheckWhitespace(Item, GlobalIndex, Found);
        if (Selection.IsOn(iDoubleSpace) && translated.HasDoubleSpace && !native.HasDoubleSpace)
            CheckDoubleSpace(Item, GlobalIndex, Found);
        if (Selection.IsOn(iEndPunctuation))
            CheckEndPunctuation(Item, GlobalIndex, Found);
        if (Selection.IsOn(iIdentical) && !Item.Flags.testFlag(lfDontTranslate) && Item.OValue.size() > 3 &&
            Item.TValue == Item.OValue && HasLetter(Item.OValue))
            Found.push_back(Finding(iIdentical, GlobalIndex, QStringLiteral("the translation is the native text")));
    }

    if (Selection.IsOn(iDoNotTranslate) && Item.Flags.testFlag(lfDontTranslate) && !Item.TValue.isEmpty() &&
        Item.TValue != Item.OValue)
        Found.push_back(
            Finding(iDoNotTranslate, GlobalIndex,
                    QStringLiteral("marked do-not-translate, but the translation differs from the native text")));
}

void FindPlaceMarkers(QStringView Text, std::vector<QStringView>& Markers) {
    PlaceMarkers(Text, Markers);
}
