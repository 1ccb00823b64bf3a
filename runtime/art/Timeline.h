#pragma once
// A symbol's timeline at work in one instance: it is told of every frame the playhead enters and
// puts the frame's children in place. A part that lives on from one frame to the next keeps its
// object (and its identity); one whose frames end is taken off; one whose frames begin is made
// and put at its depth among the art's other children. Parts with keyframes move to their
// properties at each frame, until code changes one of those properties itself: from then on the
// part is the code's, as a timeline stops animating an object that a script has moved.
#include <vector>

#include "runtime/art/ArtPart.h"
#include "runtime/core/Ref.h"

namespace rt {

class DisplayObject;
class DisplayObjectContainer;
class Symbol;

class Timeline {
public:
    Timeline(const Symbol& symbol, DisplayObjectContainer& target);

    /// Puts frame `frame`'s children in place.
    void show(int frame);

private:
    struct Slot {
        WeakRef<DisplayObject> object;
        bool alive = false;        // the part lived on the frame shown last
        bool byCode = false;       // code has moved it; the keys no longer apply
        ArtProps applied;          // what the keys last set, read back from the object
        double intrinsicX = 1, intrinsicY = 1;
    };

    void place(size_t index, DisplayObject* object);
    void apply(size_t index, int frame);

    const Symbol& symbol_;
    DisplayObjectContainer& target_;
    std::vector<Slot> slots_;
};

}  // namespace rt
