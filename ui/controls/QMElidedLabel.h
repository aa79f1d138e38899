#pragma once

#include <QFrame>
#include <QString>

// One line of text that fits whatever width it is given: a text too long is cut with "..." in
// the middle and shown whole as the tool tip. Unlike a QLabel it asks for the width of its text
// but does with less, down to none, so a long message cannot push the controls beside it out of a
// status bar.
class TQMElidedLabel : public QFrame {
    Q_OBJECT
public:
    explicit TQMElidedLabel(QWidget* Parent = nullptr);

    void SetText(const QString& Text);
    QString Text() const { return FText; }
    // Never narrower than its text: what must be read whole, the bar gives room to first.
    void SetKeepWhole(bool Keep);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    QString FText;
    bool FKeepWhole = false;
};
