#include "ui/session/ProjectSession.h"

#include "model/ParagraphText.h"
#include "operations/ProjectChecker.h"
#include "ui/session/Autosave.h"
#include "ui/session/SessionChecks.h"

#include <QFileInfo>
#include <QTextDocument>
#include <QTimer>
#include <QUndoStack>

#include <algorithm>
#include <chrono>
#include <utility>

namespace {

// Above this share of the project, a change of many strings is checked anew as a whole: checking
// them one by one would look at their groups over and over.
constexpr std::size_t kRecheckAllShare = 8;

// One slice of a check in the background: well inside the time between two frames, so that a key
// pressed meanwhile is answered at once.
constexpr std::chrono::milliseconds kCheckSlice{10};

} // namespace

QString StringCaptionOf(const TQMLangProjectDB& DB, const TQMLangItem& Item) {
    return QStringLiteral("String-") + QString::number(DB.ValueIndex(Item.OValueCRC) + 1);
}

TQMProjectSession::TQMProjectSession(const QString& DataFolder, QObject* Parent)
    : QObject(Parent), FDB(std::make_unique<TQMLangProjectDB>()), FProvidedChecks(std::make_unique<TQMSessionChecks>()),
      FDataFolder(DataFolder) {
    FUndoStack = new QUndoStack(this);
    FUndoStack->setObjectName(QStringLiteral("UndoStack"));
    FUndoStack->setUndoLimit(FUndoLimit);
    FCheckTimer = new QTimer(this);
    FCheckTimer->setInterval(0);
    connect(FCheckTimer, &QTimer::timeout, this, &TQMProjectSession::CheckSlice);
    // Undoing back to the project as saved makes it unmodified again; a step away, modified.
    connect(FUndoStack, &QUndoStack::cleanChanged, this, [this](bool Clean) {
        // The step that made the stack unclean has told autosave what it changed.
        ShowModified(!Clean, nullptr, true);
    });
    FAutosave = std::make_unique<TQMAutosave>(
        FDataFolder, [this](QString& ProjectPath, TQMFileStamp& Loaded) -> const TQMLangProjectDB* {
            if (!FDBValid || !FModified)
                return nullptr;
            ProjectPath = FFileName;
            Loaded = FFileStamp;
            return FDB.get();
        });
}

TQMProjectSession::~TQMProjectSession() = default;

// ---- The contents shown ----

void TQMProjectSession::DropContents() {
    // Everything built from the old contents goes before they do: no row, focused string or
    // history entry outlives them.
    emit ProjectAboutToBeReplaced();
    FSameText.Reset();
    // A check still running goes with its project: nothing it found reaches the next one.
    EndPendingChecks();
    FChecker.reset();
    FSaidChecksMessage.clear();
    FFocused = -1;
}

void TQMProjectSession::TakeContents() {
    FDBValid = FDB->ValueCount() >= 1;
    if (!FDBValid) {
        emit ProjectReplaced();
        return;
    }
    EnsureChecks();
    // The first string the translator shows asks for its global index through an index over the
    // whole project. Built here, where the project has just been replaced and the translator
    // waits anyway, it does not hold up that first string, which may be the first one a key
    // typed into the filter shows. The index of native texts for the history waits for the
    // checks: until then a history walks the project.
    FDB->GlobalIndexOf(0, 0);
    if (!FChecksPending)
        FSameText.Build(*FDB);
    emit ProjectReplaced();
}

void TQMProjectSession::ReplaceProject(TQMLangProjectDB& Project) {
    DropContents();
    FDB->Swap(Project);
    TakeContents();
}

void TQMProjectSession::ReplaceProject(TQMLangProjectDB& Project, const QString& FileName) {
    DropContents();
    FDB->Swap(Project);
    FFileName = FileName;
    LoadCheckIgnores(false);
    const QString fault = FCheckIgnoresFault;
    TakeContents();
    // A window showing no project drops its file name (an empty project): the name is given
    // again after that, as SetFileName gives it.
    if (FFileName != FileName) {
        SetFileName(FileName);
        return;
    }
    emit FileNameChanged(FFileName);
    if (!fault.isEmpty())
        emit CheckIgnoresFailed(fault);
}

