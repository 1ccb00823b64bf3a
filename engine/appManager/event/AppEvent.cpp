/*
 * Builds bubbling page events and recognises refresh requests, which are marked by a special type
 * or id.
 */
#include "AppEvent.h"

#include "AppEventContent.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"

AppEvent::AppEvent(const QString& pageType, const QString& eventType, const QString& pageID, bool reload)
    : rt::Event(eventType, true, false), myType(pageType), myID(pageID == id_not_set ? pageType : pageID), reload(reload) {}

rt::Ref<rt::Event> AppEvent::clone() const { return rt::make<AppEvent>(myType, type(), myID, reload); }

rt::Ref<AppEvent> AppEvent::refreshEvent() {
    auto event = rt::make<AppEventContent>(nullptr);
    event->myType = refresh;
    // Set by hand, because the AppEvent constructor replaces id_not_set with the page type.
    event->myID = id_not_set;
    return event;
}

bool AppEvent::isRefereshEvent(const AppEvent& event) { return event.myID == id_not_set || event.myType == refresh; }
