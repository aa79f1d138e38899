#include "operations/ProjectChecker.h"

#include "files/CheckIgnores.h"
#include "files/TextField.h"
#include "model/FirstIndex.h"
#include "model/LangProjectDB.h"

#include <algorithm>
#include <array>

namespace {

// Partners named in one message; the rest are counted.
constexpr int kNamedPartners = 3;

// A text in a one-line message: paragraph breaks shown as "¶", long texts cut.
QString Quoted(const QString& Text) {
    QString shown = Text.size() > 40 ? Text.first(37) + QStringLiteral("...") : Text;
    shown.replace(u'\r', u'\u00B6').replace(u'\n', u'\u00B6');
    return u'\'' + shown + u'\'';
}

QString More(qsizetype Rest) {
    return Rest <= 0 ? QString() : QStringLiteral(" and %1 more").arg(Rest);
}

// Whether two translations of one text say it alike: the same, or one word in two forms, the
// other's start followed by letters only ("Kein", "Keine", "Keiner"; "Aucun", "Aucune"; a key's
// name "Suppr" for "Supprimer"), which the text's place in the program decides. "Deckkraft" and
// "Deckkraft:", or "Öffnen" and "Öffnen...", differ.
bool OneWording(QStringView A, QStringView B) {
    if (A.size() > B.size())
        std::swap(A, B);
    if (A.isEmpty() || !B.startsWith(A, Qt::CaseInsensitive))
        return false;
    const QStringView rest = B.sliced(A.size());
    return std::all_of(rest.begin(), rest.end(), [](QChar C) { return C.isLetter(); });
}

// The names of keys, which a program shows in its shortcuts and a keyboard prints on its keys:
// the same word is also a command or a place ("Home" the key and the folder, "Delete" the key
// and the command, "Up" the arrow and the step), and a key's name follows the labels of the
// language's keyboards ("Pos1", "Entf", "Suppr", "Origine"). Real catalogs translate them apart,
// so two translations of one of them are no finding.
bool IsKeyName(QStringView Native) {
    static constexpr std::array<QStringView, 18> kKeys{
        u"Home", u"End",     u"Insert",  u"Delete",    u"Tab",       u"Up",     u"Down",  u"Left",   u"Right",
        u"Back", u"Forward", u"Page Up", u"Page Down", u"Backspace", u"Escape", u"Enter", u"Return", u"Space"};
    if (Native.size() > 16) // the longest, "Page Down", with an accelerator and spaces around
        return false;
    const QString text = ComparableText(Native.toString());
    const QStringView word = QStringView(text).trimmed();
    return std::any_of(kKeys.begin(), kKeys.end(),
                       [word](QStringView Key) { return word.compare(Key, Qt::CaseInsensitive) == 0; });
}

void InsertInCatalogOrder(std::vector<TQMCheckFinding>& Findings, const TQMCheckFinding& Finding) {
    const int kind = CheckKindIndex(Finding.Id);
    const auto at = std::find_if(Findings.begin(), Findings.end(),
                                 [kind](const TQMCheckFinding& F) { return CheckKindIndex(F.Id) > kind; });
    Findings.insert(at, Finding);
}

} // namespace

TQMProjectChecker::TQMProjectChecker(const TQMLangProjectDB& ProjectDB, const TQMCheckSelection& Selection,
                                     const TQMCheckIgnores* Ignores)
    : FProjectDB(ProjectDB), FNames(ProjectDB), FSelection(Selection), FIgnores(Ignores) {
    BuildIndexes();
    UpdateEffective();
}

void TQMProjectChecker::UpdateEffective() {
    FEffective = FSelection;
    FOneMenu.assign(FGroupStart.size(), false);
    if (FIgnores == nullptr)
        return;
    for (int g = 0; g < int(FGroupStart.size()); ++g)
        FOneMenu[std::size_t(g)] = FIgnores->IsOneMenu(FProjectDB.GetValue(quint32(g))->GroupName);
    for (const TQMCheckKind& kind : AllCheckKinds()) {
        if (FIgnores->IsSwitchedOff(kind.Id))
            FEffective.Set(kind.Id, false);
    }
}

