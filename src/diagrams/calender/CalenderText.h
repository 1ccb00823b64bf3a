#pragma once
// The one-line, centred label every part of the calendar writes with: its format set once, its
// height that of one line of digits.
#include <QString>
#include <cstdint>

#include "runtime/text/TextField.h"

class CalenderText : public rt::TextField {
    RT_OBJECT("diagrams.calender::CalenderText")
public:
    explicit CalenderText(uint32_t color = 0, double size = 20, const QString& font = QStringLiteral("B Yekan Bold Bold"),
                          const QString& align = QStringLiteral("center"), double leading = 0);

    rt::Ref<rt::TextFormat> myFormat;
};
