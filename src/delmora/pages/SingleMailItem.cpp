/*
 * Runs a letter row as a small state machine kept in mode: 0 is closed or closing, 1 pressed, 2
 * dragged, 3 open to the right and 5 open to the left. A press enters it through checkForSlide,
 * scrollAnim moves the row on each frame, and the release in scrollEnds settles where it rests.
 * Clicks go to imSelected, which drops the click, sends a button's action or opens the letter,
 * depending on that state. Rows reach each other through the shared dispatcher, and a sender on
 * the stage hears its own events too. The renderer is shared as well, and the first row built must
 * bring one.
 */
#include "delmora/pages/SingleMailItem.h"

#include <algorithm>
#include <cmath>

#include "ScrollQV.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/MaildButtonInterface.h"
#include "delmora/pages/MainButtonInterface2.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "runtime/core/LiveObjects.h"
#include "runtime/display/Bitmap.h"
#include "runtime/display/BitmapData.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/events/Parts.h"
#include "runtime/time/Clock.h"
#include "webService/types/InboxModel.h"

rt::Ref<SingleMailInterFace> SingleMailItem::singleMailInterface;

namespace {

rt::Ref<rt::Bitmap> smoothed(rt::BitmapData* data) {
    auto b = rt::make<rt::Bitmap>(data);
    b->setSmoothing(true);
    return b;
}

rt::Ref<rt::Sprite> filledRect(double w, double h, double alpha) {
    auto s = rt::make<rt::Sprite>();
    s->graphics()->beginFill(0x000000, alpha);
    s->graphics()->drawRect(0, 0, w, h);
    s->graphics()->endFill();
    return s;
}

}  // namespace

rt::EventDispatcher& SingleMailItem::globalDispatcher() {
    // Made on first use and never released, so a row destroyed late in the program's life still
    // finds it.
    static rt::EventDispatcher* shared = rt::makeLasting<rt::EventDispatcher>().leak();
    return *shared;
}

MaildButtonInterface& SingleMailItem::buttonInterface() {
    static MaildButtonInterface* strip = [] {
        auto made = rt::make<MaildButtonInterface>();
        rt::LiveObjects::lasting(made.get());
        return made.leak();
    }();
    return *strip;
}

MainButtonInterface2& SingleMailItem::buttonInterface2() {
    static MainButtonInterface2* strip = [] {
        auto made = rt::make<MainButtonInterface2>();
        rt::LiveObjects::lasting(made.get());
        return made.leak();
    }();
    return *strip;
}

SingleMailItem::SingleMailItem(unsigned index, rt::Ref<InboxModel> mail, bool slideOptions, rt::Ref<SingleMailInterFace> renderer)
    : I(index), myMail(std::move(mail)) {
    // Without a renderer the row uses the one already stored, which must exist, since the next
    // line calls it. The letter must not be null either, because setUp reads it directly.
    if (renderer) singleMailInterface = renderer;
    singleMailInterface->setUp(myMail, false, false);
    slideMC = rt::make<rt::Sprite>();
    // The null model draws what the line above filled in, which avoids filling the row twice.
    letterBitmap = smoothed(singleMailInterface->export_(nullptr, false).get());
    slideMC->addChild(letterBitmap.get());
    addChild(slideMC.get());
    setButtonMode(true);
    addEventListener(rt::MouseEvent::CLICK, this, &SingleMailItem::clicked);
    // Heard on the sliding letter and not on the whole row, so a press on the uncovered buttons
    // starts no drag.
    if (slideOptions) slideMC->addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &SingleMailItem::checkForSlide);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &SingleMailItem::addedToStage);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &SingleMailItem::removedFromStage);
}

SingleMailItem::~SingleMailItem() { rt::clearTimeout(scrollTimeOuterId); }

void SingleMailItem::addedToStage() {
    globalDispatcher().addEventListener(CLOSE_OTHERS, this, &SingleMailItem::closeAllOtherLinks);
    globalDispatcher().addEventListener(DISELECT_OTHERS, this, &SingleMailItem::deselectThis);
}

void SingleMailItem::removedFromStage() {
    globalDispatcher().removeEventListener(CLOSE_OTHERS, this, &SingleMailItem::closeAllOtherLinks);
    globalDispatcher().removeEventListener(DISELECT_OTHERS, this, &SingleMailItem::deselectThis);
    // The release listener sits on the stage, not on the row, so it would outlive the row's time
    // there if it were not taken off.
    if (stageUpOn_ && stage()) stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &SingleMailItem::scrollEnds);
    stageUpOn_ = false;
    listenForFrames(false);
    canselScrollIsJustEndOnTime(0);
}

