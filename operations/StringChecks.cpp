#include "operations/StringChecks.h"

#include "files/TextField.h"
#include "model/LangProjectDB.h"

#include <QHashFunctions>
#include <QStringList>

#include <algorithm>
#include <array>
#include <string>
#include <type_traits>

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
     QLatin1StringView(
         "two strings of one menu or control whose translations share an accelerator their native texts do not")},
    {kCheckWhitespace, Warning, false,
     QLatin1StringView("leading or trailing spaces that differ from the native text's")},
    {kCheckDoubleSpace, Warning, false,
     QLatin1StringView("two spaces in a row in the translation where the native text has none")},
    {kCheckEndPunctuation, Warning, false,
     QLatin1StringView("the native text ends with \"...\", \":\", \"?\" or \"!\" and the translation does not, or "
                       "the translation adds \":\" or \"...\"")},
    {kCheckIdentical, Warning, false,
     QLatin1StringView("a phrase whose translation is its native text unchanged (not single words, codes, names)")},
    {kCheckDoNotTranslate, Warning, false,
     QLatin1StringView("a do-not-translate string whose translation differs from its native text")},
    {kCheckInconsistent, Warning, true,
     QLatin1StringView("the same native text (accelerators aside) translated differently in another complete string")},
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
    iInconsistent,
    iNumbers,
    iMarkup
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

// What a place marker stands for, so that two spellings of one value compare equal ("%'d" and
// "%d" take the same argument) and a reordering can be told from a lost or new value.
enum class TQMMarkerKind : quint8 { Printf, Positional, Numbered, Brace, Percent };

struct TQMMarker {
    QStringView Text; // as written
    TQMMarkerKind Kind = TQMMarkerKind::Percent;
    QStringView Type; // printf: the length modifier and the conversion letter
    int Number = 0;   // Positional, Numbered: the argument number
    QStringView Name; // Brace: the index or name
    // printf: what follows "%" and the argument number ("'d" of "%'d" and of "%2$'d"), so that a
    // plain marker given its number by the other text is written alike.
    QStringView Spelling;
};

