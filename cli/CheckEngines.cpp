/*
 * Builds the optional spelling and fit check providers for one check run, and tells from the raw
 * command line whether a run will measure text. SetUp asks each engine whether it can run. It
 * reports on Err through Say when one cannot, and returns raw pointers into the TQMState that
 * FState owns. Those pointers hold only while this TQMCheckEngines lives, and a second SetUp
 * replaces the objects behind them. QmlangMeasuresText reads the arguments before any parsing, so
 * the caller can choose the application type first.
 */
#include "cli/CheckEngines.h"

#include "cli/QMLangCommands.h"
#include "files/CheckIgnores.h"
#include "files/MessageText.h"
#include "model/LangProjectDB.h"

#include <QIODevice>

#include "fit/TextFit.h"
#include "spelling/ProjectDictionary.h"
#include "spelling/SpellChecker.h"
#include "spelling/SpellDictionary.h"

namespace {

// A message is one line whatever the file names it quotes hold.
void Say(QIODevice& Err, const QString& Line) {
    // Adds the program prefix and the line end itself, so callers pass a message with no newline;
    // whether the write succeeded is not checked.
    Err.write((QStringLiteral("qmlang: ") + OneLine(Line) + u'\n').toUtf8());
}

} // namespace

// Spelling is given the address of ProjectWords, and the providers are built from Spelling,
// Measure and the fit limits, so all of them are kept here behind FState for as long as the
// engines live.
struct TQMCheckEngines::TQMState {
    TQMSpellChecker Spelling;
    TQMProjectDictionary ProjectWords;
    std::unique_ptr<TQMSpellingProvider> SpellingProvider;
    TQMCheckIgnores OwnIgnores; // the fit limits when the ignores are not used
    std::unique_ptr<TQMTextWidth> Measure;
    std::unique_ptr<TQMFitProvider> FitProvider;
};

TQMCheckEngines::TQMCheckEngines() : FState(std::make_unique<TQMState>()) {}
TQMCheckEngines::~TQMCheckEngines() = default;

std::vector<const TQMCheckProvider*> TQMCheckEngines::SetUp(const QString& Project, const TQMLangProjectDB& ProjectDB,
                                                            const TQMCheckIgnores* Ignores,
                                                            const TQMCheckOptions& Options, QIODevice& Err) {
    std::vector<const TQMCheckProvider*> providers;
    // A check is set up only when --checks was given and selects it, and any ignores do not switch
    // it off; a run without --checks gets no providers from here.
    const auto wanted = [&](QLatin1StringView Id) {
        return Options.ChecksGiven && Options.Selection.IsOn(Id) && (Ignores == nullptr || !Ignores->IsSwitchedOff(Id));
    };

    if (wanted(kCheckSpelling)) {
        // ChooseSpellDictionary gets the project's language and the --dictionary value; its
        // Description becomes the error text, so a choice with an empty FileName opens nothing,
        // leaves dictionary null and still explains itself.
        const TQMSpellDictionaryChoice choice = ChooseSpellDictionary(ProjectDB.LangCode, Options.Dictionary);
        QString error = choice.Description;
        std::shared_ptr<TQMSpellDictionary> dictionary;
        if (!choice.FileName.isEmpty())
            dictionary = TQMSpellDictionary::Open(choice.FileName, error);
        if (dictionary == nullptr) {
            Say(Err, QStringLiteral("spelling: %1; the check is off (--dictionary PATH names one)").arg(error));
        } else {
            // A missing or unreadable project word list only narrows the check; the dictionary is
            // still used.
            if (!FState->ProjectWords.Load(ProjectDictionaryPath(Project), error))
                Say(Err, QStringLiteral("warning: %1; checking without it").arg(error));
            // The dictionary, the project words and the do-not-translate terms are all set on
            // Spelling before the provider is made from it.
            FState->Spelling.SetDictionary(std::move(dictionary));
            FState->Spelling.SetProjectDictionary(&FState->ProjectWords);
            FState->Spelling.SetTerms(DoNotTranslateTerms(ProjectDB));
            FState->SpellingProvider = std::make_unique<TQMSpellingProvider>(FState->Spelling);
            providers.push_back(FState->SpellingProvider.get());
        }
    }

    if (wanted(kCheckFit)) {
        // Fit is the last engine, so returning early still hands back a spelling provider that was
        // already set up.
        if (!CanMeasureText()) {
            Say(Err, QStringLiteral("fit: text cannot be measured in this process; the check is off"));
            return providers;
        }
        TQMFitFont font{Options.FontFamily, Options.FontPixelSize};
        if (!Options.FontFile.isEmpty()) {
            QString error;
            // A font file both registers a family and, when --font gave none, names the family to
            // measure in; a file that cannot be added turns the check off rather than measuring in
            // another font.
            const QString family = AddFitFontFile(Options.FontFile, error);
            if (family.isEmpty()) {
                Say(Err, QStringLiteral("fit: %1; the check is off").arg(error));
                return providers;
            }
            if (font.Family.isEmpty())
                font.Family = family;
        }
        FState->Measure = std::make_unique<TQMTextWidth>(font);
        // Case alone is not a mismatch; with no family asked for there is nothing to compare, so
        // no warning.
        if (!font.Family.isEmpty() && FState->Measure->FamilyUsed().compare(font.Family, Qt::CaseInsensitive) != 0)
            Say(Err, QStringLiteral("warning: fit: the font \"%1\" is not installed; measuring in \"%2\"")
                         .arg(font.Family, FState->Measure->FamilyUsed()));
        // With --no-ignore Ignores is null, yet the fit limits come from the same file, so they
        // are read into OwnIgnores here and the load result is not acted on.
        if (Ignores == nullptr) {
            // The limits hold without the ignores; a damaged file was reported by the caller.
            QString error;
            FState->OwnIgnores.Load(CheckIgnoresPath(Project), error);
            Ignores = &FState->OwnIgnores;
        }
        // The provider gets the address of the limits, which belong to the caller's ignores or to
        // OwnIgnores, so either must outlive the check run.
        FState->FitProvider = std::make_unique<TQMFitProvider>(ProjectDB, *FState->Measure, &Ignores->Fit());
        providers.push_back(FState->FitProvider.get());
    }
    return providers;
}

// Only "check" as the first argument counts, with either --checks form; e.g. {"check", "p.qlp",
// "--checks", "identical,fit"} takes "identical,fit", splits it, finds "fit" and returns true.
bool QmlangMeasuresText(const QList<QByteArray>& Arguments) {
    if (Arguments.isEmpty() || Arguments.front() != "check")
        return false;
    for (qsizetype i = 1; i < Arguments.size(); ++i) {
        QByteArray list;
        // After "--" every argument is a file name, so no later --checks counts.
        if (Arguments[i] == "--")
            return false;
        // A --checks with nothing after it leaves list empty and finds nothing.
        if (Arguments[i] == "--checks" && i + 1 < Arguments.size())
            list = Arguments[i + 1];
        else if (Arguments[i].startsWith("--checks="))
            list = Arguments[i].mid(9);
        for (const QByteArray& id : list.split(',')) {
            if (id.trimmed() == "fit")
                return true;
        }
    }
    return false;
}
