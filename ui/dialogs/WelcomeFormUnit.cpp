/*
 * A fixed notes dialog with one check box. ShowWelcome builds it on the stack, sets the box from
 * the caller's flag, runs it modally and writes the box back into the flag. The box is stored
 * inverted: ticked means the dialog is not to be shown.
 */
#include "ui/dialogs/WelcomeFormUnit.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTextDocument>

TWelcomeForm::TWelcomeForm(QWidget* Owner) : TQMDialog(Owner, QStringLiteral("Welcome"), 474, 275) {
    Memo = new QPlainTextEdit(this);
    Memo->setGeometry(6, 6, 462, 242);
    Memo->setReadOnly(true);
    Memo->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // With no wrapping and no scroll bars, the lines from WelcomeLines must fit the 462 x 242
    // pixel memo on their own; a longer line or extra lines would be cut off unseen.
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Read-only notes on the dialog's own face colour, not on the white of an input field.
    QPalette palette = Memo->palette();
    palette.setColor(QPalette::Base, palette.color(QPalette::Window));
    Memo->setPalette(palette);
    // A narrow margin, as in a plain edit control: the longest line just fits the memo's width.
    Memo->document()->setDocumentMargin(2);
    Memo->setPlainText(WelcomeLines().join(u'\n'));

    ShowWelcomeBox = new QCheckBox(QStringLiteral("Dont't show this dialog at startup"), this);
    ShowWelcomeBox->setGeometry(6, 254, 460, 17);

    setTabOrder(Memo, ShowWelcomeBox);
    Memo->setFocus();
}

QStringList TWelcomeForm::WelcomeLines() {
    return {
        QStringLiteral("Welcome to the Quillmark Language Editor."),
        QString(),
        QString(),
        QStringLiteral("Here are some important notes for using this language editor:"),
        QString(),
        QStringLiteral("- In some strings there are blanks at the beginning or at the end. Please don't remove these "),
        QStringLiteral("  blanks."),
        QStringLiteral("- With the instruction #PARA you can add a new paragraph."),
        QStringLiteral("- Dont't forget to customize the settings in the properties dialog. Those are relevant."),
        QStringLiteral("- While translating, it is usefull to delete the Plug-In Cache on each Quillmark start."),
        QString(),
        QStringLiteral("Some entry are colored. Each color has a meaning:"),
        QStringLiteral("- Blue: Strings for the Pro version of Quillmark. Please translate them too."),
        QStringLiteral("- Green: New strings by the merge command."),
    };
}

void TWelcomeForm::SetWelcomeDialog(bool WelcomeDialog) {
    // WelcomeDialog true (show at start-up) leaves the box clear; false ticks it.
    ShowWelcomeBox->setChecked(!WelcomeDialog);
}

bool TWelcomeForm::WelcomeDialog() const {
    return !ShowWelcomeBox->isChecked();
}

void TWelcomeForm::ShowWelcome(QWidget* Owner, bool& WelcomeDialog) {
    TWelcomeForm form(Owner);
    form.SetWelcomeDialog(WelcomeDialog);
    form.exec();
    // Read back after exec whatever the result, because closing with Esc or the close box never
    // gives an accepted result.
    WelcomeDialog = form.WelcomeDialog();
}