// A printf conversion at Text[I] == '%': its length, or 0 when there is none. Accepts an argument
// number ("%1$s"), the flags -+#0' (not the space flag, which would read "100% done" as a
// conversion), a width and precision as digits or "*", the length modifiers and the conversion
// letters of C and Objective-C. Type is set to the length modifier and conversion letter,
// Number to the argument number (0 for none).
qsizetype PrintfLength(QStringView Text, qsizetype I, QStringView& Type, int& Number) {
    const qsizetype n = Text.size();
    qsizetype p = I + 1;
    Number = 0;
    const auto digits = [&] {
        while (p < n && IsDigit(Text[p]))
            ++p;
    };
    if (p < n && Text[p] >= u'1' && Text[p] <= u'9') {
        qsizetype q = p;
        while (q < n && IsDigit(Text[q]))
            ++q;
        if (q < n && Text[q] == u'$' && q - p <= 3) {
            Number = Text.sliced(p, q - p).toInt();
            p = q + 1;
        }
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
    const qsizetype typeStart = p;
    if (p + 2 < n && (Text.sliced(p, 3) == u"I64" || Text.sliced(p, 3) == u"I32"))
        p += 3;
    else if (p + 1 < n && (Text.sliced(p, 2) == u"hh" || Text.sliced(p, 2) == u"ll"))
        p += 2;
    else if (p < n && IsOneOf(Text[p], "hlLqjztI"))
        ++p;
    if (p < n && IsOneOf(Text[p], "diouxXeEfFgGaAcspnCS@")) {
        Type = Text.sliced(typeStart, p + 1 - typeStart);
        return p + 1 - I;
    }
    return 0;
}

// Date and time formats ("%H:%M", "%a %e %b") are rewritten freely for the language's order and
// never reach printf: a conversion only strftime knows marks the whole text as one.
bool IsDateFormat(QStringView Text) {
    for (qsizetype i = Text.indexOf(u'%'); i >= 0 && i + 1 < Text.size(); i = Text.indexOf(u'%', i + 2)) {
        qsizetype p = i + 1;
        if (IsOneOf(Text[p], "-_0^#") && p + 1 < Text.size())
            ++p;
        if (IsOneOf(Text[p], "HIMYybBjkPTZVUWRDr") && (p + 1 == Text.size() || !Text[p + 1].isLetter()))
            return true;
    }
    return false;
}

// The place markers of Text, in order: printf conversions (see "glued" below), numbered markers %1..%99 (also %L1, the
// longest digit run), brace markers {0}, {0:N2}, {0,5} and {name} with name an identifier, and a "%" that starts none
// of them (Percent; only the caller knows whether the text is a format string).
// "%%", "{{" and "}}" are literal characters. Returns whether Text has a "%%".
bool PlaceMarkers(QStringView Text, std::vector<TQMMarker>& Markers) {
    Markers.clear();
    bool literalPercent = false;
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'%') {
            if (i + 1 < n && Text[i + 1] == u'%') {
                literalPercent = true;
                ++i;
                continue;
            }
            TQMMarker marker;
            const qsizetype length = PrintfLength(Text, i, marker.Type, marker.Number);
            // A conversion glued to a word is prose after a number ("90%ige") or with flags or a
            // width ("%-encoding"; "%1px" is a numbered marker before a unit); a bare one
            // ("%sx%s", "%dth") is a conversion.
            const bool glued = length > 0 && marker.Number == 0 && i + length < n && Text[i + length].isLetter() &&
                               ((i > 0 && Text[i - 1].isDigit()) || !Text[i + 1].isLetter());
            if (length > 0 && !glued) {
                marker.Text = Text.sliced(i, length);
                marker.Kind = marker.Number > 0 ? TQMMarkerKind::Positional : TQMMarkerKind::Printf;
                marker.Spelling = marker.Text.sliced(marker.Number > 0 ? marker.Text.indexOf(u'$') + 1 : 1);
                Markers.push_back(marker);
                i += length - 1;
                continue;
            }
            qsizetype p = i + 1;
            if (p < n && Text[p] == u'L')
                ++p;
            if (p < n && Text[p] >= u'1' && Text[p] <= u'9') {
                const qsizetype first = p;
                while (p < n && IsDigit(Text[p]) && p - first < 2)
                    ++p;
                marker.Kind = TQMMarkerKind::Numbered;
                marker.Number = Text.sliced(first, p - first).toInt();
            } else {
                marker.Kind = TQMMarkerKind::Percent;
            }
            marker.Text = Text.sliced(i, p - i);
            Markers.push_back(marker);
            i = p - 1;
        } else if (c == u'{') {
            if (i + 1 < n && Text[i + 1] == u'{') {
                ++i;
                continue;
            }
            qsizetype p = i + 1;
            bool index = false;
            if (p < n && IsDigit(Text[p])) {
                while (p < n && IsDigit(Text[p]))
                    ++p;
                index = true;
            } else if (p < n && (IsAsciiLetter(Text[p]) || Text[p] == u'_')) {
                while (p < n && (IsAsciiLetter(Text[p]) || IsDigit(Text[p]) || Text[p] == u'_'))
                    ++p;
            } else {
                continue;
            }
            const qsizetype nameEnd = p;
            // An index may carry an alignment or a format ("{0,5}", "{0:N2}"); a name may not,
            // so that prose in braces ("{A, B, C}") is no marker.
            if (index && p < n && (Text[p] == u',' || Text[p] == u':')) {
                while (p < n && Text[p] != u'}' && Text[p] != u'{')
                    ++p;
            }
            if (p < n && Text[p] == u'}') {
                Markers.push_back(
                    {Text.sliced(i, p + 1 - i), TQMMarkerKind::Brace, {}, 0, Text.sliced(i + 1, nameEnd - i - 1), {}});
                i = p;
            }
        }
    }
    return literalPercent;
}

bool SameValue(const TQMMarker& A, const TQMMarker& B) {
    if (A.Kind != B.Kind)
        return false;
    switch (A.Kind) {
    case TQMMarkerKind::Printf:
        return A.Type == B.Type;
    case TQMMarkerKind::Positional:
        return A.Number == B.Number && A.Type == B.Type;
    case TQMMarkerKind::Numbered:
        return A.Number == B.Number;
    case TQMMarkerKind::Brace:
        return A.Name == B.Name;
    case TQMMarkerKind::Percent:
        return true;
    }
    return false;
}

// Whether A and B are written alike (the message counts markers as written).
bool SameWriting(const TQMMarker& A, const TQMMarker& B) {
    if (A.Kind == TQMMarkerKind::Positional && B.Kind == TQMMarkerKind::Positional)
        return A.Number == B.Number && A.Spelling == B.Spelling;
    return A.Text == B.Text;
}

qsizetype CountValue(const std::vector<TQMMarker>& Markers, const TQMMarker& Of) {
    return std::count_if(Markers.begin(), Markers.end(), [&Of](const TQMMarker& M) { return SameValue(M, Of); });
}

