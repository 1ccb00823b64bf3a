#include "QVTextField.h"

#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextFormat.h"

QVTextField::QVTextField(uint32_t color, double size, const QString& font, const QString& align, double leading) {
    myFormat = getTextFormat();
    myFormat->size = size;
    myFormat->font = font;
    myFormat->align = align;
    myFormat->leading = leading;
    // The colour goes into the kept format too, or applying it would paint the text black again.
    myFormat->color = color & 0xFFFFFF;
    setTextColor(color);
    // Measured on a line of digits, which every face draws at its full line height.
    setText(QStringLiteral("1234"));
    setTextFormat(myFormat.get());
    setDefaultTextFormat(myFormat.get());
    setEmbedFonts(true);
    setSelectable(false);
    setMultiline(false);
    setWordWrap(false);
    setHeight(textHeight());
    setText(QString());
}

RT_REGISTER_CLASS(QVTextField, "QVTextField", "rt.text.TextField")
