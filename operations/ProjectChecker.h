#pragma once

#include "model/StringNames.h"
#include "operations/StringChecks.h"

#include <QHash>
#include <QString>

#include <chrono>
#include <memory>
#include <span>
#include <vector>

class TQMLangProjectDB;
struct TQMLangItem;
class TQMCheckIgnores;

// A finding about the project rather than one string: a property or a group name that the project
// file cannot hold (too-long).
struct TQMProjectFinding {
    QLatin1StringView Id;
    TQMCheckSeverity Severity = TQMCheckSeverity::Error;
    int Group = -1;  // the group whose name it is about; -1 for the properties
    QString Place;   // "Properties" or "Group 2"
    QString Message; // "the author is longer than 511 characters (530)"

    friend bool operator==(const TQMProjectFinding&, const TQMProjectFinding&) = default;
};

// The findings of a whole project, kept current while a translator types: the editor tells it
// which string changed and gets back the strings whose findings changed with it. qmlang runs it
// once over the file.
//
// It reads the database it was made over and keeps pointers into it and the global index of
// every string, so the project's strings must not be added, removed or reordered while it lives
// (the editor makes a new checker when it replaces the project). Translations, completion marks
// and flags may change at any time, followed by StringChanged.
//
// With ignores, a finding that the ignores silence for its string is not kept (IgnoredCount
// counts it), and a check the ignores switch off is not run.
class TQMProjectChecker {
public:
    // Nothing is checked until CheckAll. Ignores, when given, must outlive the checker or be
    // replaced with SetIgnores first.
    TQMProjectChecker(const TQMLangProjectDB& ProjectDB, const TQMCheckSelection& Selection,
                      const TQMCheckIgnores* Ignores = nullptr);
    ~TQMProjectChecker();

    // Checks every string and the project's own texts anew.
    void CheckAll();

    // The same check in steps, for a caller that answers keys meanwhile: BeginCheckAll drops every
    // finding, and each CheckSome goes on for about Budget and says whether the check is done. A
    // string changed between two steps is told with StringChanged as at any other time; its
    // findings, and those of its group and its native text, are right once the check is done,
    // whichever step it fell in. SetIgnores, SetProviders and SetSelection begin it anew.
    void BeginCheckAll();
    bool CheckSome(std::chrono::steady_clock::duration Budget);
    bool Checking() const { return FPass != TQMPass::Done; }
    // How far the check in steps has come, as a share of its work (1 when none is running).
    double CheckedShare() const;

    // String GlobalIndex changed (its translation, its completion mark or its flags): checks it
    // again, and with it the accelerator clashes of its menu or control and the consistency of the
    // strings with the same native text. Returns the global indices, ascending, whose findings changed
    // (the string itself among them when its own did). Only that group and those strings are
    // looked at, never the whole project. An index outside the project changes nothing.
    // The same call applies an ignore added or removed for that string.
    std::vector<quint32> StringChanged(quint32 GlobalIndex);

    // Applies another set of ignores (or the same one after it changed, e.g. a check switched
    // off): checks everything again. Returns the strings whose findings changed, ascending.
    std::vector<quint32> SetIgnores(const TQMCheckIgnores* Ignores);
    const TQMCheckIgnores* Ignores() const { return FIgnores; }
    // The engines of the provided checks (glossary, spelling, fit). Each must outlive the checker
    // or be replaced first; a provided check with no engine finds nothing. Checks everything
    // again like SetIgnores when the strings were checked before.
    std::vector<quint32> SetProviders(std::vector<const TQMCheckProvider*> Providers);
    std::span<const TQMCheckProvider* const> Providers() const { return FProviders; }
    // Another selection; checks everything again like SetIgnores.
    std::vector<quint32> SetSelection(const TQMCheckSelection& Selection);
    const TQMCheckSelection& Selection() const { return FSelection; }
    // The checks that run: the selection less those the ignores switch off.
    const TQMCheckSelection& EffectiveSelection() const { return FEffective; }

    // The findings of one string, in catalog order; empty for an index outside the project.
    std::span<const TQMCheckFinding> FindingsOf(quint32 GlobalIndex) const;
    // Findings about the properties and the group names, in file order.
    std::span<const TQMProjectFinding> ProjectFindings() const { return FProjectFindings; }
    // Every string finding, in project order.
    std::vector<TQMCheckFinding> AllFindings() const;

