/*
 * File helpers for tests: whole-file reads that differ only in what a failed open returns, a write
 * that fails the test, a folder listing, gzip unpacking through zlib, and a scoped XDG_DATA_HOME
 * override.
 */
#include "tests/support/Files.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>
#include <zlib.h>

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
    // Both the old value and whether it was set are taken before the override, so the destructor
    // can tell an empty variable from an unset one.
    qputenv("XDG_DATA_HOME", QFile::encodeName(Folder));
}

TQMScopedDataHome::~TQMScopedDataHome() {
    if (FHad)
        qputenv("XDG_DATA_HOME", FOld);
    else
        qunsetenv("XDG_DATA_HOME");
}

QByteArray UnpackedBytes(const QString& FileName) {
    QByteArray packed = FileBytes(FileName);
    if (!FileName.endsWith(QStringLiteral(".gz")))
        return packed;
    z_stream stream{};
    // A window size of 15 plus 16 tells zlib to expect a gzip wrapper with the largest window.
    if (inflateInit2(&stream, 15 + 16) != Z_OK)
        return QByteArray("<damaged>");
    QByteArray out;
    char block[1 << 16];
    stream.next_in = reinterpret_cast<Bytef*>(packed.data());
    stream.avail_in = uInt(packed.size());
    int status = Z_OK;
    // Inflates into 64 KiB blocks while zlib reports Z_OK; only Z_STREAM_END counts as fully
    // unpacked, so an error or a truncated file gives "<damaged>".
    while (status == Z_OK) {
        stream.next_out = reinterpret_cast<Bytef*>(block);
        stream.avail_out = sizeof block;
        status = inflate(&stream, Z_NO_FLUSH);
        out.append(block, qsizetype(sizeof block - stream.avail_out));
    }
    inflateEnd(&stream);
    return status == Z_STREAM_END ? out : QByteArray("<damaged>");
}
