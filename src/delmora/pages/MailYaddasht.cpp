/*
 * Shows a letter's notes as a list of bitmaps and sends new ones. Notes reach setUp2 from the
 * caller or from a fetch; a visible tab draws them at once, a hidden one marks them as due.
 * Drawing follows the detector clip, whose y is the end of the stack: each frame adds notes while
 * it lies above the bottom of the list area. A sent note is not added locally; its confirmation
 * starts a fetch, whose reply goes through setUp2 again. Call setUp before showing the tab, since
 * the layout relies on its rectangles.
 */
#include "delmora/pages/MailYaddasht.h"

#include "Constants.h"
#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "ScrollQV.h"
#include "TextPutter.h"
#include "delmora/pages/YaddashtSend.h"
#include "delmora/pages/YaddashtText.h"
#include "popForm/PopButton.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/events/Parts.h"
#include "runtime/text/TextField.h"
#include "webService/types/InboxModel.h"
#include "webService/webCallers/AddLetterResponseReq.h"
#include "webService/webCallers/GetInboxModel.h"

MailYaddasht::MailYaddasht() : MailYaddasht(rt::Symbol::of<MailYaddasht>()) {}

MailYaddasht::MailYaddasht(const rt::Symbol* art) : rt::MovieClip(art) {
    bannerMC = Obj::get<rt::MovieClip>(QStringLiteral("banner_mc"), this);
    titleMC = Obj::get<rt::MovieClip>(QStringLiteral("titls_mc"), this);
    if (auto* holder = titleMC ? Obj::get<rt::MovieClip>(QStringLiteral("title_txt"), titleMC.get()) : nullptr)
        TextPutter::OnButton(Obj::get<rt::TextField>(QStringLiteral("title_txt"), holder), Lang::t(QStringLiteral("yaddasht_ha")), true);
    yaddashtCreator = Obj::findThisClass<YaddashtText>(this, true);
    // The card gets the full page width once, here, and not the area given later to setUp;
    // createOneLink therefore centres each bitmap itself.
    yaddashtCreator->setUp0(Constants::pagesSize().width);
    yaddashtSender = Obj::findThisClass<YaddashtSend>(this, true);
    yaddashtSender->sendBTN->addEventListener(rt::MouseEvent::CLICK, this, &MailYaddasht::sendNewYaddasht);
    listMC = Obj::get<rt::MovieClip>(QStringLiteral("list_mc"), this);
    service_addLetterResponse = rt::makePart<AddLetterResponseReq>(this, false, false);
    service_addLetterResponse->addEventListener(rt::Event::COMPLETE, this, &MailYaddasht::onYaddashtSent);
    service_addLetterResponse->addEventListener(rt::Event::UNLOAD, this, &MailYaddasht::noNet);
    service_getInboxModel = rt::makePart<GetInboxModel>(this, false, false);
    service_getInboxModel->addEventListener(rt::Event::COMPLETE, this, &MailYaddasht::yaddashLoaded);
    service_getInboxModel->addEventListener(rt::Event::UNLOAD, this, &MailYaddasht::cannotLoadYaddashs);
    // Stays registered for the life of the tab, unlike unLoad, which is added with each list and
    // ends only the drawing.
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailYaddasht::unLoad2);
}

void MailYaddasht::setUp(const rt::Rectangle& area) {
    myAreaRect = area;
    titleMC->setX((area.width - titleMC->width()) / 2);
    listMC->setX(titleMC->x());
    yaddashtSender->setUp(area);
    yaddashtSender->setX(area.width / 2);
    // Leaves room for the sender row under the list. With an area 1000 high, the tab at y 50, the
    // list at 150 and a row 200 high, the list gets 600 and ends at 750; the row then ends at 950
    // in the tab, which is 1000 in the area. The tab's own y must therefore be set before this
    // runs.
    listRect = rt::Rectangle(0, listMC->y(), area.width, area.height - y() - listMC->y() - yaddashtSender->height());
    yaddashtSender->setY(listRect.bottom());
    bannerMC->setWidth(area.width);
}

void MailYaddasht::setUp2(const rt::Ref<rt::Array>& notes, const QString& letterCode) {
    myListA = rt::make<rt::Array>();
    lastLinkI = 0;
    // Tests for null, not empty: yaddashLoaded passes a null string to refresh the notes of the
    // same letter.
    if (!letterCode.isNull()) myLetterCode = letterCode;
    if (notes && notes->length() > 0) myListA = notes;
    if (visible()) {
        createList();
        return;
    }
    // A letter opens on its contents: drawing the notes of a hidden tab would cost its first
    // frame for nothing, and showing the tab fetches them again anyway.
    unLoad();
    while (listMC->numChildren() > 0) listMC->removeChildAt(0);
    // Lets setVisible draw these notes as soon as the tab is shown, without waiting for the fetch
    // it starts.
    listDue_ = true;
}

