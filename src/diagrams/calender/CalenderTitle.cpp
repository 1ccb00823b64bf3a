#include "diagrams/calender/CalenderTitle.h"

#include <algorithm>

#include "Tolvar/TextPutter.h"
#include "diagrams/calender/CalenderConstants.h"

CalenderTitle::CalenderTitle()
    : myText(rt::make<CalenderText>(CalenderConstants::Color_TitleText, CalenderConstants::Font_size_titles,
                                    QStringLiteral("B Yekan Bold Bold"), QStringLiteral("center"), 0)) {
    addChild(myText.get());
}

void CalenderTitle::setText(const QString& text) {
    TextPutter::OnButton(myText.get(), text, true, true, true, false, 0, false);
}

void CalenderTitle::setWidth(double w) {
    // A little room on both sides, so that the long names of neighbouring columns ("چهار شنبه",
    // "پنج شنبه"), shrunk to fit, never touch.
    const double gap = std::min(columnGap, w / 6);
    myText->setX(gap);
    myText->setWidth(w - 2 * gap);
}

void CalenderTitle::setHeight(double h) { myText->setHeight(h); }
