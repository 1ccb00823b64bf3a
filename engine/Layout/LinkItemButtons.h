#pragma once
// The strip of action buttons under a list row, uncovered as the row slides left. Its timeline
// runs from frame 1 (closed) to its last frame (fully shown) and eases toward the frame that the
// row's slide asks for; what its buttons do is up to the art placed in it, which finds the row's
// record in myLinkData.
#include "runtime/display/MovieClip.h"

class LinkData;

class LinkItemButtons : public rt::MovieClip {
    RT_OBJECT("Layout::LinkItemButtons")
public:
    LinkItemButtons();
    explicit LinkItemButtons(const rt::Symbol* art);

    void setUp(const rt::Ref<LinkData>& link) { myLinkData = link; }
    /// The slide ratio of the row (-1 .. 1): its size chooses the frame to ease toward.
    void setAnimate(double ratio);

    rt::Ref<LinkData> myLinkData;
    unsigned visibleFrame = 1;
    double frameHandler = 1;

private:
    void startEasing();
    void animTimeLine();
    void unLoad();
};
