/*
 * Checks the welcome dialog. Its memo must hold exactly the form's own fourteen welcome lines,
 * stay read-only, unwrapped and without a vertical scroll bar, and ignore typing. ShowWelcome must
 * write back through its bool argument the inverse of the tick box, however the dialog is closed.
 * The last test registers a handler with WhenModalShown before calling ShowWelcome, and that
 * handler ticks and closes the dialog the call opens.
 */
#include "ui/dialogs/WelcomeFormUnit.h"

#include <QCheckBox>
#include <QPlainTextEdit>
#include <QTest>

#include <functional>
#include <gtest/gtest.h>

#include "DialogTestUtil.h"

namespace {

TEST(WelcomeFormTest, ShowsTheNotesLineByLine) {
    TWelcomeForm form;
    const QStringList lines = form.Memo->toPlainText().split(u'\n');
    // Asserted rather than expected: with fewer lines, the indexing below, up to lines[13], would
    // run past the list.
    ASSERT_EQ(lines.size(), 14);
    EXPECT_EQ(lines, TWelcomeForm::WelcomeLines());
    EXPECT_EQ(lines[0], QStringLiteral("Welcome to the Quillmark Language Editor."));
    for (const int empty : {1, 2, 4, 10})
        EXPECT_TRUE(lines[empty].isEmpty()) << "line " << empty + 1;
    EXPECT_TRUE(lines[5].endsWith(QStringLiteral("these "))) << "line 6 ends with one blank";
    EXPECT_EQ(lines[6], QStringLiteral("  blanks."));
    EXPECT_EQ(lines[13], QStringLiteral("- Green: New strings by the merge command."));
    EXPECT_TRUE(form.Memo->isReadOnly());
    EXPECT_EQ(form.Memo->lineWrapMode(), QPlainTextEdit::NoWrap);
    EXPECT_EQ(form.Memo->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(form.ShowWelcomeBox->text(), QStringLiteral("Dont't show this dialog at startup"));
    EXPECT_EQ(form.ShowWelcomeBox->geometry(), QRect(6, 254, 460, 17));
}

TEST(WelcomeFormTest, MemoCannotBeEdited) {
    TWelcomeForm form;
    form.show();
    const QString before = form.Memo->toPlainText();
    form.Memo->setFocus();
    QTest::keyClicks(form.Memo, QStringLiteral("xyz"));
    QTest::keyClick(form.Memo, Qt::Key_Delete);
    EXPECT_EQ(form.Memo->toPlainText(), before);
}

// The box says "don't show", the preference says "show": one is always the other's inverse, and
// the box is taken back however the dialog is closed.
TEST(WelcomeFormTest, BoxIsTheInverseOfThePreference) {
    const struct {
        const char* Name;
        bool Before;
        bool Toggle;
        std::function<void(QDialog*)> Close;
        bool After;
    } cases[] = {
        {"shown at start-up, ticked, Esc", true, true, [](QDialog* d) { PressEscape(d); }, false},
        {"shown at start-up, untouched, Esc", true, false, [](QDialog* d) { PressEscape(d); }, true},
        {"not shown at start-up, untouched, close box", false, false, [](QDialog* d) { d->close(); }, false},
        {"not shown at start-up, unticked, close box", false, true, [](QDialog* d) { d->close(); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        // Starts as the preference before the dialog opens. ShowWelcome takes it by reference, so
        // its value afterwards is what the dialog wrote back.
        bool welcomeDialog = c.Before;
        WhenModalShown([&c](QDialog* d) {
            auto* form = static_cast<TWelcomeForm*>(d);
            EXPECT_EQ(form->ShowWelcomeBox->isChecked(), !c.Before);
            if (c.Toggle)
                QTest::mouseClick(form->ShowWelcomeBox, Qt::LeftButton, {}, QPoint(6, 8));
            c.Close(d);
        });
        TWelcomeForm::ShowWelcome(nullptr, welcomeDialog);
        // After is Before with the tick toggled: true and ticked gives false, false and unticked
        // gives true.
        EXPECT_EQ(welcomeDialog, c.After);
    }
}

} // namespace
