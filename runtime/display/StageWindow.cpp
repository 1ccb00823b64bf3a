/*
 * Connects a Qt window with a stage in both directions. For output, showAreas marks the changed
 * parts of the window and paintEvent later draws the stage's last picture there. For input, the
 * pointer handlers map the window position through toStage and pass it on inside guarded, while
 * keys are translated by keyCodeFor. The stage is held weakly, so drawing falls back to white and
 * input is dropped once it is gone. twoFingers_ links a Ctrl press to its later moves and release.
 */
#include "runtime/display/StageWindow.h"

#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTouchEvent>
#include <QWheelEvent>
#include <algorithm>

#include "runtime/core/Error.h"
#include "runtime/display/RenderThread.h"
#include "runtime/display/Stage.h"
#include "runtime/system/Log.h"
#include "runtime/system/KeyboardEvent.h"
#include "runtime/system/NativeApplication.h"

namespace rt {

namespace {
// Touch points of a touch screen get ids above the mouse's, which is the primary point.
constexpr int firstScreenTouchID = 1;
// Kept far from the screen's touch ids, which count up from firstScreenTouchID, so the mirrored
// finger is not mistaken for a real one.
constexpr int mirroredFingerID = 1000;

// Input reaches listeners from Qt's event loop, which must not see an exception: an error a
// listener throws is reported and the program goes on, as on the device.
template <class F>
void guarded(F&& f) {
    try {
        f();
    } catch (const Error& e) {
        trace(QStringLiteral("Error in an input listener: ") + e.toString());
    }
}
}  // namespace

StageWindow::StageWindow(Stage* stage) : stage_(stage) {
    setTitle(QGuiApplication::applicationDisplayName().isEmpty() ? QStringLiteral("Delmora")
                                                                 : QGuiApplication::applicationDisplayName());
    // Needs stage_, which the initialiser has set by now; without a stage the window keeps its
    // size.
    fitToScreen();
}

void StageWindow::fitToScreen() {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const int w = stage->fullScreenWidth(), h = stage->fullScreenHeight();
    // With no screen known, the stage's own size stands in for the desktop.
    QRect avail = screen() ? screen()->availableGeometry() : QRect(0, 0, w, h);
    // Leave room for the window frame; never enlarge beyond the device's pixels.
    double k = std::min({1.0, avail.width() * 0.95 / w, avail.height() * 0.9 / h});
    // A 1000 x 2000 stage on a 2000 x 1000 desktop gives min(1, 1.9, 0.45), so the window is 450 x
    // 900. The lower bound of 1 keeps the window from becoming empty.
    resize(std::max(1, int(w * k)), std::max(1, int(h * k)));
}

// A 450 x 900 window at a pixel ratio of 1.5 gives 675 x 1350.
QSize StageWindow::pixelSize() const { return (QSizeF(size()) * devicePixelRatio()).toSize(); }

void StageWindow::showAreas(const std::vector<QRect>& areas) {
    Ref<Stage> stage = stage_.lock();
    if (!stage || areas.empty() || stage->frameImage().isNull()) return;
    // Picture pixels to window pixels, widened to whole pixels so smoothing at the edges shows.
    const QSize picture = stage->frameImage().size();
    // With a picture 1000 wide in a window 450 wide, kx is 0.45: an area from x 10 to 15 maps to
    // 4.5 to 6.75, is aligned to 4 to 7 and widened to 3 to 8.
    const double kx = double(width()) / picture.width(), ky = double(height()) / picture.height();
    for (const QRect& a : areas)
        update(QRectF(a.x() * kx, a.y() * ky, a.width() * kx, a.height() * ky).toAlignedRect().adjusted(-1, -1, 1, 1));
}

QPointF StageWindow::toStage(const QPointF& windowPos) const {
    Ref<Stage> stage = stage_.lock();
    // Also keeps the divisions below from meeting a window of zero size; the position then comes
    // back unchanged.
    if (!stage || width() <= 0 || height() <= 0) return windowPos;
    // First to the device's screen pixels, then back through the stage's screen matrix. In a
    // window 450 wide for a screen of 1000, x 90 becomes 200, and under a plain scale of 2 that is
    // stage x 100.
    const QPointF device(windowPos.x() * stage->fullScreenWidth() / width(),
                         windowPos.y() * stage->fullScreenHeight() / height());
    return stage->screenMatrix().toQTransform().inverted().map(device);
}

QPointF StageWindow::mirrored(const QPointF& p) const {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return p;
    const QPointF centre(stage->stageWidth() / 2.0, stage->stageHeight() / 2.0);
    // On a 400 x 600 stage the point (100, 200) is mirrored to (300, 400).
    return 2 * centre - p;
}

void StageWindow::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    Ref<Stage> stage = stage_.lock();
    // The picture of the last frame; the painter's clip keeps to the areas that changed. The
    // picture is opaque, so it replaces what the window showed rather than being blended over it.
    // Copied on the drawing thread, where the painter makes it in line rather than handing it out
    // in parts.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // White until the stage has drawn its first frame. The lambda holds p and stage by reference,
    // so it must finish before this method returns.
    if (!stage || stage->frameImage().isNull()) p.fillRect(QRect(0, 0, width(), height()), Qt::white);
    else RenderThread::run([&] { p.drawImage(QRect(0, 0, width(), height()), stage->frameImage()); });
}

void StageWindow::updateCursor() {
    Ref<Stage> stage = stage_.lock();
    setCursor(stage && stage->pointerOverButton() ? Qt::PointingHandCursor : Qt::ArrowCursor);
}

