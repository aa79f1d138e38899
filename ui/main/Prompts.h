#pragma once

#include <QString>
#include <QStringList>

class QDialog;
class QWidget;
class TQMFileDialog;

// Every modal interaction of the main window goes through this interface, so that tests can
// script the answers and see what the user would have been asked.
class TQMPrompts {
public:
    enum class TQMButtons { YesNo, YesNoCancel };
    enum class TQMAnswer { Yes, No, Cancel };

    virtual ~TQMPrompts() = default;

    // Shows a file dialog. Implementations call Dialog.PrepareForShow() first, as the real dialog
    // does; on true the dialog's FileName holds the confirmed full path.
    virtual bool ChooseFile(QWidget* Parent, TQMFileDialog& Dialog) = 0;
    // A confirmation box with a question icon. Closing it without a button counts as Cancel (or
    // as No when there is no Cancel button).
    virtual TQMAnswer Ask(QWidget* Parent, const QString& Text, TQMButtons Buttons) = 0;
    // A question answered by one of Buttons, captions of its own ("Recover", "Overwrite"); the
    // first is the default button. Returns the index of the button pressed; Esc or closing the
    // box without a button counts as the button at Escape.
    // The box is titled Title; the shorter form titles it "Confirm".
    virtual int Choose(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Buttons,
                       int Escape) = 0;
    int Choose(QWidget* Parent, const QString& Text, const QStringList& Buttons, int Escape) {
        return Choose(Parent, QStringLiteral("Confirm"), Text, Buttons, Escape);
    }
    virtual void ShowError(QWidget* Parent, const QString& Text) = 0;
    virtual void ShowInformation(QWidget* Parent, const QString& Text) = 0;
    // The one-line input box; Value is the preset and, on true, the entered text.
    virtual bool InputText(QWidget* Parent, const QString& Title, const QString& Label, QString& Value) = 0;
    // Runs a dialog modally and returns its result code (QDialog::Accepted / Rejected or its own).
    virtual int RunDialog(QDialog& Dialog) = 0;
};

// The real thing: platform file dialogs, message boxes and the input box.
class TQMDefaultPrompts : public TQMPrompts {
public:
    bool ChooseFile(QWidget* Parent, TQMFileDialog& Dialog) override;
    TQMAnswer Ask(QWidget* Parent, const QString& Text, TQMButtons Buttons) override;
    using TQMPrompts::Choose;
    int Choose(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Buttons,
               int Escape) override;
    void ShowError(QWidget* Parent, const QString& Text) override;
    void ShowInformation(QWidget* Parent, const QString& Text) override;
    bool InputText(QWidget* Parent, const QString& Title, const QString& Label, QString& Value) override;
    int RunDialog(QDialog& Dialog) override;
};
