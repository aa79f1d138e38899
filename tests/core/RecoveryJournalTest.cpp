#include "files/RecoveryJournal.h"

#include "files/LoadLangProjectDB.h"
#include "files/RecoveryStore.h"
#include "model/LangProjectDB.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtEndian>

#include <chrono>
#include <deque>
#include <functional>
#include <gtest/gtest.h>
#include <optional>
#include <random>
#include <thread>
#include <unistd.h>
#include <zlib.h>

#include "tests/core/RecoveryFolderTest.h"
#include "tests/support/FailAfterDevice.h"
#include "tests/support/Files.h"
#include "tests/support/GoneProcess.h"
#include "tests/support/JournalSteps.h"
#include "tests/support/Projects.h"

namespace {

class Journal : public RecoveryFolderTest {
protected:
    void SetUp() override {
        RecoveryFolderTest::SetUp();
        FillWindowProject(FProject);
        SaveProject(Project(), FProject);
        FStamp = TQMFileStamp::Of(Project());
    }

    // The project as the first Count steps of the session leave it.
    void Expected(int Count, TQMLangProjectDB& DB) const {
        DB.Assign(FProject);
        for (int i = 0; i < Count; ++i)
            ApplyStepForTest(SessionStep(FProject, i), DB);
    }

    // Begins a journal over the project file and appends Count steps, in a process that then ends.
    void JournalInGoneProcess(int Count, bool OverCopy = false) {
        ASSERT_TRUE(InGoneProcess([&] {
            TQMRecoveryJournal journal(Root(), Project());
            if (!(OverCopy ? journal.BeginOverCopy(FProject) : journal.BeginOverFile(FStamp, FProject.ValueCount())))
                return false;
            for (int i = 0; i < Count; ++i) {
                if (!journal.Append(SessionStep(FProject, i)))
                    return false;
            }
            return true;
        }));
    }

