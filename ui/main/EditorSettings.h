#pragma once

#include <QSettings>

// The editor's per-user settings (placement, preferences, the last folder, Recent Projects),
// under Quillmark/Phrasebench: the one place that names them.
inline QSettings OpenEditorSettings() {
    return QSettings(QStringLiteral("Quillmark"), QStringLiteral("Phrasebench"));
}
