#pragma once

#include <QAnyStringView>
#include <QLatin1StringView>
#include <QString>

#include <cstddef>
#include <span>
#include <vector>

struct TQMLangItem;

// Checks made for interface strings: what a reader of the translation does not see but the
// running program suffers from (a lost accelerator, a "%d" that became "%s", a lost paragraph
// break, a glued word). Each finding names its check by a stable id that users type
// (`qmlang check --checks`) and store (the ignore file), so the ids never change.

enum class TQMCheckSeverity { Error, Warning };

// The ids, one constant each, so that callers compare against a name rather than a spelling.
inline constexpr QLatin1StringView kCheckTooLong("too-long");
inline constexpr QLatin1StringView kCheckPlaceholders("placeholders");
inline constexpr QLatin1StringView kCheckParagraphs("paragraphs");
inline constexpr QLatin1StringView kCheckAccelerator("accelerator");
inline constexpr QLatin1StringView kCheckAcceleratorClash("accelerator-clash");
inline constexpr QLatin1StringView kCheckWhitespace("whitespace");
inline constexpr QLatin1StringView kCheckDoubleSpace("double-space");
inline constexpr QLatin1StringView kCheckEndPunctuation("end-punctuation");
inline constexpr QLatin1StringView kCheckIdentical("identical");
inline constexpr QLatin1StringView kCheckDoNotTranslate("do-not-translate");
inline constexpr QLatin1StringView kCheckInconsistent("inconsistent");
inline constexpr QLatin1StringView kCheckNumbers("numbers");
inline constexpr QLatin1StringView kCheckMarkup("markup");
// Checked by engines outside the core (a glossary file, a dictionary, a font), plugged into the
// project checker as TQMCheckProvider; without one they find nothing.
inline constexpr QLatin1StringView kCheckGlossary("glossary");
inline constexpr QLatin1StringView kCheckSpelling("spelling");
inline constexpr QLatin1StringView kCheckFit("fit");

struct TQMCheckFinding {
    QLatin1StringView Id; // one of the constants above
    TQMCheckSeverity Severity = TQMCheckSeverity::Warning;
    quint32 String = 0; // global index, 0-based; the editor and qmlang name it as TQMStringNames does
    QString Message;    // one line that says what differs: "'&': 1 in the native text, 0 in the translation"

    friend bool operator==(const TQMCheckFinding&, const TQMCheckFinding&) = default;
};

struct TQMCheckKind {
    QLatin1StringView Id;
    TQMCheckSeverity Severity;
    // Compared across strings (the group's, or those with the same native text) rather than
    // within one string.
    bool AcrossStrings;
    QLatin1StringView Explanation; // one line: what the check finds
    // Found by a TQMCheckProvider that the program plugs in, not by CheckString.
    bool Provided = false;
};

// The engine of a provided check. The project checker calls it for every string whose
// translation is checked (IsCheckedTranslation) while its check is on; the provider skips what
// its check does not look at (do-not-translate strings, say). Called from the thread that owns
// the checker only, so an engine needs no locking of its own.
class TQMCheckProvider {
public:
    virtual ~TQMCheckProvider() = default;
    // The catalog id it finds (kCheckSpelling, ...).
    virtual QLatin1StringView CheckId() const = 0;
    // Appends its findings for the string with global index GlobalIndex to Found.
    virtual void Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const = 0;
    // Whether NativeText is made only of words this engine knows stay as they are (a glossary's
    // terms): the identical check leaves such a text alone, whether the provided check is on or off.
    virtual bool MayStayAsIs(QStringView NativeText) const {
        Q_UNUSED(NativeText);
        return false;
    }
};

// Every check, in the order findings of one string are listed.
std::span<const TQMCheckKind> AllCheckKinds();
// The catalog entry of Id; nullptr for an id that is not a check.
const TQMCheckKind* FindCheckKind(QAnyStringView Id);
// The position of Id in AllCheckKinds(); -1 for an unknown id.
int CheckKindIndex(QAnyStringView Id);

// Which checks are on.
class TQMCheckSelection {
public:
    static TQMCheckSelection All();
    static TQMCheckSelection None();
    // A comma-separated list of ids ("too-long,paragraphs"); spaces around an id are allowed.
    // Returns false with Error naming the first unknown id (and listing the known ones), or
    // saying that the list is empty.
    static bool Parse(QStringView List, TQMCheckSelection& Selection, QString& Error);

    bool IsOn(QAnyStringView Id) const;
    bool IsOn(int KindIndex) const { return KindIndex >= 0 && (FBits >> KindIndex & 1u) != 0; }
    void Set(QAnyStringView Id, bool On);
    bool IsEmpty() const { return FBits == 0; }

    friend bool operator==(const TQMCheckSelection&, const TQMCheckSelection&) = default;

private:
    quint32 FBits = 0; // bit I: AllCheckKinds()[I]
};

// The checks of one string alone (every check but accelerator-clash and inconsistent), for the
// string with global index GlobalIndex. Appends its findings to Found in catalog order.
// too-long applies to every string (a text the project file cannot hold is lost whatever its
// state); do-not-translate to every string so marked; the others only to a complete, non-empty
// translation.
void CheckString(const TQMLangItem& Item, quint32 GlobalIndex, const TQMCheckSelection& Selection,
                 std::vector<TQMCheckFinding>& Found);

// Whether the across-string checks and the per-string content checks look at this string: it is
// marked complete and its translation is not empty.
bool IsCheckedTranslation(const TQMLangItem& Item);

// Text as the consistency check compares it: without its accelerators ("&&" read as "&") and
// with "\u2026" written as "...", so that two translations differing only in the accelerator's
// place or the ellipsis's spelling are the same. Text itself (shared) when there is nothing to fold.
QString ComparableText(const QString& Text);
// Whether A and B are one text to the consistency check, and a hash that agrees with it; neither
// copies the texts ("..." and "\u2026" are one, as in ComparableText).
bool SameComparableText(QStringView A, QStringView B);
std::size_t ComparableTextHash(QStringView Text);

// The accelerator of Text, case-folded: the character after the first "&" that is followed by
// neither another "&" ("&&" is a literal ampersand) nor a space; a null QChar when it has none.
QChar AcceleratorOf(QStringView Text);

// The place markers of Text as the placeholders check reads them (printf conversions, %1, {0},
// a "%" on its own), in order, as views into Text; other engines skip them the same way.
void FindPlaceMarkers(QStringView Text, std::vector<QStringView>& Markers);
