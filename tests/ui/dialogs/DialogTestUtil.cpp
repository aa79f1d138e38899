/*
 * Drives modal dialogs from tests. WhenModalShown queues a zero-delay timer before exec() starts
 * its loop. TryAction then looks for a visible active modal dialog on each pass and retries up to
 * 50 times. If none turns up, it fails the test and rejects any hidden one. PressEscape sends Esc
 * to the focused control.
 */
#include "DialogTestUtil.h"

#include <QApplication>
#include <QDialog>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

void TryAction(std::function<void(QDialog*)> Action, int AttemptsLeft) {
    auto* dialog = qobject_cast<QDialog*>(QApplication::activeModalWidget());
    if (dialog && dialog->isVisible()) {
        Action(dialog);
        return;
    }
    if (AttemptsLeft == 0) {
        ADD_FAILURE() << "no modal dialog was shown";
        if (dialog)
            dialog->reject();
        return;
    }
    // Each retry goes back through the event loop, so exec() has a chance to show the dialog in
    // between.
    QTimer::singleShot(0, qApp, [Action = std::move(Action), AttemptsLeft] { TryAction(Action, AttemptsLeft - 1); });
}

} // namespace

void WhenModalShown(std::function<void(QDialog* Dialog)> Action) {
    QTimer::singleShot(0, qApp, [Action = std::move(Action)] { TryAction(Action, 50); });
}

void PressEscape(QDialog* Dialog) {
    QWidget* target = Dialog->focusWidget() ? Dialog->focusWidget() : Dialog;
    QTest::keyClick(target, Qt::Key_Escape);
}
