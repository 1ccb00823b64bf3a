#include "diagrams/calender/CalenderTitle.h"

#include <algorithm>

#include "Tolvar/TextPutter.h"
#include "diagrams/calender/CalenderConstants.h"

CalenderTitle::CalenderTitle()
    : myText(rt::make<CalenderText>(CalenderConstants::Color_TitleText, CalenderConstants::Font_size_titles,
                                    QStringLiteral("B Yekan Bold Bold"), QStringLiteral("center"), 0)),
      holder(rt::make<rt::MovieClip>()) {
    holder->addChild(myText.get());
    addChild(holder.get());
    rowHeight = myText->height();
}

double CalenderTitle::room() const {
    // A little room on both sides, so that the long names of neighbouring columns ("چهار شنبه",
    // "پنج شنبه"), shrunk to fit, never touch.
    return std::max(1.0, columnWidth - 2 * std::min(columnGap, columnWidth / 6));
}

void CalenderTitle::setText(const QString& text) {
    name = text;
    // Measured once at full size, unscaled and without a picture.
    myText->setScaleX(1);
    myText->setScaleY(1);
    myText->setWidth(room());
    TextPutter::OnButton(myText.get(), name, true, false, true, false, 0, false);
    fullWidth = myText->textWidth() + 10;
    drawAtScale(fittingScale());
}

double CalenderTitle::fittingScale() const { return fullWidth > 0 ? std::min(1.0, room() / fullWidth) : 1; }

void CalenderTitle::drawAtScale(double scale) {
    scale = std::min(scale, fittingScale());
    myText->setScaleX(1);
    myText->setScaleY(1);
    // A field of `scale` times the name's width makes the filler shrink the name to it.
    myText->setWidth(scale >= 1 ? room() : scale * fullWidth);
    TextPutter::OnButton(myText.get(), name, true, true, true, false, 0, false);
    holder->setX((columnWidth - myText->width()) / 2);
}

void CalenderTitle::setWidth(double w) {
    columnWidth = w;
    myText->setWidth(room());
    holder->setX((columnWidth - room()) / 2);
}

void CalenderTitle::setHeight(double h) {
    rowHeight = h;
    myText->setHeight(h);
}
