#include "spelling/SpellTokens.h"

#include "model/ParagraphText.h"
#include "operations/StringChecks.h"

namespace {

bool IsWordChar(QChar C) {
    // Asked for every character: ASCII without a table lookup.
    if (C.unicode() < 0x80)
        return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z') || (C >= u'0' && C <= u'9');
    return C.isLetterOrNumber() || C.isMark();
}

bool IsApostrophe(QChar C) {
    return C == u'\'' || C == u'\u2019';
}

// A blank or a paragraph break: what ends a chunk of text.
bool IsBreak(QChar C) {
    return C.isSpace();
}

bool IsAsciiLetter(QChar C) {
    return (C >= u'a' && C <= u'z') || (C >= u'A' && C <= u'Z');
}

// The length of a tag ("<b>", "</a>", "<a href=\"x\">", "<br/>") or an entity ("&amp;",
// "&#8230;", "&#x2026;") at Text[I]; 0 when there is none.
qsizetype MarkupLength(QStringView Text, qsizetype I) {
    const qsizetype n = Text.size();
    if (Text[I] == u'<') {
        qsizetype p = I + 1;
        if (p < n && Text[p] == u'/')
            ++p;
        if (p >= n || !IsAsciiLetter(Text[p]))
            return 0;
        // A tag is short and on one line; "a < b > c" in prose is not one.
        for (qsizetype q = p; q < n && q - I < 200; ++q) {
            if (Text[q] == u'>')
                return q + 1 - I;
            if (Text[q] == u'<' || Text[q] == u'\r' || Text[q] == u'\n')
                return 0;
        }
        return 0;
    }
    if (Text[I] == u'&') {
        qsizetype p = I + 1;
        if (p < n && Text[p] == u'#') {
            ++p;
            if (p < n && (Text[p] == u'x' || Text[p] == u'X'))
                ++p;
            const qsizetype digits = p;
            while (p < n && (Text[p].isDigit() || (IsAsciiLetter(Text[p]) && Text[p].toLower() <= u'f')))
                ++p;
            return p > digits && p < n && Text[p] == u';' ? p + 1 - I : 0;
        }
        const qsizetype letters = p;
        while (p < n && (IsAsciiLetter(Text[p]) || Text[p].isDigit()) && p - letters < 32)
            ++p;
        return p > letters && p < n && Text[p] == u';' ? p + 1 - I : 0;
    }
    return 0;
}

// Whether a chunk of text (no blanks in it) names something of the machine rather than being
// words: an address, a path, an identifier.
bool LooksTechnical(QStringView Chunk) {
    // Most chunks are plain words: one pass for the characters the rules below need.
    bool candidate = false;
    for (const QChar c : Chunk) {
        const char16_t u = c.unicode();
        if (u == u':' || u == u'.' || u == u'\\' || u == u'_' || u == u'@' || u == u'/' || u == u'~') {
            candidate = true;
            break;
        }
    }
    if (!candidate)
        return false;
    if (Chunk.contains(u"://") || Chunk.startsWith(u"www.", Qt::CaseInsensitive) || Chunk.contains(u'\\') ||
        Chunk.contains(u'_'))
        return true;
    // "user@example.org", but not a lone "@".
    if (const qsizetype at = Chunk.indexOf(u'@');
        at > 0 && at + 1 < Chunk.size() && IsWordChar(Chunk[at - 1]) && IsWordChar(Chunk[at + 1]))
        return true;
    // "/usr/share", "~/.config"; a slash between two words ("Datei/Ordner") is prose.
    return Chunk.startsWith(u'/') || Chunk.startsWith(u"~/") || Chunk.startsWith(u"./");
}

} // namespace

TQMSpellRule SpellShapeSkip(QStringView Word, TQMSpellRules Rules) {
    bool digit = false;
    qsizetype upper = 0;
    qsizetype lower = 0;
    bool lowerThenUpper = false;
    QChar previous;
    for (const QChar c : Word) {
        if (c.isDigit()) {
            digit = true;
        } else if (c.isUpper()) {
            ++upper;
            lowerThenUpper |= previous.isLower();
        } else if (c.isLower()) {
            ++lower;
        }
        previous = c;
    }
    if (digit && Rules.testFlag(TQMSpellRule::Digits))
        return TQMSpellRule::Digits;
    if (Rules.testFlag(TQMSpellRule::Abbreviations) && upper >= 2 &&
        (lower == 0 || (lower == 1 && Word.endsWith(u's') && Word[Word.size() - 2].isUpper())))
        return TQMSpellRule::Abbreviations;
    if (lowerThenUpper && Rules.testFlag(TQMSpellRule::MixedCase))
        return TQMSpellRule::MixedCase;
    return TQMSpellRule(0);
}