// "%d" with its argument number: "%2$d".
QString WithNumber(const TQMMarker& Marker, int Number) {
    return QStringLiteral("%") + QString::number(Number) + u'$' + Marker.Text.sliced(1).toString();
}

void CheckPlaceholders(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    if (IsDateFormat(Item.OValue))
        return;
    // Kept between calls: a whole-project check would otherwise allocate its lists per string.
    thread_local std::vector<TQMMarker> a;
    thread_local std::vector<TQMMarker> b;
    const bool nativeHasLiteralPercent = PlaceMarkers(Item.OValue, a);
    PlaceMarkers(Item.TValue, b);
    // A "%" of its own matters only where the text goes through printf; in prose ("50 % of",
    // "100%") it is a sign.
    const bool format = nativeHasLiteralPercent || std::any_of(a.begin(), a.end(), [](const TQMMarker& M) {
                            return M.Kind == TQMMarkerKind::Printf || M.Kind == TQMMarkerKind::Positional;
                        });
    if (!format) {
        const auto percent = [](const TQMMarker& M) { return M.Kind == TQMMarkerKind::Percent; };
        a.erase(std::remove_if(a.begin(), a.end(), percent), a.end());
        b.erase(std::remove_if(b.begin(), b.end(), percent), b.end());
    }
    if (a.empty() && b.empty())
        return;
    // Plain printf markers of one text and numbered ones of the other: the plain ones take their
    // arguments in order, so the N-th is "%N$".
    const auto hasKind = [](const std::vector<TQMMarker>& List, TQMMarkerKind Kind) {
        return std::any_of(List.begin(), List.end(), [Kind](const TQMMarker& M) { return M.Kind == Kind; });
    };
    const bool positional = hasKind(a, TQMMarkerKind::Positional) || hasKind(b, TQMMarkerKind::Positional);
    if (positional) {
        for (std::vector<TQMMarker>* list : {&a, &b}) {
            int order = 0;
            for (TQMMarker& marker : *list) {
                if (marker.Kind == TQMMarkerKind::Printf) {
                    marker.Kind = TQMMarkerKind::Positional;
                    marker.Number = ++order;
                }
            }
        }
    }

    bool error = false;
    bool differs = false;
    for (const std::vector<TQMMarker>* list : {&a, &b}) {
        for (const TQMMarker& m : *list) {
            const qsizetype inA = CountValue(a, m);
            const qsizetype inB = CountValue(b, m);
            if (inA == inB)
                continue;
            differs = true;
            if (inB > inA && inA > 0)
                // printf reads one argument per marker; the others may show one value twice.
                error |= m.Kind == TQMMarkerKind::Printf || m.Kind == TQMMarkerKind::Percent;
            else
                // A value the program does not pass (or of another type), or one the text loses:
                // a message without its number or name for every reader.
                error = true;
        }
    }
    // Plain printf markers take their arguments in order: the translation's must be the native
    // text's, or the first of them.
    QString order;
    if (!positional) {
        std::vector<const TQMMarker*> pa;
        std::vector<const TQMMarker*> pb;
        for (const TQMMarker& m : a) {
            if (m.Kind == TQMMarkerKind::Printf)
                pa.push_back(&m);
        }
        for (const TQMMarker& m : b) {
            if (m.Kind == TQMMarkerKind::Printf)
                pb.push_back(&m);
        }
        const bool prefix = pb.size() <= pa.size() && std::equal(pb.begin(), pb.end(), pa.begin(),
                                                                 [](auto* X, auto* Y) { return SameValue(*X, *Y); });
        if (!prefix) {
            error = true;
            if (!differs) {
                QStringList names;
                QStringList numbered;
                for (std::size_t k = 0; k < pa.size(); ++k) {
                    names << pa[k]->Text.toString();
                    numbered << WithNumber(*pa[k], int(k) + 1);
                }
                const QString last = names.takeLast();
                order = QStringLiteral("order of %1 and %2 changed; use %3 to reorder")
                            .arg(names.join(QStringLiteral(", ")), last, numbered.join(u'/'));
            }
        }
    }
    // Each marker whose count as written differs, in the order the texts first use them: a
    // marker written otherwise for the same value ("%'d" for "%d") is told but warned of only.
    QStringList parts;
    std::vector<const TQMMarker*> seen;
    for (const std::vector<TQMMarker>* list : {&a, &b}) {
        for (const TQMMarker& marker : *list) {
            const auto written = [&marker](const TQMMarker& M) { return SameWriting(M, marker); };
            if (std::any_of(seen.begin(), seen.end(), [&written](const TQMMarker* M) { return written(*M); }))
                continue;
            seen.push_back(&marker);
            const auto inA = std::count_if(a.begin(), a.end(), written);
            const auto inB = std::count_if(b.begin(), b.end(), written);
            if (inA != inB)
                parts << Counted(marker.Text, inA, inB);
        }
    }
    if (!order.isEmpty())
        parts << order;
    if (parts.isEmpty())
        return;
    TQMCheckFinding finding = Finding(iPlaceholders, String, parts.join(QStringLiteral("; ")));
    finding.Severity = error ? TQMCheckSeverity::Error : TQMCheckSeverity::Warning;
    Found.push_back(std::move(finding));
}

