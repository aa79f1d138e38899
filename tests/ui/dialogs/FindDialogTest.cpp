/*
 * Checks the non-modal find dialog: one text field and two buttons, and findNext carrying the
 * typed text from both the button and Return. It also checks that empty text cannot be searched,
 * and that Execute emits shown only when the dialog was hidden, keeping the text and the position
 * across closes.
 */
#include "ui/dialogs/QMFindDialog.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class FindDialogTest : public ::testing::Test {
protected:
    TQMFindDialog Dialog;
    // The spies connect when the fixture is built, so their counts start at zero in each test and
    // include every Execute in it.
    QSignalSpy Shown{&Dialog, &TQMFindDialog::shown};
    QSignalSpy Found{&Dialog, &TQMFindDialog::findNext};
};

TEST_F(FindDialogTest, OffersOnlyTextFindNextAndCancel) {
    EXPECT_FALSE(Dialog.isModal());
    EXPECT_EQ(Dialog.findChildren<QLineEdit*>().size(), 1);
    EXPECT_EQ(Dialog.findChildren<QPushButton*>().size(), 2);
    EXPECT_TRUE(Dialog.findChildren<QCheckBox*>().isEmpty());
    EXPECT_TRUE(Dialog.findChildren<QRadioButton*>().isEmpty());
    EXPECT_EQ(Dialog.FindNextBtn->text(), QStringLiteral("&Find Next"));
    EXPECT_EQ(Dialog.CancelBtn->text(), QStringLiteral("Cancel"));
}

TEST_F(FindDialogTest, FindNextSendsTheTextAndStaysOpen) {
    Dialog.Execute();
    QTest::keyClicks(Dialog.FindEdit, QStringLiteral("abc"));
    Dialog.FindNextBtn->click();
    // Return in the edit must emit findNext as the button does; the second "abc" also shows the
    // first search did not clear the field.
    QTest::keyClick(Dialog.FindEdit, Qt::Key_Return);
    ASSERT_EQ(Found.size(), 2);
    EXPECT_EQ(Found[0][0].toString(), QStringLiteral("abc"));
    EXPECT_EQ(Found[1][0].toString(), QStringLiteral("abc"));
    EXPECT_TRUE(Dialog.isVisible());
}

TEST_F(FindDialogTest, EmptyTextCannotBeSearched) {
    Dialog.Execute();
    EXPECT_FALSE(Dialog.FindNextBtn->isEnabled());
    // With empty text, Return must emit nothing, just as the button is disabled.
    QTest::keyClick(Dialog.FindEdit, Qt::Key_Return);
    EXPECT_TRUE(Found.isEmpty());
    QTest::keyClicks(Dialog.FindEdit, QStringLiteral("a"));
    EXPECT_TRUE(Dialog.FindNextBtn->isEnabled());
}

// Opening starts a new search (shown), bringing an open dialog to the front does not; closing
// keeps the search text for the next opening.
TEST_F(FindDialogTest, OpeningSignalsAndTextIsKept) {
    Dialog.Execute();
    EXPECT_EQ(Shown.size(), 1);
    Dialog.SetSearchText(QStringLiteral("Datei"));
    Dialog.Execute();
    EXPECT_EQ(Shown.size(), 1);

    Dialog.CancelBtn->click();
    EXPECT_FALSE(Dialog.isVisible());
    Dialog.Execute();
    EXPECT_EQ(Shown.size(), 2);
    EXPECT_EQ(Dialog.SearchText(), QStringLiteral("Datei"));

    // Esc hides the dialog as Cancel does; neither emits findNext, which the last check confirms.
    QTest::keyClick(Dialog.FindEdit, Qt::Key_Escape);
    EXPECT_FALSE(Dialog.isVisible());
    Dialog.Execute();
    EXPECT_EQ(Shown.size(), 3);
    EXPECT_EQ(Dialog.SearchText(), QStringLiteral("Datei"));
    EXPECT_TRUE(Found.isEmpty());
}

TEST_F(FindDialogTest, KeepsItsPlaceWhenOpenedAgain) {
    Dialog.Execute();
    Dialog.move(Dialog.pos() + QPoint(40, 30));
    const QPoint moved = Dialog.pos();
    // Hidden, not destroyed; the next Execute must show the dialog at the moved position rather
    // than a fresh one.
    Dialog.hide();
    Dialog.Execute();
    EXPECT_EQ(Dialog.pos(), moved);
}

} // namespace
