#pragma once

#include "model/LangProjectDB.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <gtest/gtest.h>
#include <ostream>

// Eight strings in two groups, three of them complete and one new, with every owner kind, every
// flag, comments, a paragraph break, placeholders, accelerators and characters JSON must escape.
void FillProject(TQMLangProjectDB& DB);

// Equal properties, groups (names, order) and items (all seven fields).
::testing::AssertionResult SameContent(const TQMLangProjectDB& A, const TQMLangProjectDB& B);

void SaveProject(const QString& FileName, const TQMLangProjectDB& DB);
QByteArray ReadFile(const QString& FileName);
void WriteFile(const QString& FileName, const QByteArray& Bytes);
// The names of the files in a folder, sorted; shows leftovers such as temporary files.
QStringList FilesIn(const QString& Folder);

struct TQMRun {
    int Exit = -1;
    QByteArray Out;
    QByteArray Err;
    QString OutText() const { return QString::fromUtf8(Out); }
    QString ErrText() const { return QString::fromUtf8(Err); }
};

// RunQmlang in this process.
TQMRun RunInProcess(const QStringList& Arguments);
// The built qmlang program.
TQMRun RunBinary(const QStringList& Arguments,
                 const QProcessEnvironment& Environment = QProcessEnvironment::systemEnvironment());

inline void PrintTo(const QString& Text, std::ostream* Stream) {
    *Stream << Text.toStdString();
}