    // Counts over every finding kept (string and project findings).
    int ErrorCount() const { return FErrors; }
    int WarningCount() const { return FWarnings; }
    int FindingCount() const { return FErrors + FWarnings; }
    // Findings the ignores silenced.
    int IgnoredCount() const { return FIgnored; }

    quint32 StringCount() const { return quint32(FItems.size()); }
    // The group of a string; -1 for an index outside the project.
    int GroupOf(quint32 GlobalIndex) const;
    const TQMLangProjectDB& ProjectDB() const { return FProjectDB; }
    // The names the messages give the strings (the tree's labels, told apart where shared).
    const TQMStringNames& Names() const { return FNames; }

private:
    struct TQMStringSlot {
        std::vector<TQMCheckFinding> Findings; // catalog order
        int Ignored = 0;
    };

    // The passes of a whole-project check: the across-string findings first, each computed once
    // per group and per native text; then every string is checked and stored once.
    // The lists of strings with one native text, which the consistency pass walks, are made in a
    // pass of their own before it (SameNative), unless a string typed meanwhile made them at once.
    enum class TQMPass { Clashes, SameNative, Consistency, Strings, Done };
    struct TQMSameNativeBuild;

    void BuildIndexes();
    void EnsureSameNativeLists();
    void UpdateEffective();
    // Replaces the findings of string I by Found (catalog order, before ignores); true when they changed.
    bool Store(quint32 I, std::vector<TQMCheckFinding>&& Found);
    void Count(const TQMStringSlot& Slot, int Sign);
    // The per-string findings of I plus its stored across-string ones.
    std::vector<TQMCheckFinding> OwnFindings(quint32 I) const;
    // Recomputes an across-string check for the strings given; the changed ones go to Changed.
    void RecheckClashes(int Group, std::vector<quint32>& Changed);
    void RecheckConsistency(quint32 AnyOfThem, std::vector<quint32>& Changed);
    void ReplaceAcrossFinding(quint32 I, QLatin1StringView Id, TQMCheckFinding* Finding, std::vector<quint32>& Changed);
    void CheckProjectTexts();

    const TQMLangProjectDB& FProjectDB;
    TQMStringNames FNames;
    TQMCheckSelection FSelection;
    TQMCheckSelection FEffective;
    const TQMCheckIgnores* FIgnores = nullptr;
    std::vector<const TQMCheckProvider*> FProviders; // in catalog order of their checks

    std::vector<const TQMLangItem*> FItems; // by global index
    std::vector<quint32> FGroupStart;       // global index of each group's first string
    std::vector<quint32> FSameNativeNext;   // circular list of the strings whose ComparableTextHash is one
    // Those lists half made by the SameNative pass; null when none is being made.
    std::unique_ptr<TQMSameNativeBuild> FSameNativeBuild;
    std::vector<bool> FOneMenu; // by group: the ignore file says it is one menu
    // By global index: the accelerators of the translation and of the native text (16 bits each),
    // as the clash check last read them.
    static constexpr quint32 kUnknownAccelerators = 0xFFFFFFFFu;
    std::vector<quint32> FAccelerators;
    bool FBulk = false; // CheckAll is collecting across-string findings
    TQMPass FPass = TQMPass::Done;
    quint32 FCursor = 0;               // the next group or string of the pass
    std::vector<bool> FListDone;       // by global index: its native text's list was compared
    std::vector<TQMStringSlot> FSlots; // by global index
    // The findings of one across-string check as computed (before ignores), by global index, so
    // that a re-check of a string's own texts keeps them. Few strings have one: each gets a place
    // in Pool when it first has one, and keeps it.
    struct TQMAcrossFindings {
        std::vector<qint32> At;            // by global index: the place in Pool, -1 for none; empty until the first
        std::vector<TQMCheckFinding> Pool; // an empty Id for a place whose string has none now

        const TQMCheckFinding* Find(quint32 I) const {
            return I < At.size() && At[I] >= 0 && !Pool[std::size_t(At[I])].Id.isEmpty() ? &Pool[std::size_t(At[I])]
                                                                                         : nullptr;
        }
        void Clear() {
            At.clear();
            Pool.clear();
        }
    };
    TQMAcrossFindings FClash;
    TQMAcrossFindings FInconsistent;
    std::vector<TQMProjectFinding> FProjectFindings;
    int FErrors = 0;
    int FWarnings = 0;
    int FIgnored = 0;
};
