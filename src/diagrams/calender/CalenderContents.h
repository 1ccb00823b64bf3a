#pragma once
// The contents known to a calendar, in the order they were added.
//
//   auto marks = rt::make<CalenderContents>();
//   marks->addContent(rt::Value(0), Lang::t("selected_date"), day, day, 0xFFFFFF);
//   calendar->updateCalendetContents(marks);
#include <vector>

#include "diagrams/calender/CalenderContent.h"

class CalenderContents : public rt::Object {
    RT_OBJECT("diagrams.calender::CalenderContents")
public:
    std::vector<rt::Ref<CalenderContent>> contents;

    void addContent(const rt::Value& id, const QString& title, const rt::Ref<rt::Date>& begin,
                    const rt::Ref<rt::Date>& end, uint32_t color = 0) {
        contents.push_back(rt::make<CalenderContent>(id, title, begin, end, color));
    }
};
