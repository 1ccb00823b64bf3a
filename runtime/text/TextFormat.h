#pragma once
// A set of character and paragraph properties, any of which may be null (not set, or mixed over
// a range). Fields take only the properties that are set; getTextFormat answers null for those
// that differ across the range asked about.
//
//   auto f = rt::make<rt::TextFormat>(u"B Yekan Regular"_qs, 20, 0x333333);
//   f->align = rt::TextFormatAlign::RIGHT;
//   field->setDefaultTextFormat(f.get());
#include "runtime/core/Value.h"
#include "runtime/text/TextStyle.h"

namespace rt {

class TextFormat : public Object {
    RT_OBJECT("rt.text::TextFormat")
public:
    explicit TextFormat(const Value& font = nullptr, const Value& size = nullptr, const Value& color = nullptr,
                        const Value& bold = nullptr, const Value& italic = nullptr, const Value& underline = nullptr,
                        const Value& url = nullptr, const Value& target = nullptr, const Value& align = nullptr,
                        const Value& leftMargin = nullptr, const Value& rightMargin = nullptr,
                        const Value& indent = nullptr, const Value& leading = nullptr);

    Value font;         // String
    Value size;         // Number (pixels)
    Value color;        // uint 0xRRGGBB
    Value bold;         // Boolean
    Value italic;       // Boolean
    Value underline;    // Boolean
    Value url;          // String
    Value target;       // String
    Value align;        // one of TextFormatAlign
    Value leftMargin;   // Number
    Value rightMargin;  // Number
    Value indent;       // Number, first line of each paragraph
    Value leading;      // Number, extra space below each line
    Value blockIndent;  // Number

    Ref<TextFormat> clone() const;
    const FieldTable* fieldTable() const override;

    // ---- for the text side ----------------------------------------------------------------------

    /// Writes the properties that are set into `style`.
    void applyTo(TextStyle& style) const;
    /// A format with every property of `style` set.
    static Ref<TextFormat> fromStyle(const TextStyle& style);
    /// Keeps only the properties on which this format and `style` agree; the others become null.
    void intersect(const TextStyle& style);
};

}  // namespace rt
