#pragma once

#include <QString>

#include <algorithm>

class QSettings;

// The preferences of the provided checks and of Continue Translation, as the preferences dialog
// shows them and the main window keeps them (QSettings, beside the other preferences).
struct TQMCheckPreferences {
    static constexpr int kMinFitPixelSize = 6;
    static constexpr int kMaxFitPixelSize = 72;

    // The .dic to check every project's spelling with; empty: the one of the project's language.
    QString Dictionary;
    // The interface font the fit is measured in; an empty family: the painting program's own when
    // installed, otherwise the system's (DefaultFitFamily), looked up afresh at each start.
    QString FitFamily;
    int FitPixelSize = 11;
    // Continue Translation also gives the string's translation to every string with the identical
    // native text, as Edit > "Apply to All Identical" does.
    bool ApplyToAllOnContinue = false;

    TQMCheckPreferences Bounded() const {
        TQMCheckPreferences bounded = *this;
        bounded.FitPixelSize = std::clamp(FitPixelSize, kMinFitPixelSize, kMaxFitPixelSize);
        return bounded;
    }
    friend bool operator==(const TQMCheckPreferences&, const TQMCheckPreferences&) = default;
};

// Read from and written to the editor's settings (ui/main/CheckPreferences.cpp). A value that
// cannot be read keeps its default.
TQMCheckPreferences ReadCheckPreferences(const QSettings& Settings);
void WriteCheckPreferences(QSettings& Settings, const TQMCheckPreferences& Values);
