/*
 * Builds letter rows just ahead of the visible area and turns a long pull into one reload request.
 * An invisible detector stands under the last row; while its top is above pageHeight,
 * controllDetector has addOtherMailToList build a row there or, with no letters left, fetch the
 * next page. Every frame also decides whether the refresh sign is far enough down, and the
 * pointer's release acts on that decision. The constructor must make the clips before it calls
 * reset, which puts them together.
 */
#include "delmora/pages/MailsList.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "AnimData.h"
#include "Constants.h"
#include "Lang.h"
#include "Obj.h"
#include "ScrollQV.h"
#include "UnicodeStatic.h"
#include "delmora/displayElements/PreLoaderDM.h"
#include "delmora/pages/MailEvent.h"
#include "delmora/pages/SingleMailInterFace.h"
#include "delmora/pages/SingleMailItem.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Array.h"
#include "runtime/display/Graphics.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Point.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/text/TextField.h"
#include "webService/types/InboxModel.h"

MailsList::MailsList() : MailsList(rt::Symbol::of<MailsList>()) {}

MailsList::MailsList(const rt::Symbol* art) : rt::MovieClip(art) {
    // Until the first page brings the real total, infinity keeps shownMail < totalMails true, so
    // the detector has its room from the start.
    totalMails = std::numeric_limits<double>::infinity();
    refresher_mc = Obj::get<rt::MovieClip>(QStringLiteral("refresher_mc"), this);
    refresherMC = refresher_mc;
    refreshText_ = Obj::get<rt::TextField>(QStringLiteral("text_txt"), refresherMC.get());
    refreshArrow_ = Obj::get<rt::MovieClip>(QStringLiteral("arrow_mc"), refresherMC.get());
    // The busy mark takes the arrow's place, sized to the sign.
    refreshBusy_ = rt::make<PreLoaderDM>();
    const rt::MovieClip* signBack = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), refresherMC.get());
    const double signHeight = signBack ? signBack->height() : 80;
    // The mark is shrunk to two thirds of the sign and never enlarged: with a sign 80 high and a
    // mark 132 high the scale is 52.8 / 132 = 0.4, while a mark of 50 stays at 1.
    const double scale = std::min(1.0, signHeight * 0.66 / refreshBusy_->height());
    refreshBusy_->setScaleX(scale);
    refreshBusy_->setScaleY(scale);
    refreshBusy_->setX(refreshArrow_ ? refreshArrow_->getBounds(refresherMC.get()).x + refreshArrow_->width() / 2 : 0);
    refreshBusy_->setY((signHeight - refreshBusy_->height()) / 2);
    refreshBusy_->setVisible(false);
    refresherMC->addChild(refreshBusy_.get());
    pageHeight = Constants::stageSize.height;
    mailsList = rt::make<rt::MovieClip>();
    addChild(mailsList.get());
    areaDetector = rt::make<rt::MovieClip>();
    preLoaderMC = rt::make<PreLoaderDM>();
    preLoaderMC->setY(24);
    preLoaderMC->setVisible(false);
    manageY0();
    reset(width(), Constants::pagesSize().height);
    setUp(true, true);
    controllDetector();
    addEventListener(rt::Event::ENTER_FRAME, this, &MailsList::controllDetector);
    addEventListener(MailEvent::MAIL_SELECTED, this, &MailsList::somMailSelects);
    addEventListener(rt::MouseEvent::MOUSE_DOWN, this, &MailsList::pointerPressed);
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &MailsList::listenForRelease);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailsList::unLoad);
    // ADDED_TO_STAGE has already passed if the list is on the stage by now, so the release
    // listener is added by hand.
    if (stage()) listenForRelease();
}

void MailsList::setUp(bool refresherVisible, bool slideOptions) {
    refresherMC->setVisible(refresherVisible);
    activeSlideOptions = slideOptions;
}

void MailsList::reset(double width, double height) {
    showRefreshing(false);
    // sizeDetector works with 0 or detectorRoom, so -1 matches neither and the next call is sure
    // to redraw.
    detectorHeight_ = -1;
    shownMail = 0;
    myMails.clear();
    listWidth = width;
    while (mailsList->numChildren() > 0) mailsList->removeChildAt(0);
    preLoaderMC->setX(width * 0.5);
    // The loop above took out the sign and the detector along with the rows. Both live on in their
    // members and go back in first, the detector at 0, where the first row will be placed.
    mailsList->addChild(refresherMC.get());
    mailsList->addChild(areaDetector.get());
    areaDetector->setY(0);
    const rt::MovieClip* back = Obj::get<rt::MovieClip>(QStringLiteral("back_mc"), refresherMC.get());
    refresherMC->setX(width * 0.5);
    refresherMC->setY(back ? -back->height() : 0);
    mailsList->setY(0);
    // A new scroller replaces the one startRefresh may have locked.
    scroll = rt::make<ScrollQV>(mailsList.get(), rt::Rectangle(0, 0, width, height), std::nullopt, true, false, true, false, false, 0);
    singleMailInterface = rt::make<SingleMailInterFace>(width);
}

void MailsList::addMailList(const rt::Ref<rt::Vector>& letters, double total, std::function<void()> more) {
    preLoaderMC->setVisible(false);
    if (letters)
        for (const rt::Value& v : letters->items())
            if (auto m = v.ref<InboxModel>()) myMails.push_back(m);
    askForMore = std::move(more);
    totalMails = total;
    // The test is on all letters gathered so far, so an empty later page leaves the list shown.
    // Entries that are not an InboxModel were skipped above and do not count.
    if (!myMails.empty()) {
        setVisible(true);
        AnimData::fadeIn(this);
        return;
    }
    dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED));
    setVisible(false);
}

