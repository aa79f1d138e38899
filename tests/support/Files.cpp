#include "tests/support/Files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

QByteArray ReadFile(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QByteArray FileBytes(const QString& FileName) {
    QFile file(FileName);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray("<missing>");
    return file.readAll();
}

void WriteFile(const QString& FileName, const QByteArray& Bytes) {
    QFile file(FileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << FileName.toStdString();
    ASSERT_EQ(file.write(Bytes), Bytes.size()) << FileName.toStdString();
}

QStringList FilesIn(const QString& Folder) {
    return QDir(Folder).entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
}

TQMScopedDataHome::TQMScopedDataHome(const QString& Folder)
    : FOld(qgetenv("XDG_DATA_HOME")), FHad(qEnvironmentVariableIsSet("XDG_DATA_HOME")) {
    qputenv("XDG_DATA_HOME", QFile::encodeName(Folder));
}

TQMScopedDataHome::~TQMScopedDataHome() {
    if (FHad)
        qputenv("XDG_DATA_HOME", FOld);
    else
        qunsetenv("XDG_DATA_HOME");
}
