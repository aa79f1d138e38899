// A long session in one go: a project of 100,000 strings, tens of thousands of steps through the
// tree, typing into hundreds of strings, Find and Go To hundreds of times, a merge and a save.
// Nothing may crash or leak (the sanitizer build runs this too), and the saved file must load
// back to exactly what the window holds. QM_STRESS_SCALE multiplies the amount of work.
#include "files/LoadLangProjectDB.h"
#include "files/SaveLangProjectDB.h"
#include "ui/dialogs/QMFindDialog.h"
#include "ui/main/DBView.h"
#include "ui/main/DBViewModel.h"

#include <QAction>
#include <QTest>
#include <QTextEdit>

#include <random>

#include "UiTestUtil.h"

namespace {

int Scale() {
    bool ok = false;
    const int scale = qEnvironmentVariableIntValue("QM_STRESS_SCALE", &ok);
    return ok && scale > 0 ? scale : 1;
}

// Strings of every kind: paragraph breaks, accelerators, placeholders, flags, repeated texts.
void MakeProject(TQMLangProjectDB& DB, int Count, int FirstNew) {
    DB.LangAuthor = QStringLiteral("Stress");
    DB.LangName = QStringLiteral("Deutsch");
    DB.LangCode = 1031;
    for (int i = 0; i < Count; ++i) {
        const int text = i < FirstNew ? i % (Count / 3) : i; // a third of the texts repeat twice
        const QString native = QStringLiteral("&Item %1 of the %2 menu\rsecond line").arg(text).arg(i % 17);
        const TQMLangFlags flags = TQMLangFlags::fromInt(i % 8);
        DB.AddValue(QStringLiteral("Group %1").arg(i / 100), native, QStringLiteral("Eintrag %1 %%d").arg(text),
                    i % 5 == 0 ? QStringLiteral("note %1").arg(i) : QString(), quint32(text) * 2654435761u,
                    quint32(i % 3), i % 4 == 0, flags);
    }
}

class Stress : public TQMMainformTest {};

TEST_F(Stress, LongSessionOnALargeProject) {
    const int scale = Scale();
    constexpr int kStrings = 100000;
    std::mt19937 rng(20261216);

    TQMLangProjectDB project;
    MakeProject(project, kStrings, kStrings);
    const QString file = FDir.filePath(QStringLiteral("large.qlp"));
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(file, project));

    FForm->show();
    FPrompts.ExpectFile(true, file);
    FForm->MenuOpenClick();
    ASSERT_TRUE(FForm->DBValid());
    ASSERT_EQ(FForm->DB().ValueCount(), kStrings);

    // Walking the tree: mostly forward, with steps back and completions on the way.
    int typed = 0;
    const int steps = 20000 * scale;
    const int typeEvery = steps / (300 * scale);
    for (int step = 0; step < steps; ++step) {
        const unsigned move = rng() % 10;
        if (move < 6)
            FForm->NextStringButtonClick();
        else if (move < 8)
            FForm->PreviousStringButtonClick();
        else
            FForm->ContinueButtonClick();
        if (step % typeEvery != 0)
            continue;
        const pQMLangItem item = FForm->FocusedItem();
        if (item == nullptr)
            continue;
        TypeIntoTranslation(QStringLiteral(" #para x%1").arg(step));
        ASSERT_EQ(item->TValue, TMainform::EditTextToDBText(FForm->TranslationEdit->toPlainText()));
        ASSERT_TRUE(item->TValue.endsWith(QStringLiteral("\rx%1").arg(step)));
        ++typed;
    }
    EXPECT_GE(typed, 250 * scale);
    EXPECT_TRUE(FForm->Modified());

    // Find and Go To, each a few hundred times. Find is opened afresh for every search, so that
    // each starts at the first string.
    int hits = 0;
    for (int i = 0; i < 300 * scale; ++i) {
        FForm->MenuFindClick();
        ASSERT_NE(FForm->FindDialog, nullptr);
        const QString text = QStringLiteral("eintrag %1 ").arg(rng() % 40000);
        FForm->FindDialog->SetSearchText(text);
        emit FForm->FindDialog->findNext(text);
        // A hit is focused; without one the focus stays where it was.
        const pQMLangItem found = FForm->FocusedItem();
        if (found != nullptr && UpperCaseCodeUnits(found->TValue).contains(UpperCaseCodeUnits(text)))
            ++hits;
        FForm->FindDialog->hide();
    }
    EXPECT_GT(hits, 200 * scale);
    for (int i = 0; i < 300 * scale; ++i) {
        const int target = int(rng() % (kStrings + 50)) - 25; // below 1 and past the end too
        FPrompts.ExpectInput(true, QString::number(target));
        FForm->MenuGoToClick();
        const QModelIndex current = FForm->DBView->currentIndex();
        ASSERT_TRUE(current.parent().isValid());
        const int expected = std::clamp(target, 1, kStrings) - 1;
        ASSERT_EQ(FForm->DB().GlobalIndexOf(current.parent().row(), current.row()), expected);
    }

    // A new master with a tenth of new strings, merged into the edited project, then saved.
    TQMLangProjectDB master;
    MakeProject(master, kStrings, kStrings - kStrings / 10);
    const QString masterFile = FDir.filePath(QStringLiteral("master.qlp"));
    ASSERT_TRUE(TQMLangProjectWriter().SaveProjectDB(masterFile, master));
    FPrompts.ExpectQuestion(TQMPrompts::TQMAnswer::Yes);
    FPrompts.ExpectFile(true, masterFile);
    FForm->MenuMergeClick();
    ASSERT_EQ(FForm->DB().ValueCount(), kStrings);
    EXPECT_EQ(FForm->FileName(), file);

    FForm->NextStringButtonClick();
    TypeIntoTranslation(QStringLiteral("after merge"));
    FForm->MenuSaveClick();
    EXPECT_FALSE(FForm->Modified());

    TQMLangProjectDB saved;
    ASSERT_TRUE(TQMLangProjectReader().LoadProjectDB(file, saved));
    const QString difference = ProjectDifference(saved, FForm->DB());
    EXPECT_TRUE(difference.isEmpty()) << difference.toStdString();
    EXPECT_TRUE(FPrompts.AllAnswered());
}

} // namespace