// Runs each frame and again after each new row, so one call fills the view. With pageHeight 1000,
// rows 200 high and the detector starting at 0, five rows are built before the detector reaches
// 1000 and the calls end.
void MailsList::controllDetector() {
    sizeDetector();
    if (areaDetector->localToGlobal(rt::Point(0, 0)).y < pageHeight) addOtherMailToList();
    // The sign wholly in view under a finger that pulls: letting go reloads.
    refreshArmed_ = !refreshing_ && pressed_ && refresherMC->visible() && refresherMC->localToGlobal(rt::Point(0, 0)).y > myY0;
}

void MailsList::sizeDetector() {
    const double room = shownMail < totalMails ? detectorRoom : 0;
    // This runs every frame, so the drawing and the busy mark's parent are touched only when the
    // room changes.
    if (room == detectorHeight_) return;
    detectorHeight_ = room;
    // The detector is measured with the rows it follows: room it keeps is room the list scrolls to.
    areaDetector->graphics()->clear();
    if (room > 0) {
        areaDetector->graphics()->beginFill(0x0000FF, 0);
        areaDetector->graphics()->drawRect(0, 0, 1024, room);
        areaDetector->graphics()->endFill();
        areaDetector->addChild(preLoaderMC.get());
    } else if (preLoaderMC->parent()) {
        areaDetector->removeChild(preLoaderMC.get());
    }
}

void MailsList::pointerPressed() { pressed_ = true; }

// The release is heard on the stage because the finger may lift outside the list after a pull.
void MailsList::listenForRelease() {
    if (auto* s = stage()) s->addEventListener(rt::MouseEvent::MOUSE_UP, this, &MailsList::pointerReleased);
}

void MailsList::pointerReleased() {
    pressed_ = false;
    if (refreshArmed_) startRefresh();
    refreshArmed_ = false;
}

void MailsList::startRefresh() {
    showRefreshing(true);
    // The rows stay pulled down under the sign until the owner has reloaded.
    scroll->setPose(NAN, -refresherMC->y());
    scroll->lock();
    dispatchEvent(rt::make<MailEvent>(MailEvent::REFRESH_NEEDED));
}

void MailsList::showRefreshing(bool busy) {
    refreshing_ = busy;
    refreshBusy_->setVisible(busy);
    if (refreshArrow_) refreshArrow_->setVisible(!busy);
    if (refreshText_)
        refreshText_->setText(UnicodeStatic::convert(Lang::t(busy ? QStringLiteral("please_wait") : QStringLiteral("refresh_mail_page")), true));
}

// Takes one step at a time: the next row if a letter is waiting, otherwise the next page. A row
// takes the detector's place and pushes it down by the row's height.
void MailsList::addOtherMailToList() {
    if (shownMail < myMails.size()) {
        auto row = rt::make<SingleMailItem>(shownMail, myMails[shownMail], activeSlideOptions, singleMailInterface);
        row->setY(areaDetector->y());
        mailsList->addChild(row.get());
        areaDetector->setY(areaDetector->y() + row->height());
        // The fill has alpha 0 and is not seen, but it gives the row the full width of the list.
        row->graphics()->beginFill(0xFF0000, 0);
        row->graphics()->drawRect(0, 0, listWidth, row->height());
        row->graphics()->endFill();
        ++shownMail;
        controllDetector();
        return;
    }
    if (shownMail < totalMails && askForMore) {
        // The function is taken out before it is called. Later frames then find nothing to ask
        // for, and a new function stored by addMailList during the call is not wiped afterwards.
        auto fetch = std::move(askForMore);
        askForMore = nullptr;
        preLoaderMC->setVisible(true);
        fetch();
    }
}

// Rows come first, so the scroller has enough content to move over. With rowsY -1500, pageHeight
// 1000 and rows 200 high, building goes on until the detector is at 2600, after 13 rows. The count
// test ends the loop when the letters run out.
void MailsList::scrollTo(double rowsY) {
    while (shownMail < myMails.size() && areaDetector->y() + rowsY < pageHeight) addOtherMailToList();
    scroll->setAbsolutePose(NAN, rowsY);
}

void MailsList::manageY0() {
    if (stage()) {
        myY0 = localToGlobal(rt::Point(0, 0)).y;
        return;
    }
    addEventListener(rt::Event::ADDED_TO_STAGE, this, &MailsList::manageY0);
}

// An index outside myMails is still remembered but sends no event. The test for a negative index
// comes before the cast to size_t, which would turn it into a huge number.
void MailsList::mailSelects(int index, bool dispatch) {
    lastSelectedMail = index;
    if (dispatch && index >= 0 && size_t(index) < myMails.size())
        dispatchEvent(rt::make<MailEvent>(MailEvent::MAIL_SELECTED, myMails[index], -1, MailEvent::action_just_show_mail));
}

// Passing false matters: dispatching MAIL_SELECTED again from here would call this listener again
// without end.
void MailsList::somMailSelects(MailEvent& event) { mailSelects(event.index, false); }

void MailsList::unLoad() {
    // This listener sits on the stage rather than on the list, so it does not go away with the
    // list and is taken off here.
    if (auto* s = stage()) s->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &MailsList::pointerReleased);
    removeEventListener(rt::Event::ENTER_FRAME, this, &MailsList::controllDetector);
    removeEventListener(MailEvent::MAIL_SELECTED, this, &MailsList::somMailSelects);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &MailsList::unLoad);
}

RT_REGISTER_CLASS(MailsList, "delmora.pages.MailsList", "rt.display.MovieClip")