void TQMProjectChecker::BuildIndexes() {
    FItems.clear();
    FGroupStart.clear();
    FItems.reserve(std::size_t(FProjectDB.ValueCount()));
    for (int g = 0; g < FProjectDB.GroupCount(); ++g) {
        FGroupStart.push_back(quint32(FItems.size()));
        for (const pQMLangItem item : FProjectDB.GetValue(quint32(g))->Items)
            FItems.push_back(item);
    }
    FSameNativeNext.clear();
}

// The strings with the same native text are found by the hash of the text as the consistency
// check compares it (ComparableText: no accelerators, one spelling of the ellipsis), not by the
// stored hashes, which two projects may have computed differently for one text; two texts with
// one hash are told apart by the texts.
//
// One table from 32 bits of the hash to the list's first string, and each list's last string so
// far: walking the strings in order links each list in index order without a sort. At 200,000
// strings the whole takes tens of milliseconds, so a check in steps makes it in steps: the three
// walks (hashing, linking, closing the lists) share one cursor.
struct TQMProjectChecker::TQMSameNativeBuild {
    std::vector<quint32> Hashes;
    TQMFirstIndex<quint32, qint32, -1> First;
    std::vector<quint32> Last; // by a list's first string
    std::vector<quint32> Next;
    quint32 Cursor = 0; // 0..n hashing, n..2n linking, 2n..3n closing
};

namespace {

constexpr quint32 kNoString = 0xFFFFFFFFu;

// Goes on with Build until Late(Every) says the time is up; true when Build.Next holds the lists.
template <typename Late>
bool MakeSameNativeLists(auto& Build, const std::vector<const TQMLangItem*>& Items, Late&& late) {
    const auto count = quint32(Items.size());
    if (Build.Hashes.size() != count)
        Build.Hashes.resize(count);
    while (Build.Cursor < count) {
        const quint32 i = Build.Cursor++;
        if (i + 8 < count)
            PrefetchTexts(Items[i + 8]);
        Build.Hashes[i] = quint32(ComparableTextHash(Items[i]->OValue));
        if (late(64))
            return false;
    }
    if (Build.Next.size() != count) {
        Build.First.Reserve(count);
        Build.Last.assign(count, kNoString);
        Build.Next.resize(count);
    }
    // The slots are random: asking for one a few strings early overlaps the misses.
    constexpr quint32 kAhead = 8;
    while (Build.Cursor < 2 * count) {
        const quint32 i = Build.Cursor++ - count;
        if (i + kAhead < count)
            Build.First.Prefetch(Build.Hashes[i + kAhead]);
        const auto f = quint32(Build.First.FindOrInsert(Build.Hashes[i], qint32(i)));
        if (f != i)
            Build.Next[Build.Last[f]] = i;
        Build.Last[f] = i;
        if (late(64))
            return false;
    }
    // Each list closes into a circle.
    while (Build.Cursor < 3 * count) {
        const quint32 i = Build.Cursor++ - 2 * count;
        if (Build.Last[i] != kNoString)
            Build.Next[Build.Last[i]] = i;
        if (late(256))
            return false;
    }
    return true;
}

} // namespace

TQMProjectChecker::~TQMProjectChecker() = default;

// At once, for a string typed in: lists half made by a check in steps are dropped, not finished.
void TQMProjectChecker::EnsureSameNativeLists() {
    if (FSameNativeNext.size() == FItems.size())
        return;
    FSameNativeBuild.reset();
    TQMSameNativeBuild build;
    MakeSameNativeLists(build, FItems, [](unsigned) { return false; });
    FSameNativeNext = std::move(build.Next);
}

int TQMProjectChecker::GroupOf(quint32 GlobalIndex) const {
    if (GlobalIndex >= FItems.size())
        return -1;
    return int(std::upper_bound(FGroupStart.begin(), FGroupStart.end(), GlobalIndex) - FGroupStart.begin()) - 1;
}

std::span<const TQMCheckFinding> TQMProjectChecker::FindingsOf(quint32 GlobalIndex) const {
    if (GlobalIndex >= FSlots.size())
        return {};
    return FSlots[GlobalIndex].Findings;
}

std::vector<TQMCheckFinding> TQMProjectChecker::AllFindings() const {
    std::vector<TQMCheckFinding> all;
    for (const TQMStringSlot& slot : FSlots)
        all.insert(all.end(), slot.Findings.begin(), slot.Findings.end());
    return all;
}

void TQMProjectChecker::Count(const TQMStringSlot& Slot, int Sign) {
    for (const TQMCheckFinding& finding : Slot.Findings)
        (finding.Severity == TQMCheckSeverity::Error ? FErrors : FWarnings) += Sign;
    FIgnored += Sign * Slot.Ignored;
}

