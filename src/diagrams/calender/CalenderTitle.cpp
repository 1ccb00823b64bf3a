#include "diagrams/calender/CalenderTitle.h"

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

void CalenderTitle::setWidth(double w) { myText->setWidth(w); }

void CalenderTitle::setHeight(double h) { myText->setHeight(h); }
