#pragma once

#include "files/RecoveryStore.h"
#include "ui/dialogs/QMDialog.h"

#include <vector>

class QLabel;
class QPushButton;
class QTreeWidget;

// The recovery copies that editors left when they ended without saving, when there are several:
// the project, the time and the number of strings of each. Recover closes the dialog with the
// result Accepted and the chosen copy in Chosen(); Discard deletes the chosen copy at once and
// keeps the dialog open for the others; Later (and Esc) closes it and keeps every copy left.
// A damaged copy is shown with what is wrong with it and can only be discarded.
class TRecoveryForm : public TQMDialog {
    Q_OBJECT
public:
    explicit TRecoveryForm(QWidget* Owner = nullptr);

    // The copies to offer, newest first, and the folder they are in (shown).
    void SetCopies(const std::vector<TQMRecoveryCopy>& Copies, const QString& Folder);
    const std::vector<TQMRecoveryCopy>& Copies() const { return FCopies; }
    // The copy the list has selected; nullptr when none is.
    const TQMRecoveryCopy* Chosen() const;
    // Selects the copy at Index of Copies().
    void Choose(int Index);

    QLabel* IntroLabel;
    QTreeWidget* CopyList;
    QLabel* NoteLabel;
    QLabel* FolderLabel;
    QPushButton* RecoverBtn;
    QPushButton* DiscardBtn;
    QPushButton* LaterBtn;

private:
    void FillList();
    void SelectionChanged();
    void DiscardClick();

    std::vector<TQMRecoveryCopy> FCopies;
};

// The project as the offers name it: its path, or "a new project" for one never saved.
QString RecoveryCopySubject(const TQMRecoveryCopy& Copy);