void TQMProjectSession::EnsureChecks() {
    if (FChecker || !FDBValid)
        return;
    FChecker = std::make_unique<TQMProjectChecker>(*FDB, TQMCheckSelection::All(), &FCheckIgnores);
    InstallProviders();
    if (FDB->ValueCount() < FBackgroundChecksFrom) {
        FChecker->CheckAll();
        return;
    }
    // Shown first, checked after: the window is usable while the slices run.
    FChecker->BeginCheckAll();
    FChecksPending = true;
    // The slices begin a turn of the event loop after the one in which the window paints the
    // project it now shows (that paint is already queued): the first of them, which also sets up
    // what the check of the whole project needs, never holds up that paint. A timer started in
    // that turn could still fire in it, when another timer is due then.
    QMetaObject::invokeMethod(
        this,
        [this] {
            QMetaObject::invokeMethod(
                this,
                [this] {
                    if (FChecksPending && !FCheckTimer->isActive())
                        FCheckTimer->start();
                },
                Qt::QueuedConnection);
        },
        Qt::QueuedConnection);
    emit ChecksPendingChanged(true);
    emit ChecksProgress(0);
}

void TQMProjectSession::CheckAll() {
    if (FChecksPending)
        FChecker->BeginCheckAll();
    else
        FChecker->CheckAll();
}

void TQMProjectSession::CheckSlice() {
    if (FChecksPending && FChecker) {
        if (!FChecker->CheckSome(kCheckSlice)) {
            emit ChecksProgress(FChecker->CheckedShare());
            return;
        }
        FinishChecks();
        return;
    }
    // After the checks, the history's index, which nothing waits for, in slices of its own. A
    // history asked for meanwhile walks the project.
    if (FDBValid && !FChecksPending && !FSameText.BuildSome(*FDB, kCheckSlice))
        return;
    FCheckTimer->stop();
}

void TQMProjectSession::FinishChecks() {
    if (!FChecksPending)
        return;
    FChecker->CheckSome(std::chrono::steady_clock::duration::max());
    FChecksPending = false;
    emit ChecksProgress(1);
    emit ChecksPendingChanged(false);
    TQMSessionChange change;
    change.AllFindings = true;
    emit Changed(change);
    // The history's index goes on in the turns after this one.
    if (FDBValid && !FSameText.Built())
        FCheckTimer->start();
    else
        FCheckTimer->stop();
}

void TQMProjectSession::EndPendingChecks() {
    FCheckTimer->stop();
    if (!std::exchange(FChecksPending, false))
        return;
    emit ChecksPendingChanged(false);
}

double TQMProjectSession::ChecksDone() const {
    return FChecker && FChecksPending ? FChecker->CheckedShare() : 1.0;
}

bool TQMProjectSession::InstallProviders() {
    if (!FChecker)
        return false;
    FChecker->SetProviders(FProvidedChecks->SetUp(*FDB, FFileName, FCheckIgnores));
    emit SpellingChanged();
    // One line, however many words the missing dictionary leaves unchecked.
    if (!FProvidedChecks->Message().isEmpty() && FProvidedChecks->Message() != FSaidChecksMessage)
        emit ProvidedChecksMessage(FProvidedChecks->Message());
    FSaidChecksMessage = FProvidedChecks->Message();
    return true;
}

void TQMProjectSession::ProvidedChecksChanged() {
    TQMSessionChange change;
    change.AllFindings = true;
    CheckAll();
    emit SpellingChanged();
    emit Changed(change);
}

void TQMProjectSession::RefreshProvidedChecks() {
    // A pending check began anew under the new engines; its end tells every finding.
    if (!InstallProviders() || FChecksPending)
        return;
    TQMSessionChange change;
    change.AllFindings = true;
    emit Changed(change);
}

QString TQMProjectSession::AddToProjectDictionary(const QString& Word) {
    QString error;
    FProvidedChecks->AddToProjectDictionary(Word, FFileName, error);
    if (FChecker)
        ProvidedChecksChanged();
    return error;
}

