#pragma once
// The desktop window that shows a stage: the stage's kept picture scaled to the window, and
// the window's mouse, touch, wheel, key and focus events turned into the stage's input in stage
// coordinates. Escape stands for the device's back key, Home for its home key and PageUp for
// its page-up key. Focus in and out activate and deactivate the application.
#include <QRasterWindow>
#include <QRect>
#include <vector>

#include "runtime/core/Ref.h"

namespace rt {

class Stage;

class StageWindow : public QRasterWindow {
public:
    explicit StageWindow(Stage* stage);

    /// Shows the areas of the stage's picture that its last frame drew (the picture's pixels).
    void showAreas(const std::vector<QRect>& areas);
    /// The window's size in the display's pixels: what the stage's picture is drawn at when the
    /// window shows the screen smaller than the device's pixels.
    QSize pixelSize() const;
    /// Sizes the window for the stage's screen: the screen's proportions, as large as fits the
    /// desktop.
    void fitToScreen();
    /// The device key code for a desktop key (0 for keys the device has no code for).
    static unsigned keyCodeFor(int qtKey);
    /// The stage point under a window position.
    QPointF toStage(const QPointF& windowPos) const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void touchEvent(QTouchEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    bool event(QEvent* event) override;

private:
    void updateCursor();
    /// With Ctrl held the mouse drags two fingers, mirrored about the stage's centre (a pinch).
    QPointF mirrored(const QPointF& stagePoint) const;

    WeakRef<Stage> stage_;
    bool twoFingers_ = false;
};

}  // namespace rt
