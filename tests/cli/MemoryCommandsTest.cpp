// qmlang pretranslate, qmlang memory and the glossary in qmlang check. Every test names its
// memory with --memory or points XDG_DATA_HOME at a temporary folder, so the user's own memory is
// never read or written.
#include "cli/QMLangCommands.h"
#include "files/GlossaryFile.h"
#include "files/LoadLangProjectDB.h"

#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "memory/TranslationMemory.h"
#include "tests/cli/CliTestUtil.h"

namespace {

// The memory stats report lists this language as "German (1031)".
constexpr qint32 kGerman = 1031;

// FDir is declared before FDataHome, which is built from a path inside it. The editor's memory
// then lies under share/ in the temporary folder.
class MemoryCommands : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(FDir.isValid()); }
    QString Path(const char* Name) const { return FDir.filePath(QString::fromUtf8(Name)); }
    // A null Translation leaves TValue as AddValue set it, while "" sets it empty. Complete
    // decides whether the string counts as a finished translation.
    static pQMLangItem Add(TQMLangProjectDB& DB, const char* Group, const char* Native, const char* Translation,
                           bool Complete) {
        pQMLangItem item = DB.AddValue(QString::fromUtf8(Group), QString::fromUtf8(Native));
        if (Translation != nullptr)
            item->TValue = QString::fromUtf8(Translation);
        item->IsTranslated = Complete;
        return item;
    }
    // A failed load is recorded with EXPECT, but the test goes on and reads whatever DB holds.
    static void Load(const QString& FileName, TQMLangProjectDB& DB) {
        EXPECT_TRUE(TQMLangProjectReader().LoadProjectDB(FileName, DB));
    }

    QTemporaryDir FDir;
    TQMScopedDataHome FDataHome{FDir.filePath(QStringLiteral("share"))};
};

