#pragma once

#include <QString>
#include <QStringList>

// The projects last opened or saved, newest first, each file once, kept in the per-user settings
// (Quillmark/Phrasebench, "RecentProjects") so that every editor window and every start sees the
// same list.

inline constexpr int kRecentProjectCount = 8;

// The stored list; a value of another type, empty names and names beyond the count are dropped.
QStringList LoadRecentProjects();
// Puts FileName first in the list, by a write of its own after those asked before
// (WriteSettingsLater): the list LoadRecentProjects reads afterwards has it.
void AddRecentProjectLater(const QString& FileName);

void SaveRecentProjects(const QStringList& Projects);
// List with FileName (an absolute path) first and nowhere else, cut to kRecentProjectCount.
QStringList WithRecentProject(const QStringList& List, const QString& FileName);
// The menu caption of entry Number (from 1) of All: "&1 french.qlp", the number its accelerator;
// the full path where another entry has the same file name. Ampersands of the name are shown as
// such, not taken for accelerators.
QString RecentProjectCaption(int Number, const QString& FileName, const QStringList& All);