// The length of an entity ("&amp;", "&#8230;", "&#x2026;") at Text[I] == '&', or 0.
qsizetype EntityLength(QStringView Text, qsizetype I) {
    const qsizetype n = Text.size();
    qsizetype p = I + 1;
    if (p < n && Text[p] == u'#') {
        ++p;
        const bool hex = p < n && (Text[p] == u'x' || Text[p] == u'X');
        if (hex)
            ++p;
        const qsizetype first = p;
        while (p < n && (IsDigit(Text[p]) || (hex && IsOneOf(Text[p], "abcdefABCDEF"))))
            ++p;
        if (p == first)
            return 0;
    } else {
        if (p >= n || !IsAsciiLetter(Text[p]))
            return 0;
        while (p < n && p - I <= 10 && (IsAsciiLetter(Text[p]) || IsDigit(Text[p])))
            ++p;
    }
    return p < n && Text[p] == u';' ? p + 1 - I : 0;
}

// The numbers of Text as digits only, so that "1,000", "1.000" and "1 000" are one number:
// digit runs joined by "." or "," and by a space (also the no-break ones) or "'" before a group
// of three. Digits of place markers ("%1", "%5.2f", "{0}") and entities are not numbers of the
// text. Each number is paired with its place in Text, for the message.
void NumbersOf(QStringView Text, std::vector<std::pair<std::u16string, QStringView>>& Numbers) {
    Numbers.clear();
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'%') {
            while (i + 1 < n && (IsDigit(Text[i + 1]) || IsOneOf(Text[i + 1], "$.-+#'L")))
                ++i;
            continue;
        }
        if (c == u'{') {
            if (i + 1 < n && IsDigit(Text[i + 1])) {
                while (i + 1 < n && Text[i + 1] != u'}')
                    ++i;
            }
            continue;
        }
        if (c == u'&') {
            if (const qsizetype length = EntityLength(Text, i); length > 0)
                i += length - 1;
            continue;
        }
        if (!IsDigit(c))
            continue;
        std::u16string digits; // short enough to need no allocation
        const qsizetype start = i;
        qsizetype p = i;
        for (;;) {
            const qsizetype run = p;
            while (p < n && IsDigit(Text[p]))
                ++p;
            digits.append(Text.utf16() + run, std::size_t(p - run));
            if (p + 1 >= n || !IsDigit(Text[p + 1]))
                break;
            const QChar separator = Text[p];
            qsizetype next = p + 1;
            while (next < n && IsDigit(Text[next]))
                ++next;
            const bool grouping =
                separator == u' ' || separator == u'\u00A0' || separator == u'\u202F' || separator == u'\'';
            if (separator == u'.' || separator == u',' || (grouping && next - p - 1 == 3))
                ++p;
            else
                break;
        }
        Numbers.emplace_back(std::move(digits), Text.sliced(start, p - start));
        i = p - 1;
    }
}