TEST_F(MemoryCommands, ImportStatsAndExportWorkOnTheEditorsMemoryOrTheOneNamed) {
    TQMLangProjectDB db;
    db.LangCode = kGerman;
    Add(db, "Menu", "Open", "Öffnen", true);
    Add(db, "Menu", "Close", "Schließen", true);
    Add(db, "Menu", "Draft", "Entwurf", false);
    SaveProject(Path("a.qlp"), db);

    // Without --memory, the import goes into the editor's memory. Only the two complete strings
    // are added; the incomplete "Draft" is not counted as added.
    const TQMRun imported = RunInProcess({QStringLiteral("memory"), QStringLiteral("import"), Path("a.qlp")});
    EXPECT_EQ(imported.Exit, kExitOk) << imported.ErrText().toStdString();
    const QString editorMemory = MemoryPath(Path("share/Quillmark/Phrasebench"));
    EXPECT_EQ(imported.OutText(),
              QStringLiteral("Imported 1 file into \"%1\": 2 added, 0 updated, 0 already there or newer, 0 skipped\n")
                  .arg(editorMemory));

    // The per-language line comes last, which is why it is checked with endsWith.
    const TQMRun stats = RunInProcess({QStringLiteral("memory"), QStringLiteral("stats")});
    EXPECT_EQ(stats.Exit, kExitOk);
    EXPECT_TRUE(stats.OutText().startsWith(QStringLiteral("Memory: %1\nEntries: 2\nProjects: 1\n").arg(editorMemory)))
        << stats.OutText().toStdString();
    EXPECT_TRUE(stats.OutText().endsWith(QStringLiteral("  German (1031): 2\n"))) << stats.OutText().toStdString();

    // The exported TMX is imported into a second memory named with --memory, and the same 2
    // entries are added there.
    const TQMRun exported = RunInProcess({QStringLiteral("memory"), QStringLiteral("export"), Path("out.tmx")});
    EXPECT_EQ(exported.Exit, kExitOk) << exported.ErrText().toStdString();
    const TQMRun other = RunInProcess({QStringLiteral("memory"), QStringLiteral("import"), Path("out.tmx"),
                                       QStringLiteral("--memory"), Path("other.sqlite")});
    EXPECT_EQ(other.Exit, kExitOk) << other.ErrText().toStdString();
    EXPECT_TRUE(other.OutText().contains(QStringLiteral(": 2 added,")));

    // The --memory=path form is also accepted. A missing input still fails and reports that
    // nothing was imported.
    const TQMRun bad = RunInProcess({QStringLiteral("memory"), QStringLiteral("import"), Path("missing.tmx"),
                                     QStringLiteral("--memory=") + Path("other.sqlite")});
    EXPECT_EQ(bad.Exit, kExitError);
    EXPECT_TRUE(bad.ErrText().endsWith(QStringLiteral("; nothing was imported\n"))) << bad.ErrText().toStdString();

    // Each of these must fail: no subcommand, import or export with no file, the unknown
    // subcommand "purge", --memory with no value, and --memory given to the top-level stats
    // command.
    for (const QStringList& wrong :
         {QStringList{QStringLiteral("memory")}, QStringList{QStringLiteral("memory"), QStringLiteral("import")},
          QStringList{QStringLiteral("memory"), QStringLiteral("export")},
          QStringList{QStringLiteral("memory"), QStringLiteral("purge")},
          QStringList{QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory")},
          QStringList{QStringLiteral("stats"), Path("a.qlp"), QStringLiteral("--memory"), Path("m")}}) {
        EXPECT_EQ(RunInProcess(wrong).Exit, kExitError) << wrong.join(u' ').toStdString();
    }
}

TEST_F(MemoryCommands, ADamagedMemoryIsReportedAndStartNewKeepsIt) {
    // 4096 bytes of 'x' are not a valid memory, so opening it must fail and point to start-new.
    WriteFile(Path("broken.sqlite"), QByteArray(4096, 'x'));
    const TQMRun stats = RunInProcess(
        {QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"), Path("broken.sqlite")});
    EXPECT_EQ(stats.Exit, kExitError);
    EXPECT_TRUE(stats.ErrText().contains(QStringLiteral("is damaged"))) << stats.ErrText().toStdString();
    EXPECT_TRUE(stats.ErrText().contains(QStringLiteral("qmlang memory start-new")));
    const TQMRun fresh = RunInProcess(
        {QStringLiteral("memory"), QStringLiteral("start-new"), QStringLiteral("--memory"), Path("broken.sqlite")});
    EXPECT_EQ(fresh.Exit, kExitOk) << fresh.ErrText().toStdString();
    // start-new moves the damaged file aside under a ".damaged-" name and then creates a new
    // memory at the original path.
    EXPECT_TRUE(
        fresh.OutText().startsWith(QStringLiteral("Kept the old memory as \"%1.damaged-").arg(Path("broken.sqlite"))));
    // Exactly one file is kept, and it holds the damaged bytes unchanged.
    const QStringList kept = QDir(FDir.path()).entryList({QStringLiteral("broken.sqlite.damaged-*")});
    ASSERT_EQ(kept.size(), 1);
    EXPECT_EQ(ReadFile(FDir.filePath(kept.front())), QByteArray(4096, 'x'));
    EXPECT_EQ(RunInProcess({QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"),
                            Path("broken.sqlite")})
                  .Exit,
              kExitOk);
}

// Sources are old.qlp (given with --from) and the memory m.sqlite. Each project string is filled
// from the first source that has it complete. Strings that are already complete or marked
// do-not-translate are left alone.
TEST_F(MemoryCommands, PretranslateFillsFromOldProjectsAndTheMemory) {
    TQMLangProjectDB old;
    old.LangCode = kGerman;
    Add(old, "Menu", "Open", "Öffnen", true);
    Add(old, "Tools", "Brush", "Pinsel", true);
    Add(old, "Tools", "Draft", "Entwurf", false); // not complete: no source
    SaveProject(Path("old.qlp"), old);

    TQMLangProjectDB memoryProject;
    memoryProject.LangCode = kGerman;
    Add(memoryProject, "Other", "Pen", "Stift", true);
    Add(memoryProject, "Menu", "Open", "Aufmachen", true);
    SaveProject(Path("memory.qlp"), memoryProject);
    // Both memory strings are complete, so both go into m.sqlite. "Aufmachen" competes with
    // old.qlp's "Öffnen" for "Open".
    ASSERT_EQ(RunInProcess({QStringLiteral("memory"), QStringLiteral("import"), Path("memory.qlp"),
                            QStringLiteral("--memory"), Path("m.sqlite")})
                  .Exit,
              kExitOk);

    TQMLangProjectDB project;
    project.LangCode = kGerman;
    Add(project, "Menu", "Open", nullptr, false);
    // The empty translation still counts as unfilled, so "Brush" is filled from old.qlp.
    Add(project, "Tools", "Brush", "", false);
    Add(project, "Tools", "Pen", nullptr, false);
    Add(project, "Tools", "Draft", nullptr, false);
    Add(project, "Tools", "Done", "Fertig", true);
    // This do-not-translate string has the same native text as the memory's "Pen" entry. It shows
    // that such strings are skipped.
    project.AddValue(QStringLiteral("Tools"), QStringLiteral("Pen"), lfDontTranslate, QString());
    SaveProject(Path("p.qlp"), project);

    const TQMRun run =
        RunInProcess({QStringLiteral("pretranslate"), Path("p.qlp"), Path("out.qlp"), QStringLiteral("--from"),
                      Path("old.qlp"), QStringLiteral("--memory"), Path("m.sqlite")});
    EXPECT_EQ(run.Exit, kExitOk) << run.ErrText().toStdString();
    // Three strings are filled. Open and Brush come from old.qlp and Pen from the memory. Draft
    // has no complete source and Done is already complete.
    EXPECT_EQ(run.OutText(),
              QStringLiteral("Filled 3 strings: 2 from %1, 1 from the memory \"%2\" (not marked complete)\n")
                  .arg(Path("old.qlp"), Path("m.sqlite")));
    TQMLangProjectDB out;
    Load(Path("out.qlp"), out);
    EXPECT_EQ(out.GetValue(0, 0)->TValue, QStringLiteral("Öffnen")) << "the projects come before the memory";
    EXPECT_FALSE(out.GetValue(0, 0)->IsTranslated);
    EXPECT_EQ(out.GetValue(1, 0)->TValue, QStringLiteral("Pinsel"));
    EXPECT_EQ(out.GetValue(1, 1)->TValue, QStringLiteral("Stift"));
    // Draft had no complete source anywhere, so its text still reads "Draft", its native text.
    EXPECT_EQ(out.GetValue(1, 2)->TValue, QStringLiteral("Draft"));
    EXPECT_EQ(out.GetValue(1, 4)->TValue, QStringLiteral("Pen")) << "do-not-translate untouched";

    // --complete marks them; --from alone leaves the editor's memory out.
    const TQMRun complete = RunInProcess({QStringLiteral("pretranslate"), Path("p.qlp"), Path("out2.qlp"),
                                          QStringLiteral("--from"), Path("old.qlp"), QStringLiteral("--complete")});
    // Without --memory, only the two strings from old.qlp are filled, and --complete marks them as
    // translated.
    EXPECT_EQ(complete.Exit, kExitOk) << complete.ErrText().toStdString();
    EXPECT_EQ(complete.OutText(),
              QStringLiteral("Filled 2 strings: 2 from %1 (marked complete)\n").arg(Path("old.qlp")));
    TQMLangProjectDB out2;
    Load(Path("out2.qlp"), out2);
    EXPECT_TRUE(out2.GetValue(0, 0)->IsTranslated);
    // The editor's memory file was never created, which shows that --from alone did not touch it.
    EXPECT_FALSE(QFile::exists(MemoryPath(Path("share/Quillmark/Phrasebench"))));

    // The output may not be the project, a missing source fails, and nothing is written then.
    EXPECT_EQ(RunInProcess({QStringLiteral("pretranslate"), Path("p.qlp"), Path("p.qlp"), QStringLiteral("--from"),
                            Path("old.qlp")})
                  .Exit,
              kExitError);
    // A missing --from source makes the run fail, and out3.qlp must not exist afterwards.
    EXPECT_EQ(RunInProcess({QStringLiteral("pretranslate"), Path("p.qlp"), Path("out3.qlp"), QStringLiteral("--from"),
                            Path("nope.qlp")})
                  .Exit,
              kExitError);
    EXPECT_FALSE(QFile::exists(Path("out3.qlp")));
}

// The native texts differ by their "one"/"two" prefix, so no entry is shared. 6000 entries are
// expected only if neither import loses the other's writes.
TEST_F(MemoryCommands, TwoProcessesImportingAtOnceLoseNothing) {
    // Two projects of many strings each, imported by two qmlang processes started together.
    for (const char* name : {"one", "two"}) {
        TQMLangProjectDB db;
        db.LangCode = kGerman;
        for (int i = 0; i < 3000; ++i) {
            const QByteArray native = QByteArray(name) + " text " + QByteArray::number(i);
            Add(db, "G", native.constData(), "Übersetzung", true);
        }
        SaveProject(Path(name) + QStringLiteral(".qlp"), db);
    }
    QProcess first;
    QProcess second;
    // Both programs are started before either is waited on, so their imports into shared.sqlite
    // overlap. Each is then given up to 120000 ms to finish.
    for (const auto& [process, name] : {std::pair{&first, "one.qlp"}, std::pair{&second, "two.qlp"}})
        process->start(QStringLiteral(QMLANG_PATH), {QStringLiteral("memory"), QStringLiteral("import"), Path(name),
                                                     QStringLiteral("--memory"), Path("shared.sqlite")});
    for (QProcess* process : {&first, &second}) {
        ASSERT_TRUE(process->waitForFinished(120000));
        EXPECT_EQ(process->exitCode(), kExitOk) << process->readAllStandardError().toStdString();
    }
    const TQMRun stats = RunBinary(
        {QStringLiteral("memory"), QStringLiteral("stats"), QStringLiteral("--memory"), Path("shared.sqlite")});
    EXPECT_TRUE(stats.OutText().contains(QStringLiteral("\nEntries: 6000\n"))) << stats.OutText().toStdString();
}

// When the project has no glossary beside it, the glossary check finds nothing and the run exits
// OK.
TEST_F(MemoryCommands, CheckUsesTheGlossaryBesideTheProject) {
    TQMLangProjectDB db;
    Add(db, "G", "Merge layer", "Schicht zusammenführen", true);
    Add(db, "G", "Layer opacity", "Ebenendeckkraft", true);
    SaveProject(Path("p.qlp"), db);
    const QStringList check{QStringLiteral("check"), Path("p.qlp"), QStringLiteral("--checks"),
                            QStringLiteral("glossary")};
    EXPECT_EQ(RunInProcess(check).Exit, kExitOk) << "no glossary, no findings";

    // The term "layer" must be translated as "Ebene". "Ebenendeckkraft" contains it, but "Schicht
    // zusammenführen" does not, so exactly one warning is reported and the run exits with
    // kExitFindings.
    ASSERT_TRUE(
        SaveGlossary(GlossaryPath(Path("p.qlp")), {{QStringLiteral("layer"), QStringLiteral("Ebene"), QString()}}).Ok);
    const TQMRun run = RunInProcess(check);
    EXPECT_EQ(run.Exit, kExitFindings);
    EXPECT_EQ(run.OutText(),
              QStringLiteral("String-1: glossary: the glossary term 'layer' is not translated as 'Ebene'\n"
                             "2 strings checked, 1 findings (0 errors, 1 warnings): 1 glossary\n"));

    WriteFile(GlossaryPath(Path("p.qlp")), "term,translation\n\"layer,Ebene\n");
    const TQMRun damaged = RunInProcess(check);
    EXPECT_EQ(damaged.Exit, kExitOk);
    EXPECT_EQ(damaged.ErrText(), QStringLiteral("qmlang: warning: %1:2: a quoted field that is never closed; checking "
                                                "without the glossary\n")
                                     .arg(GlossaryPath(Path("p.qlp"))));
}

} // namespace