    TQMLangProjectDB FProject;
    TQMFileStamp FStamp;
};

TEST_F(Journal, StepsRoundTripThroughTheFile) {
    TQMRecoveryJournal journal(Root(), Project());
    ASSERT_TRUE(journal.BeginOverCopy(FProject));
    std::vector<TQMJournalStep> steps;
    for (int i = 0; i < 30; ++i) {
        steps.push_back(SessionStep(FProject, i));
        ASSERT_TRUE(journal.Append(steps.back()));
    }
    TQMJournalStep empty; // a step that changed nothing still counts as one
    empty.Kind = TQMJournalStep::TQMKind::Undo;
    steps.push_back(empty);
    ASSERT_TRUE(journal.Append(empty));
    const TQMJournalContent content = ReadJournal(journal.File().FileName());
    ASSERT_TRUE(content.Ok) << content.Reason.toStdString();
    EXPECT_EQ(content.Steps, steps);
    EXPECT_EQ(content.CutBytes, 0);
    EXPECT_EQ(journal.File().StepCount(), 31);
    EXPECT_EQ(QFileInfo(journal.File().FileName()).size(), journal.File().Size());
}

// The steps since the last autosave go in one write and one sync, each a record of its own: the
// journal reads back the same as after one append each, and a cut inside the batch keeps the
// steps before it.
TEST_F(Journal, StepsAppendedTogetherAreStillOneRecordEach) {
    std::vector<TQMJournalStep> steps;
    for (int i = 0; i < 12; ++i)
        steps.push_back(SessionStep(FProject, i));
    TQMRecoveryJournal journal(Root(), Project());
    ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
    ASSERT_TRUE(journal.Append(std::vector<TQMJournalStep>(steps.begin(), steps.begin() + 5)));
    ASSERT_TRUE(journal.Append(std::vector<TQMJournalStep>(steps.begin() + 5, steps.end())));
    EXPECT_EQ(journal.File().StepCount(), 12);
    EXPECT_EQ(ReadJournal(journal.File().FileName()).Steps, steps);
    const QByteArray whole = FileBytes(journal.File().FileName());
    WriteFile(journal.File().FileName(), whole.left(whole.size() - journal.File().LastAppendBytes() / 2));
    const TQMJournalContent cut = ReadJournal(journal.File().FileName());
    EXPECT_GE(cut.Steps.size(), 5u);
    EXPECT_LT(cut.Steps.size(), 12u);
    EXPECT_TRUE(std::equal(cut.Steps.begin(), cut.Steps.end(), steps.begin()));
}

// A step read from the project after a command ran holds what the command left.
TEST_F(Journal, AStepReadAfterACommandHoldsWhatItLeft) {
    TQMLangProjectDB db;
    db.Assign(FProject);
    db.GetValue(0, 2)->TValue = QStringLiteral("Öffnen!");
    db.GetValue(2, 0)->IsTranslated = true;
    db.LangName = QStringLiteral("Deutsch");
    const TQMJournalStep step = TQMJournalStep::OfStrings(db, {2, 5, 99}, TQMJournalStep::TQMKind::Redo, true);
    EXPECT_EQ(step.Kind, TQMJournalStep::TQMKind::Redo);
    ASSERT_EQ(step.Strings.size(), 2u) << "String-100 does not exist";
    EXPECT_EQ(step.Strings[0], (TQMJournalString{2, db.GetValue(0, 2)->OValueCRC, db.GetValue(0, 2)->OwnerCRC,
                                                 TQMStringState::Of(*db.GetValue(0, 2))}));
    EXPECT_EQ(step.Strings[1].State, TQMStringState::Of(*db.GetValue(2, 0)));
    ASSERT_TRUE(step.Properties.has_value());
    EXPECT_EQ(*step.Properties, TQMProjectProperties::Of(db));
    TQMLangProjectDB replayed;
    replayed.Assign(FProject);
    QString error;
    ASSERT_TRUE(ApplyJournalSteps({step}, replayed, error)) << error.toStdString();
    EXPECT_TRUE(SameContent(replayed, db));

    // A step naming a string the base holds with other hashes, or not at all, does not fit it.
    for (const TQMJournalString& wrong : {TQMJournalString{5, 1, 2, {}}, TQMJournalString{7, 0, 0, {}}}) {
        TQMJournalStep misplaced;
        misplaced.Strings = {wrong};
        EXPECT_FALSE(ApplyJournalSteps({step, misplaced}, replayed, error));
        EXPECT_EQ(error, QStringLiteral("change 2 of the journal is to String-%1, which the base does not hold as the "
                                        "journal names it")
                             .arg(wrong.Index + 1));
    }
}

// Over the project file or over a copy, for a saved project and for a new one: a journal left by
// a gone editor is listed with its project, time and string count and recovers every step.
TEST_F(Journal, AJournalLeftByAGoneEditorRecoversItsSteps) {
    for (const bool overCopy : {false, true}) {
        SCOPED_TRACE(overCopy ? "over a copy" : "over the file");
        const QDateTime before = QDateTime::currentDateTimeUtc().addMSecs(-1);
        JournalInGoneProcess(25, overCopy);
        const TQMRecoveryCopy copy = OnlyCopy();
        EXPECT_FALSE(copy.InUse);
        EXPECT_FALSE(copy.Damaged) << copy.DamageReason.toStdString();
        EXPECT_EQ(copy.ProjectPath, Project());
        EXPECT_EQ(copy.StringCount, FProject.ValueCount());
        EXPECT_GE(copy.Time, before);
        EXPECT_EQ(copy.JournalSteps, 25);
        EXPECT_EQ(copy.BaseFile, overCopy ? copy.CopyFile : Project());
        EXPECT_EQ(copy.CopyFile.isEmpty(), !overCopy);

        TQMLangProjectDB recovered;
        const TQMRecoveryResult result = LoadRecoveryCopy(copy, recovered);
        ASSERT_TRUE(result) << result.Message.toStdString();
        TQMLangProjectDB expected;
        Expected(25, expected);
        EXPECT_TRUE(SameContent(recovered, expected));

        ASSERT_TRUE(DiscardRecoveryCopy(copy));
        EXPECT_TRUE(Files().isEmpty());
        EXPECT_EQ(FileBytes(Project()), ProjectBytes(FProject)) << "the project file is never touched";
    }
}

TEST_F(Journal, BeginningAgainReplacesTheJournalAndRemoveTakesAllAway) {
    TQMRecoveryJournal journal(Root(), Project());
    ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
    ASSERT_TRUE(journal.Append(SessionStep(FProject, 0)));
    EXPECT_EQ(Files().size(), 2) << "the journal and its description";
    TQMLangProjectDB changed;
    Expected(1, changed);
    ASSERT_TRUE(journal.BeginOverCopy(changed));
    ASSERT_TRUE(journal.Append(SessionStep(FProject, 1)));
    EXPECT_EQ(Files().size(), 3) << "the copy, its journal and their description";
    ASSERT_TRUE(WriteRecoveryCopy(Root(), Project(), changed));
    EXPECT_EQ(Files().size(), 2) << "a whole copy replaces the journal";
    const TQMWriteResult orphan = journal.Append(SessionStep(FProject, 2));
    EXPECT_FALSE(orphan) << "no step goes into a journal nobody would find";
    EXPECT_TRUE(orphan.Message().contains(QStringLiteral("the journal was removed"))) << orphan.Message().toStdString();
    ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
    EXPECT_EQ(Files().size(), 2);
    ASSERT_TRUE(journal.Remove());
    EXPECT_TRUE(Files().isEmpty());
}

TEST_F(Journal, BeginOverAFileChangedSinceItWasLoadedIsRefused) {
    WriteFile(Project(), ProjectBytes(FProject) + "more");
    TQMRecoveryJournal journal(Root(), Project());
    const TQMWriteResult result = journal.BeginOverFile(FStamp, FProject.ValueCount());
    EXPECT_FALSE(result);
    EXPECT_TRUE(result.Message().contains(QStringLiteral("changed since it was loaded")))
        << result.Message().toStdString();
    EXPECT_FALSE(journal.Begun());
    EXPECT_FALSE(journal.Append(SessionStep(FProject, 0)));
    EXPECT_TRUE(Files().isEmpty());
    EXPECT_FALSE(TQMRecoveryJournal(Root(), QString()).BeginOverFile(FStamp, 7)) << "a new project has no file";
}

// A journal begun over a copy because a step replaced the project as a whole (a merge, its undo,
// its redo) says the step's kind; the mark lies in a header byte earlier readers skip, and a value
// no kind has makes the header damaged.
TEST_F(Journal, ACopyLeftByAReplacingStepIsMarkedWithTheStepsKind) {
    using TQMKind = TQMJournalStep::TQMKind;
    for (const std::optional<TQMKind> kind : {std::optional<TQMKind>(), std::optional(TQMKind::Change),
                                              std::optional(TQMKind::Undo), std::optional(TQMKind::Redo)}) {
        SCOPED_TRACE(kind ? int(*kind) : -1);
        TQMLangProjectDB replaced;
        Expected(3, replaced);
        TQMRecoveryJournal journal(Root(), Project());
        ASSERT_TRUE(journal.BeginOverCopy(replaced, kind));
        ASSERT_TRUE(journal.Append(SessionStep(FProject, 3)));
        const TQMJournalContent content = ReadJournal(journal.File().FileName());
        ASSERT_TRUE(content.Ok) << content.Reason.toStdString();
        EXPECT_EQ(content.Base.ReplacedBy, kind);
        EXPECT_EQ(content.Steps, std::vector<TQMJournalStep>{SessionStep(FProject, 3)});
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), recovered));
        TQMLangProjectDB expected;
        Expected(4, expected);
        EXPECT_TRUE(SameContent(recovered, expected));

        // The byte after the base's kind, with the header's check value made to fit.
        QByteArray bytes = FileBytes(journal.File().FileName());
        const quint32 headerSize = qFromLittleEndian<quint32>(bytes.constData() + 4);
        bytes[17] = char(4);
        qToLittleEndian<quint32>(quint32(crc32(0, reinterpret_cast<const Bytef*>(bytes.constData()), headerSize - 4)),
                                 bytes.data() + headerSize - 4);
        journal.File().Close();
        WriteFile(journal.File().FileName(), bytes);
        const TQMJournalContent damaged = ReadJournal(journal.File().FileName());
        EXPECT_FALSE(damaged.Ok);
        EXPECT_TRUE(damaged.Reason.contains(QStringLiteral("has a damaged header"))) << damaged.Reason.toStdString();
        ASSERT_TRUE(journal.Remove());
    }
}

