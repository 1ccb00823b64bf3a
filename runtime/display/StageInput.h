#pragma once
// The stage's pointer and touch handling: finds the object under a point, keeps track of the
// pressed object, the object under the pointer and the fingers down, and sends the mouse and
// touch events in the original's order.
//
// Hit rules: the topmost object whose drawn content (fills of any alpha, bitmaps, text boxes)
// lies under the point; invisible objects and masks take nothing and masks clip; an object with
// mouseEnabled false lets the point through to what lies below (its children may still take
// it); a container with mouseChildren false takes the hits of all its descendants. Shapes and
// bitmaps take hits for their container; with nothing under the point the stage is the target.
#include <vector>

#include "runtime/core/Ref.h"
#include "runtime/display/Point.h"

namespace rt {

class InteractiveObject;
class Stage;

class StageInput {
public:
    explicit StageInput(Stage& stage) : stage_(stage) {}

    /// The topmost object that takes the pointer at this stage point (the stage when none).
    InteractiveObject* targetAt(double x, double y) const;

    void mouseDown(double x, double y);
    void mouseMove(double x, double y);
    void mouseUp(double x, double y);
    void wheel(double x, double y, int delta);
    void touchBegin(int id, double x, double y);
    void touchMove(int id, double x, double y);
    void touchEnd(int id, double x, double y);

    bool hasPointer() const { return hasPointer_; }
    Point pointer() const { return pointer_; }
    InteractiveObject* over() const;

    /// The mouse is the primary touch point, with this id.
    static constexpr int mouseTouchID = 0;

private:
    struct Touch {
        int id;
        WeakRef<InteractiveObject> pressed;
        bool primary;
    };

    void primaryDown(int id, double x, double y);
    void primaryMove(int id, double x, double y, bool pressed);
    void primaryUp(int id, double x, double y);
    void movePointer(double x, double y);
    void sendMouse(InteractiveObject* target, const QString& type, double x, double y, bool bubbles = true,
                   InteractiveObject* related = nullptr, int delta = 0);
    void sendTouch(InteractiveObject* target, const QString& type, int id, bool primary, double x, double y);
    Touch* findTouch(int id);

    Stage& stage_;
    Point pointer_;
    bool hasPointer_ = false;
    bool buttonDown_ = false;
    WeakRef<InteractiveObject> pressed_;
    WeakRef<InteractiveObject> over_;
    std::vector<Touch> touches_;
};

}  // namespace rt
