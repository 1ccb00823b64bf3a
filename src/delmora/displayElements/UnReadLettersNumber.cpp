/*
 * Copies the unread count of the shared dashboard loader into a number badge whenever that loader
 * completes.
 */
#include "UnReadLettersNumber.h"

#include "PopNumber.h"
#include "Tolvar/Obj.h"
#include "runtime/art/Symbol.h"
#include "runtime/system/ClassRegistry.h"
#include "webService/webCallers/GetDashboardReq.h"
#include "webServiceManager/WebManager.h"

UnReadLettersNumber::UnReadLettersNumber() : UnReadLettersNumber(rt::Symbol::of<UnReadLettersNumber>()) {}

UnReadLettersNumber::UnReadLettersNumber(const rt::Symbol* art) : rt::MovieClip(art) {
    myNumber = Obj::findThisClass<PopNumber>(this);
    // Nothing is requested here, so the badge is first filled by the next COMPLETE after
    // construction.
    WebManager::data_dashboardLoader()->addEventListener(rt::Event::COMPLETE, this,
                                                         &UnReadLettersNumber::updateUnreads, false, 0, true);
}

void UnReadLettersNumber::updateUnreads() {
    // The count is read from the loader itself, which is why the handler takes no event.
    if (myNumber) myNumber->setUp(WebManager::data_dashboardLoader()->UnreadCount, true, false);
}

RT_REGISTER_CLASS(UnReadLettersNumber, "delmora.displayElements.UnReadLettersNumber", "rt.display.MovieClip")
