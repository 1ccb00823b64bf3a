#include "QVTextField.h"

#include "runtime/text/TextFormat.h"

QVTextField::QVTextField(uint32_t color, double size, const QString& font, const QString& align, double leading) {
    myFormat = getTextFormat();
    myFormat->size = size;
    myFormat->font = font;
    myFormat->align = align;
    myFormat->leading = leading;
    setTextColor(color);
    myFormat->color = double(color);
    // The height is measured on a line of sample digits in the field's own format.
    setText(QStringLiteral("1234"));
    setTextFormat(myFormat.get());
    setDefaultTextFormat(myFormat.get());
    setEmbedFonts(true);
    setSelectable(false);
    setMultiline(false);
    setWordWrap(false);
    // One line of that format and the gutter above and below it, so no glyph is cut.
    setHeight(textHeight() + 4);
    setText(QStringLiteral(""));
}
