/*
 * Builds synthetic projects for the benchmarks and saves one project file per size into a single
 * temporary folder that lasts for the whole run, so every benchmark of a given size reads the same
 * file.
 */
#include "BenchProjects.h"

#include "files/SaveLangProjectDB.h"

#include <QTemporaryDir>

#include <map>

void MakeBenchProject(TQMLangProjectDB& DB, int Count, quint32 FirstHash) {
    DB.ClearDB();
    DB.LangAuthor = QStringLiteral("Benchmark");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangCode = 1031;
    for (int i = 0; i < Count; ++i) {
        const quint32 hash = FirstHash + quint32(i);
        const QString native = QStringLiteral("Interface string number %1 with a typical length").arg(hash);
        const QString translated = QStringLiteral("Oberflächentext Nummer %1 mit einer üblichen Länge").arg(hash);
        // Strings go into groups of 100 by integer division, so i = 250 lands in "Group 2"; every
        // seventh string gets a comment and every eleventh is flagged new.
        DB.AddValue(QStringLiteral("Group %1").arg(i / 100), native, translated,
                    i % 7 == 0 ? QStringLiteral("a comment") : QString(), hash, i % 3 == 0 ? 0 : 0xFFFFFFFF, i % 2 == 0,
                    i % 11 == 0 ? TQMLangFlags(lfNewValue) : TQMLangFlags());
    }
}

QTemporaryDir& TempDir() {
    // A function-local static, so the folder is made on first use and removed only at program
    // exit.
    static QTemporaryDir dir;
    return dir;
}

const QString& ProjectFile(int Count) {
    static std::map<int, QString> files;
    auto it = files.find(Count);
    if (it == files.end()) {
        TQMLangProjectDB db;
        MakeBenchProject(db, Count);
        const QString name = TempDir().filePath(QStringLiteral("bench-%1.qlp").arg(Count));
        if (!TQMLangProjectWriter().SaveProjectDB(name, db))
            qFatal("cannot write the benchmark project");
        // std::map nodes never move, so the returned reference stays valid while later sizes are
        // added.
        it = files.emplace(Count, name).first;
    }
    return it->second;
}
