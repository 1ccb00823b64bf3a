/*
 * Binds a row to its record, turns taps into the record's event and eases the row sideways. The
 * first setX and setY fix the home position, and slideHorizontal moves only the target Xn, so a
 * tap is accepted again once the target and the drawn x are both back home. Position and timeline
 * follow a slide through two separate ENTER_FRAME listeners. A scroll begun in the row takes the
 * click listener away until just after the release.
 */
#include "Layout/LinkItem.h"

#include <algorithm>
#include <cmath>

#include "Layout/LinkItemButtons.h"
#include "Tolvar/Obj.h"
#include "Tolvar/ScrollQV.h"
#include "appManager/displayContentElemets/Image.h"
#include "appManager/displayContentElemets/TextParag.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/LinkData.h"
#include "runtime/art/Symbol.h"
#include "runtime/core/Error.h"
#include "runtime/display/MouseEvent.h"
#include "runtime/display/Stage.h"
#include "runtime/system/ClassRegistry.h"
#include "runtime/time/Clock.h"

LinkItem::LinkItem(bool mouseChildAccept, bool searchForElements)
    : LinkItem(rt::Symbol::of<LinkItem>(), mouseChildAccept, searchForElements) {}

LinkItem::LinkItem(const rt::Symbol* art, bool mouseChildAccept, bool searchForElements) : rt::MovieClip(art) {
    if (searchForElements) findElements();
    setMouseChildren(mouseChildAccept);
    addEventListener(rt::MouseEvent::CLICK, this, &LinkItem::imSelected);
    addEventListener(ScrollQV::LOCK_SCROLL_TILL_MOUSE_UP, this, &LinkItem::stopClickAcceptingAfterScroll);
    gotoAndStop(1);
}

LinkItem::~LinkItem() {
    if (reArmId_) rt::clearTimeout(reArmId_);
}

void LinkItem::findElements() {
    // One picture anywhere in the art is the item's; of several, the first direct child.
    const auto images = Obj::findAllClass<Image>(this);
    // With no picture in the art myImage stays null, and setUp skips it.
    if (images.size() == 1) myImage = images.front();
    else if (images.size() > 1) myImage = Obj::findThisClass<Image>(this);
    myTitle = Obj::findThisClass<TitleText>(this);
    myParag = Obj::findThisClass<TextParag>(this);
}

void LinkItem::setX(double v) {
    Xn = v;
    // A later setX to another place leaves X0 behind, so atHome turns false and taps are dropped
    // until Xn equals X0 again.
    if (std::isnan(X0)) X0 = v;
    rt::MovieClip::setX(v);
}

void LinkItem::setY(double v) {
    Yn = v;
    if (std::isnan(Y0)) Y0 = v;
    rt::MovieClip::setY(v);
}

void LinkItem::setSize(double width, double height) {
    myParentWidth = width;
    myParentHeight = height;
}

void LinkItem::setUp(const rt::Ref<LinkData>& link) {
    myLinkData = link;
    // A null record is still stored, which makes imSelected ignore taps on this row.
    if (!link) return;
    setButtonMode(true);
    if (myImage) myImage->setUp(link->iconURL);
    if (myTitle) myTitle->setUp(link->name);
    else if (myParag) myParag->setUp(link->name);
}

// A row never placed counts as at home. While a row eases back, Xn equals X0 from the start, so
// the drawn x must also come within 1 unit before a tap counts.
bool LinkItem::atHome() const {
    if (std::isnan(Xn) || std::isnan(X0)) return true;
    return std::abs(x() - X0) < 1 && Xn == X0;
}

void LinkItem::imSelected() {
    if (!myLinkData || !atHome()) return;
    dispatchEvent(rt::make<AppEventContent>(myLinkData));
}

void LinkItem::stopClickAcceptingAfterScroll() {
    // Off the stage there is no release to wait for, so the click listener stays.
    if (!stage()) return;
    removeEventListener(rt::MouseEvent::CLICK, this, &LinkItem::imSelected);
    // The release is heard on the stage because it may happen outside the row.
    stage()->addEventListener(rt::MouseEvent::MOUSE_UP, this, &LinkItem::startClckAcceptingAfterScroll);
}