void StageWindow::mousePressEvent(QMouseEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const QPointF p = toStage(event->position());
    guarded([&] { stage->sendMouseDown(p.x(), p.y()); });
    // Ctrl is read only at the press, so letting go of the key during the drag does not lift the
    // second finger. The mouse press has already gone out, which lets it become the primary point.
    twoFingers_ = event->modifiers() & Qt::ControlModifier;
    if (twoFingers_) {
        const QPointF m = mirrored(p);
        // Guarded separately from the mouse press, so an error in one listener does not hold back
        // the other point.
        guarded([&] { stage->sendTouchBegin(mirroredFingerID, m.x(), m.y()); });
    }
}

void StageWindow::mouseMoveEvent(QMouseEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const QPointF p = toStage(event->position());
    guarded([&] { stage->sendMouseMove(p.x(), p.y()); });
    if (twoFingers_) {
        const QPointF m = mirrored(p);
        guarded([&] { stage->sendTouchMove(mirroredFingerID, m.x(), m.y()); });
    }
    // Done after the move is sent, so the stage answers for the new position.
    updateCursor();
}

void StageWindow::mouseReleaseEvent(QMouseEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const QPointF p = toStage(event->position());
    // The mirrored finger lifts first, while the mouse is still down, in the reverse order of the
    // press.
    if (twoFingers_) {
        const QPointF m = mirrored(p);
        guarded([&] { stage->sendTouchEnd(mirroredFingerID, m.x(), m.y()); });
        twoFingers_ = false;
    }
    guarded([&] { stage->sendMouseUp(p.x(), p.y()); });
}

// An angle of 120 gives 3 lines and -120 gives -3; the integer division drops any remainder.
void StageWindow::wheelEvent(QWheelEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const QPointF p = toStage(event->position());
    // A notch of the wheel is 120 units; the device reports three lines per notch.
    guarded([&] { stage->sendMouseWheel(p.x(), p.y(), event->angleDelta().y() / 40); });
}

void StageWindow::touchEvent(QTouchEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    for (const QEventPoint& point : event->points()) {
        const QPointF p = toStage(point.position());
        // Qt's point 0 becomes touch 1, as id 0 belongs to the mouse.
        const int id = firstScreenTouchID + point.id();
        guarded([&] {
            switch (point.state()) {
            case QEventPoint::Pressed: stage->sendTouchBegin(id, p.x(), p.y()); break;
            case QEventPoint::Updated: stage->sendTouchMove(id, p.x(), p.y()); break;
            case QEventPoint::Released: stage->sendTouchEnd(id, p.x(), p.y()); break;
            // Fingers that rest while others move are listed in the event too, but send nothing.
            default: break;
            }
        });
    }
    // Qt can make mouse events out of a touch that nobody accepts, which would report the same
    // finger twice.
    event->accept();
}

unsigned StageWindow::keyCodeFor(int key) {
    switch (key) {
    case Qt::Key_Escape: return Keyboard::BACK;
    case Qt::Key_Home: return Keyboard::HOME;
    case Qt::Key_PageUp: return Keyboard::PAGE_UP;
    case Qt::Key_PageDown: return Keyboard::PAGE_DOWN;
    case Qt::Key_Backspace: return Keyboard::BACKSPACE;
    case Qt::Key_Tab: return Keyboard::TAB;
    // The main and the keypad Enter key share one code.
    case Qt::Key_Return:
    case Qt::Key_Enter: return Keyboard::ENTER;
    case Qt::Key_Space: return Keyboard::SPACE;
    case Qt::Key_Left: return Keyboard::LEFT;
    case Qt::Key_Up: return Keyboard::UP;
    case Qt::Key_Right: return Keyboard::RIGHT;
    case Qt::Key_Down: return Keyboard::DOWN;
    case Qt::Key_Menu: return Keyboard::MENU;
    case Qt::Key_Search: return Keyboard::SEARCH;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    default: break;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return unsigned(key);  // 65 .. 90, as the device's codes
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return unsigned(key);  // 48 .. 57
    // F5, for example, gives 112 + 4 = 116.
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return unsigned(112 + (key - Qt::Key_F1));
    // The key handlers still send a key with code 0, along with its character and text.
    return 0;
}

void StageWindow::keyPressEvent(QKeyEvent* event) {
    Ref<Stage> stage = stage_.lock();
    if (!stage) return;
    const QString text = event->text();
    // The first UTF-16 unit of the text, or 0 for keys that produce none.
    const unsigned charCode = text.isEmpty() ? 0 : text.at(0).unicode();
    guarded([&] { stage->sendKeyDown(keyCodeFor(event->key()), charCode, text); });
}

void StageWindow::keyReleaseEvent(QKeyEvent* event) {
    Ref<Stage> stage = stage_.lock();
    // While a key is held, Qt repeats releases as well as presses. Dropping the repeated releases
    // gives the stage many key downs but one key up, at the real release.
    if (!stage || event->isAutoRepeat()) return;
    const QString text = event->text();
    const unsigned charCode = text.isEmpty() ? 0 : text.at(0).unicode();
    guarded([&] { stage->sendKeyUp(keyCodeFor(event->key()), charCode, text); });
}

void StageWindow::focusInEvent(QFocusEvent*) {
    guarded([] { NativeApplication::nativeApplication()->activate(); });
}

void StageWindow::focusOutEvent(QFocusEvent*) {
    guarded([] { NativeApplication::nativeApplication()->deactivate(); });
}

bool StageWindow::event(QEvent* event) {
    // The event still goes on to the base class afterwards, which also routes the other events to
    // the handlers above.
    if (event->type() == QEvent::Close) NativeApplication::nativeApplication()->exit(0);
    return QRasterWindow::event(event);
}

}  // namespace rt