bool TQMProjectChecker::Store(quint32 I, std::vector<TQMCheckFinding>&& Found) {
    TQMStringSlot slot;
    slot.Findings = std::move(Found);
    if (FIgnores != nullptr && !slot.Findings.empty()) {
        const TQMLangItem& item = *FItems[I];
        slot.Findings.erase(std::remove_if(slot.Findings.begin(), slot.Findings.end(),
                                           [&](const TQMCheckFinding& F) {
                                               const bool ignored = FIgnores->IsIgnored(item, F.Id);
                                               slot.Ignored += ignored ? 1 : 0;
                                               return ignored;
                                           }),
                            slot.Findings.end());
    }
    TQMStringSlot& old = FSlots[I];
    if (old.Findings == slot.Findings && old.Ignored == slot.Ignored)
        return false;
    Count(old, -1);
    old = std::move(slot);
    Count(old, +1);
    return true;
}

std::vector<TQMCheckFinding> TQMProjectChecker::OwnFindings(quint32 I) const {
    std::vector<TQMCheckFinding> found;
    const TQMLangItem& item = *FItems[I];
    CheckString(item, I, FEffective, found);
    if (!FProviders.empty() && !found.empty() && found.back().Id == kCheckIdentical) {
        // Identical stands last: the checks after it find nothing in a translation equal to its native text.
        if (std::any_of(FProviders.begin(), FProviders.end(),
                        [&item](const TQMCheckProvider* P) { return P->MayStayAsIs(item.OValue); }))
            found.pop_back();
    }
    if (const TQMCheckFinding* clash = FClash.Find(I))
        InsertInCatalogOrder(found, *clash);
    if (const TQMCheckFinding* inconsistent = FInconsistent.Find(I))
        InsertInCatalogOrder(found, *inconsistent);
    // The provided checks stand last in the catalog, so appending keeps its order.
    if (!FProviders.empty() && IsCheckedTranslation(item)) {
        for (const TQMCheckProvider* provider : FProviders) {
            if (FEffective.IsOn(provider->CheckId()))
                provider->Check(item, I, found);
        }
    }
    return found;
}

void TQMProjectChecker::ReplaceAcrossFinding(quint32 I, QLatin1StringView Id, TQMCheckFinding* Finding,
                                             std::vector<quint32>& Changed) {
    TQMAcrossFindings& store = Id == kCheckAcceleratorClash ? FClash : FInconsistent;
    const TQMCheckFinding* now = store.Find(I);
    if (Finding == nullptr) {
        if (now == nullptr)
            return;
        store.Pool[std::size_t(store.At[I])] = {};
    } else {
        if (now != nullptr && *now == *Finding)
            return;
        if (store.At.size() != FItems.size())
            store.At.assign(FItems.size(), -1);
        if (store.At[I] < 0) {
            store.At[I] = qint32(store.Pool.size());
            store.Pool.emplace_back();
        }
        store.Pool[std::size_t(store.At[I])] = std::move(*Finding);
    }
    // CheckAll stores every string once after all across-string findings are known.
    if (FBulk)
        return;
    if (Store(I, OwnFindings(I)))
        Changed.push_back(I);
}