void TQMProjectSession::IgnoreSpelling(const QString& Word) {
    FProvidedChecks->Spelling().IgnoreWord(Word);
    if (FChecker)
        ProvidedChecksChanged();
}

// ---- The focused string ----

void TQMProjectSession::SetFocusedIndex(qint32 Index) {
    FFocused = ItemAt(Index) ? Index : -1;
    // Typing in the string now shown is a step of its own.
    ++FTypingSession;
    emit FocusedStringChanged(FFocused);
}

pQMLangItem TQMProjectSession::ItemAt(qint32 Index) const {
    qint32 group = 0;
    qint32 value = 0;
    if (!FDBValid || Index < 0 || !FDB->FindValue(Index, group, value))
        return nullptr;
    return FDB->GetValue(quint32(group), quint32(value));
}

std::optional<TQMStringState> TQMProjectSession::StringState(qint32 Index) const {
    const pQMLangItem item = ItemAt(Index);
    if (!item)
        return std::nullopt;
    return TQMStringState::Of(*item);
}

QString TQMProjectSession::StringName(qint32 Index) const {
    // The checker's names: made once per project, as its messages name the strings.
    return FChecker ? FChecker->Names().Name(Index) : QString();
}

QString TQMProjectSession::StringCaption(qint32 Index) const {
    const pQMLangItem item = ItemAt(Index);
    return item ? StringCaptionOf(*FDB, *item) : QString();
}

// ---- Changes to one string ----

std::optional<TQMStringState> TQMProjectSession::ApplyStringState(qint32 Index, const TQMStringState& State,
                                                                  TQMEditorRefresh Refresh) {
    const pQMLangItem item = ItemAt(Index);
    if (!item)
        return std::nullopt;
    const TQMStringState previous = TQMStringState::Of(*item);
    State.ApplyTo(*item);
    TQMSessionChange change;
    change.Strings = {Index};
    change.ShowText = Refresh == TQMEditorRefresh::Always ||
                      (Refresh == TQMEditorRefresh::IfChanged && item->TValue != previous.TValue);
    FinishChange(std::move(change), TQMRecheck::Strings);
    return previous;
}

std::optional<TQMStringState> TQMProjectSession::StoreTranslation(qint32 Index, const QString& TValue) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    return ApplyStringState(Index, now->WithTranslation(TValue), TQMEditorRefresh::Never);
}

std::optional<TQMStringState> TQMProjectSession::SetCompletion(qint32 Index, bool Complete) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    return ApplyStringState(Index, now->WithCompletion(Complete));
}

std::optional<TQMStringState> TQMProjectSession::ReplaceTranslation(qint32 Index, const QString& Text) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    return ApplyStringState(Index, now->WithTranslation(TranslationOfCommandText(Text)), TQMEditorRefresh::Always);
}

QString TQMProjectSession::TranslationOfCommandText(const QString& Text) {
    // The translation editor's own document does the round trip, with every normalisation it
    // applies to a text it is given.
    QTextDocument shown;
    shown.setPlainText(ParagraphsToMarkers(Text));
    return MarkersToParagraphs(EditorPlainText(shown));
}

// ---- Changes to the whole project ----

std::vector<TQMStringMark> TQMProjectSession::CompleteAllStrings() {
    std::vector<TQMStringMark> previous;
    if (!FDBValid)
        return previous;
    TQMSessionChange change;
    change.ManyStrings = true;
    // Each string changes by the same rule as a single completion mark.
    qint32 index = 0;
    for (int g = 0; g < FDB->GroupCount(); ++g) {
        for (const pQMLangItem item : FDB->GetValue(quint32(g))->Items) {
            const TQMStringState now = TQMStringState::Of(*item);
            const TQMStringState complete = now.WithCompletion(true);
            if (complete != now) {
                previous.push_back(TQMStringMark::Of(index, *item));
                complete.ApplyTo(*item);
                change.Strings.push_back(index);
            }
            ++index;
        }
    }
    FinishChange(std::move(change), TQMRecheck::StringsOrAll);
    return previous;
}

