/*
 * Sets up the checks a project session runs and returns their providers. The spell dictionary is
 * chosen from the project's language or a named override, and the project word list and glossary
 * are read from paths derived from the project's file name. A fit check is added when this process
 * can measure text. Two file-scope values are shared by every session: OnByDefault, read once at
 * construction, and Offered, a dictionary opened ahead that the next SetUp either takes or
 * releases. SetUp rebuilds everything on each call.
 */
#include "ui/session/SessionChecks.h"

#include "files/CheckIgnores.h"
#include "model/LangProjectDB.h"

namespace {
// Copied into FOn only by the constructor, so changing it affects only sessions made afterwards.
bool OnByDefault = false;
std::shared_ptr<const TQMSpellDictionary> Offered;
} // namespace

void TQMSessionChecks::OfferOpenedDictionary(std::shared_ptr<const TQMSpellDictionary> Dictionary) {
    Offered = std::move(Dictionary);
}

void TQMSessionChecks::SetOnByDefault(bool On) {
    OnByDefault = On;
}

TQMSessionChecks::TQMSessionChecks() : FOn(OnByDefault) {}
TQMSessionChecks::~TQMSessionChecks() = default;

std::vector<const TQMCheckProvider*> TQMSessionChecks::SetUp(const TQMLangProjectDB& ProjectDB, const QString& FileName,
                                                             const TQMCheckIgnores& Ignores) {
    std::vector<const TQMCheckProvider*> providers;
    QStringList messages;
    // While off, only the glossary is read. The spelling dictionary is detached, the fit provider
    // is dropped and any offered dictionary is released, so the caller gets an empty provider
    // list.
    if (!FOn) {
        std::vector<TQMGlossaryEntry> glossary;
        if (!FileName.isEmpty())
            LoadGlossary(GlossaryPath(FileName), glossary);
        FGlossary.SetEntries(std::move(glossary));
        FMessage.clear();
        FSpelling.SetDictionary(nullptr);
        FFitProvider.reset();
        Offered.reset();
        return providers;
    }

    FChoice = ChooseSpellDictionary(ProjectDB.LangCode, FNamedDictionary);
    if (FChoice.FileName.isEmpty()) {
        FDictionary.reset();
        messages << QStringLiteral("Spelling is not checked: %1").arg(FChoice.Description);
    } else if (!FDictionary || FDictionary->FileName() != FChoice.FileName) {
        QString error;
        // Offered is moved in only when its file matches the choice; otherwise the file is opened
        // here. A failed open leaves FDictionary null and adds the error to the messages.
        FDictionary =
            Offered && Offered->FileName() == FChoice.FileName
                ? std::move(Offered)
                : std::shared_ptr<const TQMSpellDictionary>(TQMSpellDictionary::Open(FChoice.FileName, error));
        if (!FDictionary)
            messages << QStringLiteral("Spelling is not checked: %1").arg(error);
    }
    FSpelling.SetDictionary(FDictionary);

    // Cleared first so that a project without a file name starts with no taught words.
    FProjectWords.Clear();
    std::vector<TQMGlossaryEntry> glossary;
    if (!FileName.isEmpty()) {
        QString error;
        if (!FProjectWords.Load(ProjectDictionaryPath(FileName), error))
            messages << error;
        const TQMGlossaryLoad loaded = LoadGlossary(GlossaryPath(FileName), glossary);
        if (!loaded.Ok)
            messages << loaded.Error;
    }
    FSpelling.SetProjectDictionary(&FProjectWords);
    // The spell checker's terms are the project's do-not-translate terms plus every glossary term.
    QStringList terms = DoNotTranslateTerms(ProjectDB);
    for (const TQMGlossaryEntry& entry : glossary)
        terms << entry.Term;
    FSpelling.SetTerms(terms);
    FGlossary.SetEntries(std::move(glossary));
    providers.push_back(&FGlossary);
    // The glossary provider is always returned while on; the spelling provider is added only when
    // a dictionary opened, and the fit provider comes last.
    if (FDictionary)
        providers.push_back(&FSpellingProvider);

    FFitProvider.reset();
    if (CanMeasureText()) {
        // The measure is rebuilt only when the fit font differs from the one it was made with.
        if (!FMeasure || FMeasure->Font() != FFitFont)
            FMeasure = std::make_unique<TQMTextWidth>(FFitFont);
        // The provider keeps a pointer to the fit settings of Ignores; SetFitSettings points it at
        // newly read ones.
        FFitProvider = std::make_unique<TQMFitProvider>(ProjectDB, *FMeasure, &Ignores.Fit());
        FFitProvider->SetQuietUnlessSet(true);
        providers.push_back(FFitProvider.get());
    }
    // Offered for this set-up only: whatever it chose, a dictionary opened ahead is not kept.
    Offered.reset();
    FMessage = messages.join(QStringLiteral("; "));
    return providers;
}

void TQMSessionChecks::SetFitSettings(const TQMCheckIgnores& Ignores) {
    if (FFitProvider)
        FFitProvider->SetSettings(&Ignores.Fit());
}

bool TQMSessionChecks::AddToProjectDictionary(const QString& Word, const QString& FileName, QString& Error) {
    // When Add reports false or the project has no file yet, nothing is written and the call
    // succeeds.
    if (!FProjectWords.Add(Word) || FileName.isEmpty())
        return true;
    if (const TQMWriteResult written = FProjectWords.Save(ProjectDictionaryPath(FileName)); !written) {
        Error = written.Message();
        return false;
    }
    return true;
}

TQMFitLimit TQMSessionChecks::FitLimitOf(quint32 GlobalIndex) const {
    // Without a fit provider (engines off, or text cannot be measured) the limit is a
    // default-constructed TQMFitLimit.
    return FFitProvider ? FFitProvider->LimitOf(GlobalIndex) : TQMFitLimit{};
}
