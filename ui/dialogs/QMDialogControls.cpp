#include "ui/dialogs/QMDialogControls.h"

#include <QLabel>
#include <QPushButton>

QLabel* CreateDialogLabel(const QString& Caption, int X, int Y, QWidget* Parent) {
    auto* label = new QLabel(Caption, Parent);
    // No margin or indent: the text starts at the label's corner, where the layout puts it.
    label->setMargin(0);
    label->setIndent(0);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    label->move(X, Y);
    label->adjustSize();
    return label;
}

QPushButton* CreateDialogButton(const QString& Caption, int X, int Y, QWidget* Parent, int Width, int Height) {
    auto* button = new QPushButton(Caption, Parent);
    button->setGeometry(X, Y, Width, Height);
    return button;
}