std::vector<TQMStringMark> TQMProjectSession::ApplyStringMarks(const std::vector<TQMStringMark>& Marks) {
    std::vector<TQMStringMark> previous;
    if (!FDBValid)
        return previous;
    TQMSessionChange change;
    change.ManyStrings = true;
    previous.reserve(Marks.size());
    change.Strings.reserve(Marks.size());
    for (const TQMStringMark& mark : Marks) {
        const pQMLangItem item = ItemAt(mark.Index);
        if (!item)
            continue;
        previous.push_back(TQMStringMark::Of(mark.Index, *item));
        mark.ApplyTo(*item);
        change.Strings.push_back(mark.Index);
    }
    FinishChange(std::move(change), TQMRecheck::StringsOrAll);
    return previous;
}

std::vector<TQMImportedString> TQMProjectSession::ApplyStringStates(const std::vector<TQMImportedString>& States) {
    std::vector<TQMImportedString> previous;
    if (!FDBValid)
        return previous;
    TQMSessionChange change;
    change.ManyStrings = true;
    change.ShowText = true;
    previous.reserve(States.size());
    change.Strings.reserve(States.size());
    for (const TQMImportedString& state : States) {
        const pQMLangItem item = ItemAt(state.Index);
        if (!item)
            continue;
        previous.push_back({state.Index, TQMStringState::Of(*item)});
        state.State.ApplyTo(*item);
        change.Strings.push_back(state.Index);
    }
    FinishChange(std::move(change), TQMRecheck::StringsOrAll);
    return previous;
}

TQMProjectProperties TQMProjectSession::ApplyProjectProperties(const TQMProjectProperties& Properties) {
    const TQMProjectProperties previous = TQMProjectProperties::Of(*FDB);
    Properties.ApplyTo(*FDB);
    // The dictionary follows the project's language.
    if (previous.LangCode != Properties.LangCode)
        InstallProviders();
    TQMSessionChange change;
    change.Properties = true;
    // The checks also look at the properties' lengths.
    FinishChange(std::move(change), TQMRecheck::All);
    return previous;
}

void TQMProjectSession::ExchangeProject(TQMLangProjectDB& Project) {
    ReplaceProject(Project);
    // Checked and shown as it came in (ProjectReplaced): what is left is the modified mark.
    FinishChange(TQMSessionChange(), TQMRecheck::None);
}

void TQMProjectSession::Recheck(TQMSessionChange& Change, TQMRecheck How) {
    if (!FChecker || How == TQMRecheck::None)
        return;
    if (How == TQMRecheck::All ||
        (How == TQMRecheck::StringsOrAll && Change.Strings.size() > FChecker->StringCount() / kRecheckAllShare)) {
        CheckAll();
        Change.AllFindings = true;
        Change.Findings.clear();
        return;
    }
    if (Change.Strings.size() == 1) {
        Change.Findings = FChecker->StringChanged(quint32(Change.Strings.front()));
        return;
    }
    for (const qint32 index : Change.Strings) {
        const std::vector<quint32> more = FChecker->StringChanged(quint32(index));
        Change.Findings.insert(Change.Findings.end(), more.begin(), more.end());
    }
    std::sort(Change.Findings.begin(), Change.Findings.end());
    Change.Findings.erase(std::unique(Change.Findings.begin(), Change.Findings.end()), Change.Findings.end());
}

void TQMProjectSession::FinishChange(TQMSessionChange Change, TQMRecheck How) {
    std::sort(Change.Strings.begin(), Change.Strings.end());
    Change.Strings.erase(std::unique(Change.Strings.begin(), Change.Strings.end()), Change.Strings.end());
    Recheck(Change, How);
    ShowModified(true, &Change);
    emit Changed(Change);
}

// ---- Modified, file name, saving ----

void TQMProjectSession::SetModified(bool Modified) {
    if (!Modified)
        FUndoStack->setClean();
    else if (FDBValid)
        FUndoStack->resetClean();
    ShowModified(Modified);
}

void TQMProjectSession::ShowModified(bool Modified, const TQMSessionChange* Change, bool Told) {
    const bool was = FModified;
    if (Modified && FDBValid)
        FModified = true;
    if (!Modified)
        FModified = false;
    if (!Told)
        KeepWork(Modified, Change);
    else if (!Modified)
        KeepWork(false);
    if (was != FModified)
        emit ModifiedChanged(FModified);
}

