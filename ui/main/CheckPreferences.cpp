// The preferences of the provided checks (the dictionary, the fit font) and of Continue
// Translation, kept per user beside the other preferences and handed to the session.
#include "ui/main/EditorSettings.h"
#include "ui/main/MainformUnit.h"
#include "ui/session/ProjectSession.h"
#include "ui/session/SessionChecks.h"

namespace {

const QString kDictionaryKey = QStringLiteral("SpellDictionary");
const QString kFitFamilyKey = QStringLiteral("FitFontFamily");
const QString kFitSizeKey = QStringLiteral("FitFontPixelSize");
const QString kApplyOnContinueKey = QStringLiteral("ApplyToAllOnContinue");

} // namespace

TQMCheckPreferences ReadCheckPreferences(const QSettings& Settings) {
    // Each value on its own: one that cannot be read keeps its default and spoils no other.
    TQMCheckPreferences values;
    values.Dictionary = Settings.value(kDictionaryKey).toString();
    values.FitFamily = Settings.value(kFitFamilyKey).toString();
    bool ok = false;
    if (const int size = Settings.value(kFitSizeKey).toInt(&ok); ok)
        values.FitPixelSize = size;
    const QVariant apply = Settings.value(kApplyOnContinueKey);
    if (apply.typeId() == QMetaType::Bool || apply.typeId() == QMetaType::QString)
        values.ApplyToAllOnContinue = apply.toBool();
    return values.Bounded();
}

void WriteCheckPreferences(QSettings& Settings, const TQMCheckPreferences& Values) {
    Settings.setValue(kDictionaryKey, Values.Dictionary);
    Settings.setValue(kFitFamilyKey, Values.FitFamily);
    Settings.setValue(kFitSizeKey, Values.FitPixelSize);
    Settings.setValue(kApplyOnContinueKey, Values.ApplyToAllOnContinue);
}

void TMainform::LoadCheckPreferences() {
    // Before any project is shown: the engines are first set up with these.
    FCheckPreferences = ReadCheckPreferences(OpenEditorSettings());
    TQMSessionChecks& checks = FSession->ProvidedChecks();
    checks.SetDictionaryOverride(FCheckPreferences.Dictionary);
    checks.SetFitFont({FCheckPreferences.FitFamily, FCheckPreferences.FitPixelSize});
    FSession->RefreshProvidedChecks();
}

void TMainform::ApplyCheckPreferences(const TQMCheckPreferences& Values) {
    const TQMCheckPreferences before = FCheckPreferences;
    FCheckPreferences = Values.Bounded();
    {
        QSettings settings = OpenEditorSettings();
        if (settings.isWritable()) {
            WriteCheckPreferences(settings, FCheckPreferences);
            settings.sync();
        }
    }
    // Everything is checked anew only when what the checks read changed: an unchanged Ok says no
    // second time that a dictionary is missing.
    if (before.Dictionary == FCheckPreferences.Dictionary && before.FitFamily == FCheckPreferences.FitFamily &&
        before.FitPixelSize == FCheckPreferences.FitPixelSize)
        return;
    TQMSessionChecks& checks = FSession->ProvidedChecks();
    checks.SetDictionaryOverride(FCheckPreferences.Dictionary);
    checks.SetFitFont({FCheckPreferences.FitFamily, FCheckPreferences.FitPixelSize});
    FSession->RefreshProvidedChecks();
}
