#pragma once

#include "files/GlossaryFile.h"
#include "operations/StringChecks.h"
#include "operations/TextMatch.h"

#include <vector>

// A glossary term found in a native text.
struct TQMGlossaryMatch {
    qsizetype Entry = 0; // index into the glossary's entries
    TQMTextRange Range;  // in the native text as stored
    friend bool operator==(const TQMGlossaryMatch&, const TQMGlossaryMatch&) = default;
};

// The glossary's terms in NativeText as whole words (case and accelerators ignored), by position,
// then in glossary order. What the editor marks and Alt+1..9 inserts.
std::vector<TQMGlossaryMatch> FindGlossaryTerms(QStringView NativeText, const std::vector<TQMGlossaryEntry>& Entries);

// The `glossary` check: a term of the glossary occurs in the native text but none of its
// translations in the glossary occurs in the translation (case and accelerators ignored; inside a
// word too, so that a compound holding the translation counts). Do-not-translate strings and
// entries without a translation are not looked at. It keeps the entries it was given.
class TQMGlossaryCheck : public TQMCheckProvider {
public:
    explicit TQMGlossaryCheck(std::vector<TQMGlossaryEntry> Entries = {}) : FEntries(std::move(Entries)) {}
    void SetEntries(std::vector<TQMGlossaryEntry> Entries) { FEntries = std::move(Entries); }
    const std::vector<TQMGlossaryEntry>& Entries() const { return FEntries; }

    QLatin1StringView CheckId() const override { return kCheckGlossary; }
    void Check(const TQMLangItem& Item, quint32 GlobalIndex, std::vector<TQMCheckFinding>& Found) const override;
    // A text made only of the glossary's terms, with spaces and signs between them: a name or a
    // term the translator finds in the glossary, which may well stay as it is.
    bool MayStayAsIs(QStringView NativeText) const override;

private:
    std::vector<TQMGlossaryEntry> FEntries;
};
