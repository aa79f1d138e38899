/*
 * Lets the translator edit the glossary kept in the file FFileName. The constructor builds a
 * search field, a three-column table, three text fields and the buttons, then loads and sorts the
 * entries into FEntries. ShowEntries fills the table from FEntries through the search filter, and
 * each cell remembers its entry's index; selecting a row copies that entry into the fields through
 * EntrySelected. Add, Change and Remove work on a copy of FEntries and hand it to Write, which
 * saves it and only then makes it the glossary and redraws the table. FReadable is cleared when
 * loading fails, and then it stops every write and keeps all three buttons off.
 */
#include "ui/dialogs/GlossaryFormUnit.h"

#include "ui/dialogs/QMDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTableWidget>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// Terms match without regard to case, so "Save" and "save" are one term to Add, Change and the
// selection after a write.
bool SameTerm(const QString& A, const QString& B) {
    return A.compare(B, Qt::CaseInsensitive) == 0;
}

} // namespace

TQMGlossaryDialog::TQMGlossaryDialog(const QString& FileName, QWidget* Parent) : QDialog(Parent), FFileName(FileName) {
    setObjectName(QStringLiteral("GlossaryDialog"));
    setWindowTitle(QStringLiteral("Glossary"));
    setFont(QMDialogFont());
    auto* layout = new QVBoxLayout(this);

    SearchEdit = new QLineEdit(this);
    SearchEdit->setObjectName(QStringLiteral("GlossarySearch"));
    SearchEdit->setPlaceholderText(QStringLiteral("Search"));
    SearchEdit->setClearButtonEnabled(true);
    layout->addWidget(SearchEdit);

    // The columns run Term, Translation, Note, the order ShowEntries fills them in. Cells are
    // read-only: editing goes through the fields below.
    Table = new QTableWidget(0, 3, this);
    Table->setObjectName(QStringLiteral("GlossaryTable"));
    Table->setHorizontalHeaderLabels({QStringLiteral("Term"), QStringLiteral("Translation"), QStringLiteral("Note")});
    Table->setSelectionBehavior(QAbstractItemView::SelectRows);
    Table->setSelectionMode(QAbstractItemView::SingleSelection);
    Table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Table->verticalHeader()->hide();
    Table->horizontalHeader()->setStretchLastSection(true);
    Table->setMinimumSize(480, 220);
    layout->addWidget(Table, 1);

    auto* fields = new QFormLayout;
    const auto field = [this, fields](const QString& Name, const QString& Caption) {
        auto* edit = new QLineEdit(this);
        edit->setObjectName(Name);
        edit->setMaxLength(int(kMaxGlossaryField));
        fields->addRow(Caption, edit);
        return edit;
    };
    TermEdit = field(QStringLiteral("GlossaryTerm"), QStringLiteral("&Term:"));
    TranslationEdit = field(QStringLiteral("GlossaryTranslation"), QStringLiteral("T&ranslation:"));
    NoteEdit = field(QStringLiteral("GlossaryNote"), QStringLiteral("&Note:"));
    layout->addLayout(fields);

    auto* buttons = new QHBoxLayout;
    const auto button = [this, buttons](const QString& Name, const QString& Caption) {
        auto* result = new QPushButton(Caption, this);
        result->setObjectName(Name);
        // Enter belongs to the fields (Add) and the list, not to whichever button had the focus.
        result->setAutoDefault(false);
        buttons->addWidget(result);
        return result;
    };
    AddButton = button(QStringLiteral("GlossaryAdd"), QStringLiteral("&Add"));
    ChangeButton = button(QStringLiteral("GlossaryChange"), QStringLiteral("&Change"));
    RemoveButton = button(QStringLiteral("GlossaryRemove"), QStringLiteral("Remo&ve"));
    buttons->addStretch(1);
    QPushButton* close = button(QStringLiteral("GlossaryClose"), QStringLiteral("Close"));
    layout->addLayout(buttons);
    Message = new QLabel(this);
    Message->setObjectName(QStringLiteral("GlossaryMessage"));
    Message->setWordWrap(true);
    layout->addWidget(Message);

    connect(AddButton, &QPushButton::clicked, this, &TQMGlossaryDialog::Add);
    connect(ChangeButton, &QPushButton::clicked, this, &TQMGlossaryDialog::Change);
    connect(RemoveButton, &QPushButton::clicked, this, &TQMGlossaryDialog::Remove);
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    // Enter in any of the three fields adds, like the Add button. Each change of text checks again
    // whether there is a term to add or change.
    for (QLineEdit* edit : {TermEdit, TranslationEdit, NoteEdit}) {
        connect(edit, &QLineEdit::returnPressed, this, &TQMGlossaryDialog::Add);
        connect(edit, &QLineEdit::textChanged, this, &TQMGlossaryDialog::UpdateButtons);
    }
    // Each keystroke in the search field redraws the table with no row selected, because an empty
    // Select matches nothing.
    connect(SearchEdit, &QLineEdit::textChanged, this, [this] { ShowEntries(QString()); });
    // Enter in the search field moves the focus to the list, where Delete removes the selected
    // entry.
    connect(SearchEdit, &QLineEdit::returnPressed, this, [this] { Table->setFocus(Qt::TabFocusReason); });
    connect(Table, &QTableWidget::itemSelectionChanged, this, &TQMGlossaryDialog::EntrySelected);
    // With WidgetShortcut, Delete removes only while the table has the focus, so Delete in a text
    // field still deletes characters.
    auto* remove = new QShortcut(QKeySequence::Delete, Table, nullptr, nullptr, Qt::WidgetShortcut);
    connect(remove, &QShortcut::activated, this, &TQMGlossaryDialog::Remove);

    const TQMGlossaryLoad loaded = LoadGlossary(FFileName, FEntries);
    if (!loaded.Ok) {
        // Written over, the file would lose what could not be read: it is mended by hand first.
        FReadable = false;
        // Whatever LoadGlossary left in FEntries is dropped, so the table stays empty. The buttons
        // are kept off by UpdateButtons through FReadable.
        FEntries.clear();
        Message->setText(loaded.Error + QStringLiteral("\nThe glossary cannot be changed until the file is mended."));
        for (QWidget* control :
             {static_cast<QWidget*>(TermEdit), static_cast<QWidget*>(TranslationEdit), static_cast<QWidget*>(NoteEdit)})
            control->setEnabled(false);
    }
    // The list is sorted once here, and Write sorts every later version, so the indices stored in
    // the cells always refer to the sorted order.
    FEntries = SortedGlossary(std::move(FEntries));
    ShowEntries(QString());
    SearchEdit->setFocus(Qt::OtherFocusReason);
}

