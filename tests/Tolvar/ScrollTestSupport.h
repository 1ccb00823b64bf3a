#pragma once
// A finger on a test stage for the scroller tests: presses, moves and releases in stage
// coordinates, with frames run between moves as a device would.
#include "UtilsTestSupport.h"

namespace utilstest {

class Finger {
public:
    explicit Finger(rt::Stage* stage) : stage_(stage) {}

    void press(double x, double y) {
        x_ = x;
        y_ = y;
        stage_->sendMouseDown(x, y);
    }
    /// One pointer move by (dx, dy), then one frame.
    void move(double dx, double dy) {
        x_ += dx;
        y_ += dy;
        stage_->sendMouseMove(x_, y_);
        frames(1);
    }
    /// `steps` moves of (dx, dy), a frame after each.
    void drag(double dx, double dy, int steps) {
        for (int i = 0; i < steps; ++i) move(dx, dy);
    }
    void release() { stage_->sendMouseUp(x_, y_); }
    /// Press, move and release without any frame between: a tap that travels `travel` px.
    void tap(double x, double y, double travel = 0) {
        press(x, y);
        y_ += travel;
        if (travel != 0) stage_->sendMouseMove(x_, y_);
        release();
    }
    double x() const { return x_; }
    double y() const { return y_; }

private:
    rt::Stage* stage_;
    double x_ = 0, y_ = 0;
};

/// A tall sprite of `rows` rows of `rowHeight`, `width` wide, drawn from its origin down.
inline rt::Ref<rt::Sprite> rowsSprite(int rows, double width = 300, double rowHeight = 50) {
    auto s = rt::make<rt::Sprite>();
    for (int i = 0; i < rows; ++i) {
        s->graphics()->beginFill(i % 2 ? 0xE0E8F0 : 0xFFFFFF);
        s->graphics()->drawRect(0, i * rowHeight, width, rowHeight);
        s->graphics()->endFill();
    }
    return s;
}

}  // namespace utilstest