void CheckNumbers(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    thread_local std::vector<std::pair<std::u16string, QStringView>> native;
    thread_local std::vector<std::pair<std::u16string, QStringView>> translated;
    NumbersOf(Item.OValue, native);
    if (native.empty())
        return;
    NumbersOf(Item.TValue, translated);
    // The digit runs of a number as written: "01.11.2009" is also 01, 11 and 2009, so that a date
    // or a list ("1-3,7,11") written with other separators is found.
    const auto runsOf = [](QStringView Written, auto&& Visit) {
        for (qsizetype i = 0; i < Written.size();) {
            qsizetype end = i;
            while (end < Written.size() && Written[end].isDigit())
                ++end;
            if (end > i && !Visit(Written.sliced(i, end - i)))
                return false;
            i = std::max(end, i + 1);
        }
        return true;
    };
    const auto inTranslation = [&](QStringView Digits) {
        return std::any_of(translated.begin(), translated.end(), [&](const auto& T) {
            return QStringView(T.first) == Digits ||
                   !runsOf(T.second, [Digits](QStringView Run) { return Run != Digits; });
        });
    };
    // A text of four digit runs or more gives a list of examples or values ("e.g. 15:30, 2:35 pm,
    // 14:15:20"), which a translator shortens or swaps for the usual ones of the language: only
    // when the translation keeps none of its numbers of two digits or more is one lost.
    qsizetype runs = 0;
    bool kept = false;
    for (const auto& number : native) {
        runsOf(number.second, [&](QStringView Run) {
            ++runs;
            kept = kept || (Run.size() >= 2 && inTranslation(Run));
            return true;
        });
    }
    if (runs >= 4 && kept)
        return;
    QStringList missing;
    for (const auto& [digits, written] : native) {
        // A single digit is as often written as a word ("2 characters", "zwei Zeichen").
        if (digits.size() < 2 || inTranslation(QStringView(digits)) ||
            runsOf(written, [&](QStringView Run) { return inTranslation(Run); }) || missing.contains(written))
            continue;
        missing << written.toString();
    }
    if (missing.isEmpty())
        return;
    const QString last = missing.takeLast();
    Found.push_back(Finding(iNumbers, String,
                            missing.isEmpty()
                                ? QStringLiteral("the native text's %1 is not in the translation").arg(last)
                                : QStringLiteral("the native text's %1 and %2 are not in the translation")
                                      .arg(missing.join(QStringLiteral(", ")), last)));
}

// The tags whose loss a reader sees: emphasis, links, breaks and Pango's spans.
bool IsMarkupTag(QStringView Name) {
    static constexpr std::array<QStringView, 20> kTags{u"a",   u"b",   u"big", u"br", u"code",  u"em",   u"i",
                                                       u"li",  u"ol",  u"p",   u"s",  u"small", u"span", u"strong",
                                                       u"sub", u"sup", u"tt",  u"u",  u"ul",    u"kbd"};
    return std::any_of(kTags.begin(), kTags.end(),
                       [Name](QStringView Tag) { return Name.compare(Tag, Qt::CaseInsensitive) == 0; });
}

// The tags and entities of Text, each as it is compared: "<b>", "</b>", "<br>" (also "<br/>"),
// "<a href=\"URL\">" with its link, "<span>" without its attributes, "&amp;".
void MarkupOf(QStringView Text, std::vector<QString>& Keys) {
    Keys.clear();
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (Text[i] == u'&') {
            if (const qsizetype length = EntityLength(Text, i); length > 0) {
                Keys.push_back(Text.sliced(i, length).toString());
                i += length - 1;
            }
            continue;
        }
        if (Text[i] != u'<')
            continue;
        qsizetype p = i + 1;
        const bool closing = p < n && Text[p] == u'/';
        if (closing)
            ++p;
        const qsizetype nameStart = p;
        while (p < n && (IsAsciiLetter(Text[p]) || IsDigit(Text[p])))
            ++p;
        const QStringView name = Text.sliced(nameStart, p - nameStart);
        if (name.isEmpty() || !IsMarkupTag(name) || (p < n && Text[p] != u'>' && Text[p] != u'/' && !Text[p].isSpace()))
            continue;
        const qsizetype end = Text.indexOf(u'>', p);
        if (end < 0 || Text.sliced(p, end - p).contains(u'<'))
            continue;
        // After the name only attributes ("<a href=...>"): "<b or c>" is a comparison in prose.
        QStringView attributes = Text.sliced(p, end - p).trimmed();
        if (attributes.endsWith(u'/'))
            attributes.chop(1);
        if (!attributes.trimmed().isEmpty() && !attributes.contains(u'='))
            continue;
        QString key = (closing ? QStringLiteral("</") : QStringLiteral("<")) + name.toString().toLower();
        if (!closing && key == u"<a") {
            const QStringView attributes = Text.sliced(p, end - p);
            if (const qsizetype href = attributes.indexOf(u"href="); href >= 0) {
                QStringView link = attributes.sliced(href + 5).trimmed();
                if (link.endsWith(u'/'))
                    link.chop(1);
                key += u' ' + QStringLiteral("href=") + link.trimmed().toString();
            }
        }
        Keys.push_back(key + u'>');
        i = end;
    }
}

void CheckMarkup(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    thread_local std::vector<QString> native;
    thread_local std::vector<QString> translated;
    MarkupOf(Item.OValue, native);
    if (native.empty())
        return;
    MarkupOf(Item.TValue, translated);
    QStringList parts;
    std::vector<QString> seen;
    for (const QString& key : native) {
        if (std::find(seen.begin(), seen.end(), key) != seen.end())
            continue;
        seen.push_back(key);
        const auto inA = std::count(native.begin(), native.end(), key);
        const auto inB = std::count(translated.begin(), translated.end(), key);
        if (inB < inA)
            parts << Counted(key, inA, inB);
    }
    if (!parts.isEmpty())
        Found.push_back(Finding(iMarkup, String, parts.join(QStringLiteral("; "))));
}