// Rebuilds the table from scratch. Signals are blocked so that clearing the table and selecting a
// row do not reach EntrySelected, which would overwrite the fields.
void TQMGlossaryDialog::ShowEntries(const QString& Select) {
    const QString search = SearchEdit->text().trimmed();
    const QSignalBlocker quiet(Table);
    Table->setRowCount(0);
    int selected = -1;
    for (size_t i = 0; i < FEntries.size(); ++i) {
        const TQMGlossaryEntry& entry = FEntries[i];
        // An entry is shown when the search is empty or occurs, in any case, in one of its three
        // texts. For example, the search "menu" keeps an entry whose note is "File Menu".
        if (!search.isEmpty() && !entry.Term.contains(search, Qt::CaseInsensitive) &&
            !entry.Translation.contains(search, Qt::CaseInsensitive) &&
            !entry.Note.contains(search, Qt::CaseInsensitive))
            continue;
        const int row = Table->rowCount();
        Table->insertRow(row);
        int column = 0;
        for (const QString* text : {&entry.Term, &entry.Translation, &entry.Note}) {
            auto* cell = new QTableWidgetItem(*text);
            // Every cell carries the entry's index in FEntries, because the filtered rows are
            // numbered differently; SelectedEntry reads the index back.
            cell->setData(Qt::UserRole, int(i));
            Table->setItem(row, column++, cell);
        }
        // Select is matched by term, not by index, because Write sorts the entries and the index
        // may move. A term the search hides is not selected.
        if (!Select.isEmpty() && SameTerm(entry.Term, Select))
            selected = row;
    }
    if (selected >= 0) {
        Table->selectRow(selected);
        Table->scrollToItem(Table->item(selected, 0));
    }
    // The selection changed while signals were blocked, so the buttons are brought up to date
    // here.
    UpdateButtons();
}

