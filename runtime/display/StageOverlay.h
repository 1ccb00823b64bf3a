#pragma once
// A native view drawn above the stage (a text editor, a web page, a video): it is no part of the
// display list and is never hit-tested. The stage paints overlays over its picture and offers
// them each key first; an overlay that takes a key keeps it from the stage and the application.
#include <QString>

class QPainter;

namespace rt {

class StageOverlay {
public:
    virtual ~StageOverlay() = default;
    /// Paints the overlay; the painter is in stage coordinates.
    virtual void paintOverlay(QPainter& painter) = 0;
    /// A key went down (or up); true when the overlay took it.
    virtual bool overlayKey(unsigned keyCode, unsigned charCode, const QString& text, bool down) { return false; }
};

}  // namespace rt