// Codes and names in capitals ("CMYK", "TTB-LTR", "&RGB"), words with digits or signs ("MP3",
// "%s kb", "bit,bits,b"), units, single words ("Pause", "Horizontal", "Lasso") and short names in
// capitals ("Hanifi Rohingya", "Sans Serif") stay the same in many languages, and a translator who
// marked them complete most often meant it. So do a short name written in lower case, or with a
// capital or digit inside a word ("jis exec", "iPod touch", "Index 4x6 ext"; an interface phrase
// begins with a capital), a notice ("Copyright © 2014 Free Software Foundation, Inc.") and a
// message for programmers that names an identifier ("on_prefs_changed failed"). What is left, a
// phrase of two or more words that is not a name, is worth a warning.
bool MayStayUntranslated(QStringView Text) {
    if (Text.contains(u'\u00A9'))
        return true; // a copyright notice names its holder
    qsizetype words = 0;
    qsizetype tokens = 0;
    bool allCapitalized = true;
    bool nameMark = false;
    bool lowerStart = false;
    for (QStringView token : Text.split(u' ', Qt::SkipEmptyParts)) {
        ++tokens;
        // An identifier: a letter or digit on both sides of "_".
        for (qsizetype i = 1; i + 1 < token.size(); ++i) {
            if (token[i] == u'_' && token[i - 1].isLetterOrNumber() && token[i + 1].isLetterOrNumber())
                return true;
        }
        if (tokens == 1) {
            const auto first = std::find_if(token.begin(), token.end(), [](QChar C) { return C.isLetter(); });
            lowerStart = first != token.end() && first == token.begin() && first->isLower();
        }
        if (std::any_of(token.begin(), token.end(),
                        [](QChar C) { return C.isDigit() || IsOneOf(C, "%{}<>_/\\@=#"); })) {
            // A size or a model ("4x6", "4×6", "A4"), not a marker, a number or a span alone.
            nameMark |= std::none_of(token.begin(), token.end(), [](QChar C) { return IsOneOf(C, "%{}<>"); }) &&
                        std::any_of(token.begin(), token.end(),
                                    [](QChar C) { return C.isLetter() || C.category() == QChar::Symbol_Math; });
            continue; // a marker, a number, a path or an identifier
        }
        // Punctuation around a word, and its accelerator, do not make it a code.
        while (!token.isEmpty() && !token.front().isLetterOrNumber())
            token = token.sliced(1);
        while (!token.isEmpty() && !token.back().isLetterOrNumber())
            token.chop(1);
        bool lower = false;
        bool other = false;
        qsizetype letters = 0;
        for (qsizetype i = 0; i < token.size(); ++i) {
            const QChar c = token[i];
            if (c.isLetter()) {
                // A capital after a small letter: a name such as "iPod" or "PostScript".
                nameMark |= c.isUpper() && lower && token[i - 1].isLower();
                ++letters, lower |= c.isLower();
            } else if (c != u'-' && c != u'\'' && c != u'\u2019' && c != u'&') {
                other = true;
            }
        }
        if (!lower || other || letters < 3) // a code, a unit ("ms", "Hz") or a short word
            continue;
        ++words;
        const qsizetype first = token.front() == u'&' && token.size() > 1 ? 1 : 0;
        allCapitalized &= token[first].isUpper();
    }
    if (tokens <= 3 && (nameMark || lowerStart))
        return true;
    return words < 2 || (allCapitalized && words <= 3);
}

// What one pass over a text tells the checks, so that most strings need no second look.
struct TQMTextTraits {
    bool MayHaveMarkers = false; // a "%" or a "{"
    bool HasAmpersand = false;
    bool HasDoubleSpace = false;
    bool HasDigit = false;
    bool HasAngle = false; // a "<", for markup
    qsizetype Paragraphs = 0;
};

// What each ASCII character tells TraitsOf, so that its pass over a text is one table look-up and
// one "or" per character; the rarer facts are then looked for only in texts that may have them.
enum : quint8 { kMarker = 1, kAmpersand = 2, kBreak = 4, kAngle = 8, kDigit = 16 };

constexpr std::array<quint8, 128> MakeTraitTable() {
    std::array<quint8, 128> table{};
    table['%'] = table['{'] = kMarker;
    table['&'] = kAmpersand;
    table['\r'] = kBreak;
    table['<'] = kAngle;
    for (std::size_t c = '0'; c <= '9'; ++c)
        table[c] = kDigit;
    return table;
}

