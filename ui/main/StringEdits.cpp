// Every change to one string: the primitive that applies a string's new state and keeps the tree,
// the editor panel and the modified mark in step with it, and the operations the handlers call;
// and the change of every string's mark at once.
#include "ui/main/DBViewModel.h"
#include "ui/main/EditorText.h"
#include "ui/main/MainformUnit.h"
#include "ui/main/UpdateGuard.h"
#include "ui/main/WaitCursor.h"

#include <QCheckBox>
#include <QTextDocument>
#include <QTextEdit>

// Returns -1 when the project is not valid or the focused node is not a string's node (a group, or
// nothing). Otherwise the global index is derived from the node's group and row.
qint32 TMainform::FocusedIndex() const {
    const QModelIndex node = FocusedNode();
    if (!FDBValid || !TQMDBViewModel::IsItemNode(node))
        return -1;
    return FDB->GlobalIndexOf(DBViewModel->GroupOf(node), DBViewModel->ItemRowOf(node));
}

// Turns a global index into its group and row through FindValue; null for an index the project
// does not hold.
pQMLangItem TMainform::ItemAt(qint32 Index) const {
    qint32 group = 0;
    qint32 value = 0;
    if (!FDBValid || !FDB->FindValue(Index, group, value))
        return nullptr;
    return FDB->GetValue(quint32(group), quint32(value));
}

void TMainform::MarkProjectChanged() {
    ShowModified(true);
}

// The string's state as it is now, or nullopt for an unknown index.
std::optional<TQMStringState> TMainform::StringState(qint32 Index) const {
    const pQMLangItem item = ItemAt(Index);
    if (!item)
        return std::nullopt;
    return TQMStringState::Of(*item);
}

// Writes State into the string, rechecks it and repaints its row. The editor panel is updated only
// when this string is the focused one. Returns the state from before, which callers can apply
// again to reverse the change.
std::optional<TQMStringState> TMainform::ApplyStringState(qint32 Index, const TQMStringState& State,
                                                          TQMEditorRefresh Refresh) {
    qint32 group = 0;
    qint32 value = 0;
    if (!FDBValid || !FDB->FindValue(Index, group, value))
        return std::nullopt;
    TQMLangItem& item = *FDB->GetValue(quint32(group), quint32(value));
    const TQMStringState previous = TQMStringState::Of(item);
    State.ApplyTo(item);
    RecheckString(Index);

    // Its row, its group's progress, the counts and the filter.
    DBViewModel->StringChanged(group, value);
    const QModelIndex node = DBViewModel->ItemNode(group, value);
    if (node.isValid() && node == FocusedNode()) {
        // The guard raises FUpdateCount while the editor text, the checkbox and the room are set,
        // and lowers it again when this scope ends.
        const TQMUpdateGuard updating(FUpdateCount);
        // Always rewrites the editor text; IfChanged rewrites it only when the translation differs
        // from the previous one; Never leaves it as it is. A completion mark alone, with
        // IfChanged, leaves the editor text untouched.
        if (Refresh == TQMEditorRefresh::Always ||
            (Refresh == TQMEditorRefresh::IfChanged && item.TValue != previous.TValue))
            SetEditorText(*TranslationEdit, DBTextToEditText(item.TValue));
        IsTranslatedCheckbox->setChecked(item.IsTranslated);
        UpdateTranslationRoom();
    }
    MarkProjectChanged();
    return previous;
}

std::optional<TQMStringState> TMainform::StoreTranslation(qint32 Index, const QString& TValue) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    // Never: the editor's text is not replaced.
    return ApplyStringState(Index, now->WithTranslation(TValue), TQMEditorRefresh::Never);
}

std::optional<TQMStringState> TMainform::SetCompletion(qint32 Index, bool Complete) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    return ApplyStringState(Index, now->WithCompletion(Complete));
}

std::optional<TQMStringState> TMainform::ReplaceTranslation(qint32 Index, const QString& Text) {
    const std::optional<TQMStringState> now = StringState(Index);
    if (!now)
        return std::nullopt;
    // Always: the editor shows the text in the form it takes after the round trip.
    return ApplyStringState(Index, now->WithTranslation(TranslationOfCommandText(Text)), TQMEditorRefresh::Always);
}

QString TMainform::TranslationOfCommandText(const QString& Text) {
    // The translation editor's own document does the round trip, with every normalisation it
    // applies to a text it is given.
    QTextDocument shown;
    // The text goes into a scratch document and back out, so it is stored as the editor would
    // store it.
    shown.setPlainText(DBTextToEditText(Text));
    return EditTextToDBText(EditorPlainText(shown));
}

std::vector<TQMStringMark> TMainform::CompleteAllStrings() {
    std::vector<TQMStringMark> previous;
    if (!FDBValid)
        return previous;
    std::vector<qint32> changed;
    {
        // One change of the whole project: the tree is rebuilt below rather than repainted row by
        // row, but each string changes by the same rule as a single completion mark.
        const TQMWaitCursor wait;
        // index counts strings group after group and row by row, the numbering recorded in each
        // mark.
        qint32 index = 0;
        for (int g = 0; g < FDB->GroupCount(); ++g) {
            for (const pQMLangItem item : FDB->GetValue(quint32(g))->Items) {
                const TQMStringState now = TQMStringState::Of(*item);
                const TQMStringState complete = now.WithCompletion(true);
                // Only strings whose state actually changes are recorded and rechecked, so the
                // returned marks restore just those.
                if (complete != now) {
                    previous.push_back(TQMStringMark::Of(index, *item));
                    complete.ApplyTo(*item);
                    changed.push_back(index);
                }
                ++index;
            }
        }
    }
    // This runs after the wait cursor's scope has ended.
    RecheckStrings(changed);
    MarkProjectChanged();
    UpdateDBView();
    return previous;
}

// Indices that no longer resolve are skipped. The returned list holds each applied string's mark
// as it was, in the order given.
std::vector<TQMStringMark> TMainform::ApplyStringMarks(const std::vector<TQMStringMark>& Marks) {
    std::vector<TQMStringMark> previous;
    if (!FDBValid)
        return previous;
    std::vector<qint32> changed;
    {
        const TQMWaitCursor wait;
        previous.reserve(Marks.size());
        changed.reserve(Marks.size());
        for (const TQMStringMark& mark : Marks) {
            const pQMLangItem item = ItemAt(mark.Index);
            if (!item)
                continue;
            previous.push_back(TQMStringMark::Of(mark.Index, *item));
            mark.ApplyTo(*item);
            changed.push_back(mark.Index);
        }
    }
    RecheckStrings(changed);
    MarkProjectChanged();
    UpdateDBView();
    return previous;
}

// Follows the same pattern with whole string states: an unknown index is skipped, and the states
// from before are returned in the order given.
std::vector<TQMImportedString> TMainform::ApplyStringStates(const std::vector<TQMImportedString>& States) {
    std::vector<TQMImportedString> previous;
    if (!FDBValid)
        return previous;
    {
        const TQMWaitCursor wait;
        previous.reserve(States.size());
        for (const TQMImportedString& state : States) {
            const pQMLangItem item = ItemAt(state.Index);
            if (!item)
                continue;
            previous.push_back({state.Index, TQMStringState::Of(*item)});
            state.State.ApplyTo(*item);
        }
    }
    MarkProjectChanged();
    UpdateDBView();
    return previous;
}
