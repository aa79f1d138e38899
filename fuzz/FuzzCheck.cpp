/*
 * Helpers shared by the fuzz targets. FuzzFail prints the broken invariant with its place and
 * aborts. SameProject compares two projects through ProjectDifference. Saveable runs the
 * project-file text-field check. CheckSaveLoadRoundTrip writes a project into an in-memory buffer,
 * checks the byte length, reads the bytes into a fresh project and requires that copy to match the
 * original.
 */
#include "FuzzCheck.h"

#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "files/TextField.h"

#include <QBuffer>

#include <cstdio>
#include <cstdlib>

void FuzzFail(const char* What, const char* File, int Line) {
    std::fprintf(stderr, "fuzz invariant broken: %s (%s:%d)\n", What, File, Line);
    std::abort();
}

bool SameProject(const TQMLangProjectDB& A, const TQMLangProjectDB& B) {
    return ProjectDifference(A, B).isEmpty();
}

bool Saveable(const TQMLangProjectDB& DB) {
    return CheckTextFields(DB, TQMTextFieldSet::ProjectFile).isEmpty();
}

void CheckSaveLoadRoundTrip(const TQMLangProjectDB& DB) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    QString error;
    QM_FUZZ_CHECK(TQMLangProjectWriter().SaveProjectDB(out, DB, error));
    QM_FUZZ_CHECK(out.data().size() == 3089 + 1028 * qsizetype(DB.GroupCount()) + 3084 * qsizetype(DB.ValueCount()));
    QBuffer in(&out.buffer());
    in.open(QIODevice::ReadOnly);
    TQMLangProjectDB again;
    const TQMLoadResult result = TQMLangProjectReader().LoadProjectDB(in, again);
    QM_FUZZ_CHECK(bool(result));
    // Texts that hold a zero code unit end at it in a text field; nothing else may change.
    QM_FUZZ_CHECK(SameProject(DB, again));
}
