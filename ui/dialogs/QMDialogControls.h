#pragma once

#include <QString>

class QLabel;
class QPushButton;
class QWidget;

// Small helpers that place the dialogs' controls at their fixed pixel positions.

// A label whose top-left corner is at (X, Y) and whose size follows its text.
QLabel* CreateDialogLabel(const QString& Caption, int X, int Y, QWidget* Parent);
// A button of the dialogs' standard size, 88 x 21 unless given.
QPushButton* CreateDialogButton(const QString& Caption, int X, int Y, QWidget* Parent, int Width = 88, int Height = 21);
