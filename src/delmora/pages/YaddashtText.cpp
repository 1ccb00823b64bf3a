/*
 * Turns note records into bitmaps by filling one reusable clip and drawing it. setUp0 fits the
 * clip to the page width and belongs before the first setUp, whose bitmap takes its size from the
 * clip. Each setUp overwrites the fields and returns a new bitmap, so earlier pictures stay as
 * they were.
 */
#include "delmora/pages/YaddashtText.h"

#include <algorithm>
#include <cmath>

#include "Obj.h"
#include "UnicodeStatic.h"
#include "diagrams/calender/MyShamsi.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/display/BitmapData.h"
#include "runtime/lang/Date.h"
#include "runtime/text/TextField.h"

YaddashtText::YaddashtText() : YaddashtText(rt::Symbol::of<YaddashtText>()) {}

YaddashtText::YaddashtText(const rt::Symbol* art) : rt::MovieClip(art) {
    dateTF = Obj::get<rt::TextField>(QStringLiteral("date_txt"), this);
    senderTF = Obj::get<rt::TextField>(QStringLiteral("sender_txt"), this);
    contentTF = Obj::get<rt::TextField>(QStringLiteral("content_txt"), this);
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), this);
    back2MC = Obj::get<rt::MovieClip>(QStringLiteral("back2_mc"), this);
    setVisible(false);
}

void YaddashtText::setUp0(double width) {
    // The growth is measured from the present background, so a repeated call with the same width
    // adds nothing. For a 600 wide card on a 900 page it is 300: each field grows by 100, the
    // sender moves by 100, the date by 200, and the text stays in place.
    deltaW = width - backMC->width();
    for (rt::TextField* f : {contentTF.get(), senderTF.get(), dateTF.get()}) f->setWidth(f->width() + deltaW / 3);
    senderTF->setX(senderTF->x() + deltaW / 3);
    dateTF->setX(dateTF->x() + 2 * deltaW / 3);
    backMC->setWidth(backMC->width() + deltaW);
    back2MC->setWidth(back2MC->width() + deltaW);
}

QString YaddashtText::dateText(const rt::Value& value) {
    const rt::Ref<rt::Date> date = value.isObject() ? value.as<rt::Date>() : nullptr;
    // A date object can exist and still hold no valid time, which shows as NaN; it is treated like
    // a missing date.
    if (!date || std::isnan(date->time())) return QStringLiteral("");
    const rt::Ref<MyShamsi> d = MyShamsi::miladiToShamsi(*date);
    // The month counts from zero, hence the added one: month 0 is written as 1.
    return UnicodeStatic::arabicNumber(QStringLiteral("%1/%2/%3 %4:%5")
                                           .arg(d->fullYear)
                                           .arg(d->month + 1)
                                           .arg(d->date)
                                           .arg(d->hours)
                                           .arg(d->minutes));
}

rt::Ref<rt::BitmapData> YaddashtText::setUp(const rt::Value& note) {
    for (rt::TextField* f : {dateTF.get(), senderTF.get(), contentTF.get()}) {
        f->setText(QStringLiteral(""));
        // The height is reset so that a long earlier note cannot decide the height of this card.
        f->setHeight(1);
    }
    const rt::Value sender = note[QStringLiteral("CreaterName")];
    const rt::Value text = note[QStringLiteral("Text")];
    UnicodeStatic::fastUnicodeOnLines(*dateTF, dateText(note[QStringLiteral("CreateDateTime")]), true);
    UnicodeStatic::fastUnicodeOnLines(*senderTF, sender.isNullish() ? QStringLiteral("") : sender.toString(), true);
    UnicodeStatic::fastUnicodeOnLines(*contentTF, text.isNullish() ? QStringLiteral("") : text.toString(), true);
    // This must come before the bitmap is made, because the clip's height sets the bitmap's.
    // Fields 20, 20 and 75 high give a background of 75.
    backMC->setHeight(std::max({dateTF->height(), senderTF->height(), contentTF->height()}));
    auto picture = rt::make<rt::BitmapData>(int(width()), int(height()), true, 0xFFFFFFFF);
    // The card itself is hidden; draw it as if shown.
    setVisible(true);
    picture->draw(this);
    setVisible(false);
    return picture;
}

RT_REGISTER_CLASS(YaddashtText, "delmora.pages.YaddashtText", "rt.display.MovieClip")
