#pragma once

#include <algorithm>

// The numbers that decide how the editor keeps the translator's work safe, as the preferences
// dialog shows them and the main window keeps them.
struct TQMKeepingPreferences {
    static constexpr int kMaxAutosaveInterval = 3600;
    static constexpr int kMinUndoLimit = 1;
    static constexpr int kMaxUndoLimit = 100000;
    static constexpr int kMaxBackupCount = 100;

    int AutosaveInterval = 2; // seconds from a change to the autosave that journals it; 0: none
    int UndoLimit = 500;      // steps the undo history holds
    int BackupCount = 5;      // earlier versions kept of a project file; 0: none

    // Each number brought into its range.
    TQMKeepingPreferences Bounded() const {
        return {std::clamp(AutosaveInterval, 0, kMaxAutosaveInterval),
                std::clamp(UndoLimit, kMinUndoLimit, kMaxUndoLimit), std::clamp(BackupCount, 0, kMaxBackupCount)};
    }
    friend bool operator==(const TQMKeepingPreferences&, const TQMKeepingPreferences&) = default;
};
