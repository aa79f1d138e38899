#pragma once

#include <QString>

#include <functional>

#include "tests/support/Printers.h"

class QDialog;
class QWidget;

// Runs Action on the modal dialog as soon as its event loop runs, so exec() can be driven from a
// test. Fails the test and closes the dialog when no modal dialog turns up.
void WhenModalShown(std::function<void(QDialog* Dialog)> Action);

// Presses Esc on the control that has the focus in Dialog (or on the dialog itself).
void PressEscape(QDialog* Dialog);
