#pragma once

#include "ui/main/Prompts.h"

#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <vector>

// Answers the main window's prompts from a script and records what was asked. A prompt the
// script did not expect fails the test; so does an expected prompt that never came.
class TQMFakePrompts : public TQMPrompts {
public:
    enum class TQMKind { File, Question, Choice, Error, Information, Input, Dialog };

    struct TQMAsked {
        TQMKind Kind;
        QString Text;   // message text, dialog title or input label
        QString Preset; // file dialogs: the file name offered after the preset was cut
        TQMButtons Buttons = TQMButtons::YesNo;
        QString Folder = {};      // file dialogs: the folder the dialog opens in
        QStringList Choices = {}; // choices: the buttons' captions, in order
        int Escape = -1;          // choices: the button that Esc stands for
        QString Title = {};       // choices: the title of the box
    };

    ~TQMFakePrompts() override;

    void ExpectFile(bool Ok, const QString& FileName = {});
    // A dialog that takes several files is confirmed with FileNames chosen.
    void ExpectFiles(const QStringList& FileNames);
    // The file dialog is confirmed as it opens, as pressing Enter would: its preset name in its
    // folder.
    void ExpectFileAsOffered();
    void ExpectQuestion(TQMAnswer Answer);
    // A choice answered by pressing the button of that caption.
    void ExpectChoice(const QString& Caption);
    // A choice closed without a button, as Esc or the close box would.
    void ExpectChoiceEscaped();
    void ExpectError();
    void ExpectInformation();
    void ExpectInput(bool Ok, const QString& Text = {});
    // Script runs on the dialog before its result is returned.
    void ExpectDialog(int Result, std::function<void(QDialog&)> Script = {});

    bool AllAnswered() const { return FQueue.empty(); }
    std::vector<TQMAsked> Asked;

    bool ChooseFile(QWidget* Parent, TQMFileDialog& Dialog) override;
    TQMAnswer Ask(QWidget* Parent, const QString& Text, TQMButtons Buttons) override;
    using TQMPrompts::Choose;
    int Choose(QWidget* Parent, const QString& Title, const QString& Text, const QStringList& Buttons,
               int Escape) override;
    void ShowError(QWidget* Parent, const QString& Text) override;
    void ShowInformation(QWidget* Parent, const QString& Text) override;
    bool InputText(QWidget* Parent, const QString& Title, const QString& Label, QString& Value) override;
    int RunDialog(QDialog& Dialog) override;

private:
    struct TQMExpected {
        TQMKind Kind;
        TQMAnswer Answer = TQMAnswer::Cancel;
        bool Ok = false;
        QString Text;
        int Result = 0;
        std::function<void(QDialog&)> Script;
        bool AsOffered = false;
        QStringList Files = {};
    };
    // The next scripted answer if it is of the given kind; nullptr (and a failure) otherwise.
    const TQMExpected* Take(TQMKind Kind, const QString& What);

    std::deque<TQMExpected> FQueue;
    TQMExpected FCurrent;
};
