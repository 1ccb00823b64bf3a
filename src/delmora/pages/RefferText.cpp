/*
 * Fills one clip with a referral and returns a picture of it, so the same clip can serve many
 * referrals in turn. The constructor records the art's sizes; setUp widens the clip once, then on
 * each call clears, fills, measures and draws it, in that order, since the picture's size follows
 * from the background height set just before.
 */
#include "delmora/pages/RefferText.h"

#include <algorithm>

#include "Constants.h"
#include "Obj.h"
#include "UnicodeStatic.h"
#include "delmora/pages/ReferralText.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/display/BitmapData.h"
#include "runtime/text/TextField.h"
#include "webService/types/LetterReferDetailModel.h"

RefferText::RefferText() : RefferText(rt::Symbol::of<RefferText>()) {}

RefferText::RefferText(const rt::Symbol* art) : rt::MovieClip(art) {
    penIconMC = Obj::get<rt::MovieClip>(QStringLiteral("pen_icon_mc"), this);
    dateContainerMC = Obj::get<rt::MovieClip>(QStringLiteral("date_txt"), this);
    // The date field sits inside a clip of the same name: setUp moves the clip but measures the
    // field.
    if (dateContainerMC) dateTF = Obj::get<rt::TextField>(QStringLiteral("date_txt"), dateContainerMC.get());
    senderTF = Obj::get<rt::TextField>(QStringLiteral("sender_txt"), this);
    receiverTF = Obj::get<rt::TextField>(QStringLiteral("receiver_txt"), this);
    rowTF = Obj::get<rt::TextField>(QStringLiteral("row_txt"), this);
    contentTF = Obj::get<rt::TextField>(QStringLiteral("content_txt"), this);
    back1MC = Obj::get<rt::MovieClip>(QStringLiteral("back1_mc"), this);
    // The date field's height in the art serves as the starting height of the text fields on each
    // call.
    minHeight = dateTF ? dateTF->height() : 0;
    defaultWidth = back1MC ? back1MC->width() : 0;
    if (dateTF) {
        dateTF->setMultiline(true);
        dateTF->setWordWrap(false);
    }
}

// An empty address counts as no drawing, just like null.
bool RefferText::hasImage(const LetterReferDetailModel& referral) { return !referral.PenImageUrl.isEmpty(); }

QString RefferText::getImage(const LetterReferDetailModel& referral) { return Constants::createImage(rt::Value(referral.PenImageUrl)); }

rt::Ref<rt::BitmapData> RefferText::setUp(const LetterReferDetailModel& m, double rowWidth) {
    // The shift is relative, so repeating it would push the parts further right each time. Art 500
    // wide and a row of 620 give 120: the listed parts move by that much and the content field
    // widens by it.
    if (!resized) {
        const double dW = rowWidth - defaultWidth;
        back1MC->setWidth(rowWidth);
        for (rt::DisplayObject* o : {static_cast<rt::DisplayObject*>(rowTF.get()), static_cast<rt::DisplayObject*>(dateContainerMC.get()),
                                     static_cast<rt::DisplayObject*>(senderTF.get()), static_cast<rt::DisplayObject*>(receiverTF.get()),
                                     static_cast<rt::DisplayObject*>(penIconMC.get())})
            o->setX(o->x() + dW);
        contentTF->setWidth(contentTF->width() + dW);
        resized = true;
    }
    penIconMC->setVisible(false);
    // The clip still holds the previous referral. Without this a pen referral would show the text
    // of the one before, and old heights would count in the measurement below.
    for (rt::TextField* f : {dateTF.get(), senderTF.get(), receiverTF.get(), contentTF.get(), rowTF.get()}) f->setText(QStringLiteral(""));
    for (rt::TextField* f : {dateTF.get(), senderTF.get(), receiverTF.get(), contentTF.get()}) f->setHeight(minHeight);

    // Date and time on two lines; a referral the server gave no date shows none.
    QString date = m.ReceiveDateStandard.isNull() ? QStringLiteral("") : UnicodeStatic::arabicNumber(m.ReceiveDateStandard);
    // Each space becomes a line break, so a date, one space and a time give two lines.
    date.replace(QLatin1Char(' '), QLatin1Char('\n'));
    UnicodeStatic::fastUnicodeOnLines(*dateTF, date, true);
    UnicodeStatic::fastUnicodeOnLines(*senderTF, m.ContactNameSender, true);
    UnicodeStatic::fastUnicodeOnLines(*receiverTF, m.ContactNameReceiver, true);
    // The icon wins: a referral with both a drawing and a text shows no text.
    if (hasImage(m)) penIconMC->setVisible(true);
    else if (!m.ReferText.isNull()) UnicodeStatic::fastUnicodeOnLines(*contentTF, ReferralText::plain(m.ReferText), true);

    // The largest of the sums sets the height: 60 from the date and 140 from the content give at
    // least 140. The content counts by the lines it really holds, not by its field's height.
    back1MC->setHeight(std::max({dateContainerMC->y() + dateTF->height(), contentTF->y() + contentTF->textHeight(),
                                 senderTF->y() + senderTF->height(), senderTF->y() + receiverTF->height()}));
    rowTF->setText(UnicodeStatic::arabicNumber(QString::number(m.RowNumber)));

    // Sized from the clip only after the background has its new height, with fractions of a pixel
    // cut off. Each call returns a new bitmap.
    auto picture = rt::make<rt::BitmapData>(int(width()), int(height()), false, 0xFFFFFF);
    // The clip is made visible just for the drawing and then gets its former state back, so a
    // hidden clip stays hidden on the page.
    const bool shown = visible();
    setVisible(true);
    picture->draw(this);
    setVisible(shown);
    return picture;
}

RT_REGISTER_CLASS(RefferText, "delmora.pages.RefferText", "rt.display.MovieClip")
