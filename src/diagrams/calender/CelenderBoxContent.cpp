/*
 * Stacks the contents as equal bands that together fill the given area, drawing the colours on its
 * own graphics and adding a label per band as a child.
 */
#include "diagrams/calender/CelenderBoxContent.h"

#include "Tolvar/UnicodeStatic.h"
#include "diagrams/calender/CalenderConstants.h"
#include "diagrams/calender/CalenderText.h"
#include "runtime/display/Graphics.h"

CelenderBoxContent::CelenderBoxContent(double width, double height, const CalenderContents& contents) {
    const size_t k = contents.contents.size();
    // Leaving here also keeps the division below from dividing by zero.
    if (k == 0) return;
    // Three contents in a height of 52.5 get bands of 17.5, starting at 0, 17.5 and 35.
    const double bandH = height / double(k);
    for (size_t i = 0; i < k; ++i) {
        const CalenderContent& content = *contents.contents[i];
        const double y = bandH * double(i);
        graphics()->beginFill(content.color, 1);
        graphics()->drawRect(0, y, width, bandH);
        graphics()->endFill();
        auto text = rt::make<CalenderText>(CalenderConstants::Color_content_text, CalenderConstants::Font_size_contents,
                                           CalenderConstants::Font_contents_name, QStringLiteral("center"),
                                           CalenderConstants::LineSpacing_content_box);
        text->setWidth(width);
        // Replaces the one-line height the label gave itself with that of the band.
        text->setHeight(bandH);
        text->setY(y);
        addChild(text.get());
        UnicodeStatic::fastUnicodeOnLines(*text, content.title, false);
    }
}