// A beginning that fails (here a copy the project format cannot hold) leaves the journal before
// it as it was, and closed: no step goes into a journal over a project it does not belong to.
TEST_F(Journal, ABeginningThatFailsLeavesTheJournalBeforeItClosed) {
    TQMRecoveryJournal journal(Root(), Project());
    ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
    ASSERT_TRUE(journal.Append(SessionStep(FProject, 0)));
    TQMLangProjectDB unstorable;
    Expected(1, unstorable);
    unstorable.GetValue(0, 0)->TValue = QString(600, u'x');
    EXPECT_FALSE(journal.BeginOverCopy(unstorable, TQMJournalStep::TQMKind::Change));
    EXPECT_FALSE(journal.Begun());
    EXPECT_FALSE(journal.Append(SessionStep(FProject, 1)));
    TQMLangProjectDB recovered;
    ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), recovered));
    TQMLangProjectDB expected;
    Expected(1, expected);
    EXPECT_TRUE(SameContent(recovered, expected));
}

// The identity a load or a save computes in passing is the one a separate read gives.
TEST_F(Journal, LoadAndSaveGiveTheFilesIdentity) {
    const QString other = FDir.filePath(QStringLiteral("other.qlp"));
    TQMContentIdentity saved;
    ASSERT_TRUE(SaveIdentifiedProject(other, FProject, saved));
    TQMLangProjectDB loaded;
    TQMContentIdentity read;
    ASSERT_TRUE(LoadIdentifiedProject(other, loaded, read));
    EXPECT_TRUE(SameContent(loaded, FProject));
    const TQMContentIdentity separate = IdentifyFile(other);
    for (const TQMContentIdentity* identity : {&saved, &read}) {
        EXPECT_TRUE(identity->Ok) << identity->Reason.toStdString();
        EXPECT_EQ(identity->Crc, separate.Crc);
        EXPECT_EQ(identity->Size, QFileInfo(other).size());
        EXPECT_EQ(identity->Stamp, TQMFileStamp::Of(other));
    }
    TQMRecoveryJournal journal(Root(), other);
    ASSERT_TRUE(journal.BeginOverFile(read, loaded.ValueCount()));
    EXPECT_EQ(journal.File().Base().Crc, separate.Crc);
}