void SingleMailItem::listenForFrames(bool on) {
    if (on == framesOn_) return;
    framesOn_ = on;
    if (on) addEventListener(rt::Event::ENTER_FRAME, this, &SingleMailItem::scrollAnim);
    else removeEventListener(rt::Event::ENTER_FRAME, this, &SingleMailItem::scrollAnim);
}

void SingleMailItem::checkForSlide() {
    canselScrollIsJustEndOnTime(0);
    // A row that is not at rest follows the finger at once; a closed one must first pass the
    // threshold in scrollAnim.
    mode = mode != 0 ? 2 : 1;
    // Keeps the grip point, so that the pointer minus MouseX0 is the place the letter should take.
    // Pressing at 500 on a letter standing at 436 gives 64; moving to 300 then asks for 236.
    MouseX0 = mouseX() - slideMC->x();
    if (stage()) {
        // Removing before adding leaves one listener however many presses came before.
        stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &SingleMailItem::scrollEnds);
        stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &SingleMailItem::scrollEnds);
        stageUpOn_ = true;
    }
    listenForFrames(true);
}

void SingleMailItem::scrollAnim() {
    const double moved = mouseX() - MouseX0;
    switch (mode) {
    case 1:
        if (std::abs(moved) > minNumToScroll) {
            // Must come before mode is set: this row hears the event too, and closeAllOtherLinks
            // would put its mode back to 0.
            globalDispatcher().dispatchEvent(rt::make<rt::Event>(CLOSE_OTHERS));
            mode = 2;
            rt::clearTimeout(scrollTimeOuterId);
            // Marks the gesture as a swipe, so that the click following the release is dropped in
            // imSelected.
            justScrollOver = true;
            if (!decorated_) buildDecorations();
        }
        break;
    case 2:
        currentPose = std::clamp(moved, -maxSlidePose, maxSlidePose);
        // The list holds its vertical scrolling while the finger is well sideways.
        dispatchScrollEvent(std::abs(moved) < minNumToScroll ? ScrollQV::UN_LOCK_SCROLL : ScrollQV::THEMP_LOCK, true);
        break;
    case 3:
        currentPose = maxSlidePose;
        break;
    case 5:
        currentPose = -maxSlidePose;
        break;
    default:
        currentPose = 0;
        // Frames stop only once the letter is within half a unit of its place. Closing from 436 by
        // halves leaves about 0.43 after ten frames, and the next frame snaps it to 0. The placing
        // below still runs that last time.
        if (std::abs(std::round(slideMC->x())) < 1) {
            slideMC->setX(0);
            listenForFrames(false);
        }
        break;
    }
    if (decorated_) managePlaceAndShadows();
}

void SingleMailItem::buildDecorations() {
    decorated_ = true;
    const double w = letterBitmap->width(), h = letterBitmap->height();
    // Both masks have the size of the letter at rest and stay put on the row, so neither the
    // strips nor the sliding letter show beyond it.
    myMask = filledRect(w, h, 0);
    myMask2 = filledRect(w, h, 0);
    shadowMC = filledRect(w, h, 1);
    shadowMC->setMouseEnabled(false);
    buttonsMC = rt::make<rt::Sprite>();
    leftButtons = buttonInterface().export_();
    rightButtons = buttonInterface2().export_();
    // The strips trail the letter by 50 units and catch up as it opens: each starts that far
    // behind its edge, so the whole strip shows, edge to letter, once the row is open.
    leftButtons->setX(-buttonsLastPose);
    // For a letter 1000 wide this is 1000 - 436 - 50 = 514. The open row adds 50, which gives 564,
    // just where the right edge of the letter stands after sliding 436 to the left.
    rightButtons->setX(slideMC->width() - maxSlidePose + buttonsLastPose);
    buttonsMC->addChild(leftButtons.get());
    buttonsMC->addChild(rightButtons.get());
    // These indexes push the letter to the top: the strips lie under the shadow, and the shadow
    // under the letter.
    addChildAt(myMask.get(), 0);
    addChildAt(myMask2.get(), 1);
    addChildAt(buttonsMC.get(), 2);
    addChildAt(shadowMC.get(), 3);
    buttonsMC->setMask(myMask.get());
    slideMC->setMask(myMask2.get());
}

