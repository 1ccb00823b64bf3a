/*
 * Moves text properties between a sparse set, in which null means "not set", and the complete
 * TextStyle that fields and layout work with. applyTo goes from sparse to complete and leaves the
 * target's value wherever the format has null. fromStyle goes the other way and fills every
 * property, and intersect then nulls those on which a further style differs. Calling fromStyle on
 * one style and intersect with others therefore leaves just what they all share. A new property
 * has to be added to each of these methods, to clone and to the field table.
 */
#include "runtime/text/TextFormat.h"

#include <cmath>

#include "runtime/core/FieldTable.h"
#include "runtime/system/ClassRegistry.h"

namespace rt {

TextFormat::TextFormat(const Value& font, const Value& size, const Value& color, const Value& bold, const Value& italic,
                       const Value& underline, const Value& url, const Value& target, const Value& align,
                       const Value& leftMargin, const Value& rightMargin, const Value& indent, const Value& leading)
    : font(font), size(size), color(color), bold(bold), italic(italic), underline(underline), url(url),
      target(target), align(align), leftMargin(leftMargin), rightMargin(rightMargin), indent(indent),
      leading(leading), blockIndent(nullptr) {}

Ref<TextFormat> TextFormat::clone() const {
    // The arguments are matched by position and are all Value, so two swapped ones would still
    // compile.
    auto f = make<TextFormat>(font, size, color, bold, italic, underline, url, target, align, leftMargin, rightMargin,
                              indent, leading);
    // blockIndent is not a constructor parameter, so it has to be copied separately or the clone
    // would lose it.
    f->blockIndent = blockIndent;
    return f;
}

const FieldTable* TextFormat::fieldTable() const {
    // Built on the first call and kept for the rest of the program, so the returned pointer stays
    // valid.
    static const FieldTable table = Fields<TextFormat>(staticClassName())
                                        .field("align", &TextFormat::align)
                                        .field("blockIndent", &TextFormat::blockIndent)
                                        .field("bold", &TextFormat::bold)
                                        .field("color", &TextFormat::color)
                                        .field("font", &TextFormat::font)
                                        .field("indent", &TextFormat::indent)
                                        .field("italic", &TextFormat::italic)
                                        .field("leading", &TextFormat::leading)
                                        .field("leftMargin", &TextFormat::leftMargin)
                                        .field("rightMargin", &TextFormat::rightMargin)
                                        .field("size", &TextFormat::size)
                                        .field("target", &TextFormat::target)
                                        .field("underline", &TextFormat::underline)
                                        .field("url", &TextFormat::url);
    return &table;
}

namespace {

bool isSet(const Value& v) { return !v.isNullish(); }

// A style's empty text reads as "", never as null.
Value textValue(const QString& v) { return v.isNull() ? Value(QStringLiteral("")) : Value(v); }

// A number that is set but reads as NaN ("abc") would poison every measurement after it.
void takeNumber(const Value& v, double& out) {
    // An unset value leaves `out` as it was: a null size applied to a style of size 12 keeps 12.
    if (!isSet(v)) return;
    const double d = v.toNumber();
    if (!std::isnan(d)) out = d;
}

}  // namespace

void TextFormat::applyTo(TextStyle& s) const {
    if (isSet(font)) s.font = font.toString();
    takeNumber(size, s.size);
    // Keeps the low 24 bits, so 0xFF336699 is stored as 0x336699.
    if (isSet(color)) s.color = color.toUint() & 0xFFFFFF;
    if (isSet(bold)) s.bold = bold.toBoolean();
    if (isSet(italic)) s.italic = italic.toBoolean();
    if (isSet(underline)) s.underline = underline.toBoolean();
    if (isSet(url)) s.url = url.toString();
    if (isSet(target)) s.target = target.toString();
    // TextLayout compares align with lower-case words, so "RIGHT" has to become "right" here to
    // have an effect.
    if (isSet(align)) s.align = align.toString().toLower();
    takeNumber(leftMargin, s.leftMargin);
    takeNumber(rightMargin, s.rightMargin);
    takeNumber(indent, s.indent);
    takeNumber(leading, s.leading);
    takeNumber(blockIndent, s.blockIndent);
}

Ref<TextFormat> TextFormat::fromStyle(const TextStyle& s) {
    auto f = make<TextFormat>(textValue(s.font), s.size, Value(s.color), s.bold, s.italic, s.underline,
                              textValue(s.url), textValue(s.target), textValue(s.align),
                              s.leftMargin, s.rightMargin, s.indent, s.leading);
    f->blockIndent = s.blockIndent;
    return f;
}

void TextFormat::intersect(const TextStyle& s) {
    // A property that has become null stays null, so the order of intersect calls does not matter:
    // size 12 against 14 gives null, and a later 12 does not bring it back. The comparison is
    // strict, so each style value is wrapped in the same way as in fromStyle.
    auto keep = [](Value& v, const Value& other) {
        if (isSet(v) && !v.strictEquals(other)) v = nullptr;
    };
    keep(font, textValue(s.font));
    keep(size, s.size);
    keep(color, Value(s.color));
    keep(bold, s.bold);
    keep(italic, s.italic);
    keep(underline, s.underline);
    keep(url, textValue(s.url));
    keep(target, textValue(s.target));
    keep(align, textValue(s.align));
    keep(leftMargin, s.leftMargin);
    keep(rightMargin, s.rightMargin);
    keep(indent, s.indent);
    keep(leading, s.leading);
    keep(blockIndent, s.blockIndent);
}

RT_REGISTER_CLASS(TextFormat, "rt.text::TextFormat", "")

}  // namespace rt