void TQMProjectSession::KeepWork(bool Modified, const TQMSessionChange* Change) {
    // A change is due in the next autosave, which journals just the strings it names (a change
    // that names none replaced the project as a whole); a project saved, replaced or discarded
    // needs none.
    if (Modified && FModified && Change)
        FAutosave->Changed(Change->Strings, Change->Properties);
    else if (Modified && FModified)
        FAutosave->Changed();
    else if (!Modified)
        FAutosave->Forget();
}

void TQMProjectSession::SetFileName(const QString& FileName) {
    FFileName = FileName;
    emit FileNameChanged(FFileName);
    LoadCheckIgnores();
    // The project dictionary and the glossary live beside the file.
    RefreshProvidedChecks();
}

void TQMProjectSession::SetFileStamp(const TQMFileStamp& Stamp) {
    FFileStamp = Stamp;
    FReportedStamp.reset();
}

void TQMProjectSession::SetFileIdentity(const TQMContentIdentity& Identity) {
    FAutosave->SetFileIdentity(FFileName, Identity);
}

void TQMProjectSession::MarkSaved() {
    SetFileStamp(TQMFileStamp::Of(FFileName));
    SetModified(false);
    emit Saved();
}

// ---- Undo ----

void TQMProjectSession::SetUndoLimit(int Limit) {
    FUndoLimit = std::max(0, Limit);
    // QUndoStack takes a limit only while it is empty.
    if (FUndoStack->count() == 0)
        FUndoStack->setUndoLimit(FUndoLimit);
}

void TQMProjectSession::ResetUndo() {
    FUndoStack->clear();
    FUndoStack->setUndoLimit(FUndoLimit);
    ++FTypingSession;
}

// ---- Checks ----

bool TQMProjectSession::StringHasFindings(qint32 Index) const {
    return FChecker && Index >= 0 && !FChecker->FindingsOf(quint32(Index)).empty();
}

void TQMProjectSession::SetCheckIgnores(TQMCheckIgnores Ignores, const QString& File, qint32 SameString) {
    FCheckIgnores = std::move(Ignores);
    FCheckIgnoresFile = File;
    FCheckIgnoresFault.clear();
    FProvidedChecks->SetFitSettings(FCheckIgnores);
    if (!FChecker)
        return;
    // The ignores change no string and do not modify the project: only the findings follow.
    TQMSessionChange change;
    change.Findings =
        SameString >= 0 ? FChecker->StringChanged(quint32(SameString)) : FChecker->SetIgnores(&FCheckIgnores);
    emit Changed(change);
}

void TQMProjectSession::LoadCheckIgnores(bool Tell) {
    FCheckIgnoresFile = FFileName.isEmpty() ? QString() : CheckIgnoresPath(FFileName);
    FCheckIgnoresFault.clear();
    TQMCheckIgnores ignores;
    if (!FCheckIgnoresFile.isEmpty() && !ignores.Load(FCheckIgnoresFile, FCheckIgnoresFault) && Tell)
        emit CheckIgnoresFailed(FCheckIgnoresFault);
    if (ignores == FCheckIgnores)
        return;
    FCheckIgnores = std::move(ignores);
    FProvidedChecks->SetFitSettings(FCheckIgnores);
    if (!FChecker)
        return;
    TQMSessionChange change;
    change.Findings = FChecker->SetIgnores(&FCheckIgnores);
    emit Changed(change);
}

QString TQMProjectSession::CarryCheckIgnores(const QString& NewFileName) const {
    if (FCheckIgnores.IsEmpty() || !FCheckIgnoresFault.isEmpty())
        return {};
    const QString target = CheckIgnoresPath(NewFileName);
    if (target == FCheckIgnoresFile || QFileInfo::exists(target))
        return {};
    if (const TQMWriteResult written = FCheckIgnores.Save(target); !written)
        return written.Message() + QStringLiteral("; the ignored warnings show again.");
    return {};
}
