#pragma once
// A one-line text field made in code with an embedded font: the search line of the file browser
// and other lines that take their look from the caller rather than from the art. The file browser
// in the engine makes one, so it sits in the engine.
//
//   auto line = rt::make<QVTextField>(0x000000, 30);   // black, 30 units, centred
//   line->setWidth(400);
//
// Its height is that of one line of its format; selection, wrapping and extra lines are off.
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

    /// The format given at construction, also the field's default format.
    rt::Ref<rt::TextFormat> myFormat;
};
