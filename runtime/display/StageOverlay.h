#pragma once
// A native view drawn above the stage (a text editor, a web page, a video): it is no part of the
// display list and is never hit-tested. The stage paints overlays over its picture and offers
// them each key and each pointer or finger first, the topmost overlay first; an overlay that
// takes one keeps it from the stage and the application, as a native view over the screen does.
#include <QString>

#include "runtime/display/Rectangle.h"

class QPainter;

namespace rt {

enum class OverlayPointerPhase { Down, Move, Up, Wheel };

class StageOverlay {
public:
    virtual ~StageOverlay() = default;
    /// Paints the overlay; the painter is in stage coordinates.
    virtual void paintOverlay(QPainter& painter) = 0;
    /// The stage area the overlay paints in (nothing outside it), in stage coordinates; anywhere
    /// on the screen unless told.
    virtual Rectangle overlayArea() const { return Rectangle(-1e6, -1e6, 2e6, 2e6); }
    /// A key went down (or up); true when the overlay took it.
    virtual bool overlayKey(unsigned keyCode, unsigned charCode, const QString& text, bool down) { return false; }
    /// The mouse (point 0) or a finger went down, moved or came up at a stage point, or the wheel
    /// turned by `delta` steps there; true when the overlay took it. An overlay that took a press
    /// should also take that point's moves and release, wherever they happen.
    virtual bool overlayPointer(OverlayPointerPhase phase, int pointID, double x, double y, int delta) { return false; }

protected:
    /// The overlay's picture changed: the stage paints it again on its next frame.
    void repaintOverlay();

private:
    friend class Stage;
    friend class StageFrame;
    bool repaintDue_ = true;
};

}  // namespace rt