// A load that leaves the sum for later keeps the stamp it began with, loads what a plain load
// loads, and says it has no identity yet; the sum made later is the one the load would have made,
// and a sum told to stop ends without one.
TEST_F(Journal, ALoadThatSumsLaterKeepsTheStampAlone) {
    const QString other = FDir.filePath(QStringLiteral("later.qlp"));
    TQMContentIdentity saved;
    ASSERT_TRUE(SaveIdentifiedProject(other, FProject, saved));
    TQMLangProjectDB loaded;
    TQMContentIdentity later;
    ASSERT_TRUE(LoadIdentifiedProject(other, loaded, later, TQMIdentify::Later));
    EXPECT_TRUE(SameContent(loaded, FProject));
    EXPECT_FALSE(later.Ok);
    EXPECT_TRUE(later.Deferred) << later.Reason.toStdString();
    EXPECT_EQ(later.Stamp, TQMFileStamp::Of(other));
    const TQMContentIdentity summed = IdentifyFile(other);
    ASSERT_TRUE(summed.Ok);
    EXPECT_EQ(summed.Crc, saved.Crc);
    EXPECT_EQ(summed.Stamp, later.Stamp);

    const std::atomic<bool> stop{true};
    const TQMContentIdentity stopped = IdentifyFile(other, &stop);
    EXPECT_FALSE(stopped.Ok);
    EXPECT_FALSE(stopped.Reason.isEmpty());

    // Nothing to sum: a file that is not a project, and one that is not there.
    const QString text = FDir.filePath(QStringLiteral("text.qlp"));
    QFile file(text);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("not a project");
    file.close();
    for (const QString& name : {text, FDir.filePath(QStringLiteral("missing.qlp"))}) {
        TQMContentIdentity none;
        EXPECT_FALSE(LoadIdentifiedProject(name, loaded, none, TQMIdentify::Later)) << name.toStdString();
        EXPECT_FALSE(none.Deferred) << name.toStdString();
        EXPECT_FALSE(none.Ok) << name.toStdString();
    }
}

// The load reads the file once and hashes it in the same pass, to its very end: bytes after the
// last record are part of what the journal's base must match.
TEST_F(Journal, TheLoadsIdentityCoversBytesAfterTheLastRecord) {
    const QString other = FDir.filePath(QStringLiteral("trailing.qlp"));
    TQMContentIdentity written;
    ASSERT_TRUE(SaveIdentifiedProject(other, FProject, written));
    for (const QByteArray& tail : {QByteArray(), QByteArray("x"), QByteArray(100000, 'y')}) {
        QFile file(other);
        ASSERT_TRUE(file.open(QIODevice::Append));
        file.write(tail);
        file.close();
        TQMLangProjectDB loaded;
        TQMContentIdentity read;
        const TQMLoadResult result = LoadIdentifiedProject(other, loaded, read);
        const TQMContentIdentity separate = IdentifyFile(other);
        ASSERT_TRUE(separate.Ok);
        if (!result)
            continue; // a reader that refuses trailing bytes gives no identity either
        EXPECT_TRUE(read.Ok) << read.Reason.toStdString();
        EXPECT_EQ(read.Crc, separate.Crc) << tail.size();
        EXPECT_EQ(read.Size, separate.Size) << tail.size();
    }
}

// What may become of a journal's base before recovery; the journal over it is refused, saying
// why, when its steps would no longer fit.
struct BaseChange {
    const char* name;
    bool overCopy;
    std::function<void(const QString& Project, const TQMRecoveryCopy&)> apply;
    const char* reason; // empty: still recovers
    // The listing tells already; it reads a copy only as far as its structure, so another copy of
    // the same size shows only when it is loaded.
    bool listed = true;
};