void MailYaddasht::createList() {
    listDue_ = false;
    while (listMC->numChildren() > 0) listMC->removeChildAt(0);
    detector = rt::make<rt::MovieClip>();
    detector->graphics()->beginFill(0x000000, 0);
    detector->graphics()->drawRect(0, 0, titleMC->width(), listRect.height / 2);
    detector->graphics()->endFill();
    listMC->addChild(detector.get());
    listScrollQV = rt::make<ScrollQV>(listMC.get(), listRect, rt::Rectangle(0, 0, listRect.width, listRect.height), true, false,
                                      true, false, false, 0);
    // Fills the visible part now; the frame listener then adds notes as the list is scrolled.
    controllLinkList();
    addEventListener(rt::Event::ENTER_FRAME, this, &MailYaddasht::controllLinkList);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailYaddasht::unLoad);
}

void MailYaddasht::controllLinkList() {
    // Both positions are needed because the detector's y is relative to the list. With bottom() at
    // 750 and the list at y 150, drawing goes on while the detector is above 600.
    if (detector && detector->y() + listMC->y() < listRect.bottom()) createOneLink();
}

void MailYaddasht::createOneLink() {
    if (int(lastLinkI) >= myListA->length()) {
        // With the last note drawn, or none given, the frame check has nothing left to do until
        // createList adds it again.
        unLoad();
        return;
    }
    auto bitmap = rt::make<rt::Bitmap>(yaddashtCreator->setUp(myListA->at(lastLinkI)).get(), QStringLiteral("auto"), true);
    listMC->addChild(bitmap.get());
    // The list holder sits at the title's x; centre the note in the tab's area.
    bitmap->setX((myAreaRect.width - bitmap->width()) / 2 - listMC->x());
    // The note takes the detector's place and pushes it down by its own height: notes 120 and 80
    // high land at 0 and 120 and leave the detector at 200.
    bitmap->setY(detector->y());
    detector->setY(detector->y() + bitmap->height());
    ++lastLinkI;
    // Repeats within the same frame until the view is full or the notes run out.
    controllLinkList();
}

void MailYaddasht::sendNewYaddasht() {
    const QString text = yaddashtSender->text();
    if (text.isEmpty()) return;
    service_addLetterResponse->load(myLetterCode, text);
    // The row waits until the answer: onYaddashtSent and noNet both end this with reset, passing
    // true for a sent note and false for a failed one.
    yaddashtSender->wait();
}

void MailYaddasht::onYaddashtSent() {
    yaddashtSender->reset(true);
    reloadYaddashts();
}

void MailYaddasht::noNet() {
    yaddashtSender->reset(false);
    Hints::noInternet();
}

void MailYaddasht::reloadYaddashts() { service_getInboxModel->load(myLetterCode); }

void MailYaddasht::yaddashLoaded() {
    rt::Ref<InboxModel> mail = service_getInboxModel->data;
    // A reply without a letter gives an empty list.
    setUp2(mail ? mail->Response : nullptr, QString());
}

// Each failure schedules the next try, and hiding the tab does not end this; unLoad2 does, when
// the tab leaves the stage.
void MailYaddasht::cannotLoadYaddashs() { service_getInboxModel->reLoad(20000); }

void MailYaddasht::setVisible(bool value) {
    // Before a letter is given there is nothing to fetch.
    if (value && !myLetterCode.isEmpty()) service_getInboxModel->load(myLetterCode);
    rt::MovieClip::setVisible(value);
    // Comes after the base call, so the tab is already visible when its list is drawn. createList
    // clears the flag, so showing the tab again does not redraw the same notes.
    if (value && listDue_) createList();
}

// Used when the notes run out, when a hidden tab gets new notes and when the tab leaves the stage.
// Notes already drawn stay in the list.
void MailYaddasht::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &MailYaddasht::controllLinkList);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailYaddasht::unLoad);
}

// Cancels both requests, so neither a late reply nor a pending repeat acts on a tab that has left
// the stage.
void MailYaddasht::unLoad2() {
    service_addLetterResponse->cansel();
    service_getInboxModel->cansel();
}

RT_REGISTER_CLASS(MailYaddasht, "delmora.pages.MailYaddasht", "rt.display.MovieClip")