void LinkItem::startClckAcceptingAfterScroll() {
    if (stage()) stage()->removeEventListener(rt::MouseEvent::MOUSE_UP, this, &LinkItem::startClckAcceptingAfterScroll);
    // After the click of this very release has been handled.
    rt::clearTimeout(reArmId_);
    // The timer holds only a weak reference, so a waiting re-arm does not keep a dropped row
    // alive.
    rt::WeakRef<LinkItem> weak(this);
    reArmId_ = rt::setTimeout([weak] {
        if (auto self = weak.lock()) self->activateSelectorAgainAfterScroll();
    }, 0);
}

void LinkItem::activateSelectorAgainAfterScroll() {
    reArmId_ = 0;
    addEventListener(rt::MouseEvent::CLICK, this, &LinkItem::imSelected);
}

void LinkItem::slideHorizontal(double ratio, double width, bool animateIt) {
    if (myButtons) myButtons->setAnimate(ratio);
    setAnim(ratio);
    // With X0 = 10, width 200 and ratio -0.5 the target is 10 - 100 = -90; a ratio of -3 is cut to
    // -1 and gives -190.
    Xn = X0 + std::clamp(ratio, -1.0, 1.0) * width;
    if (!animateIt) {
        rt::MovieClip::setX(Xn);
        return;
    }
    // A running slide reads Xn on each frame, so it turns toward the new target without a second
    // pair of listeners.
    if (animatorActivated) return;
    animatorActivated = true;
    addEventListener(rt::Event::ENTER_FRAME, this, &LinkItem::animateSliding);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LinkItem::stopSliding);
}

void LinkItem::slideVertical(double, double) { throw rt::Error(QStringLiteral("Not completed yet")); }

void LinkItem::animateSliding() {
    // The base setter is needed here, as the override would replace the target Xn with each step.
    // A fifth of the remaining way is covered per frame: from 0 toward 100, x becomes 20, 36,
    // 48.8.
    rt::MovieClip::setX(x() + (Xn - x()) / 5);
    if (!std::isnan(Yn)) rt::MovieClip::setY(y() + (Yn - y()) / 5);  // a row never placed keeps its y
    // At its target the row stops easing, so that nothing keeps a dropped row running.
    if (std::abs(Xn - x()) < 0.1 && (std::isnan(Yn) || std::abs(Yn - y()) < 0.1)) stopSliding();
}

void LinkItem::stopSliding() {
    // Lands exactly on the target, also when the row leaves the stage in the middle of a slide.
    rt::MovieClip::setX(Xn);
    if (!std::isnan(Yn)) rt::MovieClip::setY(Yn);
    animatorActivated = false;
    removeEventListener(rt::Event::ENTER_FRAME, this, &LinkItem::animateSliding);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LinkItem::stopSliding);
}

void LinkItem::setAnim(double ratio) {
    // The direction does not matter: with 11 frames, a ratio of -0.5 gives floor(0.5 × 10) + 1 =
    // frame 6.
    visibleFrame = unsigned(std::floor(std::min(1.0, std::abs(ratio)) * (totalFrames() - 1))) + 1;
    if (slideAnimationActivated || totalFrames() < 2) return;
    slideAnimationActivated = true;
    addEventListener(rt::Event::ENTER_FRAME, this, &LinkItem::animate);
    addEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LinkItem::unLoadTheAnimation);
}

void LinkItem::animate() {
    // The fraction is kept between frames: from 1 toward 6 it becomes 2.25, then 3.19, which show
    // as frames 2 and 3.
    frameHandler += (visibleFrame - frameHandler) * 0.25;
    gotoAndStop(std::floor(frameHandler + 0.5));
}

void LinkItem::unLoadTheAnimation() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &LinkItem::animate);
    removeEventListener(rt::Event::REMOVED_FROM_STAGE, this, &LinkItem::unLoadTheAnimation);
}

RT_REGISTER_CLASS(LinkItem, "Layout.LinkItem", "rt.display.MovieClip")
