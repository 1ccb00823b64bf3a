// Rich text: a field's htmlText read and written back, and the shaped rich layout of the same
// HTML into a field whose width the first byte picks.
#include "FuzzTarget.h"
#include "Tolvar/Unicode.h"
#include "runtime/text/TextField.h"
#include "runtime/text/TextFormat.h"

DELMORA_FUZZ_TARGET(richtext) {
    if (input.isEmpty()) return;
    const double width = 40 + uint8_t(input[0]) * 2;
    const QString html = QString::fromUtf8(input.mid(1));

    auto field = rt::make<rt::TextField>();
    field->setDefaultTextFormat(rt::make<rt::TextFormat>(QStringLiteral("B Yekan Regular"), 16, 0x000000).get());
    field->setEmbedFonts(true);
    field->setWidth(width);
    field->setHeight(400);
    field->setMultiline(true);
    field->setWordWrap(true);
    field->setHtmlText(html);
    field->setHtmlText(field->htmlText());

    static Unicode shaper(true);
    shaper.HTMLfastUnicodeOnLines(*field, html);
}
