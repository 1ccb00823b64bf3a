/*
 * Draws a letter's referrals into a list that fills itself on demand. The detector clip drives it:
 * its y is where the next row goes, and its visibility doubles as the flag for a request in
 * progress. While its top lies above the bottom of the list area, check calls createRow, which
 * draws the next fetched referral or, when none is left, asks for another page; loaded stores the
 * reply and calls check again. Call setUp first, then setUp2, then setVisible(true), since the
 * list is built from the area and the request needs the letter code.
 */
#include "delmora/pages/MailReffers.h"

#include <cmath>

#include "Hints.h"
#include "Lang.h"
#include "Obj.h"
#include "ScrollQV.h"
#include "TextPutter.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailReffers2.h"
#include "delmora/pages/RefferText.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Sprite.h"
#include "runtime/events/Parts.h"
#include "runtime/text/TextField.h"
#include "webService/types/LetterReferDetailModel.h"
#include "webService/webCallers/GetLetterReferReq.h"

MailReffers::MailReffers() : MailReffers(rt::Symbol::of<MailReffers>()) {}

MailReffers::MailReffers(const rt::Symbol* art) : rt::MovieClip(art) {
    referPerLoad = 10;
    // Stands in until the first reply brings the real count. It has to exceed the empty list's
    // size, or createRow would stop before asking for the first page.
    totalRefers = 10000;
    bannerMC = Obj::get<rt::MovieClip>(QStringLiteral("banner_mc"), this);
    titleMC = Obj::get<rt::MovieClip>(QStringLiteral("titls_mc"), this);
    if (auto* holder = titleMC ? Obj::get<rt::MovieClip>(QStringLiteral("title_txt"), titleMC.get()) : nullptr)
        TextPutter::OnButton(Obj::get<rt::TextField>(QStringLiteral("title_txt"), holder), Lang::t(QStringLiteral("refer_history")), true);
    listMC = Obj::get<rt::MovieClip>(QStringLiteral("list_mc"), this);
    referCreator = Obj::findThisClass<RefferText>(this, true);
    addChild(referCreator.get());
    referCreator->setVisible(false);
}

void MailReffers::setUp(const rt::Rectangle& r) {
    myAreaRect = r;
    titleMC->setX(r.width - titleMC->width());
    // Rows are as wide as the panel, so their holder starts at its left edge.
    listMC->setX(0);
    // The area left under the list's top, in the panel's coordinates. With a panel 800 high and
    // the list at y 100, the height is 700 and bottom() is 800.
    listRect = rt::Rectangle(0, listMC->y(), r.width, r.height - listMC->y());
    bannerMC->setWidth(r.width);
}

// Only rebuilds an empty list for the new letter; fetching starts in setVisible(true).
void MailReffers::setUp2(const QString& letterCode) {
    myLetterCode = letterCode;
    createList();
}

void MailReffers::setVisible(bool value) {
    rt::MovieClip::setVisible(value);
    if (value) {
        // The list comes first because beginLoading ends in check, which reads the detector that
        // createList makes.
        createList();
        beginLoading();
        return;
    }
    stopChecking();
    if (refferLoader) refferLoader->cansel();
    // A null loader is what makes check return at once, should it still be called.
    refferLoader = nullptr;
}

void MailReffers::createList() {
    while (listMC->numChildren() > 0) listMC->removeChildAt(0);
    detector = rt::make<rt::MovieClip>();
    detector->graphics()->beginFill(0x000000, 0);
    // Drawn with zero alpha, so it takes up space at the end of the rows without being seen.
    detector->graphics()->drawRect(0, 0, titleMC->width(), listRect.height / 2);
    detector->graphics()->endFill();
    detectorBusy_ = rt::make<PreLoaderDM>();
    detectorBusy_->setX(listRect.width / 2);
    detectorBusy_->setY(listRect.height / 4);
    detector->addChild(detectorBusy_.get());
    showDetector(false);
    listMC->addChild(detector.get());
    listScrollQV = rt::make<ScrollQV>(listMC.get(), listRect, rt::Rectangle(0, 0, listRect.width, listRect.height), true, false,
                                      true, false, false, 0);
}