void TQMProjectChecker::RecheckClashes(int Group, std::vector<quint32>& Changed) {
    if (Group < 0)
        return;
    const quint32 first = FGroupStart[std::size_t(Group)];
    const quint32 end =
        std::size_t(Group) + 1 < FGroupStart.size() ? FGroupStart[std::size_t(Group) + 1] : quint32(FItems.size());
    struct TQMKey {
        quint64 Key; // the scope (the owner control, or 0 for a group that is one menu), the
                     // translation's accelerator and the native text's, 32, 16 and 16 bits
        quint32 Index;
        char16_t Translated() const { return char16_t(Key >> 16); }
        char16_t Native() const { return char16_t(Key); }
        quint32 Scope() const { return quint32(Key >> 32); }
        auto operator<=>(const TQMKey&) const = default;
    };
    // Which strings share one menu: all of a group the ignore file names as one menu, elsewhere
    // those of one owner control. A group mixes the items of many menus and dialogs, and its
    // plain texts and presets belong to no control, so comparing them would mostly find keys
    // that never meet in one window.
    const bool oneMenu = FOneMenu.size() > std::size_t(Group) && FOneMenu[std::size_t(Group)];
    std::vector<TQMKey> keys;
    if (FEffective.IsOn(kCheckAcceleratorClash)) {
        for (quint32 i = first; i < end; ++i) {
            if (i + 8 < end)
                PrefetchTexts(FItems[i + 8]);
            const TQMLangItem& item = *FItems[i];
            const bool control = item.OwnerCRC != 0 && item.OwnerCRC != 0xFFFFFFFFu;
            if ((!oneMenu && !control) || !IsCheckedTranslation(item))
                continue;
            // Kept by string: a keystroke changes one translation and the group is read again.
            quint32& accelerators = FAccelerators[i];
            if (accelerators == kUnknownAccelerators) {
                const QChar translated = AcceleratorOf(item.TValue);
                const QChar native = translated.isNull() ? QChar() : AcceleratorOf(item.OValue);
                accelerators = quint32(translated.unicode()) << 16 | native.unicode();
            }
            if ((accelerators & 0xFFFFu) != 0)
                keys.push_back({quint64(oneMenu ? 0u : item.OwnerCRC) << 32 | accelerators, i});
        }
        std::sort(keys.begin(), keys.end());
    }
    // The new findings of the group, by index; every run of one translated accelerator whose native
    // accelerators differ is a clash for each of its members.
    QHash<quint32, TQMCheckFinding> found;
    for (std::size_t run = 0; run < keys.size();) {
        std::size_t runEnd = run;
        while (runEnd < keys.size() && keys[runEnd].Key >> 16 == keys[run].Key >> 16)
            ++runEnd;
        if (keys[run].Native() != keys[runEnd - 1].Native()) {
            // How a message names a partner, made once per string of the run: each names the
            // same few others.
            std::vector<QString> pieces(runEnd - run);
            const auto named = [&](std::size_t P) -> const QString& {
                QString& piece = pieces[P - run];
                if (piece.isNull()) {
                    piece = FNames.Name(qint32(keys[P].Index));
                    piece += u" ('";
                    piece += QChar(keys[P].Native()).toUpper();
                    piece += u"' in the native text)";
                }
                return piece;
            };
            std::vector<std::size_t> partners;
            for (std::size_t k = run; k < runEnd; ++k) {
                // The partners in project order.
                partners.clear();
                for (std::size_t p = run; p < runEnd; ++p) {
                    if (keys[p].Native() != keys[k].Native())
                        partners.push_back(p);
                }
                std::sort(partners.begin(), partners.end(),
                          [&keys](std::size_t A, std::size_t B) { return keys[A].Index < keys[B].Index; });
                const qsizetype shown = std::min<qsizetype>(qsizetype(partners.size()), kNamedPartners);
                QString message = QStringLiteral("accelerator '");
                message += QChar(keys[k].Translated()).toUpper();
                message += u"' (native '";
                message += QChar(keys[k].Native()).toUpper();
                message += u"') is also used by ";
                for (qsizetype p = 0; p < shown; ++p) {
                    if (p > 0)
                        message += u", ";
                    message += named(partners[std::size_t(p)]);
                }
                message += More(qsizetype(partners.size()) - shown);
                const TQMCheckKind& kind = *FindCheckKind(kCheckAcceleratorClash);
                found.insert(keys[k].Index, {kind.Id, kind.Severity, keys[k].Index, std::move(message)});
            }
        }
        run = runEnd;
    }
    // Strings that had a clash and have none now, and the new or changed ones.
    std::vector<quint32> had;
    if (!FClash.At.empty()) {
        for (quint32 i = first; i < end; ++i) {
            if (FClash.Find(i) != nullptr && !found.contains(i))
                had.push_back(i);
        }
    }
    for (const quint32 i : had)
        ReplaceAcrossFinding(i, kCheckAcceleratorClash, nullptr, Changed);
    for (auto it = found.begin(); it != found.end(); ++it)
        ReplaceAcrossFinding(it.key(), kCheckAcceleratorClash, &it.value(), Changed);
}

