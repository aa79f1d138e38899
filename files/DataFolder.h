#pragma once

#include <QString>

// Names and folders in the user's data folder that the editor keeps per project (backups,
// recovery copies). The caller says where that folder is: the core never looks it up itself.

// The project's path with links and "." / ".." resolved, so that two names for one file share
// their backups. A file that does not exist yet resolves through its folder; empty stays empty.
QString CanonicalProjectPath(const QString& ProjectPath);

// 8 lowercase hex digits for a canonical path, the same on every run and every machine.
QString ProjectPathKey(const QString& CanonicalPath);

// The project's base name as it may stand in a file name made from it: at most 64 characters,
// so that the name with what is added to it stays within the file system's limit, and
// "project" when the name has none.
QString ProjectNameForFiles(const QString& ProjectPath);

// Creates Folder and any folders above it that are missing; on failure Reason says why, with the
// system's words.
bool MakeFolder(const QString& Folder, QString& Reason);
