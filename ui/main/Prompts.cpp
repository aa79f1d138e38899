/*
 * Implements the prompts with Qt's message boxes and input box. Each method runs its box modally
 * and turns the button pressed into the interface's answer, so callers never see Qt's button
 * codes.
 */
#include "ui/main/Prompts.h"

#include "ui/controls/QMFileDialogs.h"

#include <QDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

bool TQMDefaultPrompts::ChooseFile(QWidget* Parent, TQMFileDialog& Dialog) {
    return Dialog.Execute(Parent);
}

TQMPrompts::TQMAnswer TQMDefaultPrompts::Ask(QWidget* Parent, const QString& Text, TQMButtons Buttons) {
    const bool withCancel = Buttons == TQMButtons::YesNoCancel;
    QMessageBox box(QMessageBox::Question, QStringLiteral("Confirm"), Text,
                    withCancel ? QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel
                               : QMessageBox::Yes | QMessageBox::No,
                    Parent);
    // Esc gives the same answer as the last button: Cancel when there is one, else No.
    box.setEscapeButton(withCancel ? QMessageBox::Cancel : QMessageBox::No);
    switch (box.exec()) {
    case QMessageBox::Yes:
        return TQMAnswer::Yes;
    case QMessageBox::No:
        return TQMAnswer::No;
    // Any other result, such as a box closed without a button, is Cancel when the box has one,
    // else No.
    default:
        return withCancel ? TQMAnswer::Cancel : TQMAnswer::No;
    }
}

int TQMDefaultPrompts::Choose(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Buttons,
                              int Escape) {
    QMessageBox box(QMessageBox::Question, Title, Text, QMessageBox::NoButton, Parent);
    QList<QAbstractButton*> pressable;
    for (const QString& caption : Buttons)
        pressable << box.addButton(caption, QMessageBox::ActionRole);
    if (!pressable.isEmpty())
        box.setDefaultButton(qobject_cast<QPushButton*>(pressable.front()));
    // An Escape outside the list sets no escape button, yet it is still what a closed box returns.
    if (Escape >= 0 && Escape < pressable.size())
        box.setEscapeButton(pressable[Escape]);
    box.exec();
    // When no caption was clicked, clickedButton is none of them, indexOf gives -1, and Escape is
    // returned; with {Recover, Discard, Later} and Escape 2, pressing Esc gives 2.
    const qsizetype pressed = pressable.indexOf(box.clickedButton());
    return pressed >= 0 ? int(pressed) : Escape;
}

void TQMDefaultPrompts::ShowError(QWidget* Parent, const QString& Text) {
    QMessageBox::critical(Parent, QStringLiteral("Error"), Text);
}

void TQMDefaultPrompts::ShowInformation(QWidget* Parent, const QString& Text) {
    QMessageBox::information(Parent, QStringLiteral("Information"), Text);
}

bool TQMDefaultPrompts::InputText(QWidget* Parent, const QString& Title, const QString& Label, QString& Value) {
    bool ok = false;
    const QString text = QInputDialog::getText(Parent, Title, Label, QLineEdit::Normal, Value, &ok);
    // On cancel, Value keeps its preset.
    if (ok)
        Value = text;
    return ok;
}

int TQMDefaultPrompts::RunDialog(QDialog& Dialog) {
    return Dialog.exec();
}