void TQMProjectChecker::RecheckConsistency(quint32 AnyOfThem, std::vector<quint32>& Changed) {
    // Kept between calls: a whole-project check runs this for every text that occurs twice.
    thread_local std::vector<quint32> members;
    thread_local std::vector<quint32> same;
    thread_local std::vector<quint32> checked;
    thread_local std::vector<const QString*> distinct;
    thread_local std::vector<std::size_t> wording; // index into distinct
    thread_local std::vector<bool> differ;
    thread_local std::vector<quint32> partners; // places in checked
    thread_local std::vector<QString> pieces;   // by place in checked
    members.clear();
    same.clear();
    checked.clear();
    distinct.clear();
    if (FBulk) {
        // The whole-project pass starts with no findings: a text whose strings all have it as it
        // is and one translation as it is, the common case, has none to add.
        // The strings of one text lie far apart: their records, then their texts, are asked for
        // all at once rather than one cache miss after another.
        for (quint32 i = FSameNativeNext[AnyOfThem]; i != AnyOfThem; i = FSameNativeNext[i])
            __builtin_prefetch(FItems[i]);
        for (quint32 i = FSameNativeNext[AnyOfThem]; i != AnyOfThem; i = FSameNativeNext[i])
            PrefetchTexts(FItems[i]);
        const QString& native = FItems[AnyOfThem]->OValue;
        const QString* translation = nullptr;
        bool alike = true;
        for (quint32 i = AnyOfThem; alike;) {
            const TQMLangItem& item = *FItems[i];
            alike = item.OValue == native;
            if (alike && IsCheckedTranslation(item)) {
                if (translation == nullptr)
                    translation = &item.TValue;
                else
                    alike = item.TValue == *translation;
            }
            i = FSameNativeNext[i];
            if (i == AnyOfThem)
                break;
        }
        // Every string of the list has this very text: the list is done.
        if (alike) {
            for (quint32 i = AnyOfThem;;) {
                FListDone[i] = true;
                i = FSameNativeNext[i];
                if (i == AnyOfThem)
                    break;
            }
            return;
        }
    }
    for (quint32 i = AnyOfThem;;) {
        members.push_back(i);
        i = FSameNativeNext[i];
        if (i == AnyOfThem)
            break;
    }
    std::sort(members.begin(), members.end());
    const QString& native = FItems[AnyOfThem]->OValue;
    // Only strings with exactly this native text; another text of the same hash has its own list
    // position but is compared when one of its own strings changes.
    const bool on = FEffective.IsOn(kCheckInconsistent);
    for (const quint32 i : members) {
        if (SameComparableText(FItems[i]->OValue, native))
            same.push_back(i);
    }
    // The whole-project pass visits each text once, from its first string.
    if (FBulk) {
        for (const quint32 i : same)
            FListDone[i] = true;
    }
    if (on && !IsKeyName(native)) {
        for (const quint32 i : same) {
            if (IsCheckedTranslation(*FItems[i]))
                checked.push_back(i);
        }
    }
    // Translations that differ only in the accelerator's place or the ellipsis are one. Most
    // strings of a text share one translation, so the wordings are compared once per pair of
    // distinct ones.
    wording.resize(checked.size());
    for (std::size_t k = 0; k < checked.size(); ++k) {
        const QString& text = FItems[checked[k]]->TValue;
        const auto at = std::find_if(distinct.begin(), distinct.end(),
                                     [&text](const QString* D) { return SameComparableText(*D, text); });
        wording[k] = std::size_t(at - distinct.begin());
        if (at == distinct.end())
            distinct.push_back(&text);
    }
    differ.assign(distinct.size() * distinct.size(), false);
    for (std::size_t x = 0; x < distinct.size(); ++x) {
        for (std::size_t y = x + 1; y < distinct.size(); ++y)
            differ[x * distinct.size() + y] = differ[y * distinct.size() + x] =
                !OneWording(ComparableText(*distinct[x]), ComparableText(*distinct[y]));
    }
    // How a message names a partner, made once per string: each string of the text names the
    // same few others.
    pieces.assign(checked.size(), QString());
    const auto named = [this](std::size_t K) -> const QString& {
        QString& piece = pieces[K];
        if (piece.isNull()) {
            const quint32 k = checked[K];
            piece = Quoted(FItems[k]->TValue);
            piece += u" in ";
            piece += FNames.Name(qint32(k));
        }
        return piece;
    };
    // checked is a part of same, in the same order.
    std::size_t next = 0;
    for (const quint32 i : same) {
        const bool isChecked = next < checked.size() && checked[next] == i;
        partners.clear();
        if (isChecked && distinct.size() > 1) {
            const std::size_t mine = wording[next];
            for (std::size_t k = 0; k < checked.size(); ++k) {
                if (differ[mine * distinct.size() + wording[k]])
                    partners.push_back(quint32(k));
            }
        }
        if (isChecked)
            ++next;
        if (partners.empty()) {
            ReplaceAcrossFinding(i, kCheckInconsistent, nullptr, Changed);
            continue;
        }
        const qsizetype shown = std::min<qsizetype>(qsizetype(partners.size()), kNamedPartners);
        QString message = QStringLiteral("the same native text is translated ");
        for (qsizetype p = 0; p < shown; ++p) {
            if (p > 0)
                message += u", ";
            message += named(partners[std::size_t(p)]);
        }
        message += More(qsizetype(partners.size()) - shown);
        const TQMCheckKind& kind = *FindCheckKind(kCheckInconsistent);
        TQMCheckFinding finding{kind.Id, kind.Severity, i, std::move(message)};
        ReplaceAcrossFinding(i, kCheckInconsistent, &finding, Changed);
    }
}