void SpellTokens(QStringView Text, TQMSpellRules Rules, std::vector<TQMSpellToken>& Tokens) {
    Tokens.clear();
    thread_local std::vector<QStringView> markers;
    markers.clear();
    if (Rules.testFlag(TQMSpellRule::PlaceMarkers))
        FindPlaceMarkers(Text, markers);
    std::size_t nextMarker = 0;
    const qsizetype n = Text.size();

    // The piece that cuts the text at I, if any: its length and rule.
    const auto cutAt = [&](qsizetype I, TQMSpellRule& Rule) -> qsizetype {
        while (nextMarker < markers.size() && markers[nextMarker].data() < Text.data() + I)
            ++nextMarker;
        if (nextMarker < markers.size() && markers[nextMarker].data() == Text.data() + I) {
            Rule = TQMSpellRule::PlaceMarkers;
            return markers[nextMarker].size();
        }
        if (Rules.testFlag(TQMSpellRule::ParagraphMarkers) && Text[I] == u'#' && IsParagraphTokenAt(Text, I)) {
            Rule = TQMSpellRule::ParagraphMarkers;
            return kParagraphToken.size();
        }
        if (Rules.testFlag(TQMSpellRule::Markup) && (Text[I] == u'<' || Text[I] == u'&')) {
            Rule = TQMSpellRule::Markup;
            return MarkupLength(Text, I);
        }
        return 0;
    };

    const auto emitWords = [&](qsizetype From, qsizetype To) {
        qsizetype i = From;
        while (i < To) {
            // An accelerator before the first letter belongs to the word ("&Datei").
            const bool startsWord =
                IsWordChar(Text[i]) || (Text[i] == u'&' && Rules.testFlag(TQMSpellRule::Accelerators) && i + 1 < To &&
                                        IsWordChar(Text[i + 1]));
            if (!startsWord) {
                ++i;
                continue;
            }
            TQMSpellToken token;
            token.Start = i;
            qsizetype p = i;
            while (p < To) {
                const QChar c = Text[p];
                const bool nextIsWord = p + 1 < To && IsWordChar(Text[p + 1]);
                if (IsWordChar(c)) {
                    token.Word += c;
                } else if (c == u'&' && Rules.testFlag(TQMSpellRule::Accelerators) && nextIsWord) {
                    // Dropped from the word: "Ö&ffnen" is "Öffnen".
                } else if (IsApostrophe(c) && p > token.Start && nextIsWord) {
                    token.Word += u'\'';
                } else if ((c == u'-' || c == u'.') && p > token.Start && nextIsWord) {
                    token.DottedName |= c == u'.';
                    token.Word += c;
                } else {
                    break;
                }
                ++p;
            }
            token.Length = p - token.Start;
            // "z.B.", "usw.": a word with inner dots takes the dot after it along.
            if (token.DottedName && p < To && Text[p] == u'.') {
                token.Word += u'.';
                ++token.Length;
                ++p;
            }
            token.Skip = SpellShapeSkip(token.Word, Rules);
            Tokens.push_back(std::move(token));
            i = p;
        }
    };

    qsizetype i = 0;
    while (i < n) {
        if (IsBreak(Text[i])) {
            ++i;
            continue;
        }
        TQMSpellRule rule{};
        if (const qsizetype length = cutAt(i, rule); length > 0) {
            Tokens.push_back({i, length, {}, rule, false});
            i += length;
            continue;
        }
        // A chunk: up to the next blank or cut piece.
        qsizetype end = i + 1;
        while (end < n && !IsBreak(Text[end])) {
            TQMSpellRule ignored{};
            if (cutAt(end, ignored) > 0)
                break;
            ++end;
        }
        const QStringView chunk = Text.sliced(i, end - i);
        if (Rules.testFlag(TQMSpellRule::Technical) && LooksTechnical(chunk)) {
            Tokens.push_back({i, end - i, {}, TQMSpellRule::Technical, false});
        } else {
            emitWords(i, end);
        }
        i = end;
    }
}

QString SpellRuleName(TQMSpellRule Rule) {
    switch (Rule) {
    case TQMSpellRule::Accelerators:
        return QStringLiteral("accelerators inside words");
    case TQMSpellRule::PlaceMarkers:
        return QStringLiteral("place markers");
    case TQMSpellRule::ParagraphMarkers:
        return QStringLiteral("#PARA");
    case TQMSpellRule::Markup:
        return QStringLiteral("markup tags and entities");
    case TQMSpellRule::Technical:
        return QStringLiteral("addresses, paths, file names");
    case TQMSpellRule::Digits:
        return QStringLiteral("words with digits");
    case TQMSpellRule::Abbreviations:
        return QStringLiteral("all-capital abbreviations");
    case TQMSpellRule::MixedCase:
        return QStringLiteral("inner capitals (names)");
    case TQMSpellRule::Terms:
        return QStringLiteral("glossary and do-not-translate terms");
    case TQMSpellRule::ProjectWords:
        return QStringLiteral("project dictionary");
    case TQMSpellRule::NativeWords:
        return QStringLiteral("words of the native text");
    }
    return {};
}
