/*
 * Keeps the recent-project list in the editor settings. Reads rebuild the stored list through
 * WithRecentProject, so it comes back deduplicated and cut to length. Writes either queue behind
 * earlier settings writes or wait for them first, so that they come after those writes.
 */
#include "ui/main/RecentProjects.h"

#include "ui/main/EditorSettings.h"
#include "ui/main/SettingsWrites.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace {

const QString kKey = QStringLiteral("RecentProjects");

// Two spellings of one file give one key, e.g. "dir/../a.qlp" and "a.qlp" from the same folder;
// letter case is kept.
QString SameFileKey(const QString& FileName) {
    return QDir::cleanPath(QFileInfo(FileName).absoluteFilePath());
}

QStringList ReadRecentProjects() {
    const QVariant value = OpenEditorSettings().value(kKey);
    // A text store gives a list of one as a plain string.
    if (value.typeId() != QMetaType::QStringList && value.typeId() != QMetaType::QString)
        return {};
    QStringList projects;
    const QStringList stored = value.toStringList();
    // Walks from oldest to newest, putting each first: stored {A, B, A} gives {A}, then {B, A},
    // then {A, B}, so a duplicate keeps its newest place.
    for (auto it = stored.crbegin(); it != stored.crend(); ++it) {
        if (!it->isEmpty())
            projects = WithRecentProject(projects, *it);
    }
    return projects;
}

void WriteRecentProjects(const QStringList& Projects) {
    QSettings settings = OpenEditorSettings();
    // A store that cannot be written is left as it is, without error.
    if (!settings.isWritable())
        return;
    settings.setValue(kKey, Projects);
    settings.sync();
}

} // namespace

QStringList LoadRecentProjects() {
    WaitForSettingsWrites();
    return ReadRecentProjects();
}

void AddRecentProjectLater(const QString& FileName) {
    // The list is read inside the queued write, so it includes the writes queued before this one.
    WriteSettingsLater([FileName] { WriteRecentProjects(WithRecentProject(ReadRecentProjects(), FileName)); });
}

void SaveRecentProjects(const QStringList& Projects) {
    // After the writes asked before, which would otherwise undo this one.
    WaitForSettingsWrites();
    WriteRecentProjects(Projects);
}

QStringList WithRecentProject(const QStringList& List, const QString& FileName) {
    QStringList projects{FileName};
    const QString key = SameFileKey(FileName);
    for (const QString& project : List) {
        // FileName counts toward the limit, so at most seven older entries follow it.
        if (projects.size() == kRecentProjectCount)
            break;
        if (SameFileKey(project) != key)
            projects << project;
    }
    return projects;
}

QString RecentProjectCaption(int Number, const QString& FileName, const QStringList& All) {
    const QString name = QFileInfo(FileName).fileName();
    const auto sameName = [&name](const QString& Other) { return QFileInfo(Other).fileName() == name; };
    const QString shown =
        std::count_if(All.cbegin(), All.cend(), sameName) > 1 ? QDir::toNativeSeparators(FileName) : name;
    QString escaped = shown;
    // Doubled ampersands show as one: "R&D.qlp" as entry 3 becomes "&3 R&&D.qlp".
    escaped.replace(u'&', QStringLiteral("&&"));
    return QStringLiteral("&%1 %2").arg(Number).arg(escaped);
}