constexpr std::array<quint8, 128> kTraitTable = MakeTraitTable();

TQMTextTraits TraitsOf(QStringView Text) {
    quint8 seen = 0;
    bool doubleSpace = false;
    bool space = false;
    for (const QChar c : Text) {
        const char16_t u = c.unicode();
        if (u < 128)
            seen |= kTraitTable[u];
        doubleSpace |= space && u == u' ';
        space = u == u' ';
    }
    TQMTextTraits traits;
    traits.MayHaveMarkers = (seen & kMarker) != 0;
    traits.HasAmpersand = (seen & kAmpersand) != 0;
    traits.HasAngle = (seen & kAngle) != 0;
    traits.HasDigit = (seen & kDigit) != 0;
    if (seen & kBreak)
        traits.Paragraphs = Text.count(u'\r');
    traits.HasDoubleSpace = doubleSpace;
    return traits;
}

// Calls Visit with the character of each accelerator of Text, in order, until it returns false:
// "&&" is a literal ampersand and "& " the sign itself, neither an accelerator.
template <typename TVisit>
void VisitAccelerators(QStringView Text, TVisit&& Visit) {
    const qsizetype n = Text.size();
    // From one "&" to the next: the search for it is quicker than a look at each character.
    for (qsizetype i = Text.indexOf(u'&'); i >= 0 && i + 1 < n;) {
        qsizetype next = i + 1;
        if (Text[i + 1] == u'&') {
            next = i + 2;
        } else if (const qsizetype entity = EntityLength(Text, i); entity > 0) {
            next = i + entity;
        } else if (!Text[i + 1].isSpace()) {
            if (!Visit(Text[i + 1]))
                return;
            next = i + 2;
        }
        i = Text.indexOf(u'&', next);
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

// How Text ends for a message: the full stop with what comes before it, or the last character.
QString LastCharacters(QStringView Text) {
    if (Text.endsWith(u'.'))
        return Text.last(std::min<qsizetype>(3, Text.size())).toString();
    return QString(Text.back());
}

void CheckEndPunctuation(const TQMLangItem& Item, quint32 String, std::vector<TQMCheckFinding>& Found) {
    const QStringView native = Ending(Item.OValue);
    const QStringView translatedEnding = Ending(Item.TValue);
    if (translatedEnding == native)
        return;
    QStringView translated(Item.TValue);
    translated.chop(TrailingBlanks(translated));
    QString message;
    if (native.isEmpty()) {
        // The other way round: a ":" or "..." the program does not expect, doubled by a label
        // that adds its own, or promising a dialog. A "?" or "!" the translation adds is its
        // wording ("Whether the widget is visible" asked as a question), not the interface's.
        QStringView nativeText(Item.OValue);
        nativeText.chop(TrailingBlanks(nativeText));
        if (nativeText.isEmpty() || translatedEnding == u"?" || translatedEnding == u"!")
            return;
        message = QStringLiteral("the translation ends with '%1', the native text with '%2'")
                      .arg(translatedEnding, LastCharacters(nativeText));
    } else {
        message = QStringLiteral("the native text ends with '%1', the translation ").arg(native);
        if (translated.isEmpty())
            message += QStringLiteral("has only spaces");
        else
            message += QStringLiteral("with '%1'").arg(LastCharacters(translated));
    }
    Found.push_back(Finding(iEndPunctuation, String, std::move(message)));
}

} // namespace

std::span<const TQMCheckKind> AllCheckKinds() {
    return kKinds;
}

int CheckKindIndex(QAnyStringView Id) {
    // A finding's id is the catalog's own view, which is found by its address alone: the checker
    // asks this for every finding it places in order.
    const int same = Id.visit([](auto View) {
        if constexpr (std::is_same_v<decltype(View), QLatin1StringView>) {
            for (std::size_t i = 0; i < kKinds.size(); ++i) {
                if (View.data() == kKinds[i].Id.data() && View.size() == kKinds[i].Id.size())
                    return int(i);
            }
        }
        return -1;
    });
    if (same >= 0)
        return same;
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
        if (Selection.IsOn(iParagraphs) && native.Paragraphs != translated.Paragraphs) {
            TQMCheckFinding finding =
                Finding(iParagraphs, GlobalIndex,
                        QStringLiteral("paragraph breaks: %1 in the native text, %2 in the translation")
                            .arg(native.Paragraphs)
                            .arg(translated.Paragraphs));
            // A text whose breaks are all gone runs its paragraphs into one; one broken
            // elsewhere, or broken where the native text is not (a list of names), is laid out
            // otherwise, as translators do for a longer or shorter language.
            if (translated.Paragraphs > 0)
                finding.Severity = TQMCheckSeverity::Warning;
            Found.push_back(std::move(finding));
        }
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
            Item.TValue == Item.OValue && !MayStayUntranslated(Item.OValue))
            Found.push_back(Finding(iIdentical, GlobalIndex, QStringLiteral("the translation is the native text")));
        if (Selection.IsOn(iNumbers) && native.HasDigit)
            CheckNumbers(Item, GlobalIndex, Found);
        if (Selection.IsOn(iMarkup) && (native.HasAngle || native.HasAmpersand))
            CheckMarkup(Item, GlobalIndex, Found);
    }

    if (Selection.IsOn(iDoNotTranslate) && Item.Flags.testFlag(lfDontTranslate) && !Item.TValue.isEmpty() &&
        Item.TValue != Item.OValue)
        Found.push_back(
            Finding(iDoNotTranslate, GlobalIndex,
                    QStringLiteral("marked do-not-translate, but the translation differs from the native text")));
}

