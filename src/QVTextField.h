#pragma once
// A plain one-line text field made in code, with a fixed format: its font, size, alignment and
// leading are set once and it is just tall enough for one line of them. It starts empty.
//
//   auto counter = rt::make<QVTextField>(0x000000, 30, u"B Yekan Regular"_qs, u"center"_qs);
//   counter->setWidth(400);
//   counter->setText(u"12"_qs);
#include "runtime/text/TextField.h"

namespace rt {
class TextFormat;
}

class QVTextField : public rt::TextField {
    RT_OBJECT("QVTextField")
public:
    explicit QVTextField(uint32_t color = 0x000000, double size = 20,
                         const QString& font = QStringLiteral("B Yekan Regular"),
                         const QString& align = QStringLiteral("center"), double leading = 0);

    /// The format given at construction.
    rt::Ref<rt::TextFormat> myFormat;
};
