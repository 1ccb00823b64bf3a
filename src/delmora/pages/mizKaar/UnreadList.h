#pragma once
// The older workbench's strip of counters: one UnreadElement per counter from left to right,
// scrolled sideways inside the art's box; it fades in when it gets counters and stays empty and
// invisible without any.
#include "runtime/display/MovieClip.h"

namespace rt {
class Vector;
}
class ScrollQV;

class UnreadList : public rt::MovieClip {
    RT_OBJECT("delmora.pages.mizKaar::UnreadList")
public:
    UnreadList();
    explicit UnreadList(const rt::Symbol* art);

    /// A vector of DashboardItemModel.
    void setUp(const rt::Ref<rt::Vector>& items);

    double W = 0;
    double H = 0;
    rt::Ref<rt::MovieClip> itemsContainer;
    rt::Ref<ScrollQV> myScroller;
};
