#pragma once

#include <QFrame>

#include <functional>

using TQMCustomizeBevelDrawEvent = std::function<void(QPainter& Canvas)>;

// A bevel (a framed area) whose painting can be handed to a handler; unlike a plain bevel it
// reports mouse clicks.
class TQMCustomizeBevel : public QFrame {
    Q_OBJECT
public:
    explicit TQMCustomizeBevel(QWidget* Parent = nullptr);

    bool CustomDraw() const { return FCustomDraw; }
    void SetCustomDraw(bool Value);
    void SetOnCustomDraw(TQMCustomizeBevelDrawEvent Handler);

signals:
    void clicked();
    void mousePressed(QMouseEvent* Event);
    void mouseReleased(QMouseEvent* Event);
    void mouseMoved(QMouseEvent* Event);

protected:
    void paintEvent(QPaintEvent* Event) override;
    void mousePressEvent(QMouseEvent* Event) override;
    void mouseReleaseEvent(QMouseEvent* Event) override;
    void mouseMoveEvent(QMouseEvent* Event) override;

private:
    bool FCustomDraw = false;
    TQMCustomizeBevelDrawEvent FOnCustomDraw;
};