void TQMProjectChecker::CheckProjectTexts() {
    for (const TQMProjectFinding& finding : FProjectFindings)
        (finding.Severity == TQMCheckSeverity::Error ? FErrors : FWarnings) -= 1;
    FProjectFindings.clear();
    if (!FEffective.IsOn(kCheckTooLong))
        return;
    std::vector<TQMUnfitText> unfit;
    const auto add = [this, &unfit](int Group) {
        for (const TQMUnfitText& text : unfit) {
            if (text.Kind == TQMUnfitText::TQMKind::TooLong) {
                FProjectFindings.push_back({kCheckTooLong, TQMCheckSeverity::Error, Group, text.Place, text.Problem()});
                ++FErrors;
            }
        }
        unfit.clear();
    };
    FindUnfitProperties(FProjectDB, unfit);
    add(-1);
    for (int g = 0; g < FProjectDB.GroupCount(); ++g) {
        FindUnfitGroupName(*FProjectDB.GetValue(quint32(g)), g + 1, TQMTextFieldSet::ProjectFile, unfit);
        add(g);
    }
}

void TQMProjectChecker::CheckAll() {
    BeginCheckAll();
    CheckSome(std::chrono::steady_clock::duration::max());
}

void TQMProjectChecker::BeginCheckAll() {
    FSlots.assign(FItems.size(), {});
    FErrors = 0;
    FWarnings = 0;
    FIgnored = 0;
    FProjectFindings.clear();
    FClash.Clear();
    FInconsistent.Clear();
    FAccelerators.assign(FItems.size(), kUnknownAccelerators);
    FListDone.clear();
    CheckProjectTexts();
    FPass = TQMPass::Clashes;
    FCursor = 0;
}

double TQMProjectChecker::CheckedShare() const {
    const double groups = double(FGroupStart.size());
    const double strings = double(FItems.size());
    const double total = groups + 3 * strings;
    switch (FPass) {
    case TQMPass::Clashes:
        return total > 0 ? FCursor / total : 0;
    case TQMPass::SameNative:
        // Lists made at once for a typed string count as made.
        if (FSameNativeNext.size() == FItems.size())
            return (groups + strings) / total;
        return (groups + (FSameNativeBuild ? FSameNativeBuild->Cursor / 3.0 : 0)) / total;
    case TQMPass::Consistency:
        return (groups + strings + FCursor) / total;
    case TQMPass::Strings:
        return (groups + 2 * strings + FCursor) / total;
    case TQMPass::Done:
        break;
    }
    return 1;
}