void SingleMailItem::managePlaceAndShadows() {
    // Covers half of the remaining way on each frame: from 0 towards 436 it goes to 218, then 327.
    slideMC->setX(slideMC->x() + (currentPose - slideMC->x()) / animSpeed);
    // The shadow runs from 0.51 over a closed row to 0.01 over an open one.
    shadowMC->setAlpha((1 - std::abs(slideMC->x()) / maxSlidePose) * maximomShadowAlpha + 0.01);
    // The strips move against the letter: -50 when it is fully right, 50 when fully left.
    buttonsMC->setX(slideMC->x() / maxSlidePose * buttonsLastPose);
    const bool rightShows = slideMC->x() < 0;
    rightButtons->setVisible(rightShows);
    leftButtons->setVisible(!rightShows);
}

void SingleMailItem::scrollEnds() {
    // A third of the full slide, about 145, decides: a letter let go at 150 stays open, one at 140
    // closes.
    mode = currentPose > maxSlidePose / 3 ? 3 : currentPose < -maxSlidePose / 3 ? 5 : 0;
    dispatchScrollEvent(ScrollQV::LOCK_SCROLL_TILL_MOUSE_UP, false);
    dispatchScrollEvent(ScrollQV::UN_LOCK_SCROLL, false);
    // The click comes after the release, so the swipe mark has to last a little longer. The timer
    // clears it in case no click follows.
    canselScrollIsJustEndOnTime(10);
}

void SingleMailItem::dispatchScrollEvent(const QString& type, bool bubbles) { dispatchEvent(rt::make<rt::Event>(type, bubbles)); }

void SingleMailItem::clicked(rt::MouseEvent& event) { imSelected(&event, false); }

void SingleMailItem::imSelected(rt::MouseEvent*, bool force) {
    // This holds even with force. Clearing the mark at once lets the next tap count.
    if (justScrollOver) {
        canselScrollIsJustEndOnTime(0);
        return;
    }
    if ((mode == 3 || mode == 5) && !force) {
        // The action is chosen by the tap's place alone. M is 436, so the first cuts fall near
        // 145, 291 and 436, and the later ones at W - 218 and W. A tap past W sends nothing and
        // closes the row.
        const double x = mouseX(), W = slideMC->width(), M = maxSlidePose;
        unsigned action;
        if (x < M / 3) action = MailEvent::action_fast_refers;
        else if (x < 2 * M / 3) action = MailEvent::action_erja_this_mail;
        else if (x < M) action = MailEvent::action_select_what_to_do;
        else if (x < W - M / 2) action = MailEvent::action_fast_archive;
        else if (x < W) action = MailEvent::action_fast_signature;
        else {
            mode = 0;
            return;
        }
        dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED, myMail, int(I), action));
        return;
    }
    imSelected2();
    dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED, myMail, int(I), MailEvent::action_just_show_mail));
}

void SingleMailItem::imSelected2() {
    // Sent first, since this row hears it too and would hide its own highlight if it were sent
    // after showing it.
    globalDispatcher().dispatchEvent(rt::make<rt::Event>(DISELECT_OTHERS));
    if (selectMC) {
        selectMC->setVisible(true);
        return;
    }
    if (!myMail->isRed) {
        // Changes the letter object itself, not just the row. The plain picture is redrawn as
        // read, because it is what shows again once the highlight is hidden.
        myMail->isRed = true;
        auto fresh = smoothed(singleMailInterface->export_(myMail, false).get());
        slideMC->removeChild(letterBitmap.get());
        letterBitmap = fresh;
        slideMC->addChildAt(letterBitmap.get(), 0);
    }
    selectMC = rt::make<rt::Sprite>();
    // The highlight is a second picture of the letter on the alternate background, laid over the
    // plain one. It is kept, so later selections only show it again.
    selectMC->addChild(smoothed(singleMailInterface->export_(myMail, true).get()).get());
    slideMC->addChild(selectMC.get());
}

void SingleMailItem::deselectThis() {
    if (selectMC && selectMC->visible()) selectMC->setVisible(false);
}

// Only the state changes here; an open row is still listening for frames, and scrollAnim slides it
// shut.
void SingleMailItem::closeAllOtherLinks() { mode = 0; }

void SingleMailItem::canselScrollIsJustEndOnTime(int ms) {
    rt::clearTimeout(scrollTimeOuterId);
    scrollTimeOuterId = 0;
    if (ms == 0) {
        scrollOverFalse();
        return;
    }
    // The row may be destroyed before the timer fires, so the timer holds it weakly.
    rt::WeakRef<SingleMailItem> self(this);
    scrollTimeOuterId = rt::setTimeout(
        [self] {
            if (auto row = self.lock()) row->scrollOverFalse();
        },
        ms);
}

void SingleMailItem::scrollOverFalse() {
    rt::clearTimeout(scrollTimeOuterId);
    scrollTimeOuterId = 0;
    justScrollOver = false;
}