int TQMGlossaryDialog::SelectedEntry() const {
    const QList<QTableWidgetItem*> selected = Table->selectedItems();
    // With single-row selection, all selected cells carry the same index, so the first one
    // answers.
    return selected.isEmpty() ? -1 : selected.front()->data(Qt::UserRole).toInt();
}

void TQMGlossaryDialog::EntrySelected() {
    const int entry = SelectedEntry();
    // With no selection the fields keep their text, so a new search does not wipe what was typed.
    if (entry >= 0) {
        TermEdit->setText(FEntries[size_t(entry)].Term);
        TranslationEdit->setText(FEntries[size_t(entry)].Translation);
        NoteEdit->setText(FEntries[size_t(entry)].Note);
    }
    UpdateButtons();
}

void TQMGlossaryDialog::UpdateButtons() {
    // Add needs a term that is not only spaces, because Add trims it. Remove needs only a selected
    // row.
    const bool term = FReadable && !TermEdit->text().trimmed().isEmpty();
    AddButton->setEnabled(term);
    ChangeButton->setEnabled(term && SelectedEntry() >= 0);
    RemoveButton->setEnabled(FReadable && SelectedEntry() >= 0);
}

bool TQMGlossaryDialog::Write(std::vector<TQMGlossaryEntry> Entries, const QString& Select) {
    if (!FReadable)
        return false;
    const TQMWriteResult written = SaveGlossary(FFileName, Entries);
    // On failure FEntries and the table stay as they were before the call.
    if (!written) {
        Message->setText(written.Message() + QStringLiteral("\nThe glossary was not changed."));
        return false;
    }
    Message->clear();
    FEntries = SortedGlossary(std::move(Entries));
    ShowEntries(Select);
    // Saved is emitted only after FEntries and the table show the new glossary.
    emit Saved();
    return true;
}

bool TQMGlossaryDialog::Add() {
    // The fields are trimmed, so " cat " and "cat" are one term.
    const TQMGlossaryEntry entry{TermEdit->text().trimmed(), TranslationEdit->text().trimmed(),
                                 NoteEdit->text().trimmed()};
    if (!FReadable || entry.Term.isEmpty())
        return false;
    std::vector<TQMGlossaryEntry> entries = FEntries;
    // One line a term: adding a term that is there changes it.
    const auto same = std::find_if(entries.begin(), entries.end(),
                                   [&](const TQMGlossaryEntry& Other) { return SameTerm(Other.Term, entry.Term); });
    if (same != entries.end())
        *same = entry;
    else
        entries.push_back(entry);
    // The term is selected again after the write, so it stays in view in the newly sorted list.
    return Write(std::move(entries), entry.Term);
}

bool TQMGlossaryDialog::Change() {
    const int selected = SelectedEntry();
    const TQMGlossaryEntry entry{TermEdit->text().trimmed(), TranslationEdit->text().trimmed(),
                                 NoteEdit->text().trimmed()};
    if (!FReadable || selected < 0 || entry.Term.isEmpty())
        return false;
    std::vector<TQMGlossaryEntry> entries = FEntries;
    // The copy has FEntries' order, so the selected index is valid in it.
    entries[size_t(selected)] = entry;
    // A term renamed onto another one takes its place.
    for (size_t i = 0; i < entries.size(); ++i) {
        if (i != size_t(selected) && SameTerm(entries[i].Term, entry.Term)) {
            entries.erase(entries.begin() + qsizetype(i));
            break;
        }
    }
    return Write(std::move(entries), entry.Term);
}

bool TQMGlossaryDialog::Remove() {
    const int selected = SelectedEntry();
    if (!FReadable || selected < 0)
        return false;
    std::vector<TQMGlossaryEntry> entries = FEntries;
    entries.erase(entries.begin() + selected);
    if (!Write(std::move(entries), QString()))
        return false;
    // The fields are cleared only after a successful write; if the write fails they still show the
    // entry.
    TermEdit->clear();
    TranslationEdit->clear();
    NoteEdit->clear();
    return true;
}
