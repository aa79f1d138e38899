#pragma once

#include "operations/StringChecks.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <vector>

class QIODevice;
class TQMCheckIgnores;
class TQMLangProjectDB;
struct TQMCheckOptions;

// The engines of the provided checks that `qmlang check` runs: the spell check and the fit check.
// Both run only when --checks names them: their findings depend on the dictionary and the font
// installed on the machine, so a plain `qmlang check` in a build gives the same answer everywhere.
class TQMCheckEngines {
public:
    TQMCheckEngines();
    ~TQMCheckEngines();

    // Sets up the engines Options asks for, for Project (its file name) read into ProjectDB.
    // Ignores, when given, may switch a check off and holds the fit limits. An engine that cannot
    // run (no dictionary, no fonts) says so in one line on Err and is left out, so its check
    // finds nothing, as if it were off. Returns the providers for TQMProjectChecker::SetProviders.
    std::vector<const TQMCheckProvider*> SetUp(const QString& Project, const TQMLangProjectDB& ProjectDB,
                                               const TQMCheckIgnores* Ignores, const TQMCheckOptions& Options,
                                               QIODevice& Err);

private:
    struct TQMState;
    std::unique_ptr<TQMState> FState;
};

// Whether a qmlang command line runs the fit check, which measures text and so needs a
// QGuiApplication rather than a QCoreApplication.
bool QmlangMeasuresText(const QList<QByteArray>& Arguments);
