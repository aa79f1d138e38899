#pragma once

#include "files/GlossaryFile.h"

#include <QDialog>

#include <vector>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableWidget;

// The project's glossary (the CSV file beside it) to edit: the terms sorted, a search field that
// narrows the list, and a term, its translation and a note to add, change or remove. Each change
// is written to the file at once, atomically, and said by Saved; a write that failed is said in
// the dialog and the glossary stays as the file has it. A file that cannot be read is shown with
// its line and reason and is not overwritten.
class TQMGlossaryDialog : public QDialog {
    Q_OBJECT
public:
    TQMGlossaryDialog(const QString& FileName, QWidget* Parent = nullptr);

    const QString& FileName() const { return FFileName; }
    // The glossary as in the file, sorted.
    const std::vector<TQMGlossaryEntry>& Entries() const { return FEntries; }

    // The buttons' work: Add takes the fields as a new term (a term already there is changed
    // instead), Change puts them in place of the selected entry, Remove takes the selected entry
    // out. False, with the reason shown, when nothing was written.
    bool Add();
    bool Change();
    bool Remove();

    QLineEdit* SearchEdit = nullptr;
    QTableWidget* Table = nullptr;
    QLineEdit* TermEdit = nullptr;
    QLineEdit* TranslationEdit = nullptr;
    QLineEdit* NoteEdit = nullptr;
    QPushButton* AddButton = nullptr;
    QPushButton* ChangeButton = nullptr;
    QPushButton* RemoveButton = nullptr;
    // Why the last action wrote nothing, or why the file cannot be edited.
    QLabel* Message = nullptr;

signals:
    // The file was written: the session reads the glossary again.
    void Saved();

private:
    // The entry of the selected row, or -1.
    int SelectedEntry() const;
    // Writes Entries; on success they become the glossary and the list is shown anew with Select
    // selected.
    bool Write(std::vector<TQMGlossaryEntry> Entries, const QString& Select);
    void ShowEntries(const QString& Select);
    void EntrySelected();
    void UpdateButtons();

    QString FFileName;
    std::vector<TQMGlossaryEntry> FEntries;
    bool FReadable = true;
};
