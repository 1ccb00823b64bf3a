/*
 * Builds the page-change event for a link: the public constructor fills in for a missing link,
 * looks up the page record, then delegates to the private one, which copies the link and publishes
 * the copy as currentLink.
 */
#include "AppEventContent.h"

#include "contents/Contents.h"
#include "contents/LinkData.h"
#include "contents/PageData.h"
#include "appManager/pageManager/History.h"
#include "runtime/system/Log.h"

rt::Ref<LinkData> AppEventContent::currentLink;

namespace {
// The AppEvent part needs the page record before the base is built.
rt::Ref<PageData> recordFor(const rt::Ref<LinkData>& link) {
    // The record is looked up by the link's id; without a link a fresh PageData stands in, so
    // pageData is set then too.
    return link ? Contents::getPage(link->id, false) : rt::make<PageData>();
}
}  // namespace

AppEventContent::AppEventContent(const rt::Ref<LinkData>& link, bool skipHistory, bool reload)
    : AppEventContent(link ? link : rt::make<LinkData>(), recordFor(link), link ? skipHistory : true, reload) {}

AppEventContent::AppEventContent(const rt::Ref<LinkData>& link, const rt::Ref<PageData>& page, bool skipHistory, bool reload)
    : AppEvent(page->type, PAGE_CHANGES, link->id, reload), pageData(page), SkipHistory(skipHistory) {
    // The event keeps its own clone, which currentLink shares; the home level is written to both
    // the caller's link and the clone so they agree.
    linkData = link->clone();
    currentLink = linkData;
    if (link->id == QLatin1String("home")) {
        link->level = 0;
        linkData->level = 0;
    }
    // An empty id stays empty rather than taking the page type.
    myID = link->id;
}

QString AppEventContent::currentPage() { return currentLink ? currentLink->id : Contents::homeID; }

bool AppEventContent::backAvailable() {
    rt::trace(QStringLiteral("backAvailable methode is moved from AppEventContent to History Class"));
    return History::backAvailable();
}

rt::Ref<AppEventContent> AppEventContent::lastPage() {
    rt::trace(QStringLiteral("lastPage methode is moved from AppEventContent to History Class"));
    return History::lastPage();
}
