#pragma once
// One thing the calendar shows in the boxes of the days it covers (the selected date, say): a
// title on a band of its colour, from `begin` to `end`.
#include <cstdint>

#include "runtime/core/Value.h"
#include "runtime/lang/Date.h"

class CalenderContent : public rt::Object {
    RT_OBJECT("diagrams.calender::CalenderContent")
public:
    CalenderContent(rt::Value id, QString title, rt::Ref<rt::Date> begin, rt::Ref<rt::Date> end, uint32_t color)
        : id(std::move(id)), title(std::move(title)), begin(std::move(begin)), end(std::move(end)), color(color) {}

    rt::Value id;
    QString title;
    rt::Ref<rt::Date> begin;
    rt::Ref<rt::Date> end;
    /// 0xRRGGBB of the band.
    uint32_t color = 0;
};