const BaseChange kBaseChanges[] = {
    {"untouched", false, [](const QString&, const TQMRecoveryCopy&) {}, ""},
    {"rewrittenWithTheSameBytes", false,
     [](const QString& P, const TQMRecoveryCopy&) {
         const QByteArray bytes = FileBytes(P);
         QFile::remove(P);
         WriteFile(P, bytes);
     },
     ""},
    {"savedWithAnotherTranslation", false,
     [](const QString& P, const TQMRecoveryCopy&) {
         TQMLangProjectDB other;
         FillWindowProject(other);
         other.GetValue(0, 0)->TValue = QStringLiteral("Anders");
         SaveProject(P, other);
     },
     "was changed after the journal began"},
    {"sameSizeOneByteChangedInPlace", false,
     [](const QString& P, const TQMRecoveryCopy&) {
         QFile file(P);
         ASSERT_TRUE(file.open(QIODevice::ReadWrite));
         file.seek(file.size() - 1);
         file.write("x");
     },
     "was changed after the journal began"},
    {"projectDeleted", false, [](const QString& P, const TQMRecoveryCopy&) { QFile::remove(P); }, "is gone"},
    {"copyReplacedByAnother", true,
     [](const QString&, const TQMRecoveryCopy& C) {
         TQMLangProjectDB other;
         FillWindowProject(other);
         other.LangAuthor = QStringLiteral("Someone");
         SaveProject(C.CopyFile, other);
     },
     "is not the one its journal was written over", false},
    {"copyMissing", true, [](const QString&, const TQMRecoveryCopy& C) { QFile::remove(C.CopyFile); }, "is missing"},
    {"journalHeaderDamaged", false,
     [](const QString&, const TQMRecoveryCopy& C) {
         QByteArray bytes = FileBytes(C.JournalFile);
         bytes[20] = char(bytes[20] ^ 0x40);
         WriteFile(C.JournalFile, bytes);
     },
     "has a damaged header"},
    {"journalMissing", false, [](const QString&, const TQMRecoveryCopy& C) { QFile::remove(C.JournalFile); },
     "cannot be read"},
};

class JournalBase : public Journal, public ::testing::WithParamInterface<BaseChange> {};