void MailReffers::beginLoading() {
    myListA.clear();
    myRefersDisplay.clear();
    loadedRefer = 0;
    totalRefers = 10000;
    // Showing the panel again while a request runs drops that request, so its reply cannot add
    // rows to the list just cleared.
    if (refferLoader) refferLoader->cansel();
    refferLoader = rt::makePart<GetLetterReferReq>(this, true, false);
    refferLoader->addEventListener(rt::Event::COMPLETE, this, &MailReffers::loaded);
    refferLoader->addEventListener(rt::Event::UNLOAD, this, &MailReffers::noConnection);
    addEventListener(rt::Event::ENTER_FRAME, this, &MailReffers::check);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailReffers::stopChecking);
    check();
}

void MailReffers::check() {
    // Hidden, the panel has no caller: it draws nothing more and asks for nothing.
    if (!refferLoader || detector->visible()) return;
    // The detector's y is relative to the list, so the list's own y is added to compare it with
    // the area. With bottom() at 800 and the list at y 100, a detector at 650 gives 750 and a row
    // is drawn; at 720 it gives 820 and nothing happens until the list moves up.
    if (detector->y() + listMC->y() < listRect.bottom()) createRow();
}

void MailReffers::createRow() {
    if (loadedRefer < myListA.size()) {
        const rt::Ref<LetterReferDetailModel>& referral = myListA[loadedRefer];
        auto row = rt::make<rt::Sprite>();
        auto bitmap = rt::make<rt::Bitmap>(referCreator->setUp(*referral, myAreaRect.width).get(), QStringLiteral("auto"), true);
        row->addChild(bitmap.get());
        if (myRefersDisplay.size() <= loadedRefer) myRefersDisplay.resize(loadedRefer + 1);
        // Row i has to show referral i, because rowTapped uses the row's index to find the
        // referral.
        myRefersDisplay[loadedRefer] = row;
        if (RefferText::hasImage(*referral)) {
            row->setButtonMode(true);
            row->addEventListener(rt::MouseEvent::CLICK, this, &MailReffers::rowTapped);
        }
        row->setY(detector->y());
        listMC->addChild(row.get());
        detector->setY(detector->y() + row->height());
        ++loadedRefer;
        // Calls back into check, so one frame fills the whole view; it ends when the detector
        // passes the bottom or the fetched referrals run out.
        check();
        return;
    }
    // With a total of 23, pages of 10, 10 and 3 bring the list to 23 and checking stops.
    if (totalRefers > myListA.size()) request();
    else stopChecking();
}

void MailReffers::request() {
    const bool wasHidden = !detector->visible();
    showDetector(true);
    // Pages count from zero: with 20 rows drawn, 20 / 10 asks for page 2. Loading only when the
    // detector was hidden keeps a second request from starting over a running one.
    if (wasHidden) refferLoader->load(myLetterCode, unsigned(std::floor(double(loadedRefer) / referPerLoad)), referPerLoad);
}

void MailReffers::loaded() {
    totalRefers = refferLoader->itemCount;
    if (refferLoader->data)
        for (const rt::Value& v : refferLoader->data->items())
            if (auto r = v.ref<LetterReferDetailModel>()) myListA.push_back(r);
    // Must come before check, which returns at once while the detector is visible.
    showDetector(false);
    check();
}

void MailReffers::noConnection() { Hints::hide(); }

void MailReffers::rowTapped(rt::Event& event) {
    for (size_t i = 0; i < myRefersDisplay.size(); ++i)
        if (myRefersDisplay[i].get() == event.currentTarget()) {
            const LetterReferDetailModel& r = *myListA[i];
            if (MailReffers2::openImage) MailReffers2::openImage(RefferText::getImage(r), r.LetterReferTypeName);
            return;
        }
}

void MailReffers::showDetector(bool shown) {
    detector->setVisible(shown);
    detectorBusy_->setVisible(shown);
}

// Runs when the last referral is drawn, when the panel is hidden and when it leaves the stage. It
// ends only the frame checks; cancelling the request is left to setVisible.
void MailReffers::stopChecking() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &MailReffers::check);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailReffers::stopChecking);
}

RT_REGISTER_CLASS(MailReffers, "delmora.pages.MailReffers", "rt.display.MovieClip")
