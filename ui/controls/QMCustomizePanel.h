#pragma once

#include <QFrame>

#include <functional>

using TQMCustomizePanelDrawEvent = std::function<void(QPainter& Canvas)>;

// A panel whose painting can be handed to a handler. With CustomDraw off it paints like a plain
// panel: its background and its caption, centred.
class TQMCustomizePanel : public QFrame {
    Q_OBJECT
public:
    explicit TQMCustomizePanel(QWidget* Parent = nullptr);

    bool CustomDraw() const { return FCustomDraw; }
    void SetCustomDraw(bool Value);
    // With CustomDraw on and no handler the panel paints nothing of its own.
    void SetOnCustomDraw(TQMCustomizePanelDrawEvent Handler);

    QString Caption() const { return FCaption; }
    void SetCaption(const QString& Caption);

protected:
    void paintEvent(QPaintEvent* Event) override;

private:
    bool FCustomDraw = false;
    TQMCustomizePanelDrawEvent FOnCustomDraw;
    QString FCaption;
};

// A title panel painted the way every title bar of the editor is: grey gradient and a centred
// bold caption.
TQMCustomizePanel* CreateTitlePanel(const QString& Caption, QWidget* Parent);