TEST_P(JournalBase, MustStillBeTheFileTheJournalWasWrittenOver) {
    const BaseChange& change = GetParam();
    JournalInGoneProcess(12, change.overCopy);
    change.apply(Project(), OnlyCopy());
    const TQMRecoveryCopy copy = OnlyCopy();
    TQMLangProjectDB recovered;
    recovered.AddValue(QStringLiteral("G"), QStringLiteral("left over"));
    const TQMRecoveryResult result = LoadRecoveryCopy(copy, recovered);
    if (*change.reason == '\0') {
        EXPECT_FALSE(copy.Damaged) << copy.DamageReason.toStdString();
        ASSERT_TRUE(result) << result.Message.toStdString();
        TQMLangProjectDB expected;
        Expected(12, expected);
        EXPECT_TRUE(SameContent(recovered, expected));
    } else {
        if (change.listed) {
            EXPECT_TRUE(copy.Damaged);
            EXPECT_TRUE(copy.DamageReason.contains(QString::fromUtf8(change.reason)))
                << copy.DamageReason.toStdString();
        }
        EXPECT_FALSE(result);
        EXPECT_TRUE(result.Message.contains(QString::fromUtf8(change.reason))) << result.Message.toStdString();
        EXPECT_EQ(recovered.ValueCount(), 0);
    }
    ASSERT_TRUE(DiscardRecoveryCopy(copy));
    EXPECT_TRUE(Files().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(Cases, JournalBase, ::testing::ValuesIn(kBaseChanges),
                         [](const auto& Info) { return std::string(Info.param.name); });

// A journal cut at any byte, as a crash or a power cut leaves it, recovers exactly the steps
// whose records end before the cut; one cut inside its header is refused.
TEST_F(Journal, ACutAtAnyByteRecoversEveryWholeStepBeforeIt) {
    constexpr int kSteps = 8;
    std::vector<qint64> ends; // the end of the header, then of each record
    QString journalFile;
    ASSERT_TRUE(InGoneProcess([&] {
        TQMRecoveryJournal journal(Root(), Project());
        if (!journal.BeginOverFile(FStamp, FProject.ValueCount()))
            return false;
        for (int i = 0; i < kSteps; ++i) {
            if (!journal.Append(SessionStep(FProject, i)))
                return false;
        }
        return true;
    }));
    const TQMRecoveryCopy copy = OnlyCopy();
    const QByteArray whole = FileBytes(copy.JournalFile);
    // The record ends, from a journal written the same way in this process.
    {
        QTemporaryDir other;
        TQMRecoveryJournal journal(other.path(), Project());
        ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
        ends.push_back(journal.File().Size());
        for (int i = 0; i < kSteps; ++i) {
            ASSERT_TRUE(journal.Append(SessionStep(FProject, i)));
            ends.push_back(journal.File().Size());
        }
        ASSERT_EQ(ends.back(), whole.size());
    }
    std::deque<TQMLangProjectDB> expected(kSteps + 1);
    for (int k = 0; k <= kSteps; ++k)
        Expected(k, expected[std::size_t(k)]);

    for (qint64 cut = 0; cut <= whole.size(); ++cut) {
        SCOPED_TRACE(cut);
        WriteFile(copy.JournalFile, whole.left(cut));
        const TQMRecoveryCopy listed = OnlyCopy();
        TQMLangProjectDB recovered;
        const TQMRecoveryResult result = LoadRecoveryCopy(listed, recovered);
        if (cut < ends[0]) {
            EXPECT_TRUE(listed.Damaged);
            ASSERT_FALSE(result);
            EXPECT_TRUE(result.Message.contains(QFileInfo(copy.JournalFile).fileName()))
                << result.Message.toStdString();
            continue;
        }
        const int whole = int(std::upper_bound(ends.begin(), ends.end(), cut) - ends.begin()) - 1;
        ASSERT_TRUE(result) << result.Message.toStdString();
        EXPECT_EQ(listed.JournalSteps, whole);
        EXPECT_EQ(listed.JournalCutBytes, cut - ends[std::size_t(whole)]);
        ASSERT_TRUE(SameContent(recovered, expected[std::size_t(whole)]));
    }
}

// What a torn write or a power cut may leave after the last whole record: none of it is taken
// for a step, not even a whole earlier record repeated there.
TEST_F(Journal, GarbageAfterTheLastRecordIsNeverTakenForAStep) {
    JournalInGoneProcess(3);
    const TQMRecoveryCopy copy = OnlyCopy();
    const QByteArray whole = FileBytes(copy.JournalFile);
    ASSERT_TRUE(ReadJournalHeader(copy.JournalFile).Ok);
    // The last record, from a journal written the same way.
    QTemporaryDir other;
    TQMRecoveryJournal twin(other.path(), Project());
    ASSERT_TRUE(twin.BeginOverFile(FStamp, FProject.ValueCount()));
    for (int i = 0; i < 2; ++i)
        ASSERT_TRUE(twin.Append(SessionStep(FProject, i)));
    const qint64 twoEnd = twin.File().Size();
    const QByteArray lastRecord = whole.mid(twoEnd);
    std::mt19937 random(27);
    QByteArray noise(300, '\0');
    for (char& c : noise)
        c = char(random());
    const std::pair<const char*, QByteArray> tails[] = {
        {"zeros", QByteArray(4096, '\0')},
        {"noise", noise},
        {"theLastRecordAgain", lastRecord},
        {"aRecordOfAnotherJournal", FileBytes(twin.File().FileName()).mid(twoEnd - 100)},
    };
    TQMLangProjectDB expected;
    Expected(3, expected);
    for (const auto& [name, tail] : tails) {
        SCOPED_TRACE(name);
        WriteFile(copy.JournalFile, whole + tail);
        const TQMRecoveryCopy listed = OnlyCopy();
        EXPECT_EQ(listed.JournalSteps, 3);
        EXPECT_EQ(listed.JournalCutBytes, tail.size());
        TQMLangProjectDB recovered;
        ASSERT_TRUE(LoadRecoveryCopy(listed, recovered));
        EXPECT_TRUE(SameContent(recovered, expected));
    }
}

// A device whose room can be given back, as when the user frees space on a full disk.
class FullDiskDevice : public QIODevice {
public:
    FullDiskDevice(QIODevice& Target, qint64& Room) : FTarget(Target), FRoom(Room) {
        open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    }

protected:
    qint64 readData(char*, qint64) override { return -1; }
    qint64 writeData(const char* Data, qint64 Size) override {
        if (FRoom <= 0) {
            setErrorString(QStringLiteral("No space left on device"));
            return -1;
        }
        const qint64 n = FTarget.write(Data, std::min(FRoom, Size));
        if (n > 0)
            FRoom -= n;
        return n;
    }

private:
    QIODevice& FTarget;
    qint64& FRoom;
};

// A disk that fills up inside an append, at any byte of it: the append says so, every step
// before it stays recoverable, and once there is room again the kept step is written first.
TEST_F(Journal, ADiskFullDuringAnAppendLosesNothingJournaledBefore) {
    qint64 firstRecord = 0;
    {
        QTemporaryDir other;
        TQMRecoveryJournal twin(other.path(), Project());
        ASSERT_TRUE(twin.BeginOverFile(FStamp, FProject.ValueCount()));
        ASSERT_TRUE(twin.Append(SessionStep(FProject, 0)));
        ASSERT_TRUE(twin.Append(SessionStep(FProject, 1)));
        firstRecord = twin.File().LastAppendBytes();
    }
    for (qint64 room = 0; room < firstRecord; room += std::max<qint64>(1, firstRecord / 17)) {
        SCOPED_TRACE(room);
        qint64 left = 1 << 20;
        TQMRecoveryJournal journal(Root(), Project());
        journal.File().SetDeviceDecorator(
            [&left](QIODevice& Target) { return std::make_unique<FullDiskDevice>(Target, left); });
        ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
        ASSERT_TRUE(journal.Append(SessionStep(FProject, 0)));
        const qint64 good = journal.File().Size();
        left = room;
        const TQMWriteResult failed = journal.Append(SessionStep(FProject, 1));
        EXPECT_FALSE(failed);
        EXPECT_TRUE(failed.Message().contains(QStringLiteral("No space left on device")))
            << failed.Message().toStdString();
        EXPECT_TRUE(failed.Message().contains(journal.File().FileName()));
        EXPECT_EQ(journal.File().PendingCount(), 1);
        EXPECT_EQ(QFileInfo(journal.File().FileName()).size(), good) << "cut back to the last whole record";
        EXPECT_FALSE(journal.Append(SessionStep(FProject, 2))) << "still full";
        EXPECT_EQ(journal.File().PendingCount(), 2);

        TQMLangProjectDB recovered;
        TQMLangProjectDB expected;
        ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), recovered));
        Expected(1, expected);
        EXPECT_TRUE(SameContent(recovered, expected)) << "what was journaled before stays";

        left = 1 << 20;
        ASSERT_TRUE(journal.Flush());
        EXPECT_EQ(journal.File().PendingCount(), 0);
        ASSERT_TRUE(journal.Append(SessionStep(FProject, 3)));
        ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), recovered));
        Expected(4, expected);
        EXPECT_TRUE(SameContent(recovered, expected)) << "the kept steps, in order, then the next";
        ASSERT_TRUE(journal.Remove());
    }
}

