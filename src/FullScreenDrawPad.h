#pragma once
// The full-screen drawing editor: one clip of the main art, laid over the whole application area
// and hidden until a small drawing pad (or a referral drawn with the pen) hands it a paper
// colour, a background and the current drawing. The user draws at full size and taps the done
// (or the minimise) button; the caller's callback then takes the drawing back with export_.
// While it is open the screen does not turn.
//
//   FullScreenDrawPad::edit(0xFFFFFF, background, drawing, [pad] {
//       pad->takeBack(FullScreenDrawPad::export_(false, false));
//   });
//
// The one instance registers itself when the main art makes it; the main class tells it the
// application area (setUp) whenever the stage is fitted.
#include <functional>

#include "popForm/PopButton.h"
#include "runtime/core/Value.h"
#include "runtime/display/MovieClip.h"
#include "runtime/display/Point.h"
#include "runtime/display/Rectangle.h"

namespace rt {
class BitmapData;
class MouseEvent;
}  // namespace rt
class DrawPad;

class FullScreenDrawPad : public rt::MovieClip {
    RT_OBJECT("FullScreenDrawPad")
public:
    FullScreenDrawPad();
    explicit FullScreenDrawPad(const rt::Symbol* art);

    /// Places the editor over `area` (main-clip coordinates); the pad's area ends above the done
    /// button.
    static void setUp(const rt::Rectangle& area);
    /// Opens the editor with a new pad (any pad still kept is dropped first). `background` and
    /// `lastDrawing` are what a DrawPad accepts.
    static void edit(uint32_t paperColor, const rt::Value& background = rt::Value::null(),
                     const rt::Value& lastDrawing = rt::Value::null(), std::function<void()> onDone = {});
    /// The pad's drawing (DrawPad::export_); null when there is no pad.
    static rt::Ref<rt::BitmapData> export_(bool crop = true, bool withBackground = true);
    /// Where the last export's picture lies in the pad's paper.
    static rt::Point exportPlace();
    /// Closes the editor and drops the pad.
    static void hide();
    /// The one instance, null when none is on the main art.
    static FullScreenDrawPad* instance() { return ME.lock().get(); }

    bool autoOriented = false;
    rt::Ref<rt::MovieClip> backMC;
    /// The done button: the editor's first pop-up button.
    rt::Ref<PopButton> doneMC;
    rt::Ref<rt::MovieClip> minMC;
    rt::Rectangle rect;
    rt::Ref<DrawPad> myDrawPad;
    std::function<void()> onDone;

private:
    void itsReadyToExport(rt::MouseEvent& event);
    void resetOriented();
    void bindDoneButton();
    void setDoneCaption(const QString& caption);

    static rt::WeakRef<FullScreenDrawPad> ME;
};
