#pragma once

#include "files/GlossaryFile.h"
#include "operations/GlossaryCheck.h"

#include <QString>

#include <memory>
#include <vector>

#include "fit/TextFit.h"
#include "spelling/ProjectDictionary.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"

class TQMCheckIgnores;
class TQMLangProjectDB;

// The engines of the provided checks for the project the session shows: the spell check in the
// project's language with the project dictionary beside the file, the glossary beside the file
// and the fit of each translation in the interface font. One spell checker serves the check engine
// and the editor's underline and menu, so both find the same words.
class TQMSessionChecks {
public:
    TQMSessionChecks();
    ~TQMSessionChecks();

    // Whether the engines are set up at all. The editor turns them on for every session it makes
    // (SetOnByDefault); a session made elsewhere (a test of other checks) has the catalog's
    // checks alone, whatever dictionaries and fonts the machine has.
    static void SetOnByDefault(bool On);
    // A dictionary opened ahead on another thread (the editor opens the one of the project named at
    // start while its window is built): the next SetUp that chooses the same file takes it instead
    // of opening the file. Main thread only.
    static void OfferOpenedDictionary(std::shared_ptr<const TQMSpellDictionary> Dictionary);
    void SetOn(bool On) { FOn = On; }
    bool IsOn() const { return FOn; }

    // Sets the engines up for ProjectDB, kept in FileName (empty: none yet), with the fit limits
    // of Ignores; returns the providers for TQMProjectChecker::SetProviders. Messages (a missing
    // dictionary, a damaged word list or glossary) are collected for one status-bar line.
    std::vector<const TQMCheckProvider*> SetUp(const TQMLangProjectDB& ProjectDB, const QString& FileName,
                                               const TQMCheckIgnores& Ignores);
    // The fit limits were read again.
    void SetFitSettings(const TQMCheckIgnores& Ignores);

    // A preference: the dictionary named instead of the language's (empty: the language's).
    void SetDictionaryOverride(const QString& Named) { FNamedDictionary = Named; }
    // A preference: the interface font the fit is measured in (an empty family: the default).
    void SetFitFont(const TQMFitFont& Font) { FFitFont = Font; }

    // The glossary beside the project, as read when the engines were last set up. It is read even
    // while the engines are off: the editor marks its terms in the native text all the same.
    const std::vector<TQMGlossaryEntry>& Glossary() const { return FGlossary.Entries(); }
    const TQMSpellChecker& Spelling() const { return FSpelling; }
    TQMSpellChecker& Spelling() { return FSpelling; }
    const TQMSpellDictionaryChoice& DictionaryChoice() const { return FChoice; }
    // Why no dictionary checks the spelling (or empty): one line for the status bar.
    const QString& Message() const { return FMessage; }

    // Word taught to the project dictionary and written beside the project. False with Error when
    // it could not be written (the word counts until the project is closed all the same).
    bool AddToProjectDictionary(const QString& Word, const QString& FileName, QString& Error);

    // The measure of the fit, nullptr when text cannot be measured in this process.
    const TQMTextWidth* FitMeasure() const { return FMeasure.get(); }
    // The limits of string GlobalIndex; the default limit when there is no fit check.
    TQMFitLimit FitLimitOf(quint32 GlobalIndex) const;
    // Whether the check `fit` gives findings: only once the project sets limits of its own.
    bool FitSpeaks() const { return FFitProvider && FFitProvider->Speaks(); }

private:
    bool FOn;
    QString FNamedDictionary;
    TQMFitFont FFitFont;
    TQMSpellDictionaryChoice FChoice;
    // The dictionary stays open while projects of its language come and go.
    std::shared_ptr<const TQMSpellDictionary> FDictionary;
    QString FMessage;
    TQMProjectDictionary FProjectWords;
    TQMSpellChecker FSpelling;
    TQMSpellingProvider FSpellingProvider{FSpelling};
    TQMGlossaryCheck FGlossary;
    std::unique_ptr<TQMTextWidth> FMeasure;
    std::unique_ptr<TQMFitProvider> FFitProvider;
};