// The shared test device that fails for good: every later append fails too, and the journal on
// disk keeps what it held.
TEST_F(Journal, ADeviceThatNeverRecoversKeepsTheJournalOnDisk) {
    TQMRecoveryJournal journal(Root(), Project());
    journal.File().SetDeviceDecorator(FailAfter(0));
    ASSERT_TRUE(journal.BeginOverFile(FStamp, FProject.ValueCount()));
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(journal.Append(SessionStep(FProject, i)));
    EXPECT_FALSE(journal.Flush());
    TQMLangProjectDB recovered;
    ASSERT_TRUE(LoadRecoveryCopy(OnlyCopy(), recovered));
    EXPECT_TRUE(SameContent(recovered, FProject));
}

// The journal's writer killed at random moments, over and over: while it begins, while it
// writes a step, while it syncs. Each time, recovery gives back every step it had reported
// written, at most one more (the one under way when it was killed), and never a part of one.
TEST_F(Journal, KilledAtRandomMomentsNeverLosesAWrittenStepNorAppliesATornOne) {
    constexpr int kKills = 200;
    std::mt19937 random(20261217);
    int duringAppends = 0;
    std::deque<TQMLangProjectDB> expected(1);
    expected[0].Assign(FProject);
    const auto expectedAfter = [&](std::size_t Steps) -> const TQMLangProjectDB& {
        while (expected.size() <= Steps) {
            expected.emplace_back();
            expected.back().Assign(expected[expected.size() - 2]);
            ApplyStepForTest(SessionStep(FProject, int(expected.size()) - 2), expected.back());
        }
        return expected[Steps];
    };
    for (int kill = 0; kill < kKills; ++kill) {
        SCOPED_TRACE(kill);
        QProcess driver;
        driver.start(QStringLiteral(QM_JOURNAL_KILL_DRIVER),
                     {Root(), Project(), kill % 3 == 0 ? QStringLiteral("copy") : QStringLiteral("file")});
        ASSERT_TRUE(driver.waitForStarted(10000));
        QByteArray said;
        // One kill in four at any moment of the start, the others once the journal has begun.
        if (kill % 4 != 0) {
            while (!said.contains("begun") && driver.state() == QProcess::Running && driver.waitForReadyRead(10000))
                said += driver.readAllStandardOutput();
            ASSERT_TRUE(said.contains("begun")) << said.toStdString();
        }
        std::this_thread::sleep_for(std::chrono::microseconds(random() % 20000));
        driver.kill();
        ASSERT_TRUE(driver.waitForFinished(10000));
        said += driver.readAllStandardOutput();
        ASSERT_FALSE(said.contains("failed")) << said.toStdString();
        qint64 reported = 0;
        for (const QByteArray& line : said.split('\n')) {
            bool number = false;
            const qint64 step = line.toLongLong(&number);
            if (number)
                reported = step + 1;
        }
        duringAppends += reported > 0 ? 1 : 0;

        const std::vector<TQMRecoveryCopy> copies = ListRecoveryCopies(Root());
        ASSERT_LE(copies.size(), 1u);
        if (copies.empty()) {
            EXPECT_EQ(reported, 0);
            continue;
        }
        const TQMRecoveryCopy& copy = copies.front();
        EXPECT_FALSE(copy.InUse);
        if (copy.Damaged) {
            // Only a journal that had not yet begun: its description was never written.
            EXPECT_EQ(reported, 0) << copy.DamageReason.toStdString();
            EXPECT_TRUE(copy.DamageReason.contains(QStringLiteral("has no description")))
                << copy.DamageReason.toStdString();
        } else {
            TQMLangProjectDB recovered;
            const TQMRecoveryResult result = LoadRecoveryCopy(copy, recovered);
            ASSERT_TRUE(result) << result.Message.toStdString();
            EXPECT_GE(copy.JournalSteps, reported) << "a step reported written was lost";
            EXPECT_LE(copy.JournalSteps, reported + 1);
            ASSERT_TRUE(SameContent(recovered, expectedAfter(std::size_t(copy.JournalSteps))));
        }
        ASSERT_TRUE(DiscardRecoveryCopy(copy));
        ASSERT_TRUE(Files().isEmpty()) << Files().join(u' ').toStdString();
    }
    EXPECT_GT(duringAppends, kKills / 2) << "most kills fell among the appends";
    EXPECT_EQ(FileBytes(Project()), ProjectBytes(FProject));
}

} // namespace

