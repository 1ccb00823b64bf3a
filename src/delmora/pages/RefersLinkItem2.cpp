/*
 * Lays out one referral row: stretches its parts to the list's width, fills in names, date and
 * number, then shows either the text or the pen drawing. Text is measured at once, so the row
 * grows inside setUp; a drawing has no height until it has loaded, so updateBackHeight grows the
 * row later and announces the change. setUp adds to the parts' current positions and sizes, so it
 * counts on finding them as the art placed them.
 */
#include "delmora/pages/RefersLinkItem2.h"

#include "Lang.h"
#include "Obj.h"
#include "UnicodeStatic.h"
#include "appManager/displayContentElemets/LightImage.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "contents/LinkData.h"
#include "Layout/DynamicLinks.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/ReferralText.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/types/LetterReferDetailModel.h"

RefersLinkItem2::RefersLinkItem2() : RefersLinkItem2(rt::Symbol::of<RefersLinkItem2>()) {}

RefersLinkItem2::RefersLinkItem2(const rt::Symbol* art) : LinkItem(art, false, true) { findParts(); }

void RefersLinkItem2::findParts() {
    senderImage = Obj::get<LightImage>(QStringLiteral("sender_image_mc"), this);
    receiverImage = Obj::get<LightImage>(QStringLiteral("receiver_image_mc"), this);
    senderName = Obj::get<TitleText>(QStringLiteral("sender_name_mc"), this);
    receiverName = Obj::get<TitleText>(QStringLiteral("receiver_name_mc"), this);
    dateMC = Obj::get<TitleText>(QStringLiteral("date_mc"), this);
    rowMC = Obj::get<TitleText>(QStringLiteral("row_mc"), this);
    backMC = Obj::get<rt::MovieClip>(QStringLiteral("background_mc"), this);
    chipMC = Obj::get<rt::MovieClip>(QStringLiteral("chip_mc"), this);
    referTextMC = Obj::get<TitleText>(QStringLiteral("refer_mc"), this);
    // Measured before anything is stretched, as the base for the width difference in setUp.
    artWidth_ = backMC ? backMC->width() : 0;
}

QString RefersLinkItem2::dateLine(const QString& receiveDateStandard) {
    // Covers null as well as an empty text; without it the row would show the words for "sent"
    // with no date.
    if (receiveDateStandard.isEmpty()) return QStringLiteral("");
    return UnicodeStatic::arabicNumber(receiveDateStandard) + QLatin1Char(' ') + UnicodeStatic::convert(Lang::t(QStringLiteral("sent_at")), false, false);
}

void RefersLinkItem2::setUp(const rt::Ref<LinkData>& link) {
    myLinkData = link;
    selectedrefer = link ? link->dynamicData.ref<LetterReferDetailModel>() : nullptr;
    // Without a referral the row stays as the art drew it.
    if (!selectedrefer) return;
    const LetterReferDetailModel& r = *selectedrefer;

    // The row stretches from its art's width to the list's.
    const double deltaW = myParentWidth - artWidth_;
    // The sender's picture and the row number move right, while the parts in the loop keep their x
    // and widen. Art 600 wide in a list 720 wide gives 120, so a name 400 wide becomes 520. The
    // receiver's picture stays where it is.
    senderImage->setX(senderImage->x() + deltaW);
    rowMC->setX(rowMC->x() + deltaW);
    for (rt::DisplayObject* part : {static_cast<rt::DisplayObject*>(senderName.get()), static_cast<rt::DisplayObject*>(receiverName.get()),
                                    static_cast<rt::DisplayObject*>(dateMC.get()), static_cast<rt::DisplayObject*>(referTextMC.get()),
                                    static_cast<rt::DisplayObject*>(backMC.get()), static_cast<rt::DisplayObject*>(chipMC.get())})
        if (part) part->setWidth(part->width() + deltaW);

    dateMC->setUp(dateLine(r.ReceiveDateStandard), false, false, 1, true);
    if (!r.ReceiverImage().isNull()) receiverImage->setUp(r.ReceiverImage());
    if (!r.SenderImage().isNull()) senderImage->setUp(r.SenderImage());
    senderName->setUp(Lang::label(QStringLiteral("ferestande")) + r.ContactNameSender, true, true, 1, true);
    receiverName->setUp(Lang::label(QStringLiteral("girande")) + r.ContactNameReceiver, true, true, 1, true);
    rowMC->setUp(UnicodeStatic::arabicNumber(QString::number(r.RowNumber)), false, false, 1, true);

    // A drawing takes precedence: when there is one, the referral's text is not shown.
    if (r.penImage().isNull()) {
        // Taken before the text is set, so that only the growth is passed on: a field going from
        // 40 to 90 makes the background 50 taller and lowers the date by 50.
        const double h0 = referTextMC->height();
        referTextMC->setUpMultiline(ReferralText::plain(r.ReferText), true, 0);
        const double grown = referTextMC->height() - h0;
        backMC->setHeight(backMC->height() + grown);
        dateMC->setY(dateMC->y() + grown);
        return;
    }
    preLoaderMC = rt::make<PreLoaderDM>();
    preLoaderMC->setX(referTextMC->x() + referTextMC->width() / 2);
    preLoaderMC->setY(referTextMC->y());
    addChild(preLoaderMC.get());
    myPenImage = rt::make<LightImage>(static_cast<const rt::Symbol*>(nullptr), 0x000000, 0);
    myPenImage->setX(referTextMC->x());
    myPenImage->setY(referTextMC->y());
    addChild(myPenImage.get());
    // Attached before the load starts, so a picture that completes at once is not missed.
    myPenImage->addEventListener(rt::Event::COMPLETE, this, &RefersLinkItem2::updateBackHeight);
    myPenImage->setUp(r.penImage(), true, referTextMC->width(), -1, 0, 0, true);
}

// Runs once per drawing: the listener goes first, because a second completion would add the
// picture's height again.
void RefersLinkItem2::updateBackHeight() {
    myPenImage->removeEventListener(rt::Event::COMPLETE, this, &RefersLinkItem2::updateBackHeight);
    if (preLoaderMC) {
        Obj::remove(preLoaderMC.get());
        preLoaderMC = nullptr;
    }
    // The picture's whole height is added: one 200 high makes the background 200 taller and moves
    // the date down by 200.
    const double h = myPenImage->height();
    backMC->setHeight(backMC->height() + h);
    dateMC->setY(dateMC->y() + h);
    // The row has grown after setUp returned, so the list has to place its links anew or the next
    // row would be overlapped.
    dispatchEvent(rt::make<rt::Event>(DynamicLinks::UPDATE_LINKS_POSITION, true));
}

RT_REGISTER_CLASS(RefersLinkItem2, "delmora.pages.RefersLinkItem2", "Layout.LinkItem")
