#pragma once
// The contents shown in one day box: one band per content, top to bottom in list order, each
// filled with the content's colour and carrying its title.
#include "diagrams/calender/CalenderContents.h"
#include "runtime/display/MovieClip.h"

class CelenderBoxContent : public rt::MovieClip {
    RT_OBJECT("diagrams.calender::CelenderBoxContent")
public:
    CelenderBoxContent(double width, double height, const CalenderContents& contents);
};
