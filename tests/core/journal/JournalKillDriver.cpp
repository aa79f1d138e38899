// An editor's autosave worker reduced to its journal, for the kill test: it begins this
// process's journal of a project and appends the steps of a made-up session as fast as the disk
// takes them, until it is killed.
//
//   journal_kill_driver ROOT PROJECT file|copy
//       loads PROJECT, begins the journal in ROOT over the project file or over a copy of it,
//       prints "begun", then appends SessionStep(0), SessionStep(1), ... and prints the number
//       of each step once its append returned (the step is then on disk). Ends by itself after
//       100,000 steps.
#include "files/LoadLangProjectDB.h"
#include "files/RecoveryStore.h"
#include "model/LangProjectDB.h"

#include <QByteArray>
#include <QString>

#include <unistd.h>

#include "tests/support/JournalSteps.h"

namespace {

void Say(const QByteArray& Line) {
    const QByteArray out = Line + '\n';
    // Straight to the pipe, unbuffered: what was said before the kill is what the test reads.
    if (::write(STDOUT_FILENO, out.constData(), std::size_t(out.size())) != out.size())
        ::_exit(4);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 4)
        return 2;
    const QString root = QString::fromLocal8Bit(argv[1]);
    const QString project = QString::fromLocal8Bit(argv[2]);
    const bool overCopy = QByteArray(argv[3]) == "copy";

    TQMLangProjectDB db;
    const TQMFileStamp stamp = TQMFileStamp::Of(project);
    if (!TQMLangProjectReader().LoadProjectDB(project, db))
        return 2;
    TQMRecoveryJournal journal(root, project);
    const TQMWriteResult begun = overCopy ? journal.BeginOverCopy(db) : journal.BeginOverFile(stamp, db.ValueCount());
    if (!begun) {
        Say("failed: " + begun.Message().toUtf8());
        return 3;
    }
    Say("begun");
    for (int i = 0; i < 100000; ++i) {
        if (!journal.Append(SessionStep(db, i)))
            return 3;
        Say(QByteArray::number(i));
    }
    return 0;
}