QString ComparableText(const QString& Text) {
    if (!Text.contains(u'&') && !Text.contains(u'\u2026'))
        return Text;
    QString out;
    out.reserve(Text.size() + 2);
    const qsizetype n = Text.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = Text[i];
        if (c == u'\u2026') {
            out += QLatin1StringView("...");
        } else if (c == u'&' && i + 1 < n) {
            if (Text[i + 1] == u'&') {
                out += u'&';
                ++i;
            } else if (const qsizetype entity = EntityLength(Text, i); entity > 0) {
                out += QStringView(Text).sliced(i, entity);
                i += entity - 1;
            } else if (Text[i + 1].isSpace()) {
                out += c;
            }
            // otherwise an accelerator: left out
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The characters of Text as the consistency check compares them, one by one and without a copy:
// accelerators left out ("&&" read as "&"), and "..." and "\u2026" both read as "\u2026".
class TQMComparableReader {
public:
    explicit TQMComparableReader(QStringView Text) : FText(Text) {}
    // The next character; false at the end.
    bool Next(char16_t& C) {
        const qsizetype n = FText.size();
        while (FAt < n) {
            const char16_t c = FText[FAt].unicode();
            if (c == u'.' && FAt + 2 < n && FText[FAt + 1] == u'.' && FText[FAt + 2] == u'.') {
                FAt += 3;
                C = u'\u2026';
                return true;
            }
            ++FAt;
            if (c == u'&' && FAt < n) {
                const QChar next = FText[FAt];
                if (next == u'&') {
                    ++FAt;
                } else if (!next.isSpace() && EntityLength(FText, FAt - 1) == 0) {
                    continue; // an accelerator
                }
            }
            C = c;
            return true;
        }
        return false;
    }

private:
    QStringView FText;
    qsizetype FAt = 0;
};

} // namespace

bool SameComparableText(QStringView A, QStringView B) {
    if (A == B)
        return true;
    TQMComparableReader a(A);
    TQMComparableReader b(B);
    for (;;) {
        char16_t ca = 0;
        char16_t cb = 0;
        const bool moreA = a.Next(ca);
        const bool moreB = b.Next(cb);
        if (moreA != moreB)
            return false;
        if (!moreA)
            return true;
        if (ca != cb)
            return false;
    }
}

std::size_t ComparableTextHash(QStringView Text) {
    // Most texts have nothing to fold and are hashed as they are; the others are folded into a
    // buffer first, so that both hash the characters the comparison sees.
    const qsizetype n = Text.size();
    bool fold = false;
    for (qsizetype i = 0; i < n && !fold; ++i) {
        const char16_t u = Text[i].unicode();
        fold = u == u'&' || (u == u'.' && i + 2 < n && Text[i + 1] == u'.' && Text[i + 2] == u'.');
    }
    if (!fold)
        return qHash(Text, 0);
    thread_local std::u16string folded;
    folded.clear();
    TQMComparableReader reader(Text);
    for (char16_t c = 0; reader.Next(c);)
        folded.push_back(c);
    return qHash(QStringView(folded), 0);
}

void FindPlaceMarkers(QStringView Text, std::vector<QStringView>& Markers) {
    std::vector<TQMMarker> found;
    PlaceMarkers(Text, found);
    Markers.clear();
    Markers.reserve(found.size());
    for (const TQMMarker& marker : found)
        Markers.push_back(marker.Text);
}
