#pragma once
// Marks the clip of a list's art that is shown instead of the rows when there are none.
#include "runtime/display/MovieClip.h"

class DynamicLinksNoList : public rt::MovieClip {
    RT_OBJECT("Layout::DynamicLinksNoList")
public:
    DynamicLinksNoList();
    explicit DynamicLinksNoList(const rt::Symbol* art) : rt::MovieClip(art) {}
};