bool TQMProjectChecker::CheckSome(std::chrono::steady_clock::duration Budget) {
    const auto start = std::chrono::steady_clock::now();
    const bool endless = Budget == std::chrono::steady_clock::duration::max();
    // The clock is read once in a while: a string's check takes microseconds.
    unsigned steps = 0;
    const auto late = [&](unsigned Every) {
        return !endless && ++steps % Every == 0 && std::chrono::steady_clock::now() - start >= Budget;
    };
    std::vector<quint32> changed;
    const quint32 strings = quint32(FItems.size());
    if (FPass == TQMPass::Clashes) {
        const quint32 groups = quint32(FGroupStart.size());
        if (!FEffective.IsOn(kCheckAcceleratorClash))
            FCursor = groups;
        FBulk = true;
        while (FCursor < groups) {
            RecheckClashes(int(FCursor++), changed);
            if (late(1)) {
                FBulk = false;
                return false;
            }
        }
        FBulk = false;
        FPass = TQMPass::SameNative;
        FCursor = 0;
    }
    if (FPass == TQMPass::SameNative) {
        if (FEffective.IsOn(kCheckInconsistent) && FSameNativeNext.size() != strings) {
            if (!FSameNativeBuild)
                FSameNativeBuild = std::make_unique<TQMSameNativeBuild>();
            if (!MakeSameNativeLists(*FSameNativeBuild, FItems, late))
                return false;
            FSameNativeNext = std::move(FSameNativeBuild->Next);
        }
        FSameNativeBuild.reset();
        FPass = TQMPass::Consistency;
        FCursor = 0;
    }
    if (FPass == TQMPass::Consistency) {
        if (!FEffective.IsOn(kCheckInconsistent))
            FCursor = strings;
        else if (FListDone.size() != strings) {
            EnsureSameNativeLists();
            FListDone.assign(strings, false);
        }
        FBulk = true;
        // Each list once, from its first member; a list holding two texts of one hash is visited
        // once per text.
        while (FCursor < strings) {
            const quint32 i = FCursor++;
            if (FListDone[i] || FSameNativeNext[i] == i)
                continue;
            // It marks the strings of this text done.
            RecheckConsistency(i, changed);
            if (late(16)) {
                FBulk = false;
                return false;
            }
        }
        FBulk = false;
        FListDone = {};
        FPass = TQMPass::Strings;
        FCursor = 0;
    }
    if (FPass == TQMPass::Strings) {
        while (FCursor < strings) {
            const quint32 i = FCursor++;
            if (i + 8 < strings)
                PrefetchTexts(FItems[i + 8]);
            std::vector<TQMCheckFinding> found = OwnFindings(i);
            if (!found.empty() || !FSlots[i].Findings.empty() || FSlots[i].Ignored != 0)
                Store(i, std::move(found));
            if (late(64))
                return false;
        }
        FPass = TQMPass::Done;
    }
    return true;
}

std::vector<quint32> TQMProjectChecker::StringChanged(quint32 GlobalIndex) {
    std::vector<quint32> changed;
    if (GlobalIndex >= FItems.size() || FSlots.size() != FItems.size())
        return changed;
    FAccelerators[GlobalIndex] = kUnknownAccelerators;
    if (FEffective.IsOn(kCheckAcceleratorClash))
        RecheckClashes(GroupOf(GlobalIndex), changed);
    if (FEffective.IsOn(kCheckInconsistent)) {
        EnsureSameNativeLists();
        RecheckConsistency(GlobalIndex, changed);
    }
    if (Store(GlobalIndex, OwnFindings(GlobalIndex)))
        changed.push_back(GlobalIndex);
    std::sort(changed.begin(), changed.end());
    changed.erase(std::unique(changed.begin(), changed.end()), changed.end());
    return changed;
}

std::vector<quint32> TQMProjectChecker::SetIgnores(const TQMCheckIgnores* Ignores) {
    FIgnores = Ignores;
    UpdateEffective();
    // A check in steps starts again under the new rules; its end tells every finding anyway.
    if (Checking()) {
        BeginCheckAll();
        return {};
    }
    std::vector<TQMStringSlot> old = std::move(FSlots);
    CheckAll();
    std::vector<quint32> changed;
    for (quint32 i = 0; i < quint32(FSlots.size()); ++i) {
        const bool wasEmpty = i >= old.size() || old[i].Findings.empty();
        if (wasEmpty ? !FSlots[i].Findings.empty() : old[i].Findings != FSlots[i].Findings)
            changed.push_back(i);
    }
    return changed;
}

std::vector<quint32> TQMProjectChecker::SetProviders(std::vector<const TQMCheckProvider*> Providers) {
    std::stable_sort(Providers.begin(), Providers.end(), [](const TQMCheckProvider* A, const TQMCheckProvider* B) {
        return CheckKindIndex(A->CheckId()) < CheckKindIndex(B->CheckId());
    });
    FProviders = std::move(Providers);
    if (FSlots.size() != FItems.size())
        return {};
    return SetIgnores(FIgnores);
}

std::vector<quint32> TQMProjectChecker::SetSelection(const TQMCheckSelection& Selection) {
    FSelection = Selection;
    return SetIgnores(FIgnores);
}
