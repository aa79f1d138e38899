/*
 * Derives the names the editor uses for one project's files in the user's data folder, and creates
 * folders there. CanonicalProjectPath gives a resolved path, ProjectPathKey a short stable key of
 * such a path, and ProjectNameForFiles a length-capped base name.
 */
#include "files/DataFolder.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>
#include <system_error>

// Falls back in three steps. First the file's own resolved path; then its resolved folder joined
// with the file name, when the file does not exist yet; and last a cleaned absolute path, when
// even the folder is missing.
QString CanonicalProjectPath(const QString& ProjectPath) {
    if (ProjectPath.isEmpty())
        return {};
    const QFileInfo info(ProjectPath);
    const QString canonical = info.canonicalFilePath();
    if (!canonical.isEmpty())
        return canonical;
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    if (!folder.isEmpty())
        return QDir(folder).filePath(info.fileName());
    return QDir::cleanPath(info.absoluteFilePath());
}

QString ProjectPathKey(const QString& CanonicalPath) {
    // Hashes the UTF-8 bytes and keeps the first 4 bytes of the SHA-256 digest, which gives the 8
    // hex digits.
    const QByteArray digest = QCryptographicHash::hash(CanonicalPath.toUtf8(), QCryptographicHash::Sha256);
    return QString::fromLatin1(digest.left(4).toHex());
}

QString ProjectNameForFiles(const QString& ProjectPath) {
    constexpr qsizetype kMaxLength = 64;
    QString name = QFileInfo(ProjectPath).completeBaseName();
    // When the 64th code unit is a high surrogate, the cut falls at 63 so that a surrogate pair is
    // not split.
    if (name.size() > kMaxLength)
        name.truncate(name.at(kMaxLength - 1).isHighSurrogate() ? kMaxLength - 1 : kMaxLength);
    return name.isEmpty() ? QStringLiteral("project") : name;
}

bool MakeFolder(const QString& Folder, QString& Reason) {
    std::error_code error;
    const std::filesystem::path path(QFile::encodeName(Folder).toStdString());
    std::filesystem::create_directories(path, error);
    // is_directory confirms the result, so a path held by something other than a folder fails with
    // "is not a folder" even when no error code was set.
    if (!error && std::filesystem::is_directory(path, error))
        return true;
    Reason =
        error
            ? QStringLiteral("cannot create the folder \"%1\": %2").arg(Folder, QString::fromLocal8Bit(error.message()))
            : QStringLiteral("\"%1\" is not a folder").arg(Folder);
    return false;
}
