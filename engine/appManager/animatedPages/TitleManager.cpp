/*
 * Runs a title's timeline back to frame 1, changes the text there and plays it forward, one frame
 * per tick. setUp stores the target and leaves a copy of the previous one in currentEvent; anim
 * compares the target with that copy and with shown_ to choose the direction.
 */
#include "TitleManager.h"

#include "Tolvar/Obj.h"
#include "appManager/displayContentElemets/TitleText.h"
#include "appManager/event/AppEventContent.h"
#include "contents/PageData.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"

rt::Ref<AppEvent> TitleManager::currentEvent = rt::make<AppEvent>();

TitleManager::TitleManager() : TitleManager(rt::Symbol::of<TitleManager>()) {}

TitleManager::TitleManager(const rt::Symbol* art) : rt::MovieClip(art) {
    stop();
    myTitle = Obj::findThisClass<TitleText>(this, true);
    addEventListener(rt::Event::ENTER_FRAME, this, &TitleManager::anim);
}

void TitleManager::setUp(const rt::Ref<AppEvent>& event, bool force) {
    // A copy, so that the changed ID below does not reach the event object other holders may
    // share.
    currentEvent = rt::Ref<AppEvent>(static_cast<AppEvent*>(toEvent->clone().get()));
    // Asking again for "news" makes this ID "news*", which differs from the target's "news" until
    // the swap sets currentEvent to the target.
    if (force) currentEvent->myID = event->myID + QStringLiteral("*");
    toEvent = event;
}

void TitleManager::unLoad() {
    removeEventListener(rt::Event::ENTER_FRAME, this, &TitleManager::anim);
    toEvent = rt::make<AppEvent>();
    shown_ = rt::make<AppEvent>();
}

void TitleManager::anim() {
    const bool change = toEvent->myType == AppEvent::home || toEvent->myID != currentEvent->myID ||
                        toEvent->myType == AppEvent::refresh || toEvent->myID != shown_->myID;
    if (!change) {
        nextFrame();
        return;
    }
    prevFrame();
    if (currentFrame() != 1) return;
    // A home target comes through here on each tick at frame 1; the test spares an empty field
    // another setUp.
    if (myTitle && !myTitle->text().isEmpty()) myTitle->setUp(QStringLiteral(""));
    if (toEvent->myType == AppEvent::home) {
        currentEvent = toEvent;
        shown_ = toEvent;
        return;
    }
    // The copy of the previous target becomes the target again. Left in place, the refresh type
    // would count as a change on each tick and the title would not play forward.
    if (toEvent->myType == AppEvent::refresh) toEvent = currentEvent;
    else currentEvent = toEvent;
    shown_ = toEvent;
    auto* content = dynamic_cast<AppEventContent*>(currentEvent.get());
    if (!myTitle) return;
    if (content) myTitle->setUp(content->pageData->title);
    else if (!myTitle->text().isEmpty()) myTitle->setUp(QStringLiteral(""));
}

RT_REGISTER_CLASS(TitleManager, "appManager.animatedPages.TitleManager", "rt.display.MovieClip")
