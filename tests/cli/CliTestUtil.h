/*
 * One qmlang run's result: Exit stays -1 unless the run reports a code, and Out and Err hold raw
 * bytes. OutText and ErrText read those bytes as UTF-8.
 */
#pragma once

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include "tests/support/Files.h"
#include "tests/support/Projects.h"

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