namespace {

// A journal whose project file was saved again elsewhere (a string added before the changed ones,
// one changed string gone) still gives what it can, found by the strings' hashes.
TEST_F(Journal, WhatAChangedBaseStillHoldsIsSalvagedByTheStringsHashes) {
    const qint32 misc = 3; // "Misc text"
    const qint32 pen = 6;  // "Pen"
    TQMJournalStep step = TQMJournalStep::OfString(FProject, misc, {QStringLiteral("Verschiedenes"), true, {}});
    step.Strings.push_back(TQMJournalStep::OfString(FProject, pen, {QStringLiteral("Stift"), true, {}}).Strings[0]);
    step.Properties = TQMProjectProperties::Of(FProject);
    step.Properties->LangAuthor = QStringLiteral("Jemand");
    ASSERT_TRUE(InGoneProcess([&] {
        TQMRecoveryJournal journal(Root(), Project());
        return journal.BeginOverFile(FStamp, FProject.ValueCount()) && journal.Append(step);
    }));

    TQMLangProjectDB elsewhere;
    elsewhere.AddValue(QStringLiteral("Menu"), QStringLiteral("New first string"));
    for (qint32 index = 0; index < FProject.ValueCount(); ++index) {
        qint32 g = 0;
        qint32 v = 0;
        ASSERT_TRUE(FProject.FindValue(index, g, v));
        if (index != pen)
            elsewhere.AppendItem(FProject.GetValue(quint32(g))->GroupName,
                                 TQMLangItem(*FProject.GetValue(quint32(g), quint32(v))));
    }
    SaveProject(Project(), elsewhere);

    const TQMRecoveryCopy copy = OnlyCopy();
    ASSERT_TRUE(copy.Damaged);
    TQMLangProjectDB salvaged;
    const TQMSalvageResult result = SalvageRecoveryJournal(copy, salvaged);
    ASSERT_TRUE(result) << result.Message.toStdString();
    EXPECT_EQ(result.Applied, 1);
    EXPECT_EQ(result.Missing, 1);
    TQMLangProjectDB expected;
    expected.Assign(elsewhere);
    expected.FindValue(step.Strings[0].OValueCRC, step.Strings[0].OwnerCRC)->TValue = QStringLiteral("Verschiedenes");
    expected.FindValue(step.Strings[0].OValueCRC, step.Strings[0].OwnerCRC)->IsTranslated = true;
    expected.FindValue(step.Strings[0].OValueCRC, step.Strings[0].OwnerCRC)->Flags = {};
    expected.LangAuthor = QStringLiteral("Jemand");
    EXPECT_TRUE(SameContent(salvaged, expected));

    QFile::remove(Project());
    EXPECT_FALSE(SalvageRecoveryJournal(copy, salvaged));
    EXPECT_EQ(salvaged.ValueCount(), 0);
}

} // namespace
