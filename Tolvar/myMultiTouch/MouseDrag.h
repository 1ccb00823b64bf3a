#pragma once
// Turns a quick horizontal press-and-release anywhere on the stage into "next" or "previous" for
// the areas registered with it. Only the average horizontal speed between press and release
// counts: a drag to the left faster than the threshold calls `next`, one to the right calls
// `previous`; every registration whose area holds the release point (or that has no area) reacts.
//
//   MouseDrag::setUp(stage, 0.7);
//   MouseDrag::addFunctions([this] { showNext(); }, [this] { showPrevious(); }, pictureArea);
#include <functional>
#include <optional>

namespace rt {
class Rectangle;
class Stage;
}  // namespace rt

class MouseDrag {
public:
    using Callback = std::function<void()>;

    /// Speed threshold in px per ms (0.5 until the first setUp).
    static double mouseDragDelta;

    /// The first call listens on the stage for presses and releases; every call sets the
    /// threshold. Later stages are ignored while the first lives; registrations are kept.
    static void setUp(rt::Stage* stage, double speedThreshold = 0.7);
    /// Appends a registration; note that the function for a leftward swipe comes first. No area
    /// reacts anywhere.
    static void addFunctions(Callback next, Callback previous, const std::optional<rt::Rectangle>& area);
    /// Drops every registration; the stage listeners stay.
    static void reset();

private:
    friend class SwipeWatcher;
    static void mouseDragStarted();
    static void mouseDragStopd();
};
