/*
 * Sets up a single-line label by building its format, then measuring sample digits to fix its
 * height.
 */
#include "diagrams/calender/CalenderText.h"

#include "runtime/text/TextFormat.h"

CalenderText::CalenderText(uint32_t color, double size, const QString& font, const QString& align, double leading) {
    myFormat = defaultTextFormat();
    myFormat->size = rt::Value(size);
    myFormat->font = rt::Value(font);
    myFormat->align = rt::Value(align);
    myFormat->leading = rt::Value(leading);
    myFormat->color = rt::Value(double(color));
    setDefaultTextFormat(myFormat.get());
    setTextColor(color);
    // The sample gives textHeight something to measure; it is cleared once the height is taken,
    // and the default format remains for later text.
    setText(QStringLiteral("1234"));
    setTextFormat(myFormat.get());
    setEmbedFonts(true);
    setSelectable(false);
    setMultiline(false);
    setWordWrap(false);
    setHeight(textHeight());
    setText(QString());
}
